#include "sim/generation_step.h"

#include "sim/random_source.h"
#include "sim/wrapping_int.h"

#include <bit>
#include <cstring>

namespace pelik {
namespace {

// Neighbour k in visiting order: columns outer, rows inner, the centre
// skipped; 0, 1, 2 stand for one before, the same, one after.
constexpr int NeighbourColumn[8] = {0, 0, 0, 1, 1, 2, 2, 2};
constexpr int NeighbourRow[8] = {0, 1, 2, 0, 2, 0, 1, 2};

constexpr int NoBirthCell = -1;

bool IsWater(std::int32_t kind) { return kind == Empty; }
bool IsWaterOrFish(std::int32_t kind) { return kind == Empty || kind == Fish; }

}  // namespace

// One scan over the grids. Only cells where something can happen take a
// turn: sharks, and fish beside anything but fish, that is water, or a shark
// that may starve before the fish's turn and leave water, or may eat the
// fish or put a newborn in its cell, which the fish's turn overwrites. Every
// other fish only ages, which the age epoch does for free, and leaves its
// next cell as its current one.
class GenerationScan {
public:
    static void Step(OceanWorld& world, const PaintNext& paintNext)
    {
        GenerationScan scan(world);
        world.grids.BeginScan(scan.mustTurn_);
        for (int x = 0; x < OceanSize; ++x) scan.ScanColumn(x);
        world.grids.EndScan();
        if (paintNext) {
            try {
                paintNext(world.grids.NextView());
            } catch (...) {
                Finish(world);  // a failed painting does not leave the grids half-way
                throw;
            }
        }
        Finish(world);
    }

private:
    // Columns x-1, x and x+1 of both grids.
    struct Around {
        int columns[3];
        OceanColumn* current[3];
        ColumnRows* currentRows[3];
        OceanColumn* next[3];
        ColumnRows* nextRows[3];
    };

    explicit GenerationScan(OceanWorld& world)
        : world_(world),
          grids_(world.grids),
          epoch_(world.grids.epoch_),
          nextEpoch_(world.grids.epoch_ + 1),
          fishGestation_(world.params.FishGestation),
          sharksGestation_(world.params.SharksGestation)
    {
    }

    static void Finish(OceanWorld& world)
    {
        world.grids.CommitScanned();
        world.Iterations = WrappingAdd(world.Iterations, 1);
    }

    // The cells of column x that take a turn. Open water and solid blocks of
    // fish are passed over with a few word operations.
    void ScanColumn(int x)
    {
        const auto& rows = grids_.currentRows_;
        const ColumnRows& self = rows[x];
        RowSet turns = mustTurn_[x] | self.sharks;
        if (!self.fish.Empty()) {
            const RowSet fishAllAcross =
                rows[WrapCoordinate(x - 1)].fish & self.fish & rows[WrapCoordinate(x + 1)].fish;
            if (fishAllAcross != RowSet::All()) turns |= self.fish & (~fishAllAcross).Widened();
        }
        if (!turns.Empty()) WalkColumn(x, turns);
    }

    Around ColumnsAround(int x)
    {
        Around around{{WrapCoordinate(x - 1), x, WrapCoordinate(x + 1)}, {}, {}, {}, {}};
        for (int c = 0; c < 3; ++c) {
            const int column = around.columns[c];
            around.current[c] = &grids_.CurrentColumn(column);
            around.currentRows[c] = &grids_.currentRows_[column];
            around.next[c] = &grids_.NextColumn(column);
            around.nextRows[c] = &grids_.nextRows_[column];
        }
        return around;
    }

    void WalkColumn(int x, RowSet turns)
    {
        const Around around = ColumnsAround(x);
        while (!turns.Empty()) {
            const int y = turns.TakeLowest();
            const std::int32_t kind = around.current[1]->Kind(y);
            if (kind == Fish) FishTurn(around, y);
            if (kind == Shark) SharkTurn(around, y);
        }
    }

    static int Row(int y, int k) { return WrapCoordinate(y - 1 + NeighbourRow[k]); }

    // Bit k set when neighbour k passes the test in the current grid as it
    // stands now: a shark that starved earlier in the scan left water.
    template <class IsEligible>
    static unsigned EligibleMask(const Around& around, int y, IsEligible isEligible)
    {
        unsigned mask = 0;
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const std::int32_t kind = around.current[NeighbourColumn[k]]->kinds[y + NeighbourRow[k]];
            mask |= static_cast<unsigned>(isEligible(kind)) << k;
        }
        return mask;
    }

    // Whether any of the nine kinds around row y, the centre included, is
    // `kind`: three rows of each column read as one word each, and a zero
    // byte of word ^ pattern found by the usual borrow trick.
    static bool AnyAround(const Around& around, int y, std::uint8_t kind)
    {
        static_assert(std::endian::native == std::endian::little);
        const std::uint32_t pattern = 0x010101u * kind;
        std::uint32_t found = 0;
        for (const OceanColumn* column : around.current) {
            std::uint32_t word;
            std::memcpy(&word, column->kinds + y, sizeof word);
            const std::uint32_t v = word ^ pattern;
            found |= (v - 0x010101u) & ~v & 0x808080u;
        }
        return found != 0;
    }

    // The eligible neighbour with the highest priority, priority 0 included,
    // the first in visiting order on a tie; NoBirthCell when none is.
    int ChooseBirthCell(const Around& around, int y, unsigned eligible) const
    {
        std::int32_t best = -1;
        int chosen = NoBirthCell;
        for (; eligible != 0; eligible &= eligible - 1) {
            const int k = std::countr_zero(eligible);
            const std::int32_t priority = world_.priorities[around.columns[NeighbourColumn[k]]][Row(y, k)];
            if (priority > best) {  // strictly greater: the earlier neighbour keeps a tie
                best = priority;
                chosen = k;
            }
        }
        return chosen;
    }

    void WriteFish(const Around& around, int c, int row, std::int32_t breedTimer)
    {
        OceanColumn& next = *around.next[c];
        SetKind(next, *around.nextRows[c], row, Fish);
        next.breedTimers[row] = OceanColumn::Relative(breedTimer, nextEpoch_);
        // A stomach left by a newborn shark stays, and must be committed.
        if (next.stomachs[row] != 0) grids_.nextUnsettled_[around.columns[c]] = true;
    }

    void FishTurn(const Around& around, int y)
    {
        const int x = around.columns[1];
        std::int32_t timer = OceanColumn::Absolute(around.current[1]->breedTimers[y], epoch_);
        bool bred = false;
        if (timer >= fishGestation_ && AnyAround(around, y, Empty)) {
            const int k = ChooseBirthCell(around, y, EligibleMask(around, y, IsWater));
            if (k != NoBirthCell) {
                grids_.HoldNext(around.columns[NeighbourColumn[k]]);
                WriteFish(around, NeighbourColumn[k], Row(y, k), 0);
                timer = 0;
                bred = true;
            }
        }
        // Untouched and childless, the fish's next cell is its current one.
        if (!bred && !grids_.nextHeld_[x]) return;
        grids_.HoldNext(x);
        WriteFish(around, 1, y, WrappingAdd(timer, 1));
    }

    // Every fish around the shark goes, unless a shark already stands in its
    // cell of the next grid; a fish later in the scan writes itself back.
    // A column of the next grid not yet held is its current column, where
    // no shark stands on a fish.
    std::int32_t Eat(const Around& around, int y, std::int32_t stomach)
    {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const int c = NeighbourColumn[k];
            const int index = y + NeighbourRow[k];
            if (around.current[c]->kinds[index] != Fish) continue;
            const int column = around.columns[c];
            if (grids_.nextHeld_[column] && around.next[c]->kinds[index] == Shark) continue;
            grids_.HoldNext(column);
            WriteCell(*around.next[c], *around.nextRows[c], Row(y, k), Cell{}, nextEpoch_);
            stomach = WrappingAdd(stomach, FoodPerFish);
        }
        return stomach;
    }

    bool BreedShark(const Around& around, int y)
    {
        const int k = ChooseBirthCell(around, y, EligibleMask(around, y, IsWaterOrFish));
        if (k == NoBirthCell) return false;
        const int c = NeighbourColumn[k];
        grids_.HoldNext(around.columns[c]);
        OceanColumn& newborn = *around.next[c];
        const int row = Row(y, k);
        SetKind(newborn, *around.nextRows[c], row, Shark);
        newborn.breedTimers[row] = 0;
        newborn.stomachs[row] = RandomBelow(world_, NewbornStomachRange);
        return true;
    }

    void SharkTurn(const Around& around, int y)
    {
        grids_.HoldNext(around.columns[1]);
        OceanColumn& self = *around.current[1];
        OceanColumn& next = *around.next[1];
        std::int32_t timer = self.breedTimers[y];
        std::int32_t stomach = self.stomachs[y];
        if (stomach <= 0) {  // starved: gone before it could eat or breed
            WriteCell(self, *around.currentRows[1], y, Cell{}, epoch_);
            WriteCell(next, *around.nextRows[1], y, Cell{}, nextEpoch_);
            return;
        }
        if (AnyAround(around, y, Fish)) stomach = Eat(around, y, stomach);
        if (timer >= sharksGestation_ && stomach > SharkBreedStomachMin && BreedShark(around, y)) timer = 0;
        // Nothing wrote into the shark's own next cell before its turn, so
        // unless the column was built the long way it holds a shark already.
        if (next.Kind(y) != Shark) SetKind(next, *around.nextRows[1], y, Shark);
        next.breedTimers[y] = WrappingAdd(timer, 1);
        next.stomachs[y] = WrappingAdd(stomach, -1);
    }

    OceanWorld& world_;
    OceanGrids& grids_;
    const std::uint32_t epoch_;
    const std::uint32_t nextEpoch_;
    const std::int32_t fishGestation_;
    const std::int32_t sharksGestation_;
    // Fish that must take their turn because of what already stood in the
    // next grid when the scan began.
    RowSet mustTurn_[OceanSize]{};
};

void StepGeneration(OceanWorld& world, const PaintNext& paintNext) { GenerationScan::Step(world, paintNext); }

void CommitGeneration(OceanWorld& world) { world.grids.Commit(); }

}  // namespace pelik
