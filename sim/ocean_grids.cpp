#include "sim/ocean_grids.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace pelik {
namespace {

std::size_t Count(int n) { return static_cast<std::size_t>(n); }

}  // namespace

OceanGrids::OceanGrids(OceanSize size)
    : size_(RequireSides(size)),
      rowWords_(RowWords(size.height)),
      kindBytes_(KindBytes(size.height)),
      fieldCells_(Count(size.height)),
      kinds_(2 * Count(size.width) * kindBytes_),
      fields_(2 * Count(size.width) * fieldCells_),
      state_(Count(size.width)),
      columns_(Count(size.width)),
      currentRows_(2 * Count(size.width) * Count(rowWords_)),
      nextRows_(currentRows_.size()),
      marks_(Count(size.width) * MarkSets * Count(rowWords_)),
      scanRows_(3 * Count(rowWords_)),
      zeroKinds_(kindBytes_),
      zeroFields_(fieldCells_)
{
    LinkAll();
}

OceanGrids::OceanGrids(const OceanGrids& other)
    : size_(other.size_),
      rowWords_(other.rowWords_),
      kindBytes_(other.kindBytes_),
      fieldCells_(other.fieldCells_),
      kinds_(other.kinds_),
      fields_(other.fields_),
      state_(other.state_),
      columns_(other.columns_.size()),
      currentRows_(other.currentRows_),
      nextRows_(other.nextRows_),
      marks_(other.marks_),
      scanRows_(other.scanRows_),
      zeroKinds_(other.zeroKinds_),
      zeroFields_(other.zeroFields_),
      epoch_(other.epoch_),
      scanned_(other.scanned_)
{
    LinkAll();
}

// A copy made whole, then moved in: the handles follow the buffers they
// point into.
OceanGrids& OceanGrids::operator=(const OceanGrids& other)
{
    if (this != &other) *this = OceanGrids(other);
    return *this;
}

OceanColumn OceanGrids::ColumnAt(std::size_t buffer)
{
    return OceanColumn{kinds_.data() + buffer * kindBytes_, fields_.data() + buffer * fieldCells_};
}

void OceanGrids::Link(int x)
{
    const std::size_t current = 2 * Count(x) + state_[Count(x)].currentSlot;
    ColumnHandles& handles = columns_[Count(x)];
    handles.current = ColumnAt(current);
    handles.next = ColumnAt(current ^ 1);
    std::uint64_t* rows = currentRows_.data() + 2 * Count(x) * Count(rowWords_);
    std::uint64_t* nextRows = nextRows_.data() + 2 * Count(x) * Count(rowWords_);
    handles.currentRows = ColumnRows{rows, rows + rowWords_};
    handles.nextRows = ColumnRows{nextRows, nextRows + rowWords_};
    handles.marks = marks_.data() + Count(x) * MarkSets * Count(rowWords_);
}

void OceanGrids::LinkAll()
{
    for (int x = 0; x < size_.width; ++x) Link(x);
}

std::uint64_t OceanGrids::BytesFor(OceanSize size)
{
    const auto width = static_cast<std::size_t>(size.width);
    const auto height = static_cast<std::size_t>(size.height);
    const std::size_t rowBytes = static_cast<std::size_t>(RowWords(size.height)) * sizeof(std::uint64_t);
    // Two buffers a column, and the zero column.
    const std::size_t buffers = AllocatedBytes(2 * width * KindBytes(size.height)) +
                                AllocatedBytes(2 * width * height * sizeof(CellFields)) +
                                KindBytes(size.height) + height * sizeof(CellFields);
    // Four sets of rows of fish and sharks and the marks a column, and the scan's three.
    const std::size_t rows = ((4 + MarkSets) * width + 3) * rowBytes;
    return buffers + rows + width * (sizeof(ColumnState) + sizeof(ColumnHandles)) + sizeof(OceanGrids);
}

ColumnView OceanGrids::ZeroColumn() const { return ColumnView{zeroKinds_.data(), zeroFields_.data()}; }

void OceanGrids::SetCurrent(int x, int y, const Cell& cell)
{
    WriteCell(CurrentColumn(x), CurrentRows(x), size_.height, y, cell, epoch_);
    MarkDiffer(x, y);
    if (!IsSettledCell(cell)) {
        InsertRow(Marks(x, UnsettledRows), y);
        state_[x].unsettled = true;
    }
}

void OceanGrids::ClearCurrent()
{
    for (int x = 0; x < size_.width; ++x) ClearCurrentColumn(x);
}

void OceanGrids::SetNext(int x, int y, const Cell& cell)
{
    if (!state_[x].nextHeld) ZeroNext(x);
    WriteCell(NextColumn(x), NextRows(x), size_.height, y, cell, epoch_ + 1);
    MarkDiffer(x, y);
    if (!IsSettledCell(cell)) MarkNextUnsettled(x, y);
}

ColumnView OceanGrids::ViewedNextColumn(int x) const
{
    if (state_[x].nextHeld) return columns_[Count(x)].next;
    return scanned_ ? CurrentColumn(x) : ZeroColumn();
}

OceanView OceanGrids::CurrentView() const
{
    OceanView view(size_, epoch_);
    view.columns_.reserve(Count(size_.width));
    for (int x = 0; x < size_.width; ++x) view.columns_.push_back(CurrentColumn(x));
    return view;
}

OceanView OceanGrids::NextView() const
{
    OceanView view(size_, epoch_ + 1);
    view.columns_.reserve(Count(size_.width));
    for (int x = 0; x < size_.width; ++x) view.columns_.push_back(ViewedNextColumn(x));
    return view;
}

std::int64_t OceanGrids::CountCurrent(CellKind kind) const
{
    std::int64_t count = 0;
    const std::size_t offset = kind == Fish ? 0 : Count(rowWords_);
    for (std::size_t at = offset; at < currentRows_.size(); at += 2 * Count(rowWords_)) {
        count += CountRows(currentRows_.data() + at, rowWords_);
    }
    return count;
}

void OceanGrids::Commit()
{
    for (int x = 0; x < size_.width; ++x) {
        if (state_[x].nextHeld) {
            TakeNext(x);
        } else {
            ClearCurrentColumn(x);
        }
    }
    ++epoch_;
    scanned_ = false;
}

// The buffer's kinds, its fields and its rows, fish and sharks; the two
// buffers may now differ anywhere.
void OceanGrids::Zero(int x, const OceanColumn& column, const ColumnRows& rows)
{
    std::fill_n(column.kinds, kindBytes_, KindByte{});
    std::fill_n(column.fields, fieldCells_, CellFields{});
    std::fill_n(rows.fish, 2 * rowWords_, 0);
    std::uint64_t* differ = Marks(x, DifferRows);
    std::fill_n(differ, rowWords_, ~std::uint64_t{0});
    differ[rowWords_ - 1] = LastWordRows(size_.height);
}

void OceanGrids::ClearCurrentColumn(int x)
{
    Zero(x, CurrentColumn(x), CurrentRows(x));
    std::fill_n(Marks(x, UnsettledRows), rowWords_, 0);
    state_[x].unsettled = false;
}

void OceanGrids::ZeroNext(int x)
{
    Zero(x, NextColumn(x), NextRows(x));
    state_[x].nextHeld = true;
}

// The rows where the buffers differ, one by one, or the whole column when
// that is most of it: a few rows copied alone cost about as much as a
// column copied whole. A shark's row is left: the shark's own turn, which
// comes before anything else in the scan reads or writes its next cell,
// writes the whole cell, and marks the row again.
void OceanGrids::CopyToNext(int x)
{
    const OceanColumn current = CurrentColumn(x);
    const OceanColumn next = NextColumn(x);
    const ColumnRows currentRows = CurrentRows(x);
    std::uint64_t* differ = Marks(x, DifferRows);
    std::int64_t rows = 0;
    for (int w = 0; w < rowWords_; ++w) {
        differ[w] &= ~currentRows.sharks[w];
        rows += CountBits(differ[w]);
    }
    if (!CopiesRows() || rows * WholeCopyRows > size_.height) {
        std::copy_n(current.kinds, kindBytes_, next.kinds);
        std::copy_n(current.fields, fieldCells_, next.fields);
    } else {
        next.kinds[0] = current.kinds[0];
        next.kinds[size_.height + 1] = current.kinds[size_.height + 1];
        ForEachRow(differ, rowWords_, [&](int y) {
            next.kinds[y + 1] = current.kinds[y + 1];
            next.fields[y] = current.fields[y];
        });
    }
    std::fill_n(differ, rowWords_, 0);
    std::copy_n(currentRows.fish, 2 * rowWords_, NextRows(x).fish);
    state_[x].nextHeld = true;
}

// A column whose next column already holds cells, written from outside a
// step, is built the long way before the scan: the next column as it is,
// with every fish of the current column written over it as its turn would
// write it. Where a shark stands in the next grid, it must stay until the
// fish's turn, since it keeps sharks from eating the fish: those fish take
// their turn instead.
void OceanGrids::HoldNextMerged(int x)
{
    const ColumnView current = CurrentColumn(x);
    const OceanColumn next = NextColumn(x);
    const ColumnRows currentRows = CurrentRows(x);
    const ColumnRows nextRows = NextRows(x);
    std::uint64_t* mustTurn = MustTurn(x);
    std::uint64_t* differ = Marks(x, DifferRows);
    std::uint64_t any = 0;
    for (int w = 0; w < rowWords_; ++w) {
        const std::uint64_t fish = currentRows.fish[w];
        mustTurn[w] = fish & nextRows.sharks[w];
        any |= mustTurn[w];
        differ[w] |= fish;
        for (std::uint64_t written = fish & ~mustTurn[w]; written != 0; written &= written - 1) {
            const int y = 64 * w + std::countr_zero(written);
            SetKind(next, nextRows, size_.height, y, Fish);
            next.fields[y].breedTimer =
                current.fields[y].breedTimer;  // one generation older against epoch_ + 1
        }
    }
    state_[x].mustTurn = any != 0;
    for (int y = 0; y < size_.height; ++y) {
        if (!IsSettledCell(next.Read(y, epoch_ + 1))) MarkNextUnsettled(x, y);
    }
}

// A column with cells whose commit is not a no-op: the copy, with each of
// those cells as a commit with no turn there would leave it. A fish loses
// the stomach its turn does not write, anything but a shark becomes water;
// a shark's own turn writes its cell.
void OceanGrids::HoldNextSettled(int x)
{
    CopyToNext(x);
    const ColumnView current = CurrentColumn(x);
    const OceanColumn next = NextColumn(x);
    std::uint64_t* unsettled = Marks(x, UnsettledRows);
    ForEachRow(unsettled, rowWords_, [&](int y) {
        const std::int32_t kind = current.Kind(y);
        if (kind == Fish) next.fields[y].stomach = 0;
        if (kind != Fish && kind != Shark) WriteCell(next, NextRows(x), size_.height, y, Cell{}, epoch_ + 1);
        MarkDiffer(x, y);
    });
}

void OceanGrids::BeginScan()
{
    for (int x = 0; x < size_.width; ++x) {
        if (state_[x].nextHeld) {
            HoldNextMerged(x);
        } else if (state_[x].unsettled) {
            HoldNextSettled(x);
        }
    }
}

// The buffers swap; the rows where they differ stay the same.
void OceanGrids::TakeNext(int x)
{
    ColumnState& state = state_[x];
    state.currentSlot ^= 1;
    ColumnHandles& handles = columns_[Count(x)];
    std::swap(handles.current, handles.next);
    const ColumnRows nextRows = NextRows(x);
    std::copy_n(nextRows.fish, 2 * rowWords_, CurrentRows(x).fish);
    // Each set of unsettled rows is zero while its column's flag is false.
    if (state.unsettled || state.nextUnsettled) {
        std::uint64_t* nextUnsettled = Marks(x, NextUnsettledRows);
        std::copy_n(nextUnsettled, rowWords_, Marks(x, UnsettledRows));
        std::fill_n(nextUnsettled, rowWords_, 0);
    }
    state.unsettled = std::exchange(state.nextUnsettled, false);
    state.nextHeld = false;
}

// Columns nobody wrote are the same in both grids and stay where they are;
// the age epoch moving on ages every fish in them.
void OceanGrids::CommitScanned()
{
    for (int x = 0; x < size_.width; ++x) {
        if (state_[x].nextHeld) TakeNext(x);
    }
    ++epoch_;
    scanned_ = false;
}

namespace {

void RequireSameSize(OceanSize grids, OceanSize cells)
{
    if (grids != cells) throw std::invalid_argument("a grid of cells must have the ocean's size");
}

}  // namespace

void CopyCells(const OceanView& view, OceanGrid& cells)
{
    RequireSameSize(view.Size(), cells.Size());
    for (int x = 0; x < view.Width(); ++x) {
        const auto column = cells[x];
        for (int y = 0; y < view.Height(); ++y) column[static_cast<std::size_t>(y)] = view.At(x, y);
    }
}

OceanGrid ToGrid(const OceanView& view)
{
    OceanGrid cells(view.Size());
    CopyCells(view, cells);
    return cells;
}

void SetCurrentGrid(OceanGrids& grids, const OceanGrid& cells)
{
    RequireSameSize(grids.Size(), cells.Size());
    for (int x = 0; x < grids.Width(); ++x) {
        const auto column = cells[x];
        for (int y = 0; y < grids.Height(); ++y) grids.SetCurrent(x, y, column[static_cast<std::size_t>(y)]);
    }
}

}  // namespace pelik
