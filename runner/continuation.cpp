#include "runner/continuation.h"

#include "experiment/option_table.h"
#include "text/quoted.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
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
    if (path == experiment::StandardOutputName) return std::string(path);
    // A device or a FIFO is a stream too: its reader takes the rest where
    // it took the first part (/dev/null stays /dev/null).
    std::error_code error;
    const auto kind = std::filesystem::status(std::string(path), error).type();
    if (!error && kind != std::filesystem::file_type::regular &&
        kind != std::filesystem::file_type::not_found)
        return std::string(path);
    const std::string mark = ".from-" + std::to_string(nextRun);
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string_view::npos && dot > 0 && (slash == std::string_view::npos || dot > slash + 1);
    if (!hasExtension) return std::string(path) + mark;
    return std::string(path.substr(0, dot)) + mark + std::string(path.substr(dot));
}

namespace {

using experiment::Continued;
using experiment::FindOption;
using experiment::OptionRow;

// An option of the command with its value, as written.
struct Given {
    const OptionRow* option;
    std::string_view value;
};

// The command's options, stepped over with the option table, and those of
// an experiment file in place of --experiment FILE: the file's options go
// out in full, so that the rules below reach them too. An option of the
// file that the command line sets again is left to the command line.
std::vector<Given> GivenOptions(const RunOptions& options, std::span<const std::string_view> args)
{
    std::vector<Given> given;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const OptionRow* option = FindOption(args[k]);
        if (option == nullptr || !option->TakesValue()) continue;
        if (k + 1 < args.size()) given.push_back({option, args[k + 1]});
        ++k;
    }
    std::vector<Given> expanded;
    for (const Given& entry : given) {
        if (entry.option->name != "experiment") {
            expanded.push_back(entry);
            continue;
        }
        for (const OptionValue& value : options.read) {
            const auto again = [&value](const Given& other) { return other.option->name == value.name; };
            if (value.line > 0 && std::ranges::none_of(given, again))
                expanded.push_back({FindOption(value.name), value.text});
        }
    }
    return expanded;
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

std::string ContinuationCommand(const RunOptions& options, std::span<const std::string_view> args,
                                std::uint32_t firstSeed, std::int32_t nextRun)
{
    std::vector<std::string> words{"planet-pelik-sim", "--seed", std::to_string(firstSeed)};
    for (const auto& [option, value] : GivenOptions(options, args)) {
        if (option->onContinue == Continued::Kept)
            words.insert(words.end(), {option->Flag(), std::string(value)});
        if (option->onContinue == Continued::Renamed)
            words.insert(words.end(), {option->Flag(), ContinuedPath(value, nextRun)});
    }
    words.insert(words.end(), {"--first-run", std::to_string(nextRun)});
    return Joined(words);
}

std::string ResumeCommand(const RunOptions& options, std::span<const std::string_view> args,
                          std::uint32_t firstSeed, std::string_view leftOut)
{
    std::vector<std::string> words{"planet-pelik-sim", "--seed", std::to_string(firstSeed)};
    for (const auto& [option, value] : GivenOptions(options, args)) {
        if (option->onResume == Continued::Kept && option->name != leftOut)
            words.insert(words.end(), {option->Flag(), std::string(value)});
    }
    words.emplace_back("--resume");
    return Joined(words);
}

}  // namespace pelik::runner
