#pragma once

// Fish, sharks or water put into the current grid by hand, a stroke at a
// time, and taken back a stroke at a time. A stroke covers every cell on
// the line from one point of the mouse to the next, so a fast drag leaves
// no gaps. Strokes can be undone only while nothing else has changed the
// ocean: once a generation has been made from a drawing, or a command has
// changed the ocean, what was drawn before is part of the run. Nothing is
// drawn from the random source.

#include "sim/ocean_world.h"
#include "ui/cell_place.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace pelik {

class OceanDrawing {
public:
    // Strokes kept for undoing; older ones are let go.
    static constexpr std::size_t MostStrokes = 100;

    // A stroke of this kind begins at the cell: it is drawn at once.
    // Returns the cells that changed.
    std::vector<CellPlace> BeginStroke(OceanWorld& world, CellKind kind, CellPlace at);
    // The stroke goes on to the cell; nothing when no stroke is under way.
    std::vector<CellPlace> ContinueStroke(OceanWorld& world, CellPlace to);
    void EndStroke();
    bool Drawing() const { return drawing_; }

    // Puts back what the last stroke covered and returns those cells, or
    // none when there is nothing to undo.
    std::vector<CellPlace> UndoLastStroke(OceanWorld& world);
    bool CanUndo() const { return !strokes_.empty(); }

    // The ocean changed otherwise: nothing drawn before now can be undone.
    void ForgetStrokes();

private:
    struct CoveredCell {
        CellPlace place;
        Cell before;
    };
    struct Stroke {
        CellKind kind;
        CellPlace last;
        std::vector<CoveredCell> covered;
    };

    void Cover(OceanWorld& world, Stroke& stroke, CellPlace at, std::vector<CellPlace>& changed) const;

    std::deque<Stroke> strokes_;
    bool drawing_ = false;
};

}  // namespace pelik
