#pragma once

// A plain array with one value per cell of an ocean, indexed [x][y]: each
// column's rows lie side by side, in the order the scan visits them. The
// whole grids of cells and the birth priorities are kept this way.

#include "sim/large_pages.h"
#include "sim/ocean_size.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace pelik {

template <class T>
class ColumnGrid {
public:
    ColumnGrid() : ColumnGrid(DefaultOceanSize) {}
    explicit ColumnGrid(OceanSize size)
        : size_(RequireSides(size)),
          rows_(static_cast<std::size_t>(size.height)),
          values_(static_cast<std::size_t>(size.Cells()))
    {
    }

    OceanSize Size() const { return size_; }
    int Width() const { return size_.width; }
    int Height() const { return size_.height; }

    std::span<T> operator[](int x) { return {values_.data() + Offset(x), Rows()}; }
    std::span<const T> operator[](int x) const { return {values_.data() + Offset(x), Rows()}; }

    // The columns in turn, x from 0: for (const auto& column : grid).
    template <class Grid, class Column>
    class Columns {
    public:
        Columns(Grid* grid, int x) : grid_(grid), x_(x) {}
        Column operator*() const { return (*grid_)[x_]; }
        Columns& operator++()
        {
            ++x_;
            return *this;
        }
        friend bool operator==(const Columns&, const Columns&) = default;

    private:
        Grid* grid_;
        int x_;
    };

    auto begin() const { return Columns<const ColumnGrid, std::span<const T>>(this, 0); }
    auto end() const { return Columns<const ColumnGrid, std::span<const T>>(this, size_.width); }
    auto begin() { return Columns<ColumnGrid, std::span<T>>(this, 0); }
    auto end() { return Columns<ColumnGrid, std::span<T>>(this, size_.width); }

    // Every value, column after column.
    std::span<T> Values() { return values_; }
    std::span<const T> Values() const { return values_; }

    void Fill(const T& value) { std::fill(values_.begin(), values_.end(), value); }

    friend bool operator==(const ColumnGrid&, const ColumnGrid&) = default;

private:
    std::size_t Rows() const { return rows_; }
    std::size_t Offset(int x) const { return static_cast<std::size_t>(x) * rows_; }

    OceanSize size_;
    // The height again, of a type no 32-bit field written can alias, so that
    // a loop over cells keeps it in a register.
    std::size_t rows_;
    std::vector<T, LargePageAllocator<T>> values_;
};

}  // namespace pelik
