#pragma once

// A deliberately plain model of the generation step: one cell at a time,
// neighbours by modular arithmetic, whole grids of plain cells of any size,
// no shortcuts. On an ocean narrower or lower than three cells a neighbour
// may come round more than once, and is visited each time. It shares no code with the simulation, so the
// tests can hold the real step to it after every generation and the benchmarks can time the real step against
// it.

#include "sim/ocean_world.h"

#include <cstdint>
#include <random>
#include <span>

namespace pelik::testing {

// Everything a generation reads or writes, laid out as the rules describe it.
struct ModelWorld {
    explicit ModelWorld(OceanSize size = DefaultOceanSize) : current(size), next(size), priorities(size) {}

    OceanGrid current;
    OceanGrid next;
    PriorityGrid priorities;
    SimParams params{};
    std::int32_t Iterations = 0;
    std::mt19937 random{};
};

namespace model {

inline std::int32_t Plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// v taken modulo size, for v in -1..size.
inline int Wrapped(int v, int size)
{
    if (v < 0) return v + size;
    if (v >= size) return v - size;
    return v;
}

// The newborn shark's stomach: engine output without its lowest bit, modulo 5.
inline std::int32_t NewbornStomach(std::mt19937& engine)
{
    return static_cast<std::int32_t>((engine() >> 1) % static_cast<std::uint32_t>(NewbornStomachRange));
}

// Finds the eligible neighbour with the highest priority (0 counts), the
// first in visiting order on a tie. False when none is eligible.
inline bool BirthCell(const ModelWorld& w, int x, int y, bool fishEligible, int& bx, int& by)
{
    const int width = w.current.Width();
    const int height = w.current.Height();
    std::int32_t best = -1;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int wx = Wrapped(x + dx, width);
            const int wy = Wrapped(y + dy, height);
            const std::int32_t kind = w.current[wx][wy].kind;
            const bool eligible = kind == Empty || (fishEligible && kind == Fish);
            if (eligible && w.priorities[wx][wy] > best) {
                best = w.priorities[wx][wy];
                bx = wx;
                by = wy;
            }
        }
    }
    return best >= 0;
}

inline void FishTurn(ModelWorld& w, int x, int y)
{
    Cell& me = w.current[x][y];
    int bx = 0;
    int by = 0;
    if (me.breedTimer >= w.params.FishGestation && BirthCell(w, x, y, false, bx, by)) {
        w.next[bx][by].kind = Fish;
        w.next[bx][by].breedTimer = 0;
        me.breedTimer = 0;
    }
    me.breedTimer = Plus(me.breedTimer, 1);
    w.next[x][y].kind = me.kind;
    w.next[x][y].breedTimer = me.breedTimer;
}

inline void SharkTurn(ModelWorld& w, int x, int y)
{
    Cell& me = w.current[x][y];
    if (me.stomach <= 0) {  // starves at once; the emptied cell is still copied to the next grid
        me = Cell{0, 0, 0};
        w.next[x][y] = me;
        return;
    }
    const int width = w.current.Width();
    const int height = w.current.Height();
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int wx = Wrapped(x + dx, width);
            const int wy = Wrapped(y + dy, height);
            if (w.current[wx][wy].kind == Fish && w.next[wx][wy].kind != Shark) {
                w.next[wx][wy] = Cell{0, 0, 0};
                me.stomach = Plus(me.stomach, FoodPerFish);
            }
        }
    }
    int bx = 0;
    int by = 0;
    if (me.breedTimer >= w.params.SharksGestation && me.stomach > SharkBreedStomachMin &&
        BirthCell(w, x, y, true, bx, by)) {
        w.next[bx][by].kind = Shark;
        w.next[bx][by].breedTimer = 0;
        w.next[bx][by].stomach = NewbornStomach(w.random);
        me.breedTimer = 0;
    }
    me.breedTimer = Plus(me.breedTimer, 1);
    me.stomach = Plus(me.stomach, -1);
    w.next[x][y] = me;
}

}  // namespace model

// The scan, cell by cell.
inline void ModelScan(ModelWorld& w)
{
    for (int x = 0; x < w.current.Width(); ++x) {
        const std::span<Cell> column = w.current[x];
        for (int y = 0; y < w.current.Height(); ++y) {
            if (column[y].kind == Fish) model::FishTurn(w, x, y);
            if (column[y].kind == Shark) model::SharkTurn(w, x, y);
        }
    }
}

// The commit, cell by cell in scan order (a grid's cells lie column after
// column), and the generation counter.
inline void ModelCommit(ModelWorld& w)
{
    const std::span<Cell> current = w.current.Values();
    const std::span<Cell> next = w.next.Values();
    for (std::size_t i = 0; i < current.size(); ++i) {
        current[i] = next[i];
        next[i] = Cell{0, 0, 0};
    }
    w.Iterations = model::Plus(w.Iterations, 1);
}

// One generation; the next grid as it stood before the commit goes to painted.
inline void ModelStep(ModelWorld& w, OceanGrid& painted)
{
    ModelScan(w);
    painted = w.next;
    ModelCommit(w);
}

inline void ModelStep(ModelWorld& w)
{
    ModelScan(w);
    ModelCommit(w);
}

}  // namespace pelik::testing
