#include "sim/generation_step.h"

#include "sim/random_source.h"
#include "sim/wrapping_int.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace pelik {
namespace {

// Neighbour k in visiting order: columns outer, rows inner, the centre
// skipped; 0, 1, 2 stand for one before, the same, one after.
constexpr int NeighbourColumn[8] = {0, 0, 0, 1, 1, 2, 2, 2};
constexpr int NeighbourRow[8] = {0, 1, 2, 0, 2, 0, 1, 2};

constexpr int NoBirthCell = -1;

// How far ahead of the turns, in words of 64 rows, their lines are fetched.
constexpr int PrefetchWordsAhead = 2;

// Asks for the line holding p to be brought into the cache. GCC deletes a
// loop of nothing but __builtin_prefetch as dead code, so on x86 it is the
// instruction itself.
inline void Prefetch(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

// The same for a line about to be written.
inline void PrefetchToWrite(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 1);
#endif
}

bool IsWater(std::int32_t kind) { return kind == Empty; }
bool IsWaterOrFish(std::int32_t kind) { return kind == Empty || kind == Fish; }

}  // namespace

// One scan over the grids. Only cells where something can happen take a
// turn: sharks, and fish beside anything but fish, that is water, or a shark
// that may starve before the fish's turn and leave water, or may eat the
// fish or put a newborn in its cell, which the fish's turn overwrites. Every
// other fish only ages, which the age epoch does for free, and leaves its
// next cell as its current one.
//
// On an ocean narrower or lower than three cells the columns or rows around
// a cell repeat, and so do its neighbours: every neighbour is still visited
// in its place in the order, as many times as it appears there.
class GenerationScan {
public:
    static void Step(OceanWorld& world, const PaintNext& paintNext)
    {
        GenerationScan scan(world);
        world.grids.BeginScan();
        // Up to 128 rows a column's sets of rows fit in registers.
        switch (scan.rowWords_) {
            case 1: scan.ScanColumns<1>(); break;
            case 2: scan.ScanColumns<2>(); break;
            default: scan.ScanColumns<0>(); break;
        }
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
        const OceanGrids::ColumnHandles* column[3];
        const KindByte* kinds[3];  // of the current grid, which every turn reads
        const std::int32_t* priorities[3];

        const OceanColumn& Current(int c) const { return column[c]->current; }
        const OceanColumn& Next(int c) const { return column[c]->next; }
        const ColumnRows& CurrentRows(int c) const { return column[c]->currentRows; }
        const ColumnRows& NextRows(int c) const { return column[c]->nextRows; }
    };

    explicit GenerationScan(OceanWorld& world)
        : world_(world),
          grids_(world.grids),
          state_(world.grids.state_.data()),
          currentRows_(world.grids.currentRows_.data()),
          width_(world.grids.Width()),
          height_(world.grids.Height()),
          rowWords_(world.grids.rowWords_),
          marksRows_(world.grids.CopiesRows()),
          lastWordRows_(LastWordRows(world.grids.Height())),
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

    int Column(int x) const { return WrapCoordinate(x, width_); }
    int Row(int y, int k) const { return WrapCoordinate(y - 1 + NeighbourRow[k], height_); }

    // Column x's rows of fish and sharks in the current grid, found by
    // arithmetic: with N known, without a look at the column's handles.
    template <int N>
    ColumnRows RowsOf(int x) const
    {
        const std::size_t words = N > 0 ? N : static_cast<std::size_t>(rowWords_);
        std::uint64_t* fish = currentRows_ + 2 * words * static_cast<std::size_t>(x);
        return ColumnRows{fish, fish + words};
    }

    template <int N>
    void ScanColumns()
    {
        const int words = N > 0 ? N : rowWords_;
        for (int x = 0; x < width_; ++x) {
            const ColumnRows self = RowsOf<N>(x);
            std::uint64_t occupied = 0;
            for (int w = 0; w < words; ++w) occupied |= self.fish[w] | self.sharks[w];
            if (occupied != 0 || state_[x].mustTurn) ScanColumn<N>(x, self);
        }
    }

    // The cells of column x that take a turn. Open water and solid blocks
    // of fish are passed over with a few word operations.
    template <int N>
    void ScanColumn(int x, const ColumnRows& self)
    {
        const int words = N > 0 ? N : rowWords_;
        // In registers for N > 0, otherwise in the scan's rows.
        std::uint64_t held[N > 0 ? N : 1];
        std::uint64_t* turns = N > 0 ? held : grids_.scanRows_.data();
        std::uint64_t fish = 0;
        for (int w = 0; w < words; ++w) {
            turns[w] = self.sharks[w];
            fish |= self.fish[w];
        }
        if (state_[x].mustTurn) TakeMustTurn(x, turns, words);
        if (fish != 0) AddActiveFish<N>(x, self, turns);
        // Tested here, so that a column with no turns costs no call.
        std::uint64_t any = 0;
        for (int w = 0; w < words; ++w) any |= turns[w];
        if (any != 0) WalkColumn<N>(x, turns);
    }

    void TakeMustTurn(int x, std::uint64_t* turns, int words)
    {
        std::uint64_t* must = grids_.MustTurn(x);
        for (int w = 0; w < words; ++w) turns[w] |= std::exchange(must[w], 0);
        state_[x].mustTurn = false;
    }

    // Fish beside a row that is not fish in all three columns.
    template <int N>
    void AddActiveFish(int x, const ColumnRows& self, std::uint64_t* turns)
    {
        const int words = N > 0 ? N : rowWords_;
        const std::uint64_t* left = RowsOf<N>(Column(x - 1)).fish;
        const std::uint64_t* right = RowsOf<N>(Column(x + 1)).fish;
        std::uint64_t heldNot[N > 0 ? N : 1];
        std::uint64_t heldWide[N > 0 ? N : 1];
        std::uint64_t* notAcross = N > 0 ? heldNot : grids_.scanRows_.data() + words;
        std::uint64_t* widened = N > 0 ? heldWide : grids_.scanRows_.data() + 2 * words;
        std::uint64_t any = 0;
        for (int w = 0; w < words; ++w) {
            notAcross[w] = ~(left[w] & self.fish[w] & right[w]);
            if (w == words - 1) notAcross[w] &= lastWordRows_;
            any |= notAcross[w];
        }
        if (any == 0) return;
        WidenRows(notAcross, height_, words, widened);
        for (int w = 0; w < words; ++w) turns[w] |= self.fish[w] & widened[w];
    }

    Around ColumnsAround(int x)
    {
        Around around{{Column(x - 1), x, Column(x + 1)}, {}, {}, {}};
        for (int c = 0; c < 3; ++c) {
            const int column = around.columns[c];
            around.column[c] = &grids_.columns_[static_cast<std::size_t>(column)];
            around.kinds[c] = around.column[c]->current.kinds;
            around.priorities[c] = world_.priorities[column].data();
        }
        return around;
    }

    // Brings in the lines the turns of word w of the column will reach: the
    // kinds around them, the turning cells' fields, the fields of the next
    // grid around them that eating and births write, and the priorities.
    // Columns of more than 128 rows no longer sit in the first-level cache
    // three at a time, and what the turns reach is too scattered for the
    // processor to foresee; two words ahead gives the lines time to come.
    void PrefetchRows(const Around& around, int w, std::uint64_t turns)
    {
        if (turns == 0) return;
        const std::uint64_t near = turns | turns << 1 | turns >> 1;
        for (int c = 0; c < 3; ++c) {
            Prefetch(around.Current(c).kinds + 64 * w);
            PrefetchToWrite(around.Next(c).kinds + 64 * w);
        }
        for (int g = 0; g < 8; ++g) {
            if (((near >> (8 * g)) & 0xFF) == 0) continue;
            const int y = 64 * w + 8 * g;
            Prefetch(around.Current(1).fields + y);
            for (int c = 0; c < 3; ++c) PrefetchToWrite(around.Next(c).fields + y);
            if (g % 2 == 0)
                for (int c = 0; c < 3; ++c) Prefetch(around.priorities[c] + y);
        }
    }

    // Takes the turns in scan order, leaving the rows zero. Out of line, so
    // the scan over the columns stays a short loop in registers; the turns
    // are forced inline into it, since at -O3 GCC leaves them as calls once
    // the walk exists for three word counts, and a settled step ran 7 %
    // slower.
    template <int N>
    [[gnu::noinline]] void WalkColumn(int x, std::uint64_t* turns)
    {
        const int words = N > 0 ? N : rowWords_;
        const Around around = ColumnsAround(x);
        if (N == 0) {
            for (int w = 0; w < PrefetchWordsAhead && w < words; ++w) PrefetchRows(around, w, turns[w]);
        }
        for (int w = 0; w < words; ++w) {
            if (N == 0 && w + PrefetchWordsAhead < words) {
                PrefetchRows(around, w + PrefetchWordsAhead, turns[w + PrefetchWordsAhead]);
            }
            for (std::uint64_t bits = std::exchange(turns[w], 0); bits != 0; bits &= bits - 1) {
                const int y = 64 * w + std::countr_zero(bits);
                const std::int32_t kind = around.Current(1).Kind(y);
                if (kind == Fish) FishTurn(around, y);
                if (kind == Shark) SharkTurn(around, y);
            }
        }
    }

    // Bit k set when neighbour k passes the test in the current grid as it
    // stands now: a shark that starved earlier in the scan left water.
    template <class IsEligible>
    static unsigned EligibleMask(const Around& around, int y, IsEligible isEligible)
    {
        unsigned mask = 0;
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const std::int32_t kind = FromKindByte(around.kinds[NeighbourColumn[k]][y + NeighbourRow[k]]);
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
#pragma GCC unroll 3
        for (const KindByte* kinds : around.kinds) {
            std::uint32_t word;
            std::memcpy(&word, kinds + y, sizeof word);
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
            const std::int32_t priority = around.priorities[NeighbourColumn[k]][Row(y, k)];
            if (priority > best) {  // strictly greater: the earlier neighbour keeps a tie
                best = priority;
                chosen = k;
            }
        }
        return chosen;
    }

    // Every write into either grid marks its row as one where the two
    // buffers of the column may now differ.
    // Columns of up to 128 rows are copied whole (ocean_grids.cpp), so no
    // row needs marking.
    void MarkDiffer(const Around& around, int c, int row) const
    {
        if (marksRows_) InsertRow(around.column[c]->marks + OceanGrids::DifferRows * rowWords_, row);
    }

    void WriteFish(const Around& around, int c, int row, std::int32_t breedTimer)
    {
        const OceanColumn& next = around.Next(c);
        const std::int32_t stored = OceanColumn::Relative(breedTimer, nextEpoch_);
        if (next.Kind(row) == Fish && next.fields[row].breedTimer == stored) return;  // as it stands already
        SetKind(next, around.NextRows(c), height_, row, Fish);
        next.fields[row].breedTimer = stored;
        MarkDiffer(around, c, row);
        // A stomach left by a newborn shark stays, and must be committed.
        if (next.fields[row].stomach != 0) grids_.MarkNextUnsettled(around.columns[c], row);
    }

    [[gnu::always_inline]] void FishTurn(const Around& around, int y)
    {
        const int x = around.columns[1];
        std::int32_t timer = OceanColumn::Absolute(around.Current(1).fields[y].breedTimer, epoch_);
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
        if (!bred && !state_[x].nextHeld) return;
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
            if (FromKindByte(around.kinds[c][index]) != Fish) continue;
            const int column = around.columns[c];
            if (state_[column].nextHeld && around.Next(c).KindAt(index) == Shark) continue;
            grids_.HoldNext(column);
            const int row = Row(y, k);
            WriteCell(around.Next(c), around.NextRows(c), height_, row, Cell{}, nextEpoch_);
            MarkDiffer(around, c, row);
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
        const OceanColumn& newborn = around.Next(c);
        const int row = Row(y, k);
        SetKind(newborn, around.NextRows(c), height_, row, Shark);
        newborn.fields[row].breedTimer = 0;
        newborn.fields[row].stomach = RandomBelow(world_, NewbornStomachRange);
        MarkDiffer(around, c, row);
        return true;
    }

    [[gnu::always_inline]] void SharkTurn(const Around& around, int y)
    {
        grids_.HoldNext(around.columns[1]);
        const OceanColumn& self = around.Current(1);
        const OceanColumn& next = around.Next(1);
        std::int32_t timer = self.fields[y].breedTimer;
        std::int32_t stomach = self.fields[y].stomach;
        if (stomach <= 0) {  // starved: gone before it could eat or breed
            WriteCell(self, around.CurrentRows(1), height_, y, Cell{}, epoch_);
            WriteCell(next, around.NextRows(1), height_, y, Cell{}, nextEpoch_);
            MarkDiffer(around, 1, y);
            return;
        }
        if (AnyAround(around, y, Fish)) stomach = Eat(around, y, stomach);
        if (timer >= sharksGestation_ && stomach > SharkBreedStomachMin && BreedShark(around, y)) timer = 0;
        // Nothing wrote into the shark's own next cell before its turn, so
        // unless the column was built the long way it holds a shark already.
        if (next.Kind(y) != Shark) SetKind(next, around.NextRows(1), height_, y, Shark);
        next.fields[y].breedTimer = WrappingAdd(timer, 1);
        next.fields[y].stomach = WrappingAdd(stomach, -1);
        MarkDiffer(around, 1, y);
    }

    OceanWorld& world_;
    OceanGrids& grids_;
    OceanGrids::ColumnState* const state_;
    std::uint64_t* const currentRows_;
    const int width_;
    const int height_;
    const int rowWords_;
    const bool marksRows_;
    const std::uint64_t lastWordRows_;
    const std::uint32_t epoch_;
    const std::uint32_t nextEpoch_;
    const std::int32_t fishGestation_;
    const std::int32_t sharksGestation_;
};

void StepGeneration(OceanWorld& world, const PaintNext& paintNext) { GenerationScan::Step(world, paintNext); }

void CommitGeneration(OceanWorld& world) { world.grids.Commit(); }

}  // namespace pelik
