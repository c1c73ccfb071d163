/*
 * Puts many creatures on the current grid by one of two routes, which Scatter picks by count. The
 * plain route draws and writes one placement after another. The jumping route replays chunks of
 * the same sequence from its end towards its start, while LastPlacements keeps the final placement
 * of each cell hit. It then sets the engine to where the whole sequence ends and writes each hit
 * cell once.
 */
#include "sim/scatter.h"

#include "sim/mt19937_jump.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace pelik {
namespace {

constexpr std::int64_t LeastChunk = 4096;
constexpr std::int64_t LeastPlainLimit = 150000;

// The fields of a cell's last placement, and which cells a later chunk has
// already settled or the chunk being replayed has hit, one bit a cell.
struct PlacedFields {
    std::int32_t breedTimer = 0;
    std::int32_t stomach = 0;
};

std::size_t BitWords(std::int64_t cells) { return static_cast<std::size_t>((cells + 63) / 64); }

// The last placement on each cell, gathered chunk by chunk from the end of
// the sequence backwards. Within a chunk later placements overwrite earlier
// ones; a cell settled by a later chunk is not touched again.
class LastPlacements {
public:
    explicit LastPlacements(OceanSize size)
        : size_(size),
          fields_(static_cast<std::size_t>(size.Cells())),
          settled_(BitWords(size.Cells())),
          hit_(settled_.size())
    {
    }

    void Replay(OceanWorld& world, const PlacementRule& rule, std::int64_t count)
    {
        for (std::int64_t i = 0; i < count; ++i) {
            const Placement placement = DrawPlacement(world, rule);
            const std::size_t cell = Index(placement);
            const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
            // The skip comes after the draw, since a placement on a settled cell still uses up its
            // share of the engine's numbers.
            if ((settled_[cell / 64] & bit) != 0) continue;
            fields_[cell] = {placement.breedTimer, placement.stomach};
            if ((hit_[cell / 64] & bit) == 0) {
                hit_[cell / 64] |= bit;
                ++settledCells_;
            }
        }
        // Hits join the settled cells only once the chunk is done. Merged earlier, they would stop
        // later placements in the same chunk from overwriting earlier ones.
        for (std::size_t w = 0; w < settled_.size(); ++w) settled_[w] |= std::exchange(hit_[w], 0);
    }

    bool AllSettled() const { return settledCells_ == size_.Cells(); }

    void ApplyTo(OceanGrids& grids, const PlacementRule& rule) const
    {
        // The running count equals Index(x, y) only while y is the inner loop.
        std::size_t cell = 0;
        for (std::int32_t x = 0; x < size_.width; ++x) {
            for (std::int32_t y = 0; y < size_.height; ++y, ++cell) {
                if ((settled_[cell / 64] >> (cell % 64) & 1) == 0) continue;
                const PlacedFields& fields = fields_[cell];
                ApplyPlacement(grids, rule, Placement{x, y, fields.breedTimer, fields.stomach});
            }
        }
    }

private:
    std::size_t Index(const Placement& placement) const
    {
        return static_cast<std::size_t>(placement.x) * static_cast<std::size_t>(size_.height) +
               static_cast<std::size_t>(placement.y);
    }

    OceanSize size_;
    std::vector<PlacedFields> fields_;
    std::vector<std::uint64_t> settled_;
    std::vector<std::uint64_t> hit_;
    std::int64_t settledCells_ = 0;
};

}  // namespace

std::int64_t ScatterChunkPlacements(std::int64_t cells)
{
    const double n = static_cast<double>(cells);
    return std::max(LeastChunk, static_cast<std::int64_t>(std::ceil(n * (std::log(n) + 2.79))));
}

std::int64_t PlainScatterLimit(std::int64_t cells)
{
    return std::max(LeastPlainLimit, ScatterChunkPlacements(cells) / 4 * 5);
}

std::uint64_t ScatterWorkingBytes(std::int64_t cells)
{
    // A count is a 32-bit integer, so with a limit this high Scatter never jumps and needs no
    // working memory.
    if (PlainScatterLimit(cells) >= INT32_MAX) return 0;
    return static_cast<std::uint64_t>(cells) * sizeof(PlacedFields) +
           2 * BitWords(cells) * sizeof(std::uint64_t);
}

void Scatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count)
{
    if (count <= PlainScatterLimit(world.Size().Cells())) {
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

void JumpingScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count)
{
    JumpingScatter(world, rule, count, ScatterChunkPlacements(world.Size().Cells()));
}

void JumpingScatter(OceanWorld& world, const PlacementRule& rule, std::int32_t count,
                    std::int64_t chunkPlacements)
{
    if (count <= 0) return;
    const std::mt19937 start = world.random;
    const auto drawsPerPlacement = static_cast<std::uint64_t>(DrawsPerPlacement(rule));
    LastPlacements last(world.Size());
    std::mt19937 afterLast;
    std::int64_t end = count;  // placements [begin, end) are replayed next
    for (bool first = true; end > 0 && !last.AllSettled(); first = false) {
        // With 300000 placements and chunks of 120004, the ranges are [179996, 300000), [59992,
        // 179996) and [0, 59992). A chunk size below 1 counts as 1, so that the loop always moves
        // on.
        const std::int64_t begin =
            std::max<std::int64_t>(0, end - std::max<std::int64_t>(chunkPlacements, 1));
        // Each chunk begins before the one just replayed, so the engine goes back to the start and
        // jumps forward from there.
        world.random = start;
        JumpAhead(world.random, static_cast<std::uint64_t>(begin) * drawsPerPlacement);
        last.Replay(world, rule, end - begin);
        // The first chunk replayed is the end of the sequence, so the engine now stands where a
        // plain scatter would leave it. The next pass rewinds it, hence the copy.
        if (first) afterLast = world.random;
        end = begin;
    }
    world.random = afterLast;
    last.ApplyTo(world.grids, rule);
}

}  // namespace pelik
