#pragma once

// Two's-complement arithmetic on 32-bit cell fields and parameters: overflow
// wraps instead of being undefined, so it is computed in unsigned.

#include <cstdint>

namespace pelik {

constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrappingDouble(std::int32_t a) { return WrappingAdd(a, a); }

}  // namespace pelik
