/*
 * Builds the CSV text from tables that pair a column's name with a function giving its cell.
 * ParameterColumns feeds RunColumnTable, whose columns open both the sample rows and the summary,
 * so a run is named alike in each. The two finished tables are built on first use and kept. A
 * header prints a table's names and a row calls its functions in the same order, so a column added
 * to a table appears in both. The writers keep no state between calls: the caller writes the
 * header once, before the rows.
 */
#include "experiment/csv_rows.h"

#include "experiment/experiment.h"
#include "experiment/statistics.h"

#include <ostream>

namespace pelik::experiment {
namespace {

using Cell = std::optional<std::int64_t>;

// The columns that name the run, first in both files.
struct RunColumn {
    std::string name;
    // Gives nothing where the cell is to be empty, which is not the same as 0.
    std::function<Cell(const PlannedRun& run)> value;
    // Left at its default by run and seed, which have a value in every run; the parameter columns
    // set it.
    ColumnKind kind = ColumnKind::Integer;
};

// A count of the fills says nothing of a run from a drawn ocean.
std::vector<RunColumn> ParameterColumns()
{
    std::vector<RunColumn> columns;
    for (const ParameterInfo& parameter : Parameters) {
        // The field and the flag are copied into the function below, which outlives this loop.
        const auto field = parameter.field;
        const bool onlyFills = OnlyFillsRead(parameter);
        columns.push_back({ParameterColumn(parameter),
                           [field, onlyFills](const PlannedRun& run) -> Cell {
                               // The run's params still hold a number for the fill here, but it
                               // had no part in the ocean, so it is not written.
                               if (onlyFills && run.drawn) return std::nullopt;
                               return run.params.*field;
                           },
                           onlyFills ? ColumnKind::OptionalInteger : ColumnKind::Integer});
    }
    return columns;
}

std::vector<RunColumn> RunColumnTable()
{
    std::vector<RunColumn> columns{{"run", [](const PlannedRun& run) -> Cell { return run.run; }},
                                   {"seed", [](const PlannedRun& run) -> Cell { return run.seed; }}};
    // The loop keeps the returned vector alive until it ends, so its columns can be moved out
    // instead of copied.
    for (RunColumn& column : ParameterColumns()) columns.push_back(std::move(column));
    return columns;
}

std::vector<RowColumn> MakeRowColumns()
{
    std::vector<RowColumn> columns;
    for (RunColumn& column : RunColumnTable()) {
        // The column's kind is dropped here, as a RowColumn has no place for it. The wrapper takes
        // a sample only to fit the table's signature.
        columns.push_back(
            {std::move(column.name),
             [value = std::move(column.value)](const PlannedRun& run, const Sample&) { return value(run); }});
    }
    columns.insert(
        columns.end(),
        {{"generation", [](const PlannedRun&, const Sample& sample) -> Cell { return sample.generation; }},
         {"fish", [](const PlannedRun&, const Sample& sample) -> Cell { return sample.count.fish; }},
         {"sharks", [](const PlannedRun&, const Sample& sample) -> Cell { return sample.count.sharks; }}});
    return columns;
}

// A template, so that it takes the 64-bit cells as well as the summary's own optional generations.
// A value of 0 gives "0", so a kind extinct at generation 0 differs from one that never died out,
// which gives "".
template <class Integer>
std::string Text(const std::optional<Integer>& value)
{
    return value ? std::to_string(*value) : "";
}

// The summary's own columns, each a function of the summary alone.
using SummaryValue = std::function<std::string(const RunSummary& summary)>;

// Like SummaryColumn, but its function needs no run; MakeSummaryColumns wraps it to add that
// unused argument.
struct SummaryValueColumn {
    std::string name;
    ColumnKind kind;
    SummaryValue value;
};

std::vector<SummaryValueColumn> SummaryValues()
{
    using enum ColumnKind;
    // The order here is the order in the file. The means divide by generationsCounted, while the
    // generations column prints generationsRun.
    return {
        {"generations", Integer, [](const RunSummary& s) { return std::to_string(s.generationsRun); }},
        {"fish_extinct", OptionalInteger, [](const RunSummary& s) { return Text(s.fishExtinct); }},
        {"sharks_extinct", OptionalInteger, [](const RunSummary& s) { return Text(s.sharksExtinct); }},
        {"fish_min", Integer, [](const RunSummary& s) { return std::to_string(s.least.fish); }},
        {"fish_max", Integer, [](const RunSummary& s) { return std::to_string(s.most.fish); }},
        {"fish_mean", Decimal,
         [](const RunSummary& s) { return ExactMean(s.fishSum, s.generationsCounted); }},
        {"sharks_min", Integer, [](const RunSummary& s) { return std::to_string(s.least.sharks); }},
        {"sharks_max", Integer, [](const RunSummary& s) { return std::to_string(s.most.sharks); }},
        {"sharks_mean", Decimal,
         [](const RunSummary& s) { return ExactMean(s.sharksSum, s.generationsCounted); }},
    };
}

// A kind's time measures, each empty when the kind was not measured.
void AddTimeValues(std::vector<SummaryValueColumn>& columns, const std::string& kind,
                   std::optional<KindTimeMeasures> TimeMeasures::*measured)
{
    using Field = std::function<std::optional<double>(const KindTimeMeasures&)>;
    // The mean and the deviation are wrapped to fit the shared optional type; the other three are
    // handed on as they are stored.
    const std::pair<const char*, Field> fields[] = {
        {"_late_mean", [](const KindTimeMeasures& m) { return std::optional(m.mean); }},
        {"_late_sd", [](const KindTimeMeasures& m) { return std::optional(m.sd); }},
        {"_cv", [](const KindTimeMeasures& m) { return m.cv; }},
        {"_period", [](const KindTimeMeasures& m) { return m.period; }},
        {"_power", [](const KindTimeMeasures& m) { return m.power; }},
    };
    for (const auto& entry : fields) {
        // Named apart: clang before 16 captures no structured binding in a lambda.
        const Field& field = entry.second;
        // The field is captured by value because the array it comes from ends with this call,
        // while the columns live on in the table.
        columns.push_back(
            {kind + entry.first, ColumnKind::OptionalDecimal, [measured, field](const RunSummary& s) {
                 const auto& kindMeasures = s.time.*measured;
                 // Two cases end as no value: the kind was not measured at all, or it was but this
                 // one measure has none.
                 return SixDecimals(kindMeasures ? field(*kindMeasures) : std::nullopt);
             }});
    }
}

// Over the generations after the transient: each kind's, then the lag.
std::vector<SummaryValueColumn> TimeValues()
{
    std::vector<SummaryValueColumn> columns;
    // The kind is the prefix of each name: "fish" and "_late_mean" make fish_late_mean.
    AddTimeValues(columns, "fish", &TimeMeasures::fish);
    AddTimeValues(columns, "sharks", &TimeMeasures::sharks);
    columns.push_back({"sharks_lag", ColumnKind::OptionalInteger,
                       [](const RunSummary& s) { return Text(s.time.sharksLag); }});
    columns.push_back({"lag_correlation", ColumnKind::OptionalDecimal,
                       [](const RunSummary& s) { return SixDecimals(s.time.lagCorrelation); }});
    return columns;
}

std::vector<SummaryColumn> MakeSummaryColumns()
{
    std::vector<SummaryColumn> columns;
    for (RunColumn& column : RunColumnTable()) {
        columns.push_back({std::move(column.name), column.kind,
                           [value = std::move(column.value)](const PlannedRun& run, const RunSummary&) {
                               return Text(value(run));
                           }});
    }
    // Whole-run values come first and the time values are appended, so both pass through the one
    // wrapping loop below.
    std::vector<SummaryValueColumn> values = SummaryValues();
    for (SummaryValueColumn& column : TimeValues()) values.push_back(std::move(column));
    for (auto& [name, kind, value] : values) {
        // The function is moved into a capture of its own, which may be initialised from a
        // structured binding.
        columns.push_back(
            {name, kind, [value = std::move(value)](const PlannedRun&, const RunSummary& summary) {
                 return value(summary);
             }});
    }
    return columns;
}

template <typename Column>
std::vector<std::string> NamesOf(const std::vector<Column>& columns)
{
    std::vector<std::string> names;
    for (const Column& column : columns) names.push_back(column.name);
    return names;
}

// One line of the table's cells, each given by `cell`, comma-separated.
template <class Table, class Cell>
void WriteCells(std::ostream& csv, const Table& table, Cell cell)
{
    // Empty for the first cell, so a line starts without a comma. The template's Cell is the type
    // of the callable and hides the alias above. Cells go out unquoted, so their text must hold no
    // comma, quote or newline.
    const char* separator = "";
    for (const auto& column : table) {
        csv << separator << cell(column);
        separator = ",";
    }
    csv << '\n';
}

}  // namespace

void WriteCsvLine(std::ostream& csv, const std::vector<std::string>& cells)
{
    // The return type is spelled out so that the lambda gives a reference; a deduced one would
    // copy each string.
    WriteCells(csv, cells, [](const std::string& cell) -> const std::string& { return cell; });
}

std::string ParameterColumn(const ParameterInfo& parameter)
{
    std::string name(parameter.option);
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name;
}

std::vector<ParameterCell> ParameterCells()
{
    // Built anew at each call, unlike the two tables below, so the caller owns the result.
    std::vector<ParameterCell> cells;
    for (RunColumn& column : ParameterColumns())
        cells.push_back(
            {std::move(column.name), column.kind,
             [value = std::move(column.value)](const PlannedRun& run) { return Text(value(run)); }});
    return cells;
}

const std::vector<RowColumn>& RowColumnTable()
{
    // Made at the first call, which C++ guards against several threads arriving at once. The
    // reference returned stays valid until the program ends.
    static const std::vector<RowColumn> table = MakeRowColumns();
    return table;
}

const std::vector<SummaryColumn>& SummaryColumnTable()
{
    static const std::vector<SummaryColumn> table = MakeSummaryColumns();
    return table;
}

std::vector<std::string> RowColumns() { return NamesOf(RowColumnTable()); }

std::vector<std::string> SummaryColumns() { return NamesOf(SummaryColumnTable()); }

void WriteRowsHeader(std::ostream& csv) { WriteCsvLine(csv, RowColumns()); }

void WriteRow(std::ostream& csv, const PlannedRun& run, const Sample& sample)
{
    // A missing value still gets its comma, so later cells stay under their names: run 3 with seed
    // 7 from a drawn ocean starts "3,7," and leaves both fill cells empty.
    WriteCells(csv, RowColumnTable(),
               [&](const RowColumn& column) { return Text(column.value(run, sample)); });
}

void WriteRows(std::ostream& csv, const PlannedRun& run, std::span<const Sample> samples)
{
    for (const Sample& sample : samples) WriteRow(csv, run, sample);
}

void WriteRows(std::ostream& csv, const PlannedRun& run, const SampleSeries& samples)
{
    // Each part goes to the span overload, so a series and a span of the same samples give the
    // same rows.
    samples.ForEachPart([&](std::span<const Sample> part) { WriteRows(csv, run, part); });
}

void WriteSummaryHeader(std::ostream& csv) { WriteCsvLine(csv, SummaryColumns()); }

void WriteSummaryRow(std::ostream& csv, const PlannedRun& run, const RunSummary& summary)
{
    WriteCells(csv, SummaryColumnTable(),
               [&](const SummaryColumn& column) { return column.text(run, summary); });
}

// Long division in integers: the whole part, then the remainder scaled to millionths. For 2 / 3
// the whole is 0 and the fraction (2000000 + 1) / 3 = 666667, giving "0.666667". It expects a sum
// of 0 or more, and a count below about 9 * 10^12, so that the scaled remainder fits in 64 bits.
std::string ExactMean(std::int64_t sum, std::int64_t count)
{
    constexpr std::int64_t Scale = 1'000'000;
    // With nothing counted the mean is written as zero, which also keeps the division below from
    // dividing by zero.
    if (count <= 0) return "0.000000";
    std::int64_t whole = sum / count;
    // The remainder is taken before scaling, which keeps the product small; adding half the count
    // turns the truncating division into rounding half up.
    std::int64_t fraction = (sum % count * Scale + count / 2) / count;
    // Rounding can reach a full unit: 3999999 / 2000000 is 1.9999995, whose fraction rounds to
    // 1000000, so it carries to "2.000000".
    if (fraction == Scale) {
        ++whole;
        fraction = 0;
    }
    std::string digits = std::to_string(fraction);
    // Leading zeros are restored: 1 / 16 has the fraction 62500, written "0.062500". After the
    // carry the fraction has at most six digits, so the padding length cannot go below zero.
    return std::to_string(whole) + "." + std::string(6 - digits.size(), '0') + digits;
}

}  // namespace pelik::experiment
