#pragma once

// The user parameters as data: the five of the model, then the ocean's
// width and height. Every front end reads what it shows of a parameter
// from here: its name, its command-line name and help text, the range a
// slider offers (the five on the window's panel have one), and the values
// it may take. The defaults are those of SimParams.

#include "sim/ocean_world.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace pelik {

struct ParameterInfo {
    std::int32_t SimParams::*field;
    std::string_view name;    // as in SimParams; the window's controls are named after it
    std::string_view option;  // on the command line, "--" before it
    std::string_view help;
    std::int32_t sliderMin;
    std::int32_t sliderMax;
    std::int32_t sliderTickStep;
    // The values it may take: any 32-bit integer for the model's, whose
    // every value is well defined; the sides of an ocean that can be made.
    std::int32_t least = INT32_MIN;
    std::int32_t most = INT32_MAX;
    // Left out of a plot's title while it holds its default, as the
    // ocean's size is: it then says nothing a reader needs.
    bool quietAtDefault = false;

    std::int32_t Default() const { return SimParams{}.*field; }
    constexpr bool HasSlider() const { return sliderMax > sliderMin; }
    constexpr bool TakesEveryValue() const { return least == INT32_MIN && most == INT32_MAX; }
};

// The sides an ocean may have, in cells.
inline constexpr std::int32_t SmallestSide = 1;
inline constexpr std::int32_t LargestSide = 65535;

// In the order of SimParams.
inline constexpr std::array<ParameterInfo, 7> Parameters{{
    {&SimParams::FishBeginPop, "FishBeginPop", "fish-pop", "fish put in at the start", 0, 500, 50},
    {&SimParams::FishGestation, "FishGestation", "fish-gestation", "fish breeding age", 0, 50, 10},
    {&SimParams::SharksBeginPop, "SharksBeginPop", "shark-pop", "sharks put in at the start", 0, 100, 10},
    {&SimParams::SharksGestation, "SharksGestation", "shark-gestation", "shark breeding age", 0, 25, 5},
    {&SimParams::SharksStomachSize, "SharksStomachSize", "stomach-size", "shark stomach size", 0, 20, 5},
    {&SimParams::Width, "Width", "width", "the ocean's width in cells, 1..65535", 0, 0, 0, SmallestSide,
     LargestSide, true},
    {&SimParams::Height, "Height", "height", "the ocean's height in cells, 1..65535", 0, 0, 0, SmallestSide,
     LargestSide, true},
}};

// The rows of the ocean's sides.
constexpr const ParameterInfo& WidthParameter() { return Parameters[5]; }
constexpr const ParameterInfo& HeightParameter() { return Parameters[6]; }
static_assert(WidthParameter().field == &SimParams::Width && HeightParameter().field == &SimParams::Height);

// The row of the parameter with that name, or nullptr.
constexpr const ParameterInfo* FindParameter(std::string_view name)
{
    for (const ParameterInfo& parameter : Parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

}  // namespace pelik
