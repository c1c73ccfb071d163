#include "experiment/experiment_file.h"

#include "experiment/option_table.h"
#include "text/quoted.h"
#include "text/strict_decimal.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace pelik::experiment {
namespace {

namespace fs = std::filesystem;

// A TOML basic string; control bytes as \uXXXX. Bytes that are not UTF-8
// cannot be held at all, which the reading back finds.
std::string TomlString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += {'\\', c};
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A number as TOML writes it: "007" on a command line is 7, and TOML
// refuses leading zeros. The option read the text already, so it is a
// number of 32 bits, signed or (a seed) not.
std::string TomlNumber(std::string_view text)
{
    if (const auto number = ParseInt32(text)) return std::to_string(*number);
    if (const auto number = ParseUint32(text)) return std::to_string(*number);
    return std::string(text);
}

// "F:S:T" as { from = F, to = T, step = S }; the text was read by the
// option already, so it has its three parts.
std::string TomlItem(std::string_view item)
{
    const auto first = item.find(':');
    if (first == std::string_view::npos) return TomlNumber(item);
    const auto last = item.rfind(':');
    return "{ from = " + TomlNumber(item.substr(0, first)) + ", to = " + TomlNumber(item.substr(last + 1)) +
           ", step = " + TomlNumber(item.substr(first + 1, last - first - 1)) + " }";
}

std::string TomlValues(std::string_view text)
{
    if (text.find(',') == std::string_view::npos) return TomlItem(text);
    std::string list = "[";
    while (true) {
        const auto comma = text.find(',');
        list += TomlItem(text.substr(0, comma));
        if (comma == std::string_view::npos) return list + "]";
        list += ", ";
        text.remove_prefix(comma + 1);
    }
}

fs::path Resolved(const fs::path& folder)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder.empty() ? fs::path(".") : folder), error);
    return error ? fs::absolute(folder) : resolved;
}

// The path as seen from the file's folder, through the links of both
// folders, so that the file read from its folder names the same place.
std::string RelativeTo(const fs::path& folder, const std::string& path)
{
    const fs::path target(path);
    if (path == StandardOutputName || target.is_absolute()) return path;
    const fs::path relative =
        (Resolved(target.parent_path()) / target.filename()).lexically_relative(Resolved(folder));
    return relative.empty() ? fs::absolute(target).string() : relative.string();
}

std::string TomlValue(ValueKind kind, const std::string& text, const fs::path& folder)
{
    switch (kind) {
        case ValueKind::Number: return TomlNumber(text);
        case ValueKind::Values: return TomlValues(text);
        case ValueKind::Path: return TomlString(RelativeTo(folder, text));
        default: return TomlString(text);
    }
}

}  // namespace

ExperimentText WriteExperimentText(const std::vector<OptionValue>& options, const std::string& destination)
{
    const fs::path folder = fs::path(destination).parent_path();
    std::string text = "# planet-pelik-sim --experiment FILE runs this experiment again.\n";
    for (const OptionRow& option : OptionTable()) {
        const std::string name(option.name);
        const auto last = std::ranges::find(options.rbegin(), options.rend(), name, &OptionValue::name);
        if (last == options.rend() || !option.inFile) continue;
        text += name + " = " + TomlValue(option.kind, last->text, folder) + "\n";
    }
    try {
        (void)toml::parse(text);
    } catch (const toml::parse_error& error) {
        return {{}, "the experiment cannot be written as TOML: " + Escaped(error.description())};
    }
    return {std::move(text), {}};
}

}  // namespace pelik::experiment
