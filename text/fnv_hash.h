#pragma once

// The 64-bit FNV-1a hash: what names a drawn ocean or a list of points in
// a run's identity, and checks a block of a progress file. Not a guard
// against an adversary, only against a change made by mistake.

#include <cstdint>
#include <string_view>

namespace pelik {

class Fnv1a {
public:
    void Add(std::string_view bytes)
    {
        for (const char byte : bytes) {
            hash_ ^= static_cast<unsigned char>(byte);
            hash_ *= 0x100000001b3ULL;
        }
    }
    // The four bytes of the value, lowest first.
    void Add(std::int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (static_cast<std::uint32_t>(value) >> shift) & 0xffU;
            hash_ *= 0x100000001b3ULL;
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace pelik
