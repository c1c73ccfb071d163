#pragma once

// The window's own command-line options. Everything else on the command
// line is left for Qt, which takes its own options such as -platform.

#include <span>
#include <string>
#include <string_view>

namespace pelik {

struct WindowOptions {
    bool help = false;
    bool version = false;
};

WindowOptions ParseWindowOptions(std::span<const std::string_view> args);

// The texts --help and --version print.
std::string WindowUsageText();
std::string WindowVersionText();

}  // namespace pelik
