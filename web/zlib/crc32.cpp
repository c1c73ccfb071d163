/*
 * Computes CRC-32 a byte at a time from a 256-entry table built at compile time; crc32 hands its
 * work to crc32_z.
 */
#include "web/zlib/zlib.h"

#include <array>
#include <cstdint>

namespace {

// The reflected polynomial of CRC-32, one table entry per byte value.
constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> Table = MakeTable();

}  // namespace

extern "C" {

uLong crc32_z(uLong crc, const Bytef* buf, z_size_t len)
{
    if (buf == nullptr) return 0;
    // Undoes the inversion that ended the previous call, so data can be summed in pieces; a crc of
    // 0 becomes all ones, the starting value.
    auto value = static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFu;
    for (z_size_t k = 0; k < len; ++k) value = Table[(value ^ buf[k]) & 0xFFu] ^ (value >> 8);
    return value ^ 0xFFFFFFFFu;
}

uLong crc32(uLong crc, const Bytef* buf, uInt len) { return crc32_z(crc, buf, len); }
}
