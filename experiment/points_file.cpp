/*
 * Reads a CSV of parameter points and stops at the first problem, saying where it stands. The text
 * is cut into lines and each line into cells; the header settles which parameter each column sets,
 * and every later line is read through that mapping into one point. Helpers return an optional
 * problem, where an empty one means to go on. ReadPointsText knows only lines and columns, while
 * LoadPointsFile reads the file, holds it to the size limit and puts its name into the message.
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
    explicit LineReader(std::string_view text) : rest_(text) {}

    std::optional<std::string_view> Next()
    {
        // Nothing left ends the reading: "a\n" is one line, while "a\n\n" is "a" and then an empty
        // line.
        if (rest_.empty()) return std::nullopt;
        const auto end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        // Without a newline, end + 1 would wrap round to 0 and the last line would be handed out
        // forever.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return line;
    }

    std::int64_t Number() const { return number_; }

private:
    // What is not yet handed out. It is a view, as are the lines returned, so the text must
    // outlive both.
    std::string_view rest_;
    // Lines handed out so far, hence the number of the latest one, counted from 1.
    std::int64_t number_ = 0;
};

// The cells of a line as CSV has them: separated by commas, each either
// plain or in double quotes, a quote inside doubled (R and spreadsheets
// quote their headers). A quote that does not close its cell is a problem.
struct Cells {
    // The values without their outer quotes and with doubled quotes made single, which is why they
    // are strings and not views.
    std::vector<std::string> cells;
    std::optional<std::int64_t> badQuote;  // the column whose quotes do not close
};

// Each round reads one cell and leaves `at` on the comma after it or at the end of the line. The
// line x,"a""b", gives three cells: x, a"b and an empty one. An empty line gives one empty cell.
Cells CellsOf(std::string_view line)
{
    Cells split;
    std::string cell;
    std::size_t at = 0;
    while (true) {
        cell.clear();
        // A quote opens a quoted cell only as its first character; further on in a plain cell it
        // is ordinary text.
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                // Running out of line leaves `at` at its end, which the check below takes as not
                // closed.
                if (at == line.size()) break;
                if (line[at] != '"') {
                    cell += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    cell += '"';
                    ++at;
                } else {
                    break;
                }
            }
            // The closing quote must be followed by a comma or the end of the line, so "12"3 is
            // refused. Lines are split before cells, so a quoted value cannot run over a line
            // break either.
            const bool closed = at < line.size() && (at + 1 == line.size() || line[at + 1] == ',');
            if (!closed) split.badQuote = static_cast<std::int64_t>(split.cells.size()) + 1;
            if (!closed) return split;
            ++at;
        } else {
            const auto comma = std::min(line.find(',', at), line.size());
            cell.assign(line.substr(at, comma - at));
            at = comma;
        }
        split.cells.push_back(cell);
        // After a final comma `at` is still on the comma here, so one more round adds the empty
        // cell behind it.
        if (at == line.size()) return split;
        ++at;
    }
}

std::optional<PointsProblem> QuoteProblem(const Cells& split, std::int64_t line)
{
    if (!split.badQuote) return std::nullopt;
    return PointsProblem{line, *split.badQuote, "a quoted value does not end with its quote"};
}

// Joins the names for a message in the form "a, b or c". The first name is tested first, so a
// single one would get no separator.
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

// A header cell that names no column: pandas' and R's row index, which
// their writers put first unless told not to.
std::string UnknownColumn(std::string_view name, std::int64_t column, std::size_t columns)
{
    // An empty name counts as a row index only beside other columns; a header that is just a blank
    // line is told as an unknown column instead.
    if (column == 1 && ((name.empty() && columns > 1) || name.starts_with("Unnamed")))
        return "the first column has no parameter's name: a row index? Write the file without it "
               "(pandas: to_csv(index=False); R: write.csv(row.names = FALSE))";
    return "unknown column " + Quoted(name) + "; the columns are " + ColumnNames();
}

// The header: which parameter each column sets.
std::optional<PointsProblem> ReadHeader(std::string_view line, PointList& list,
                                        std::vector<const ParameterInfo*>& columns)
{
    const Cells split = CellsOf(line);
    if (auto problem = QuoteProblem(split, 1)) return problem;
    std::int64_t column = 0;
    for (const std::string& name : split.cells) {
        ++column;
        const ParameterInfo* parameter = ParameterOfColumn(name);
        if (parameter == nullptr)
            return PointsProblem{1, column, UnknownColumn(name, column, split.cells.size())};
        // The pointer leads into Parameters, so its distance from the start is the parameter's
        // index. Comparing by index finds a repeat even when one column uses the option name and
        // the other the CSV name.
        const auto index = static_cast<std::size_t>(parameter - Parameters.data());
        if (list.named[index])
            return PointsProblem{1, column,
                                 Quoted(name) + " names " + ParameterColumn(*parameter) + " a second time"};
        list.named[index] = true;
        // Kept in the file's column order, which need not be that of Parameters.
        columns.push_back(parameter);
    }
    return std::nullopt;
}

// What is wrong with a value that is not a 32-bit integer; a number with a
// decimal point, as a spreadsheet or a float column writes one, is told so.
std::string NotAValue(const ParameterInfo& parameter, std::string_view text)
{
    std::string what = ParameterColumn(parameter) + " needs a 32-bit integer, got " + Quoted(text);
    // The hint depends on the characters alone: 3.0 and 1e5 get it, 12x does not.
    if (text.find_first_of(".eE") != std::string_view::npos &&
        text.find_first_not_of("+-.eE0123456789") == std::string_view::npos)
        what += ": write whole numbers, without a decimal point (pandas: astype(int))";
    return what;
}

std::optional<PointsProblem> ReadPoint(std::string_view line, std::int64_t number,
                                       const std::vector<const ParameterInfo*>& columns, SimParams& point)
{
    const Cells split = CellsOf(line);
    if (auto problem = QuoteProblem(split, number)) return problem;
    const auto width = static_cast<std::int64_t>(columns.size());
    const auto cells = static_cast<std::int64_t>(split.cells.size());
    // The cells that have a column are read before the count is judged, so a bad value is reported
    // at its own column even on a line that is too short or too long.
    for (std::int64_t column = 1; column <= std::min(cells, width); ++column) {
        const std::string& text = split.cells[static_cast<std::size_t>(column - 1)];
        const ParameterInfo& parameter = *columns[static_cast<std::size_t>(column - 1)];
        const auto value = ParseInt32(text);
        if (!value) return PointsProblem{number, column, NotAValue(parameter, text)};
        // Written at once, so a line that fails later leaves the point half changed; the caller
        // then drops the whole list.
        point.*parameter.field = *value;
    }
    if (cells < width)
        return PointsProblem{number, 0,
                             std::to_string(cells) + (cells == 1 ? " value" : " values") +
                                 " where the header names " + std::to_string(width)};
    if (cells > width)
        return PointsProblem{number, 0, "more values than the header's " + std::to_string(width)};
    return std::nullopt;
}

}  // namespace

// Names must match exactly. The result points into Parameters, and ReadHeader relies on that to
// work out an index.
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
    // A byte-order mark, as spreadsheets write one before UTF-8 text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    LineReader lines(text);
    // A file holding only a byte-order mark ends here as well, since the mark is already removed.
    const auto header = lines.Next();
    if (!header)
        return {.problem = PointsProblem{1, 0, "the file is empty; it needs a header of parameters"}};
    PointList list;
    std::vector<const ParameterInfo*> columns;
    if (auto problem = ReadHeader(*header, list, columns)) return {.problem = std::move(problem)};
    // One point serves all lines. A line that passes has set every named parameter, so nothing
    // carries over from the line before, and the parameters not named keep their initial values
    // throughout.
    SimParams point;
    while (const auto line = lines.Next()) {
        // Tested before the line is read: exactly MaxPoints points pass, and the line after them
        // is refused.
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
    // The limit of 1 << 30 bytes shifted right by 20 is told as 1024 MB.
    if (file.text.size() > LargestPointsText)
        return {.problem = "cannot read " + name + ": the file holds more than " +
                           std::to_string(LargestPointsText >> 20) + " MB"};
    PointsReading reading = ReadPointsText(file.text);
    if (reading.problem) return {.problem = "points file " + name + ": " + reading.problem->Describe()};
    // With no problem set, the points are, so they can be taken without a test; they are moved,
    // not copied.
    return {.points = std::make_shared<const PointList>(std::move(*reading.points))};
}

}  // namespace pelik::experiment
