/*
 * Reads a CSV of parameter points and reports the first problem by line and column. LoadPointsFile
 * fetches the text and ReadPointsText walks it with one LineReader: ReadHeader turns the first
 * line into a list of parameters, and ReadPoint then uses that list to decide which field each
 * cell of a later line sets. Both split their lines with ForEachCell, whose callback stops the
 * walk by returning false. Reading ends at the first problem, and the points read before it are
 * dropped.
 */
#include "experiment/points_file.h"

#include "experiment/csv_rows.h"
#include "experiment/whole_file.h"
#include "text/quoted.h"
#include "text/strict_decimal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pelik::experiment {
namespace {

// Splits the text into lines as a file reader sees them: the text after
// the last newline is a line only when it is not empty.
class LineReader {
public:
    // The reader keeps a view, and so do the lines it returns; the text must outlive them.
    explicit LineReader(std::string_view text) : rest_(text) {}

    // "a\n" gives one line, "a\n\n" gives "a" and an empty line. An empty line in the middle is
    // returned too, so it counts in the numbering and is read as a point.
    std::optional<std::string_view> Next()
    {
        if (rest_.empty()) return std::nullopt;
        const auto end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        // Without a newline, end is npos and end + 1 would wrap to 0, leaving the rest unread
        // forever; the whole rest is dropped instead.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return line;
    }

    // The number of the line last returned, from 1; 0 before the first Next.
    std::int64_t Number() const { return number_; }

private:
    std::string_view rest_;
    std::int64_t number_ = 0;
};

// Calls cell(column, text) for each comma-separated cell, from column 1;
// returns the number of cells.
template <class Cell>
std::int64_t ForEachCell(std::string_view line, Cell cell)
{
    // A cell that makes the callback return false is still counted. An empty line has one empty
    // cell, and "1,2," has three, the last one empty.
    std::int64_t column = 0;
    while (true) {
        const auto comma = line.find(',');
        if (!cell(++column, line.substr(0, comma))) return column;
        if (comma == std::string_view::npos) return column;
        line.remove_prefix(comma + 1);
    }
}

// Joins the names for a message, as in "a, b or c".
std::string ColumnNames()
{
    std::string names;
    for (std::size_t k = 0; k < Parameters.size(); ++k)
        names += std::string(k == 0                       ? ""
                             : k + 1 == Parameters.size() ? " or "
                                                          : ", ") +
                 ParameterColumn(Parameters[k]);
    return names;
}

// The header: which parameter each column sets.
std::optional<PointsProblem> ReadHeader(std::string_view line, PointList& list,
                                        std::vector<const ParameterInfo*>& columns)
{
    std::optional<PointsProblem> problem;
    ForEachCell(line, [&](std::int64_t column, std::string_view name) {
        const ParameterInfo* parameter = ParameterOfColumn(name);
        if (parameter == nullptr) {
            problem = {1, column, "unknown column " + Quoted(name) + "; the columns are " + ColumnNames()};
            return false;
        }
        // ParameterOfColumn returns a pointer into Parameters, so the difference is the
        // parameter's index. Marking by index also catches one parameter named in both spellings,
        // "fish-pop" and "fish_pop".
        const auto index = static_cast<std::size_t>(parameter - Parameters.data());
        if (list.named[index]) {
            problem = {1, column, Quoted(name) + " names " + ParameterColumn(*parameter) + " a second time"};
            return false;
        }
        list.named[index] = true;
        columns.push_back(parameter);
        return true;
    });
    return problem;
}

// Overwrites the fields the header names and leaves the others of the point as they were. After a
// problem the point may be half written, so it must not be used.
std::optional<PointsProblem> ReadPoint(std::string_view line, std::int64_t number,
                                       const std::vector<const ParameterInfo*>& columns, SimParams& point)
{
    std::optional<PointsProblem> problem;
    const auto width = static_cast<std::int64_t>(columns.size());
    const std::int64_t cells = ForEachCell(line, [&](std::int64_t column, std::string_view text) {
        // Stops at the first surplus cell, before columns is indexed past its end. With two
        // columns, "1,2,3" returns 3, which the check for too many values then sees.
        if (column > width) return false;
        const auto value = ParseInt32(text);
        if (!value) {
            const ParameterInfo& parameter = *columns[static_cast<std::size_t>(column - 1)];
            problem = {number, column,
                       ParameterColumn(parameter) + " needs a 32-bit integer, got " + Quoted(text)};
            return false;
        }
        point.*columns[static_cast<std::size_t>(column - 1)]->field = *value;
        return true;
    });
    // Tested before the counts: a bad first cell of three ends the walk with cells = 1, which
    // would otherwise be reported as missing values.
    if (problem) return problem;
    if (cells < width)
        return PointsProblem{number, 0,
                             std::to_string(cells) + (cells == 1 ? " value" : " values") +
                                 " where the header names " + std::to_string(width)};
    if (cells > width)
        return PointsProblem{number, 0, "more values than the header's " + std::to_string(width)};
    return std::nullopt;
}

}  // namespace

// The result points into Parameters itself, and ReadHeader's index depends on that.
const ParameterInfo* ParameterOfColumn(std::string_view name)
{
    for (const ParameterInfo& parameter : Parameters) {
        if (parameter.option == name || ParameterColumn(parameter) == name) return &parameter;
    }
    return nullptr;
}

std::string PointsProblem::Describe() const
{
    return "line " + std::to_string(line) + (column > 0 ? ", column " + std::to_string(column) : "") + ": " +
           what;
}

PointsReading ReadPointsText(std::string_view text)
{
    LineReader lines(text);
    const auto header = lines.Next();
    if (!header)
        return {.problem = PointsProblem{1, 0, "the file is empty; it needs a header of parameters"}};
    PointList list;
    std::vector<const ParameterInfo*> columns;
    if (auto problem = ReadHeader(*header, list, columns)) return {.problem = std::move(problem)};
    // One point serves all lines. Each good line sets every named column anew, so nothing carries
    // over from the line before, and the unnamed fields keep their initial values.
    SimParams point;
    while (const auto line = lines.Next()) {
        // Checked before the line is parsed: exactly MaxPoints points pass, and one more line of
        // any content is refused.
        if (static_cast<std::int64_t>(list.points.size()) == MaxPoints)
            return {.problem = PointsProblem{lines.Number(), 0,
                                             "more than " + std::to_string(MaxPoints) + " points"}};
        if (auto problem = ReadPoint(*line, lines.Number(), columns, point))
            return {.problem = std::move(problem)};
        list.points.push_back(point);
    }
    if (list.points.empty())
        return {.problem = PointsProblem{lines.Number() + 1, 0, "no points after the header"}};
    return {.points = std::move(list)};
}

LoadedPoints LoadPointsFile(const std::string& path, const std::function<bool()>& stopped)
{
    const std::string name = Quoted(path);
    const FileText file = ReadWholeFile(path, LargestPointsText, stopped);
    if (file.error != 0) return {.problem = "cannot read " + name + ": " + std::strerror(file.error)};
    // The shift turns bytes into units of 2^20, so the limit of 2^30 prints as 1024 MB.
    if (file.text.size() > LargestPointsText)
        return {.problem = "cannot read " + name + ": the file holds more than " +
                           std::to_string(LargestPointsText >> 20) + " MB"};
    PointsReading reading = ReadPointsText(file.text);
    if (reading.problem) return {.problem = "points file " + name + ": " + reading.problem->Describe()};
    return {.points = std::make_shared<const PointList>(std::move(*reading.points))};
}

}  // namespace pelik::experiment
