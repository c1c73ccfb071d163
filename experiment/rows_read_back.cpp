/*
 * Rebuilds runs from the CSV rows of a batch. Each line is cut into cells, its run's start and one
 * sample are read from fixed positions, and the sample joins the run at the back of the result. A
 * change of run number opens a new run, so the rows of a run must stand together, in order of
 * generation.
 */
#include "experiment/rows_read_back.h"

#include "experiment/csv_rows.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace pelik::experiment {
namespace {

// Gives 0 for text that does not begin with a number, as from_chars then leaves the value alone.
template <typename Number>
Number NumberIn(std::string_view text)
{
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// The line's comma-separated cells.
std::vector<std::string_view> CellsOf(std::string_view line)
{
    std::vector<std::string_view> cells;
    for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1))
        cells.push_back(line.substr(0, comma));
    cells.push_back(line);
    return cells;
}

// The columns run, seed, the parameters, generation, fish, sharks.
PlannedRun StartOf(const std::vector<std::string_view>& cells)
{
    PlannedRun start{NumberIn<std::int32_t>(cells[0]), NumberIn<std::uint32_t>(cells[1]), {}};
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // An empty fill cell marks the ocean as drawn, and the parameter itself reads as 0.
        if (cells[2 + k].empty()) start.drawn = true;
        start.params.*Parameters[k].field = NumberIn<std::int32_t>(cells[2 + k]);
    }
    return start;
}

Sample SampleOf(const std::vector<std::string_view>& cells)
{
    const std::size_t generation = 2 + Parameters.size();
    return {NumberIn<std::int32_t>(cells[generation]),
            {NumberIn<std::int32_t>(cells[generation + 1]), NumberIn<std::int32_t>(cells[generation + 2])}};
}

}  // namespace

std::vector<RecordedRun> RunsFromRows(std::string_view rows)
{
    const std::size_t columns = RowColumns().size();
    std::vector<RecordedRun> runs;
    std::int32_t firstGeneration = 0;
    while (!rows.empty()) {
        const std::size_t end = std::min(rows.find('\n'), rows.size());
        const std::vector<std::string_view> cells = CellsOf(rows.substr(0, end));
        rows.remove_prefix(std::min(end + 1, rows.size()));
        // Blank or cut-off lines are passed over, which also keeps the fixed cell positions within
        // range.
        if (cells.size() != columns) continue;
        const PlannedRun start = StartOf(cells);
        const Sample sample = SampleOf(cells);
        if (runs.empty() || runs.back().start.run != start.run) {
            runs.push_back({start, {}, {}});
            firstGeneration = sample.generation;
        }
        RecordedRun& run = runs.back();
        run.samples.Add(sample);
        CountSample(run.summary, sample);
        // Set anew by each row, so the last one stands: rows from generation 0 to 500 give 500.
        run.summary.generationsRun = sample.generation - firstGeneration;
    }
    return runs;
}

}  // namespace pelik::experiment
