#pragma once

// The part of zlib's interface the experiment core calls, for the page,
// where there is no zlib to link: the CRC-32 here in C++, the compression
// through the JavaScript library pako, which is shipped with the page and
// gives zlib's bytes at every level.

#include <cstddef>

extern "C" {

using Bytef = unsigned char;
using uInt = unsigned int;
using uLong = unsigned long;
using z_size_t = std::size_t;
using uLongf = uLong;

// zlib's return codes for the calls below.
inline constexpr int Z_OK = 0;
inline constexpr int Z_STREAM_ERROR = -2;
inline constexpr int Z_MEM_ERROR = -4;
inline constexpr int Z_BUF_ERROR = -5;

// zlib's CRC-32 (the one of gzip and PNG), continuing from crc; 0 starts one.
uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong crc32_z(uLong crc, const Bytef* buf, z_size_t len);

// A zlib stream of the source at the level (0..9, or -1 for 6), as zlib's
// compress2 writes it: the whole window, the default memory level and
// strategy. destLen holds the room in dest and gets the stream's length.
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);

// The most compress2 can write for sourceLen bytes, as zlib bounds it.
uLong compressBound(uLong sourceLen);
}
