/*
 * Splits CSV text into lines and fields and gathers the rows into runs of population samples.
 * Columns are found by name once, before the loop, and the fields are views into the caller's
 * text, so only parsed numbers reach the result. Rows of one run must be adjacent, because a row
 * is compared only with the last run begun.
 */
#include "runner/kept_plot_runs.h"

#include "experiment/csv_rows.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace pelik::runner {
namespace {

std::size_t ColumnOf(const std::vector<std::string>& columns, std::string_view name)
{
    return static_cast<std::size_t>(std::ranges::find(columns, name) - columns.begin());
}

template <typename Number>
Number NumberIn(std::string_view text)
{
    // Text that from_chars cannot parse leaves this zero untouched, so an empty or malformed field
    // counts as 0.
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

std::vector<experiment::PlottedRun> PlottedRunsFromRows(std::string_view rows, std::int32_t repetitions)
{
    const std::vector<std::string> columns = experiment::RowColumns();
    const std::size_t run = ColumnOf(columns, "run");
    const std::size_t seed = ColumnOf(columns, "seed");
    const std::size_t generation = ColumnOf(columns, "generation");
    const std::size_t fish = ColumnOf(columns, "fish");
    const std::size_t sharks = ColumnOf(columns, "sharks");
    std::vector<experiment::PlottedRun> runs;
    std::vector<std::string_view> fields;
    while (!rows.empty()) {
        const std::size_t end = std::min(rows.find('\n'), rows.size());
        std::string_view line = rows.substr(0, end);
        rows.remove_prefix(std::min(end + 1, rows.size()));
        fields.clear();
        for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos;
             line.remove_prefix(comma + 1))
            fields.push_back(line.substr(0, comma));
        fields.push_back(line);
        // A line cut short is skipped here, which also keeps the column indices below within
        // fields.
        if (fields.size() != columns.size()) continue;
        const auto number = NumberIn<std::int32_t>(fields[run]);
        // With 3 repetitions, run 7 belongs to point 7 / 3 = 2; repetitions must not be 0.
        if (runs.empty() || runs.back().run != number)
            runs.push_back({number, NumberIn<std::uint32_t>(fields[seed]), number / repetitions, {}});
        runs.back().samples.push_back(
            {NumberIn<std::int32_t>(fields[generation]),
             {NumberIn<std::int32_t>(fields[fish]), NumberIn<std::int32_t>(fields[sharks])}});
    }
    return runs;
}

}  // namespace pelik::runner
