#pragma once

// An experiment kept as a TOML file: each key is the long name of a runner
// option ("runs = 4", "stop-when = \"fish-extinct\""), and its value is
// turned into the words the option takes on the command line, so that the
// option's own reading checks it. A parameter takes an integer, a range
// table { from = 2, to = 10, step = 2 } (step 1 when left out), or a list of
// integers and ranges. Paths in the file are relative to the file's folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::runner {

// The TOML type an option's value takes in a file.
enum class ValueKind {
    Word,             // a string, as given ("fish-extinct")
    Number,           // an integer
    Path,             // a string, relative to the file's folder
    Values,           // an integer, a range or a list of them
    CommandLineOnly,  // not in a file
};

// One option with its value in command-line words: the option's name without
// "--", and the line of the file it came from (0: the command line).
struct OptionValue {
    std::string name;
    std::string text;
    std::int64_t line = 0;
};

// The kind of value an option takes, or nothing when there is no such option.
using KindOf = std::function<std::optional<ValueKind>(std::string_view name)>;

// Hands the file's options to `apply` in the file's order, paths already
// joined to the file's folder, and returns the first problem, of the file
// or the one `apply` returns, as one line naming the file, the line and the
// key; "" when every option was taken.
using ApplyOption = std::function<std::string(OptionValue)>;
std::string ReadExperimentFile(const std::string& path, const KindOf& kindOf, const ApplyOption& apply);

// "experiment 'e.toml', line 3: ", the start of a message about the file.
std::string FileLine(std::string_view path, std::int64_t line);

// The text of an experiment file that holds the options (the last value of
// each, in the order given by `order`), with paths made relative to the
// folder of `destination`. Returns "" with a problem when an option cannot
// be written as TOML (a path that is not UTF-8).
struct ExperimentText {
    std::string text;
    std::string problem;
};

ExperimentText WriteExperimentText(const std::vector<OptionValue>& options,
                                   const std::vector<std::string>& order, const KindOf& kindOf,
                                   const std::string& destination);

}  // namespace pelik::runner
