#pragma once

// The whole command-line program behind main(), with its console passed in
// so that tests can run it without a process.

#include <iosfwd>
#include <span>
#include <string_view>

namespace pelik::runner {

inline constexpr int ExitDone = 0;
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitBadInput = 2;

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
};

// Runs the command line (the arguments after the program name) and returns
// the exit status.
int RunMain(std::span<const std::string_view> args, const Console& console);

}  // namespace pelik::runner
