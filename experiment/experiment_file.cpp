/*
 * Turns a TOML file into option names and command-line words. The text is read whole and parsed,
 * its top-level entries are put in file order, and Translate picks a reader for each by the kind
 * of its option. Problems travel as values: a helper returns Words with a problem, its callers
 * pass that up unchanged, and ReadExperimentFile puts the file and line in front and stops there.
 */
#include "experiment/experiment_file.h"

#include "experiment/option_table.h"
#include "experiment/whole_file.h"
#include "text/quoted.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pelik::experiment {
namespace {

namespace fs = std::filesystem;

// One value in command-line words, or what is wrong with it and where.
struct Words {
    std::string text;
    // Empty when text is good; callers test it before they use text.
    std::string problem;
    // The line of the value, set on success as well, since each option read keeps it.
    std::int64_t line = 0;
};

std::int64_t LineOf(const toml::node& node) { return node.source().begin.line; }

Words Wrong(const toml::node& node, std::string problem) { return {{}, std::move(problem), LineOf(node)}; }

std::string TypeName(const toml::node& node)
{
    switch (node.type()) {
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a floating-point number";
        case toml::node_type::boolean: return "a boolean";
        case toml::node_type::array: return "a list";
        case toml::node_type::table: return "a table";
        // Dates, times and the two combined are what is left for a parsed value.
        default: return "a date or time";
    }
}

Words Integer(const toml::node& node, const std::string& name)
{
    // Written from the parsed number, so 1_000 becomes "1000" and 0x10 becomes "16". A float such
    // as 4.0 is refused, not rounded.
    if (const auto* value = node.as_integer()) return {std::to_string(value->get()), {}, LineOf(node)};
    return Wrong(node, name + " takes an integer, got " + TypeName(node));
}

Words String(const toml::node& node, const std::string& name)
{
    if (const auto* value = node.as_string()) return {value->get(), {}, LineOf(node)};
    return Wrong(node, name + " takes a string, got " + TypeName(node));
}

// { from = F, to = T, step = S } is the command line's "F:S:T".
Words Range(const toml::table& range, const std::string& name)
{
    // Unknown keys are looked for first, so a misspelt "form" is named itself rather than reported
    // as a missing from.
    for (const auto& [key, value] : range) {
        if (key != "from" && key != "to" && key != "step")
            return Wrong(value, name + ": a range takes from, to and step, not " + Quoted(key.str()));
    }
    if (!range.contains("from") || !range.contains("to"))
        return Wrong(range, name + ": a range needs from and to");
    // Kept in the order of the command line, from, step, to, whatever the order in the file: {
    // from = 2, to = 10, step = 4 } gives "2:4:10".
    Words words[3];
    const char* const parts[3] = {"from", "step", "to"};
    for (std::size_t k = 0; k < 3; ++k) {
        const toml::node* part = range.get(parts[k]);
        // Only step can be absent here, as from and to were checked above; it then counts as 1, so
        // { from = 2, to = 10 } gives "2:1:10".
        words[k] = part == nullptr ? Words{"1", {}, LineOf(range)} : Integer(*part, name + "'s " + parts[k]);
        if (!words[k].problem.empty()) return words[k];
    }
    return {words[0].text + ":" + words[1].text + ":" + words[2].text, {}, LineOf(range)};
}

Words ListItem(const toml::node& item, const std::string& name)
{
    // A list inside a list is neither a table nor an integer, so it ends in the refusal below.
    if (const auto* range = item.as_table()) return Range(*range, name);
    if (item.is_integer()) return Integer(item, name);
    return Wrong(item, name + " lists integers and ranges, got " + TypeName(item));
}

Words List(const toml::array& list, const std::string& name)
{
    // Refused here, as joining no items would give an empty text with no problem.
    if (list.empty()) return Wrong(list, name + ": an empty list has no values");
    Words joined{{}, {}, LineOf(list)};
    for (const toml::node& item : list) {
        Words words = ListItem(item, name);
        if (!words.problem.empty()) return words;
        // The joined text is empty only before the first item, since a good item has some text.
        // [1, { from = 2, to = 10, step = 4 }] gives "1,2:4:10".
        joined.text += (joined.text.empty() ? "" : ",") + words.text;
    }
    return joined;
}

Words ParameterValues(const toml::node& node, const std::string& name)
{
    if (const auto* list = node.as_array()) return List(*list, name);
    if (const auto* range = node.as_table()) return Range(*range, name);
    if (node.is_integer()) return Integer(node, name);
    return Wrong(node,
                 name + " takes an integer, a list or a range { from, to, step }, got " + TypeName(node));
}

// A path in the file names a place beside the file, as an include would.
std::string InFolder(const fs::path& folder, const std::string& path)
{
    // The name for standard output is no path and stays as it is. The folder is empty when the
    // file was named without one, and the path then already starts from the same place. Otherwise
    // "out.csv" in "runs/e.toml" becomes "runs/out.csv".
    if (path == StandardOutputName || folder.empty() || fs::path(path).is_absolute()) return path;
    return (folder / path).string();
}

Words Translate(const std::string& name, const toml::node& node, const fs::path& folder)
{
    // A key with a leading dash, or an option that takes no value, is reported as unknown, just
    // like a name that is not in the table.
    const OptionRow* option = FindOption(name);
    if (option == nullptr || name.starts_with("-") || !option->TakesValue())
        return Wrong(node, "unknown key " + Quoted(name));
    // A known option gets its own message, so the reader learns that the name is right but the
    // place is not.
    if (!option->inFile) return Wrong(node, name + " is given on the command line only");
    switch (option->kind) {
        case ValueKind::Number: return Integer(node, name);
        case ValueKind::Word: return String(node, name);
        case ValueKind::Values: return ParameterValues(node, name);
        case ValueKind::Path: {
            Words words = String(node, name);
            // Joined only when the value was a string; on a problem the text is empty and the
            // folder would be put into it.
            if (words.problem.empty()) words.text = InFolder(folder, words.text);
            return words;
        }
        // Leaves the switch for the refusal at the end.
        case ValueKind::None: break;
    }
    return Wrong(node, name + " is given on the command line only");
}

struct ExperimentBytes {
    std::string text;
    std::string problem;
    // Sets a stop apart from a failed read, though both fill problem.
    bool stopped = false;
};

// By descriptor, as states and points are read: a FIFO or a silent pipe
// gives way to a stop signal, and a file that never ends to the limit.
ExperimentBytes ReadText(const std::string& path, const std::function<bool()>& stopped)
{
    const FileText file = ReadWholeFile(path, LargestExperimentFile, stopped);
    const std::string name = "experiment " + Quoted(path);
    // Tested before the other errors, because an interrupted read is reported as a stop and sets
    // the flag.
    if (file.error == EINTR) return {{}, "cannot read " + name + ": the reading was stopped", true};
    if (file.error != 0) return {{}, "cannot read " + name + ": " + std::strerror(file.error)};
    // A file of exactly the limit passes. The shift by 20 turns bytes into MiB for the message.
    if (file.text.size() > LargestExperimentFile)
        return {{},
                "cannot read " + name + ": it holds more than " +
                    std::to_string(LargestExperimentFile >> 20) + " MiB, which no experiment file needs"};
    return {file.text, {}};
}

// The keys of a table are kept sorted; the file's order makes the first
// problem reported the first one in the file.
std::vector<std::pair<std::string, const toml::node*>> InFileOrder(const toml::table& table)
{
    std::vector<std::pair<std::string, const toml::node*>> entries;
    for (const auto& [key, value] : table) entries.emplace_back(std::string(key.str()), &value);
    // The entries point into the table, which must outlive them. Entries on the same line keep the
    // table's key order.
    std::ranges::stable_sort(entries, {}, [](const auto& entry) { return LineOf(*entry.second); });
    return entries;
}

}  // namespace

std::string FileLine(std::string_view path, std::int64_t line)
{
    return "experiment " + Quoted(path) + ", line " + std::to_string(line) + ": ";
}

ReadExperiment ReadExperimentFile(const std::string& path, const std::function<bool()>& stopped)
{
    const ExperimentBytes file = ReadText(path, stopped);
    if (!file.problem.empty()) return {{}, file.problem, file.stopped};
    // Declared outside the try block because the entries below point into it.
    toml::table table;
    try {
        table = toml::parse(file.text, path);
    } catch (const toml::parse_error& error) {
        // A syntax error gives no options at all, while a bad value further down keeps those read
        // before it. The parser's description is escaped, as it may hold characters from the file.
        return {{}, FileLine(path, error.source().begin.line) + Escaped(error.description())};
    }
    const fs::path folder = fs::path(path).parent_path();
    ReadExperiment read;
    for (const auto& [name, node] : InFileOrder(table)) {
        Words words = Translate(name, *node, folder);
        if (!words.problem.empty()) {
            // The options before this entry stay in the result, so the caller can still check them
            // and report an earlier bad value first.
            read.problem = FileLine(path, words.line) + words.problem;
            return read;
        }
        read.options.push_back({name, std::move(words.text), words.line});
    }
    return read;
}

}  // namespace pelik::experiment
