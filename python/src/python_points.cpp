/*
 * Moves sweep points between Python columns and the core's PointList, and reduces a sweep's rows
 * to statistics per point. PointsOf checks and reads a dict of columns, PointColumns turns a list
 * back into such a dict, and PointsFileColumns uses it for a points file. The two functions on
 * rows share one path: RowTable holds the columns as doubles, consecutive rows with the same run
 * number become one run, and a gatherer from the core calls back with points, whose cells are
 * collected as text and given their type by ArrayOf at the end. The rows of a run must therefore
 * stand together.
 */
#include "python/src/python_points.h"

#include "experiment/csv_rows.h"
#include "experiment/point_curves.h"
#include "experiment/point_summary.h"
#include "experiment/points_file.h"
#include "python/src/file_text.h"
#include "python/src/python_arguments.h"
#include "python/src/summary_columns.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace pelik::python {
namespace {

// The argument has to be an element of Parameters itself, as the address of a copy would give no
// valid index. The result also indexes PointList::named.
std::size_t IndexOf(const ParameterInfo& parameter)
{
    return static_cast<std::size_t>(&parameter - Parameters.data());
}

// Sets one field in each point, so whole points build up column by column. If the first column has
// 3 values, 3 points are made and that field is set in them; a second column of 2 values then
// fails the length check.
void ReadColumn(py::handle values, const ParameterInfo& parameter, experiment::PointList& list)
{
    const std::string name = ParameterName(parameter);
    const auto count = static_cast<std::int64_t>(py::len(values));
    // Checked before the resize, so that an oversized column allocates no points.
    if (count > experiment::MaxPoints)
        throw py::value_error("points has " + std::to_string(count) + " points; a sweep takes at most " +
                              std::to_string(experiment::MaxPoints));
    if (list.points.empty()) list.points.resize(static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) != list.points.size())
        throw py::value_error("points column " + name + " has " + std::to_string(count) + " values, not " +
                              std::to_string(list.points.size()));
    std::size_t k = 0;
    for (py::handle value : values)
        list.points[k++].*parameter.field = Int32Of(value, "points column " + name);
}

}  // namespace

std::shared_ptr<const experiment::PointList> PointsOf(py::handle points,
                                                      const experiment::ExperimentSettings& settings)
{
    if (!py::isinstance<py::dict>(points))
        throw py::type_error("points must be a DataFrame, a list of dicts or a dict of columns");
    // Needs the settings alone, so it is asked before the columns are read. GivenBesidePoints has
    // to wait until the loop has marked in named which parameters the points set.
    if (std::string problem = experiment::SweptBesidePoints(settings, KeywordWords()); !problem.empty())
        throw py::value_error(problem);
    auto list = std::make_shared<experiment::PointList>();
    for (const auto& [key, values] : py::reinterpret_borrow<py::dict>(points)) {
        const ParameterInfo& parameter = ParameterNamed(py::str(key).cast<std::string>());
        list->named[IndexOf(parameter)] = true;
        ReadColumn(values, parameter, *list);
    }
    if (std::string problem =
            experiment::GivenBesidePoints(settings, *list, "the points= argument", KeywordWords());
        !problem.empty())
        throw py::value_error(problem);
    // Catches both an empty dict, for which the loop did nothing, and columns without values.
    if (list->points.empty()) throw py::value_error("points holds no points");
    return list;
}

py::dict PointColumns(const experiment::PointList& list)
{
    py::dict columns;
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        // Unnamed parameters are left out, so that a keyword for them can stand beside the points.
        // The columns follow the order of Parameters, not the order in which the caller gave them.
        if (!list.named[k]) continue;
        std::vector<std::int32_t> values;
        values.reserve(list.points.size());
        for (const SimParams& point : list.points) values.push_back(point.*Parameters[k].field);
        columns[py::str(ParameterName(Parameters[k]))] = py::cast(values);
    }
    return columns;
}

namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The rows' columns, by name, as numbers; NaN where the runner's cell is empty.
class RowTable {
public:
    // Stores the columns in the order of RowColumns, which the index constants below rely on. The
    // dict's own order does not matter, and further entries in it are ignored.
    explicit RowTable(const py::dict& rows)
    {
        for (const std::string& name : experiment::RowColumns()) {
            if (!rows.contains(name)) throw py::value_error("the rows have no column " + Repr(name));
            // On failure ensure clears Python's error and returns an empty object instead of
            // throwing, hence the test that follows.
            columns_.push_back(Column::ensure(rows[py::str(name)]));
            if (!columns_.back()) throw py::type_error("the rows' column " + Repr(name) + " is not numeric");
            if (columns_.back().size() != columns_.front().size())
                throw py::value_error("the rows' columns differ in length");
        }
    }

    std::size_t Rows() const { return static_cast<std::size_t>(columns_.front().size()); }
    double At(std::size_t column, std::size_t row) const
    {
        return columns_[column].at(static_cast<py::ssize_t>(row));
    }

private:
    // Doubles hold 32-bit integers exactly, seeds up to 4294967295 included, so the casts back in
    // StartOfRow and SampleOfRow do not round them.
    std::vector<Column> columns_;
};

// The row table's column order: run, seed, the parameters, generation, fish, sharks.
constexpr std::size_t RunAt = 0;
constexpr std::size_t SeedAt = 1;
constexpr std::size_t ParametersAt = 2;
// With five parameters in columns 2 to 6, generation is column 7, fish 8 and sharks 9.
constexpr std::size_t GenerationAt = ParametersAt + Parameters.size();

experiment::PlannedRun StartOfRow(const RowTable& table, std::size_t row)
{
    experiment::PlannedRun start{static_cast<std::int32_t>(table.At(RunAt, row)),
                                 static_cast<std::uint32_t>(table.At(SeedAt, row)),
                                 {}};
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        const double value = table.At(ParametersAt + k, row);
        // Tested before the cast, because converting NaN to an integer is undefined in C++. The
        // parameter then keeps its default, and the loop goes on to read the others.
        if (std::isnan(value)) {
            start.drawn = true;
            continue;
        }
        start.params.*Parameters[k].field = static_cast<std::int32_t>(value);
    }
    return start;
}

experiment::Sample SampleOfRow(const RowTable& table, std::size_t row)
{
    return {static_cast<std::int32_t>(table.At(GenerationAt, row)),
            {static_cast<std::int32_t>(table.At(GenerationAt + 1, row)),
             static_cast<std::int32_t>(table.At(GenerationAt + 2, row))}};
}

}  // namespace

py::dict PointSummaryOfRows(const py::dict& rows, std::int32_t runs)
{
    const RowTable table(rows);
    const auto& columns = experiment::PointSummaryColumnTable();
    std::vector<std::vector<std::string>> texts(columns.size());
    // Each call adds one cell to each column, so the columns stay equally long and a row of the
    // result belongs to one point.
    experiment::PointGatherer gatherer(runs, [&](const experiment::PointRuns& point) {
        for (std::size_t k = 0; k < columns.size(); ++k) texts[k].push_back(columns[k].text(point));
    });
    std::size_t row = 0;
    while (row < table.Rows()) {
        const experiment::PlannedRun start = StartOfRow(table, row);
        experiment::RunSummary summary;
        // Takes the rows of one run: for run numbers 0, 0, 0, 1, 1 the first pass stops with row
        // at 3 and the second at 5. A number that came back after another run's rows would count
        // as a further run.
        for (; row < table.Rows() && table.At(RunAt, row) == start.run; ++row)
            experiment::CountSample(summary, SampleOfRow(table, row));
        gatherer.Add(start, summary);
    }
    // Has to come before texts is read, since texts is filled through the gatherer's callback.
    gatherer.Finish();
    py::dict summary;
    for (std::size_t k = 0; k < columns.size(); ++k)
        summary[py::str(columns[k].name)] = ArrayOf(columns[k].kind, texts[k]);
    return summary;
}

py::dict PointCurvesOfRows(const py::dict& rows, std::int32_t runs)
{
    const RowTable table(rows);
    const auto& columns = experiment::PointCurveColumnTable();
    std::vector<std::vector<std::string>> texts(columns.size());
    // Where runs stopped early is not a column: any end will do.
    experiment::CurveGatherer gatherer(
        runs, 0, [&](const experiment::PlannedRun& first, const experiment::PointCurve& curve) {
            // Gives one row per step, not per point: a curve of 11 steps adds 11 cells to each
            // column.
            for (const experiment::PointStep& step : curve.steps) {
                for (std::size_t k = 0; k < columns.size(); ++k)
                    texts[k].push_back(columns[k].text(first, curve, step));
            }
        });
    std::size_t row = 0;
    while (row < table.Rows()) {
        const experiment::PlannedRun start = StartOfRow(table, row);
        std::vector<experiment::Sample> samples;
        for (; row < table.Rows() && table.At(RunAt, row) == start.run; ++row) {
            const experiment::Sample sample = SampleOfRow(table, row);
            // Generations must rise strictly within a run, so 0, 10, 10 fails at the third row
            // just as 0, 20, 10 does. samples starts empty for each run, which lets the next one
            // begin at 0 again.
            if (!samples.empty() && sample.generation <= samples.back().generation)
                throw py::value_error("the rows of run " + std::to_string(start.run) +
                                      " are not in order of generation; sort them by run and generation");
            samples.push_back(sample);
        }
        gatherer.Add(start, std::move(samples));
    }
    gatherer.Finish();
    py::dict curves;
    for (std::size_t k = 0; k < columns.size(); ++k)
        curves[py::str(columns[k].name)] = ArrayOf(columns[k].kind, texts[k]);
    return curves;
}

py::dict PointsFileColumns(py::handle path)
{
    const std::filesystem::path file = PathOf(path);
    const std::string text = ReadFileText(file, experiment::LargestPointsText);
    // A file over the limit shows by a text longer than the limit, so ReadFileText has to read
    // past it by at least a byte. The shift in the message turns bytes into units of 1048576:
    // 3145728 would be shown as 3 MB.
    if (text.size() > experiment::LargestPointsText)
        throw py::value_error("points file " + Repr(file.string()) + " holds more than " +
                              std::to_string(experiment::LargestPointsText >> 20) + " MB");
    experiment::PointsReading reading = experiment::ReadPointsText(text);
    if (reading.problem)
        throw py::value_error("points file " + Repr(file.string()) + ": " + reading.problem->Describe());
    // Reached only without a problem, so points is not dereferenced for a text that was refused.
    return PointColumns(*reading.points);
}

}  // namespace pelik::python
