#pragma once

// The window's own command-line options: every argument that starts with
// "--". Qt's options are written with one dash (-platform xcb); they and
// their values are left for Qt.

#include "ui/window_settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelik {

inline constexpr int WindowExitDone = 0;
// No window could be opened, or --help or --version could not be written.
inline constexpr int WindowExitFailed = 1;
inline constexpr int WindowExitBadCommandLine = 2;

struct WindowOptions {
    bool help = false;
    bool version = false;
    bool chart = false;  // open the "Populations" window with the main one
    WindowSettings start{.speed = ProgramStartSpeed};
};

// Exactly one of the two is set: the options, or a one-line description of
// the first problem on the command line.
struct ParsedWindowOptions {
    std::optional<WindowOptions> options;
    std::string error;
};

// Read left to right; a repeated option keeps its last value, and --help or
// --version stops the reading.
ParsedWindowOptions ParseWindowOptions(std::span<const std::string_view> args);

// The texts --help and --version print.
std::string WindowUsageText();
std::string WindowVersionText();

}  // namespace pelik
