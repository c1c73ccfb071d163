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

// zlib's CRC-32 (the one of gzip and PNG), continuing from crc; 0 starts one.
uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong crc32_z(uLong crc, const Bytef* buf, z_size_t len);
}
