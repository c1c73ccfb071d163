#include "sim/scatter.h"

#include "sim/mt19937_jump.h"

#include <algorithm>
#include <vector>

namespace pelik {
namespace {

constexpr int CellCount = OceanSize * OceanSize;

// The last placement on each cell, gathered chunk by chunk from the end of
// the sequence backwards. Within a chunk later placements overwrite earlier
// ones; a cell settled by a later chunk is not touched again.
class LastPlacements {
public:
    void Replay(OceanWorld& world, const PlacementRule& rule, std::int64_t count, int chunk)
    {
        for (std::int64_t i = 0; i < count; ++i) {
            const Placement placement = DrawPlacement(world, rule);
            Entry& entry = entries_[placement.x * OceanSize + placement.y];
            if (entry.chunk == Unsettled) {
                entry.chunk = chunk;
                ++settledCells_;
            }
            if (entry.chunk == chunk) entry.placement = placement;
        }
    }

    bool AllSettled() const { return settledCells_ == CellCount; }

    void ApplyTo(OceanGrids& grids, const PlacementRule& rule) const
    {
        for (const Entry& entry : entries_) {
            if (entry.chunk != Unsettled) ApplyPlacement(grids, rule, entry.placement);
        }
    }

private:
    static constexpr int Unsettled = -1;

    struct Entry {
        Placement placement;
        int chunk = Unsettled;  // 0 for the last chunk, 1 for the one before, ...
    };

    std::vector<Entry> entries_ = std::vector<Entry>(CellCount);
    int settledCells_ = 0;
};

}  // namespace

void Scatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count)
{
    if (count <= PlainScatterLimit) {
        PlainScatter(world, rule, count);
    } else {
        JumpingScatter(world, rule, count);
    }
}

void PlainScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const Placement placement = DrawPlacement(world, rule);
        ApplyPlacement(world.grids, rule, placement);
    }
}

void JumpingScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count,
                    std::int32_t chunkPlacements)
{
    if (count <= 0) return;
    const std::mt19937 start = world.random;
    const auto drawsPerPlacement = static_cast<std::uint64_t>(DrawsPerPlacement(rule));
    LastPlacements last;
    std::mt19937 afterLast;
    std::int64_t end = count;  // placements [begin, end) are replayed next
    for (int chunk = 0; end > 0 && !last.AllSettled(); ++chunk) {
        const std::int64_t begin = std::max<std::int64_t>(0, end - std::max(chunkPlacements, 1));
        world.random = start;
        JumpAhead(world.random, static_cast<std::uint64_t>(begin) * drawsPerPlacement);
        last.Replay(world, rule, end - begin, chunk);
        if (chunk == 0) afterLast = world.random;
        end = begin;
    }
    world.random = afterLast;
    last.ApplyTo(world.grids, rule);
}

}  // namespace pelik
