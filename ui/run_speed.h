#pragma once

// How fast "Go" runs and how often it paints: the choices a user has, from
// the context menu, their keys and the command line, as one table each.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelik {

struct RunSpeed {
    std::int32_t perSecond = 0;   // generations a second; 0: one after another, no pause
    std::int32_t paintEvery = 1;  // during "Go", paint the generations that are multiples of this

    friend bool operator==(const RunSpeed&, const RunSpeed&) = default;
};

inline constexpr std::int32_t FullSpeed = 0;

// One choice: its word on the command line, its caption and its key.
struct SpeedChoice {
    std::int32_t value;
    std::string_view word;
    const char* caption;
    const char* key;
};

inline constexpr SpeedChoice PerSecondChoices[] = {
    {FullSpeed, "full", "Full speed", "Ctrl+1"},        {1000, "1000", "1000 generations a second", "Ctrl+2"},
    {100, "100", "100 generations a second", "Ctrl+3"}, {30, "30", "30 generations a second", "Ctrl+4"},
    {10, "10", "10 generations a second", "Ctrl+5"},    {1, "1", "1 generation a second", "Ctrl+6"},
};

inline constexpr SpeedChoice PaintEveryChoices[] = {
    {1, "1", "Paint every generation", "Alt+1"},
    {10, "10", "Paint every 10th generation", "Alt+2"},
    {100, "100", "Paint every 100th generation", "Alt+3"},
};

// What the program starts at. At full speed the boom of the default
// parameters, fish filling the ocean in some 70 generations, is over in a
// few milliseconds; at 30 a second it takes two seconds and every
// generation is painted, as many pictures a second as a film shows, so a
// first look shows the run as it unfolds. A form made without settings runs
// "Go" as designed, one generation after another.
inline constexpr RunSpeed ProgramStartSpeed{30, 1};

// The choice a command-line word names, or nothing.
std::optional<std::int32_t> ChoiceNamed(std::span<const SpeedChoice> choices, std::string_view word);
// "full, 1000, 100, 30, 10 or 1".
std::string ChoiceWords(std::span<const SpeedChoice> choices);

}  // namespace pelik
