/*
 * Builds the summary table in two ways: from summaries a batch has already made, through Add, or
 * from row columns read back from Python, through OfRows. Both store the table's text for each
 * cell and let Take parse it into arrays, so the two ways give equal numbers for equal summaries.
 * OfRows walks the rows once, cuts them into blocks with the same run, seed and parameters, and
 * feeds each block to the experiment core's counters in order of generation.
 */
#include "python/src/summary_columns.h"

#include "experiment/csv_rows.h"
#include "experiment/oscillations.h"

#include <pybind11/numpy.h>

#include <array>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

namespace pelik::python {
namespace {

using experiment::PlannedRun;
using experiment::RunSummary;
using experiment::Sample;

template <typename Number>
Number Parsed(const std::string& text)
{
    // Starts at zero because from_chars leaves the number untouched when it cannot read one.
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

py::object ArrayOf(experiment::ColumnKind kind, const std::vector<std::string>& texts)
{
    using experiment::ColumnKind;
    const auto size = static_cast<py::ssize_t>(texts.size());
    if (kind == ColumnKind::Decimal || kind == ColumnKind::OptionalDecimal) {
        py::array_t<double> values(size);
        // A float column can mark an empty cell inside the array itself, as NaN, so it needs no
        // mask.
        for (py::ssize_t k = 0; k < size; ++k)
            values.mutable_at(k) =
                texts[k].empty() ? std::numeric_limits<double>::quiet_NaN() : Parsed<double>(texts[k]);
        return values;
    }
    // An int64 has no NaN, so an empty cell becomes 0 here and true in the mask; the texts "5",
    // "", "7" give 5, 0, 7 and false, true, false.
    py::array_t<std::int64_t> values(size);
    py::array_t<bool> empty(size);
    for (py::ssize_t k = 0; k < size; ++k) {
        empty.mutable_at(k) = texts[k].empty();
        values.mutable_at(k) = texts[k].empty() ? 0 : Parsed<std::int64_t>(texts[k]);
    }
    // A plain integer column is returned without its mask, so a caller that needs to know about
    // empty cells must use the optional kind.
    if (kind == ColumnKind::Integer) return values;
    return py::make_tuple(values, empty);
}

namespace {

// The row columns a summary reads, as int64 arrays of one length.
class RowsRead {
public:
    explicit RowsRead(const py::dict& rows) : rows_(rows) {}

    py::array_t<std::int64_t> Column(const std::string& name) const
    {
        if (!rows_.contains(name)) throw py::value_error("the rows have no column " + name);
        // forcecast converts an array of another number type to int64, and c_style asks for a
        // contiguous layout, so the rest of the code deals with one array type.
        return rows_[name.c_str()]
            .cast<py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>>();
    }

private:
    // A reference, not a copy: the dict must outlive this reader, which ColumnsOf keeps only for
    // its own duration.
    const py::dict& rows_;
};

// What names a run in its rows: its number, its seed, its parameters.
using RunKey = std::array<std::int64_t, 2 + Parameters.size()>;

// The key columns must stand in RunKey's order, since KeyAt and RunOf find them by position alone.
struct RunColumns {
    std::vector<py::array_t<std::int64_t>> key;  // run, seed, then the parameters
    py::array_t<std::int64_t> generation, fish, sharks;
};

RunColumns ColumnsOf(const py::dict& rows)
{
    const RowsRead read(rows);
    RunColumns columns{{read.Column("run"), read.Column("seed")},
                       read.Column("generation"),
                       read.Column("fish"),
                       read.Column("sharks")};
    for (const ParameterInfo& parameter : Parameters)
        columns.key.push_back(read.Column(experiment::ParameterColumn(parameter)));
    // OfRows takes its row count from generation and reads the other columns at the same index, so
    // a shorter one would be read past its end.
    for (const auto& column : columns.key) {
        if (column.size() != columns.generation.size() || columns.fish.size() != columns.generation.size() ||
            columns.sharks.size() != columns.generation.size())
            throw py::value_error("the rows' columns differ in length");
    }
    return columns;
}

RunKey KeyAt(const RunColumns& columns, py::ssize_t row)
{
    RunKey key{};
    for (std::size_t k = 0; k < key.size(); ++k) key[k] = columns.key[k].at(row);
    return key;
}

// Undoes KeyAt's layout: entry 0 is the run, 1 the seed, and 2 + k the parameter k. The casts
// narrow 64-bit values, so CheckRanges must have passed the key first, as OfRows sees to.
PlannedRun RunOf(const RunKey& key)
{
    PlannedRun run{static_cast<std::int32_t>(key[0]), static_cast<std::uint32_t>(key[1]), {}};
    for (std::size_t k = 0; k < Parameters.size(); ++k)
        run.params.*Parameters[k].field = static_cast<std::int32_t>(key[2 + k]);
    return run;
}

// The 32-bit numbers a run's rows hold, so that no value is cut short.
void CheckRanges(const RunKey& key, std::int64_t fish, std::int64_t sharks, std::int64_t generation)
{
    constexpr std::int64_t Least = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Most = std::numeric_limits<std::int32_t>::max();
    const auto inRange = [](std::int64_t value, std::int64_t least, std::int64_t most) {
        return value >= least && value <= most;
    };
    // The seed is unsigned and may reach 4294967295, while the run and the counts stop at
    // 2147483647 and may not be negative.
    bool fits = inRange(key[1], 0, std::numeric_limits<std::uint32_t>::max()) && inRange(key[0], 0, Most) &&
                inRange(generation, Least, Most) && inRange(fish, 0, Most) && inRange(sharks, 0, Most);
    // Starts at 2 because the run and the seed were checked above against ranges of their own.
    for (std::size_t k = 2; k < key.size(); ++k) fits = fits && inRange(key[k], Least, Most);
    if (!fits)
        throw py::value_error("run " + std::to_string(key[0]) +
                              " holds a number outside the runner's 32-bit columns");
}

}  // namespace

SummaryColumns::SummaryColumns() : texts_(experiment::SummaryColumnTable().size()) {}

void SummaryColumns::Add(const PlannedRun& run, const RunSummary& summary)
{
    const auto& table = experiment::SummaryColumnTable();
    for (std::size_t k = 0; k < table.size(); ++k) texts_[k].push_back(table[k].text(run, summary));
}

py::dict SummaryColumns::Take()
{
    const auto& table = experiment::SummaryColumnTable();
    py::dict columns;
    for (std::size_t k = 0; k < table.size(); ++k) {
        columns[py::str(table[k].name)] = ArrayOf(table[k].kind, texts_[k]);
        // Cleared column by column once converted, so the texts and the arrays of the whole table
        // are not all held at once.
        texts_[k] = {};
    }
    return columns;
}

py::dict SummaryColumns::OfRows(const py::dict& rows, std::int32_t transient)
{
    const RunColumns columns = ColumnsOf(rows);
    const py::ssize_t count = columns.generation.size();
    SummaryColumns summaries;
    // Holds the key of each block begun so far. With rows of runs 1, 1, 2, 1 the fourth row begins
    // a third block whose key is already here, and the rows are refused.
    std::set<RunKey> seen;
    // The loop has no step of its own: first jumps to the row after the block at the end of the
    // body.
    for (py::ssize_t first = 0; first < count;) {
        const RunKey key = KeyAt(columns, first);
        if (!seen.insert(key).second)
            throw py::value_error("the rows of run " + std::to_string(key[0]) +
                                  " are not together; sort them by run and generation");
        RunSummary summary;
        experiment::LateSeries late(transient);
        py::ssize_t row = first;
        // The first row belongs to its block by definition, so each block takes at least one row
        // and the outer loop moves on.
        for (; row < count && (row == first || KeyAt(columns, row) == key); ++row) {
            const std::int64_t generation = columns.generation.at(row);
            // Must come before the casts to 32 bits below, which would otherwise cut a large value
            // short without notice.
            CheckRanges(key, columns.fish.at(row), columns.sharks.at(row), generation);
            // Generations 10, 11, 13 fail at 13, since 12 was due; a repeated or falling
            // generation fails the same way. The first row may hold any generation, so a block
            // need not begin at 0.
            if (row > first && generation != columns.generation.at(row - 1) + 1) {
                throw py::value_error(
                    "run " + std::to_string(key[0]) + " goes from generation " +
                    std::to_string(columns.generation.at(row - 1)) + " to " + std::to_string(generation) +
                    ": a summary counts every generation, so its rows must hold them all (every=1); "
                    "sweep(summary=True) sums up every generation whatever every is");
            }
            const Sample sample{static_cast<std::int32_t>(generation),
                                {static_cast<std::int32_t>(columns.fish.at(row)),
                                 static_cast<std::int32_t>(columns.sharks.at(row))}};
            experiment::CountSample(summary, sample);
            // LateSeries was given the transient and gets every sample; the summary's own counting
            // above takes no account of the transient.
            late.Count(sample.count);
        }
        summary.time = experiment::MeasureTime(late.Counts());
        // The difference between the last and first generation, not the number of rows:
        // generations 0 to 100 are 101 rows but 100 generations run, and a single row gives 0.
        summary.generationsRun =
            static_cast<std::int32_t>(columns.generation.at(row - 1) - columns.generation.at(first));
        summaries.Add(RunOf(key), summary);
        first = row;
    }
    return summaries.Take();
}

}  // namespace pelik::python
