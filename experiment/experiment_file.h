#pragma once

// An experiment kept as a TOML file: each key is the long name of an option
// ("runs = 4", "stop-when = \"fish-extinct\""), and its value is turned into
// the words the option takes on the command line, so that the option's own
// reading checks it. A parameter takes an integer, a range table
// { from = 2, to = 10, step = 2 } (step 1 when left out), or a list of
// integers and ranges. Paths in the file are relative to the file's folder.
// What each key takes is its row of the option table.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::experiment {

// One option with its value in command-line words: the option's name without
// "--", and the line of the file it came from (0: the command line).
struct OptionValue {
    std::string name;
    std::string text;
    std::int64_t line = 0;
};

// The largest experiment file read: a page of options is a few kilobytes,
// and a file that never ends (/dev/zero) must not fill the memory.
inline constexpr std::size_t LargestExperimentFile = std::size_t{1} << 20;

// The file's options in the file's order, paths already joined to the
// file's folder, up to the first problem of the file, which is one line
// naming the file, the line and the key: a caller that checks the options'
// values in order, and reports the first that fails, so reports the first
// problem in the file. `stopped` is asked before every wait for a FIFO or a
// pipe; a stop reads as a problem, which the caller reports as the stop.
struct ReadExperiment {
    std::vector<OptionValue> options;
    std::string problem;
    bool stopped = false;
};
ReadExperiment ReadExperimentFile(const std::string& path, const std::function<bool()>& stopped = {});

// "experiment 'e.toml', line 3: ", the start of a message about the file.
std::string FileLine(std::string_view path, std::int64_t line);

// The text of an experiment file that holds the options (the last value of
// each, in the option table's order), with paths made relative to the
// folder of `destination` and numbers as TOML writes them. A problem when
// an option cannot be written as TOML (a path that is not UTF-8).
struct ExperimentText {
    std::string text;
    std::string problem;
};
ExperimentText WriteExperimentText(const std::vector<OptionValue>& options, const std::string& destination);

}  // namespace pelik::experiment
