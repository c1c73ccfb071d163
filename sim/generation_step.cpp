#include "generation_step.h"

#include "random_source.h"
#include "wrapping_int.h"

namespace pelik {
namespace {

// The eight wrapped neighbours of a cell in visiting order: column x-1, x,
// x+1 outer, row y-1, y, y+1 inner, the cell itself skipped.
struct Neighbours {
    int x[8];
    int y[8];
};

Neighbours NeighboursOf(int x, int y)
{
    const int columns[3] = {WrapCoordinate(x - 1), x, WrapCoordinate(x + 1)};
    const int rows[3] = {WrapCoordinate(y - 1), y, WrapCoordinate(y + 1)};
    Neighbours n{};
    int k = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) continue;
            n.x[k] = columns[i];
            n.y[k] = rows[j];
            ++k;
        }
    }
    return n;
}

constexpr int NoBirthCell = -1;

// Index into n of the eligible neighbour with the highest priority, the
// first in visiting order on a tie; NoBirthCell when none is eligible.
// Eligibility looks at the current grid as it stands at this point of the
// scan, so a shark that starved earlier in the scan left empty water.
template <class IsEligible>
int ChooseBirthCell(const OceanWorld& world, const Neighbours& n, IsEligible isEligible)
{
    std::int32_t best = -1;
    int chosen = NoBirthCell;
    for (int k = 0; k < 8; ++k) {
        const std::int32_t priority =
            isEligible(world.current[n.x[k]][n.y[k]].kind) ? world.priorities[n.x[k]][n.y[k]] : -1;
        if (priority > best) {
            best = priority;
            chosen = k;
        }
    }
    return chosen;
}

void FishTurn(OceanWorld& world, int x, int y)
{
    Cell& self = world.current[x][y];
    if (self.breedTimer >= world.params.FishGestation) {
        const Neighbours n = NeighboursOf(x, y);
        const int k = ChooseBirthCell(world, n, [](std::int32_t kind) { return kind == Empty; });
        if (k != NoBirthCell) {
            Cell& newborn = world.next[n.x[k]][n.y[k]];
            newborn.kind = Fish;
            newborn.breedTimer = 0;  // the stomach is left alone: fish never read it
            self.breedTimer = 0;
        }
    }
    self.breedTimer = WrappingAdd(self.breedTimer, 1);
    Cell& out = world.next[x][y];
    out.kind = self.kind;
    out.breedTimer = self.breedTimer;
}

// Every fish around the shark goes, unless a shark already stands in its cell
// of the next grid. A fish later in the scan writes itself back in its turn.
void EatNeighbours(OceanWorld& world, Cell& self, const Neighbours& n)
{
    for (int k = 0; k < 8; ++k) {
        Cell& eaten = world.next[n.x[k]][n.y[k]];
        if (world.current[n.x[k]][n.y[k]].kind == Fish && eaten.kind != Shark) {
            eaten = Cell{};
            self.stomach = WrappingAdd(self.stomach, FoodPerFish);
        }
    }
}

void BreedShark(OceanWorld& world, Cell& self, const Neighbours& n)
{
    const int k = ChooseBirthCell(world, n, [](std::int32_t kind) { return kind == Empty || kind == Fish; });
    if (k == NoBirthCell) return;
    Cell& newborn = world.next[n.x[k]][n.y[k]];
    newborn.kind = Shark;
    newborn.breedTimer = 0;
    newborn.stomach = RandomBelow(world, NewbornStomachRange);
    self.breedTimer = 0;
}

void SharkTurn(OceanWorld& world, int x, int y)
{
    Cell& self = world.current[x][y];
    if (self.stomach <= 0) {
        self = Cell{};  // starved: gone before it could eat or breed
        return;
    }
    const Neighbours n = NeighboursOf(x, y);
    EatNeighbours(world, self, n);
    if (self.breedTimer >= world.params.SharksGestation && self.stomach > SharkBreedStomachMin) {
        BreedShark(world, self, n);
    }
    self.breedTimer = WrappingAdd(self.breedTimer, 1);
    self.stomach = WrappingAdd(self.stomach, -1);
    world.next[x][y] = self;
}

}  // namespace

void StepGeneration(OceanWorld& world, const PaintNext& paintNext)
{
    for (int x = 0; x < OceanSize; ++x) {
        for (int y = 0; y < OceanSize; ++y) {
            switch (world.current[x][y].kind) {
            case Fish: FishTurn(world, x, y); break;
            case Shark: SharkTurn(world, x, y); break;
            default: break;
            }
        }
    }
    if (paintNext) paintNext(world.next);
    CommitGeneration(world);
    world.Iterations = WrappingAdd(world.Iterations, 1);
}

void CommitGeneration(OceanWorld& world)
{
    // The grids never alias, so a whole-grid copy and clear give exactly the
    // cell-by-cell, field-by-field commit.
    world.current = world.next;
    world.next = OceanGrid{};
}

}  // namespace pelik
