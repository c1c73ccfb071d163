#include "sim/generation_step.h"

#include "sim/random_source.h"
#include "sim/wrapping_int.h"

#include <bit>
#include <cstring>

namespace pelik {
namespace {

// A cell and its eight neighbours: wrapped columns x-1, x, x+1 and rows y-1, y, y+1.
// The column wraps are worked out once per column of the scan, the row wraps
// once per creature, never once per neighbour.
struct Neighbourhood {
    int columns[3];
    int rows[3];
};

// Neighbour k of the neighbourhood in visiting order: columns outer, rows inner,
// the centre skipped.
constexpr int NeighbourColumn[8] = {0, 0, 0, 1, 1, 2, 2, 2};
constexpr int NeighbourRow[8] = {0, 1, 2, 0, 2, 0, 1, 2};

template <class Grid>
auto& Neighbour(Grid& grid, const Neighbourhood& around, int k)
{
    return grid[around.columns[NeighbourColumn[k]]][around.rows[NeighbourRow[k]]];
}

// Bit k set when neighbour k of the current grid passes the test. Built
// without branches: in packed blobs of fish nearly every search finds
// nothing, and a single test of the mask then ends it. The loops over the
// eight neighbours are unrolled by pragma because -O2 keeps them
// rolled, indexing the neighbourhood through memory, which doubled the step's time.
template <class IsEligible>
unsigned EligibleMask(const OceanWorld& world, const Neighbourhood& around, IsEligible isEligible)
{
    unsigned mask = 0;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        mask |= static_cast<unsigned>(isEligible(Neighbour(world.current, around, k).kind)) << k;
    }
    return mask;
}

constexpr int NoBirthCell = -1;

// The eligible neighbour with the highest priority, priority 0 included, the
// first in visiting order on a tie; NoBirthCell when the mask is empty.
// Eligibility looks at the current grid as it stands at this point of the
// scan, so a shark that starved earlier in the scan left empty water.
int ChooseBirthCell(const OceanWorld& world, const Neighbourhood& around, unsigned eligible)
{
    std::int32_t best = -1;
    int chosen = NoBirthCell;
    for (; eligible != 0; eligible &= eligible - 1) {
        const int k = std::countr_zero(eligible);
        const std::int32_t priority = Neighbour(world.priorities, around, k);
        if (priority > best) {  // strictly greater: the earlier neighbour keeps a tie
            best = priority;
            chosen = k;
        }
    }
    return chosen;
}

bool IsWater(std::int32_t kind) { return kind == Empty; }

bool IsWaterOrFish(std::int32_t kind) { return kind == Empty || kind == Fish; }

void FishTurn(OceanWorld& world, const Neighbourhood& around)
{
    Cell& self = world.current[around.columns[1]][around.rows[1]];
    if (self.breedTimer >= world.params.FishGestation) {
        const int k = ChooseBirthCell(world, around, EligibleMask(world, around, IsWater));
        if (k != NoBirthCell) {
            Cell& newborn = Neighbour(world.next, around, k);
            newborn.kind = Fish;
            newborn.breedTimer = 0;  // the stomach is left alone: fish never read it
            self.breedTimer = 0;
        }
    }
    self.breedTimer = WrappingAdd(self.breedTimer, 1);
    Cell& out = world.next[around.columns[1]][around.rows[1]];
    out.kind = self.kind;
    out.breedTimer = self.breedTimer;
}

// Every fish around the shark goes, unless a shark already stands in its cell
// of the next grid. A fish later in the scan writes itself back in its turn.
void EatNeighbours(OceanWorld& world, Cell& self, const Neighbourhood& around)
{
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        Cell& eaten = Neighbour(world.next, around, k);
        if (Neighbour(world.current, around, k).kind == Fish && eaten.kind != Shark) {
            eaten = Cell{};
            self.stomach = WrappingAdd(self.stomach, FoodPerFish);
        }
    }
}

void BreedShark(OceanWorld& world, Cell& self, const Neighbourhood& around)
{
    const int k = ChooseBirthCell(world, around, EligibleMask(world, around, IsWaterOrFish));
    if (k == NoBirthCell) return;
    Cell& newborn = Neighbour(world.next, around, k);
    newborn.kind = Shark;
    newborn.breedTimer = 0;
    newborn.stomach = RandomBelow(world, NewbornStomachRange);
    self.breedTimer = 0;
}

void SharkTurn(OceanWorld& world, const Neighbourhood& around)
{
    Cell& self = world.current[around.columns[1]][around.rows[1]];
    if (self.stomach <= 0) {
        self = Cell{};  // starved: gone before it could eat or breed
        return;
    }
    EatNeighbours(world, self, around);
    if (self.breedTimer >= world.params.SharksGestation && self.stomach > SharkBreedStomachMin) {
        BreedShark(world, self, around);
    }
    self.breedTimer = WrappingAdd(self.breedTimer, 1);
    self.stomach = WrappingAdd(self.stomach, -1);
    world.next[around.columns[1]][around.rows[1]] = self;
}

using Column = std::array<Cell, OceanSize>;

// Cell has no padding, so its bytes decide equality, and memcmp is the
// fastest way through a column of open water.
static_assert(sizeof(Cell) == 3 * sizeof(std::int32_t));
constexpr Column ZeroColumn{};

bool IsAllZero(const Column& column)
{
    return std::memcmp(column.data(), ZeroColumn.data(), sizeof(Column)) == 0;
}

void TakeTurn(OceanWorld& world, Neighbourhood& around, int y, std::int32_t kind)
{
    around.rows[0] = WrapCoordinate(y - 1);
    around.rows[1] = y;
    around.rows[2] = WrapCoordinate(y + 1);
    if (kind == Fish) {
        FishTurn(world, around);
    } else {
        SharkTurn(world, around);
    }
}

// The turns of one column, top to bottom; water takes no turn, and a column
// of nothing but zeros is passed over at once.
void ScanColumn(OceanWorld& world, int x)
{
    const Column& column = world.current[x];
    if (IsAllZero(column)) return;
    Neighbourhood around{{WrapCoordinate(x - 1), x, WrapCoordinate(x + 1)}, {}};
    for (int y = 0; y < OceanSize; ++y) {
        const std::int32_t kind = column[y].kind;
        if (kind == Fish || kind == Shark) TakeTurn(world, around, y, kind);
    }
}

// The current column takes the next column's cells and the next column is
// zeroed. Where both are zero already that changes nothing, and reading is
// cheaper than writing: open water costs no writes at all.
void CommitColumn(OceanWorld& world, int x)
{
    Column& current = world.current[x];
    Column& next = world.next[x];
    if (IsAllZero(next) && IsAllZero(current)) return;
    current = next;
    next = Column{};
}

// Without a painter nothing looks at the grids between the scan and the
// commit, so each column is committed as soon as no later turn can touch it,
// while it is still in the cache; this halves the step on a crowded ocean.
// Only the turns of columns x-1, x and x+1 touch column x, so column x-1 is
// final once column x has had its turns; columns 99 and 0, joined by the
// wrap, are final only at the end of the scan.
void ScanAndCommit(OceanWorld& world)
{
    ScanColumn(world, 0);
    for (int x = 1; x < OceanSize; ++x) {
        ScanColumn(world, x);
        if (x >= 2) CommitColumn(world, x - 1);
    }
    CommitColumn(world, OceanSize - 1);
    CommitColumn(world, 0);
}

}  // namespace

void StepGeneration(OceanWorld& world, const PaintNext& paintNext)
{
    if (paintNext) {
        for (int x = 0; x < OceanSize; ++x) ScanColumn(world, x);
        paintNext(world.next);
        CommitGeneration(world);
    } else {
        ScanAndCommit(world);
    }
    world.Iterations = WrappingAdd(world.Iterations, 1);
}

void CommitGeneration(OceanWorld& world)
{
    // Column order is as good as cell order: the grids never alias.
    for (int x = 0; x < OceanSize; ++x) CommitColumn(world, x);
}

}  // namespace pelik
