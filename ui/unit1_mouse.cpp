// The main window's picture under the mouse: a drag draws, hovering tells
// what a cell holds, the right button opens the context menu.

#include "ui/cell_description.h"
#include "ui/ocean_picture.h"
#include "ui/unit1.h"

#include <QToolTip>

namespace pelik {

void TForm1::BindMouse()
{
    // Moves with no button held, for the cell under the mouse.
    setMouseTracking(true);
    OnMouseDown = [this](TObject* sender, const TMouse& mouse) { FormMouseDown(sender, mouse); };
    OnMouseMove = [this](TObject* sender, const TMouse& mouse) { FormMouseMove(sender, mouse); };
    OnMouseUp = [this](TObject* sender, const TMouse& mouse) { FormMouseUp(sender, mouse); };
    OnContextPopup = [this](TObject* sender, const TMouse& mouse) { FormContextPopup(sender, mouse); };
}

// Shift draws sharks and Ctrl water, whatever the menu has chosen.
CellKind TForm1::KindFor(const TMouse& mouse) const
{
    if (mouse.Shift.testFlag(Qt::ControlModifier)) return Empty;
    if (mouse.Shift.testFlag(Qt::ShiftModifier)) return Shark;
    return drawingKind_;
}

void TForm1::FormMouseDown(TObject*, const TMouse& mouse)
{
    if (mouse.Button != Qt::LeftButton) return;
    const auto cell = CellAtPoint(mouse.At);
    if (!cell) return;
    // Keys go to the picture from now on: Ctrl+Z undoes the stroke, not the
    // typing in an edit that had the focus.
    setFocus(Qt::MouseFocusReason);
    QToolTip::hideText();
    hovered_.reset();
    PaintCells(drawing_.BeginStroke(world_, KindFor(mouse), *cell));
}

// A drag that leaves the picture draws along its edge.
void TForm1::FormMouseMove(TObject*, const TMouse& mouse)
{
    if (drawing_.Drawing() && mouse.Held.testFlag(Qt::LeftButton)) {
        PaintCells(drawing_.ContinueStroke(world_, NearestCell(mouse.At)));
        return;
    }
    ShowCellTip(mouse);
}

void TForm1::FormMouseUp(TObject*, const TMouse& mouse)
{
    if (mouse.Button != Qt::LeftButton || !drawing_.Drawing()) return;
    drawing_.EndStroke();
    UpdateUndoAction();
    ShowCellTip(mouse);
}

// The drawn squares are painted at once, whatever the speed paints.
void TForm1::PaintCells(const std::vector<CellPlace>& cells)
{
    UpdateUndoAction();
    if (cells.empty()) return;
    const OceanView current = world_.grids.CurrentView();
    for (const CellPlace cell : cells) DrawCell(Canvas, current, cell);
    ChartOcean();
}

// Called for every generation: with nothing to undo it costs a test.
void TForm1::ForgetStrokes()
{
    if (!drawing_.CanUndo()) return;
    drawing_.ForgetStrokes();
    UpdateUndoAction();
}

void TForm1::ShowCellTip(const TMouse& mouse)
{
    const auto cell = CellAtPoint(mouse.At);
    if (!cell) {
        if (hovered_) QToolTip::hideText();
        hovered_.reset();
        return;
    }
    hovered_ = Hover{*cell, mouse.Global, {}};
    RefreshCellTip();
}

// Looked at again after every change while the mouse rests on the cell, so
// the tip follows a run; shown again only when it says something new, as
// laying out a tip at every generation would slow "Go" down.
void TForm1::RefreshCellTip()
{
    if (!hovered_) return;
    const QString tip = QString::fromStdString(DescribeCell(world_, hovered_->cell.x, hovered_->cell.y));
    if (tip == hovered_->shown && QToolTip::isVisible()) return;
    hovered_->shown = tip;
    QToolTip::showText(hovered_->global, tip, this, SquareOfCell(hovered_->cell));
}

void TForm1::FormContextPopup(TObject*, const TMouse& mouse)
{
    QToolTip::hideText();
    hovered_.reset();
    UpdateMenu(mouse.Button == Qt::RightButton ? CellAtPoint(mouse.At) : std::nullopt);
    contextMenu_->popup(mouse.Global);
}

}  // namespace pelik
