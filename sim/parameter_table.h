#pragma once

// The five user parameters as data. Every front end reads what it shows of
// a parameter from here: its name, its command-line name and help text, and
// the range a slider offers. The defaults are those of SimParams.

#include "sim/ocean_world.h"

#include <array>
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

    std::int32_t Default() const { return SimParams{}.*field; }
};

// In the order of SimParams.
inline constexpr std::array<ParameterInfo, 5> Parameters{{
    {&SimParams::FishBeginPop, "FishBeginPop", "fish-pop", "fish put in at the start", 0, 500, 50},
    {&SimParams::FishGestation, "FishGestation", "fish-gestation", "fish breeding age", 0, 50, 10},
    {&SimParams::SharksBeginPop, "SharksBeginPop", "shark-pop", "sharks put in at the start", 0, 100, 10},
    {&SimParams::SharksGestation, "SharksGestation", "shark-gestation", "shark breeding age", 0, 25, 5},
    {&SimParams::SharksStomachSize, "SharksStomachSize", "stomach-size", "shark stomach size", 0, 20, 5},
}};

// The row of the parameter with that name, or nullptr.
constexpr const ParameterInfo* FindParameter(std::string_view name)
{
    for (const ParameterInfo& parameter : Parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

}  // namespace pelik
