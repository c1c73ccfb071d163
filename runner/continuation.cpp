/*
 * Rebuilds a shell command from the words the runner was started with, so that a stopped batch can
 * be taken further. Both public builders begin with the program name and the given first seed,
 * walk the arguments as pairs of option and value, leave out the old --seed and quote the words
 * one by one at the end. They differ in what they change: one moves the starting run and renames
 * row and summary files, the other keeps the remaining options and adds the resume flag.
 */
#include "runner/continuation.h"

#include "runner/run_options.h"
#include "text/quoted.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace pelik::runner {
namespace {

std::string AnsiCWord(std::string_view word)
{
    std::string quoted = "$'";
    for (const char c : word) {
        if (c == '\'' || c == '\\') quoted.push_back('\\');
        quoted += Escaped(std::string_view(&c, 1));
    }
    return quoted + "'";
}

std::string ShellWord(std::string_view word)
{
    // An empty word is not plain: it has to come out as '', or the shell would drop it and the
    // next option would be taken as the value.
    const bool plain = !word.empty() && std::ranges::all_of(word, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("_./,:=+-").find(c) != std::string_view::npos;
    });
    if (plain) return std::string(word);
    // A byte a terminal would act on cannot be shown inside '...'; bash,
    // zsh and ksh read $'...' with the same \xHH escapes as messages use.
    if (Escaped(word) != word) return AnsiCWord(word);
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the string is closed, a quote added
            // and the string opened again: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

std::string ContinuedPath(std::string_view path, std::int32_t nextRun)
{
    if (path == StandardOutputPath) return std::string(path);
    const std::string mark = ".from-" + std::to_string(nextRun);
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot starts an extension only after the first character of the file name, so "runs.d/x" and
    // "out/.hidden" get the mark at their end. In "a/x.csv" the slash is at 1 and the dot at 3,
    // which splits it before ".csv".
    const bool hasExtension =
        dot != std::string_view::npos && dot > 0 && (slash == std::string_view::npos || dot > slash + 1);
    if (!hasExtension) return std::string(path) + mark;
    return std::string(path.substr(0, dot)) + mark + std::string(path.substr(dot));
}

namespace {

// The command's options with their values; every option but --resume takes
// one value.
std::vector<std::pair<std::string_view, std::string_view>> OptionPairs(std::span<const std::string_view> args)
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == ResumeOption) continue;
        if (k + 1 < args.size()) pairs.emplace_back(args[k], args[k + 1]);
        // Steps over the value, so that a value spelled like an option is not read as one.
        ++k;
    }
    return pairs;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string command;
    for (const auto& word : words) {
        if (!command.empty()) command += ' ';
        command += ShellWord(word);
    }
    return command;
}

}  // namespace

std::string ContinuationCommand(std::span<const std::string_view> args, std::uint32_t firstSeed,
                                std::int32_t nextRun)
{
    std::vector<std::string> words{"planet-pelik-sim", "--seed", std::to_string(firstSeed)};
    for (const auto& [option, value] : OptionPairs(args)) {
        // A plot or a point summary of part of a batch would mislead, and the
        // experiment file was written by the first part.
        if (option == "--seed" || option == "--first-run" || option == "--svg" || option == "--phase-svg" ||
            option == "--point-summary" || option == "--write-experiment")
            continue;
        const bool renamed = option == "--csv" || option == "--summary";
        words.insert(words.end(),
                     {std::string(option), renamed ? ContinuedPath(value, nextRun) : std::string(value)});
    }
    words.insert(words.end(), {"--first-run", std::to_string(nextRun)});
    return Joined(words);
}

std::string ResumeCommand(std::span<const std::string_view> args, std::uint32_t firstSeed)
{
    std::vector<std::string> words{"planet-pelik-sim", "--seed", std::to_string(firstSeed)};
    for (const auto& [option, value] : OptionPairs(args)) {
        if (option != "--seed") words.insert(words.end(), {std::string(option), std::string(value)});
    }
    words.emplace_back(ResumeOption);
    return Joined(words);
}

}  // namespace pelik::runner
