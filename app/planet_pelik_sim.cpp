// planet-pelik-sim: the ocean without a window, for batch runs and scripts.

#include "runner/runner_main.h"

#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const pelik::runner::Console console{std::cout, std::cerr, isatty(STDOUT_FILENO) == 1,
                                         isatty(STDERR_FILENO) == 1};
    return pelik::runner::RunMain(args, console);
}
