// The main window's picture under the mouse: a drag draws, hovering tells
// what a cell holds, the right button opens the context menu. On an ocean
// larger than the picture the wheel zooms and the middle button (or a plain
// drag, when the menu says so) moves the view.

#include "ui/cell_description.h"
#include "ui/ocean_picture.h"
#include "ui/unit1.h"

#include <QToolTip>

namespace pelik {

// A wheel's notch, in the eighths of a degree Qt reports.
constexpr int WheelStep = 120;

void TForm1::BindMouse()
{
    // Moves with no button held, for the cell under the mouse.
    setMouseTracking(true);
    OnMouseDown = [this](TObject* sender, const TMouse& mouse) { FormMouseDown(sender, mouse); };
    OnMouseMove = [this](TObject* sender, const TMouse& mouse) { FormMouseMove(sender, mouse); };
    OnMouseUp = [this](TObject* sender, const TMouse& mouse) { FormMouseUp(sender, mouse); };
    OnMouseWheel = [this](TObject* sender, const TMouse& mouse) { FormMouseWheel(sender, mouse); };
    OnContextPopup = [this](TObject* sender, const TMouse& mouse) { FormContextPopup(sender, mouse); };
}

// Shift draws sharks and Ctrl water, whatever the menu has chosen.
CellKind TForm1::KindFor(const TMouse& mouse) const
{
    if (mouse.Shift.testFlag(Qt::ControlModifier)) return Empty;
    if (mouse.Shift.testFlag(Qt::ShiftModifier)) return Shark;
    return drawingKind_;
}

// The middle button always moves the view; the left one does when the menu
// chose it and no modifier asks for drawing.
bool TForm1::MovesView(const TMouse& mouse) const
{
    if (!view_.Zoomable()) return false;
    if (mouse.Button == Qt::MiddleButton) return true;
    return mouse.Button == Qt::LeftButton && plainDragMoves_ &&
           !mouse.Shift.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier);
}

// The world's size changes with an Initialize of other parameters or an
// opened ocean: the picture then shows the new ocean whole.
void TForm1::FollowOceanSize()
{
    if (view_.Ocean() == world_.Size()) return;
    view_ = PictureView(world_.Size());
    // Nothing the mouse was doing goes on in the other ocean.
    drawing_.EndStroke();
    hovered_.reset();
    movingFrom_.reset();
    UpdateViewActions();
}

// Only what is shown changed: the ocean as it stands is painted again.
void TForm1::ViewChanged()
{
    QToolTip::hideText();
    hovered_.reset();
    DrawOcean(world_.grids.CurrentView());
    UpdateViewActions();
}

void TForm1::FormMouseDown(TObject*, const TMouse& mouse)
{
    FollowOceanSize();
    if (MovesView(mouse) && view_.Shown().contains(mouse.At)) {
        movingFrom_ = mouse.At;
        movingWith_ = mouse.Button;
        return;
    }
    if (mouse.Button != Qt::LeftButton) return;
    const auto cell = view_.CellAt(mouse.At);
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
    FollowOceanSize();
    if (movingFrom_) {
        const QPoint by = mouse.At - *movingFrom_;
        movingFrom_ = mouse.At;
        if (view_.MoveBy(by)) ViewChanged();
        return;
    }
    if (drawing_.Drawing() && mouse.Held.testFlag(Qt::LeftButton)) {
        PaintCells(drawing_.ContinueStroke(world_, view_.NearestCell(mouse.At)));
        return;
    }
    ShowCellTip(mouse);
}

void TForm1::FormMouseUp(TObject*, const TMouse& mouse)
{
    if (movingFrom_ && mouse.Button == movingWith_) {
        movingFrom_.reset();
        ShowCellTip(mouse);
        return;
    }
    if (mouse.Button != Qt::LeftButton || !drawing_.Drawing()) return;
    drawing_.EndStroke();
    UpdateUndoAction();
    ShowCellTip(mouse);
}

// Each notch zooms one step about the cell under the mouse; a finer wheel's
// turns add up to notches.
void TForm1::FormMouseWheel(TObject*, const TMouse& mouse)
{
    FollowOceanSize();
    if (!view_.Zoomable() || !PictureView::Area().contains(mouse.At)) return;
    wheelTurn_ += mouse.WheelTurn.y();
    bool changed = false;
    for (; wheelTurn_ >= WheelStep; wheelTurn_ -= WheelStep) changed = view_.ZoomIn(mouse.At) || changed;
    for (; wheelTurn_ <= -WheelStep; wheelTurn_ += WheelStep) changed = view_.ZoomOut(mouse.At) || changed;
    if (changed) ViewChanged();
}

// The drawn squares are painted at once, whatever the speed paints.
void TForm1::PaintCells(const std::vector<CellPlace>& cells)
{
    UpdateUndoAction();
    if (cells.empty()) return;
    const OceanView current = world_.grids.CurrentView();
    for (const CellPlace cell : cells) DrawCell(Canvas, view_, current, cell);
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
    const auto cell = view_.CellAt(mouse.At);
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
    QToolTip::showText(hovered_->global, tip, this, view_.SquareOf(hovered_->cell));
}

void TForm1::FormContextPopup(TObject*, const TMouse& mouse)
{
    FollowOceanSize();
    QToolTip::hideText();
    hovered_.reset();
    UpdateMenu(mouse.Button == Qt::RightButton ? view_.CellAt(mouse.At) : std::nullopt);
    contextMenu_->popup(mouse.Global);
}

}  // namespace pelik
