#include "ui/command_line.h"

namespace pelik {

WindowOptions ParseWindowOptions(std::span<const std::string_view> args)
{
    WindowOptions options;
    for (const std::string_view arg : args) {
        if (arg == "--help") options.help = true;
        if (arg == "--version") options.version = true;
    }
    return options;
}

std::string WindowUsageText()
{
    return "Usage: planet-pelik [OPTION]...\n"
           "\n"
           "Shows the ocean of fish and sharks in a window: set the five parameters, put in\n"
           "fish and sharks, then step the ocean or let it run.\n"
           "\n"
           "  --help     print this text and stop\n"
           "  --version  print the version and stop\n"
           "\n"
           "Qt's own options, such as -platform NAME, are passed to Qt.\n";
}

std::string WindowVersionText() { return "planet-pelik " PELIK_VERSION "\n"; }

}  // namespace pelik
