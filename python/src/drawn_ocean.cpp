/*
 * Turns Python arrays or rows of cells into an OceanGrid and a grid back into rows. Both ways in
 * pass through CheckedArray, which refuses non-integers and out-of-range values and returns int64,
 * so the later casts to 32 bits lose nothing. Shape, position and duplicate checks follow, and the
 * grid is returned only when all have passed; a failure is raised as a Python TypeError or
 * ValueError.
 */
#include "python/src/drawn_ocean.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pelik::python {
namespace {

// Held as 64-bit values because they are compared with elements that may be wider than 32 bits.
constexpr std::int64_t Least32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Most32 = std::numeric_limits<std::int32_t>::max();

std::string Text(py::handle value) { return py::str(value); }

// "kinds[3, 7]", "cells[2, 0]": an element named as numpy indexes it.
std::string ElementName(const std::string& name, const py::handle index)
{
    std::string text = name + "[";
    // Empty before the first coordinate and a comma after it, so the indices 3 and 7 give "[3, 7]"
    // with no stray separator.
    const char* separator = "";
    for (const py::handle coordinate : index) {
        text += separator + Text(coordinate);
        separator = ", ";
    }
    return text + "]";
}

// The value as an int64 array of that many dimensions, every element in
// least..most (checked in the array's own type, so that no value wraps).
py::array_t<std::int64_t> CheckedArray(py::handle value, const std::string& name, std::int64_t least,
                                       std::int64_t most, const std::string& allowed)
{
    const py::module_ numpy = py::module_::import("numpy");
    const py::array array = numpy.attr("asarray")(value);
    // This has to come before the type test: numpy makes an empty list a float64 array, which
    // would be refused as not holding integers. The shape is kept for the caller to judge.
    if (array.size() == 0)
        return numpy.attr("zeros")(array.attr("shape"), "int64").cast<py::array_t<std::int64_t>>();
    // numpy's kind letters for signed and unsigned integers. Booleans, floats and object arrays,
    // such as one holding a Python integer too large for 64 bits, are refused.
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u')
        throw py::type_error(name + " must hold integers, not " + Text(array.dtype()));
    // Comparing before the cast matters for uint64: 18446744073709551615 would become -1 as int64
    // and pass as a 32-bit integer.
    const py::object outside =
        numpy.attr("logical_or")(numpy.attr("less")(array, least), numpy.attr("greater")(array, most));
    if (outside.attr("any")().cast<bool>()) {
        // argwhere lists the coordinates of the true elements in row-major order, so its first row
        // is the first element at fault. The same tuple names that element and looks up its value
        // for the message.
        const py::tuple index(numpy.attr("argwhere")(outside)[py::int_(0)].attr("tolist")());
        throw py::value_error(name + " must hold " + allowed + "; " + ElementName(name, index) + " is " +
                              Text(array[index]));
    }
    return array.attr("astype")("int64").cast<py::array_t<std::int64_t>>();
}

std::string ShapeText(const py::array& array) { return Text(py::tuple(array.attr("shape"))); }

// A field of the grid as a checked (width, height) array, or nothing when not given.
std::optional<py::array_t<std::int64_t>> GridArray(py::handle value, const std::string& name,
                                                   std::int64_t least, std::int64_t most,
                                                   const std::string& allowed, OceanSize size)
{
    if (value.is_none()) return std::nullopt;
    py::array_t<std::int64_t> array = CheckedArray(value, name, least, most, allowed);
    if (array.ndim() != 2 || array.shape(0) != size.width || array.shape(1) != size.height) {
        throw py::value_error(name + " must be a (" + std::to_string(size.width) + ", " +
                              std::to_string(size.height) + ") array indexed [x, y], not of shape " +
                              ShapeText(array));
    }
    return array;
}

const std::string Int32Values = "32-bit integers";
const std::string KindValues = "0 (water), 1 (fish) or 2 (shark)";

}  // namespace

OceanGrid GridOfArrays(py::handle kinds, py::handle breedTimers, py::handle stomachs,
                       std::int32_t stomachSize, OceanSize size)
{
    // A field that was not given comes back as nullopt, which the loop tests for the timers and
    // stomachs.
    const auto kind = GridArray(kinds, "kinds", Empty, Shark, KindValues, size);
    const auto timer = GridArray(breedTimers, "breed_timers", Least32, Most32, Int32Values, size);
    const auto stomach = GridArray(stomachs, "stomachs", Least32, Most32, Int32Values, size);
    OceanGrid grid(size);
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            Cell& cell = grid[x][y];
            cell.kind = static_cast<std::int32_t>(kind->at(x, y));
            if (timer) cell.breedTimer = static_cast<std::int32_t>(timer->at(x, y));
            // Given stomachs are taken as they are, for fish and water too; the default is for
            // sharks alone, so the kind must already be set above.
            if (stomach)
                cell.stomach = static_cast<std::int32_t>(stomach->at(x, y));
            else if (cell.kind == Shark)
                cell.stomach = stomachSize;
        }
    }
    return grid;
}

OceanGrid GridOfCells(py::handle cells, OceanSize size)
{
    const py::array_t<std::int64_t> rows = CheckedArray(cells, "cells", Least32, Most32, Int32Values);
    OceanGrid grid(size);
    // Tested before the shape, since an empty list has shape (0,) and would otherwise fail as not
    // being rows of five; it gives an ocean of empty water.
    if (rows.size() == 0) return grid;
    if (rows.ndim() != 2 || rows.shape(1) != 5) {
        throw py::value_error("cells must be rows of (x, y, kind, breed_timer, stomach), not of shape " +
                              ShapeText(rows));
    }
    // The row that gave each cell, or -1 while none has, so that a duplicate can name both: if
    // rows 0 and 4 both hold (3, 7), the error says "cells rows 0 and 4 both give the cell (3,
    // 7)".
    std::vector<std::vector<py::ssize_t>> rowOf(
        static_cast<std::size_t>(grid.Width()),
        std::vector<py::ssize_t>(static_cast<std::size_t>(grid.Height()), -1));
    for (py::ssize_t row = 0; row < rows.shape(0); ++row) {
        const std::string where = "cells row " + std::to_string(row) + ": ";
        // Column 0 is held to the width and column 1 to the height, before either is used as an
        // index. With a height of 100, a y of 100 in row 2 gives "cells row 2: y must lie in
        // 0..99, not 100".
        for (int k = 0; k < 2; ++k) {
            const int side = k == 0 ? grid.Width() : grid.Height();
            if (rows.at(row, k) < 0 || rows.at(row, k) >= side)
                throw py::value_error(where + (k == 0 ? "x" : "y") + " must lie in 0.." +
                                      std::to_string(side - 1) + ", not " + std::to_string(rows.at(row, k)));
        }
        if (rows.at(row, 2) < Empty || rows.at(row, 2) > Shark)
            throw py::value_error(where + "kind must be " + KindValues + ", not " +
                                  std::to_string(rows.at(row, 2)));
        const auto x = static_cast<int>(rows.at(row, 0));
        const auto y = static_cast<int>(rows.at(row, 1));
        if (rowOf[x][y] >= 0) {
            throw py::value_error("cells rows " + std::to_string(rowOf[x][y]) + " and " +
                                  std::to_string(row) + " both give the cell (" + std::to_string(x) + ", " +
                                  std::to_string(y) + ")");
        }
        rowOf[x][y] = row;
        // Columns 2 to 4 fill the cell's fields in order: kind, breed timer, stomach.
        grid[x][y] = {static_cast<std::int32_t>(rows.at(row, 2)), static_cast<std::int32_t>(rows.at(row, 3)),
                      static_cast<std::int32_t>(rows.at(row, 4))};
    }
    return grid;
}

py::array_t<std::int32_t> CellRows(const OceanGrid& grid)
{
    std::vector<std::int32_t> fields;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const Cell& cell = grid[x][y];
            // The whole cell is compared, not just its kind, so water with a non-zero timer or
            // stomach keeps its row and is restored when the rows are read back.
            if (cell != Cell{}) fields.insert(fields.end(), {x, y, cell.kind, cell.breedTimer, cell.stomach});
        }
    }
    // Five fields were added per cell, so 15 fields make 3 rows. The array is row-major, which
    // lets the flat list be copied straight in; with no fields it has shape (0, 5).
    const auto count = static_cast<py::ssize_t>(fields.size() / 5);
    py::array_t<std::int32_t> rows({count, py::ssize_t{5}});
    std::copy(fields.begin(), fields.end(), rows.mutable_data());
    return rows;
}

}  // namespace pelik::python
