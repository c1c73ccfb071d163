#include "ui/ocean_drawing.h"

#include "sim/ocean_commands.h"

#include <cstdlib>

namespace pelik {
namespace {

// The cells of a line from one to the other, both included (Bresenham).
std::vector<CellPlace> CellsOnLine(CellPlace from, CellPlace to)
{
    std::vector<CellPlace> cells;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    for (CellPlace at = from;;) {
        cells.push_back(at);
        if (at == to) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
    return cells;
}

}  // namespace

// A cell the stroke covers again already holds what it draws, so each cell
// is remembered once, with what it held before the stroke.
void OceanDrawing::Cover(OceanWorld& world, Stroke& stroke, CellPlace at,
                         std::vector<CellPlace>& changed) const
{
    const Cell drawn = PlacedCell(stroke.kind, world.params);
    const Cell before = world.grids.Current(at.x, at.y);
    if (before == drawn) return;
    stroke.covered.push_back({at, before});
    world.grids.SetCurrent(at.x, at.y, drawn);
    changed.push_back(at);
}

std::vector<CellPlace> OceanDrawing::BeginStroke(OceanWorld& world, CellKind kind, CellPlace at)
{
    strokes_.push_back({kind, at, {}});
    if (strokes_.size() > MostStrokes) strokes_.pop_front();
    drawing_ = true;
    std::vector<CellPlace> changed;
    Cover(world, strokes_.back(), at, changed);
    return changed;
}

std::vector<CellPlace> OceanDrawing::ContinueStroke(OceanWorld& world, CellPlace to)
{
    std::vector<CellPlace> changed;
    if (!drawing_ || strokes_.empty()) return changed;
    Stroke& stroke = strokes_.back();
    for (const CellPlace at : CellsOnLine(stroke.last, to)) Cover(world, stroke, at, changed);
    stroke.last = to;
    return changed;
}

// A stroke that changed nothing is still one to undo: Ctrl+Z after it
// takes back nothing rather than the stroke before it.
void OceanDrawing::EndStroke() { drawing_ = false; }

std::vector<CellPlace> OceanDrawing::UndoLastStroke(OceanWorld& world)
{
    std::vector<CellPlace> changed;
    if (strokes_.empty()) return changed;
    const Stroke& stroke = strokes_.back();
    for (auto covered = stroke.covered.rbegin(); covered != stroke.covered.rend(); ++covered) {
        world.grids.SetCurrent(covered->place.x, covered->place.y, covered->before);
        changed.push_back(covered->place);
    }
    strokes_.pop_back();
    drawing_ = false;
    return changed;
}

// A drag that goes on across a generation goes on drawing; only what it
// draws from now on can be undone.
void OceanDrawing::ForgetStrokes()
{
    if (strokes_.empty()) return;
    const Stroke current = strokes_.back();
    strokes_.clear();
    if (drawing_) strokes_.push_back({current.kind, current.last, {}});
}

}  // namespace pelik
