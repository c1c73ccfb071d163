#pragma once

// The spatial measures computed the plain way, cell by cell, for the tests
// to hold the experiment core's to: patches by flooding from each cell to
// its eight neighbours, and pairs by looking at every position of every
// ring around every cell of the kind.

#include "experiment/kind_grid.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pelik::experiment::testing {

inline std::int32_t Wrap(std::int32_t value, std::int32_t size) { return ((value % size) + size) % size; }

// An ocean drawn row by row: rows[y][x] is '#' or 'F' for a fish, 'S' for a
// shark, anything else for water.
inline KindGrid Drawn(const std::vector<std::string>& rows)
{
    KindGrid grid{static_cast<std::int32_t>(rows.front().size()), static_cast<std::int32_t>(rows.size()), {}};
    grid.kinds.resize(static_cast<std::size_t>(grid.Cells()));
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t y = 0; y < grid.height; ++y) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            grid.kinds[static_cast<std::size_t>(x * grid.height + y)] = c == 'F' || c == '#' ? 1
                                                                        : c == 'S'           ? 2
                                                                                             : 0;
        }
    }
    return grid;
}

// An ocean of the size whose cell (x, y) is kind(x, y).
inline KindGrid Made(std::int32_t width, std::int32_t height,
                     const std::function<std::uint8_t(std::int32_t, std::int32_t)>& kind)
{
    KindGrid grid{width, height, {}};
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) grid.kinds.push_back(kind(x, y));
    }
    return grid;
}

// Each cell a fish with chance fish, else a shark with chance sharks.
inline KindGrid RandomOcean(std::int32_t width, std::int32_t height, double fish, double sharks,
                            std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> draw(0, 1);
    return Made(width, height, [&](std::int32_t, std::int32_t) -> std::uint8_t {
        const double u = draw(random);
        return u < fish ? 1 : u < fish + sharks ? 2 : 0;
    });
}

inline std::vector<std::int64_t> PlainPatchSizes(const KindGrid& grid, std::uint8_t kind)
{
    std::vector<bool> seen(grid.kinds.size(), false);
    std::vector<std::int64_t> sizes;
    const auto index = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(Wrap(x, grid.width) * grid.height + Wrap(y, grid.height));
    };
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t y = 0; y < grid.height; ++y) {
            if (grid.At(x, y) != kind || seen[index(x, y)]) continue;
            std::vector<std::pair<std::int32_t, std::int32_t>> open{{x, y}};
            seen[index(x, y)] = true;
            std::int64_t size = 0;
            while (!open.empty()) {
                const auto [cx, cy] = open.back();
                open.pop_back();
                ++size;
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    for (std::int32_t dy = -1; dy <= 1; ++dy) {
                        const std::size_t at = index(cx + dx, cy + dy);
                        if (grid.kinds[at] == kind && !seen[at]) {
                            seen[at] = true;
                            open.emplace_back(Wrap(cx + dx, grid.width), Wrap(cy + dy, grid.height));
                        }
                    }
                }
            }
            sizes.push_back(size);
        }
    }
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    return sizes;
}

inline std::int64_t PlainFishBesideSharks(const KindGrid& grid)
{
    std::int64_t beside = 0;
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t y = 0; y < grid.height; ++y) {
            if (grid.At(x, y) != 1) continue;
            bool near = false;
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                for (std::int32_t dy = -1; dy <= 1; ++dy)
                    near = near || grid.At(Wrap(x + dx, grid.width), Wrap(y + dy, grid.height)) == 2;
            }
            beside += near;
        }
    }
    return beside;
}

// S(r): for each cell of the kind, the positions of ring r around it (a
// position wrapped onto another counts again) that hold the kind.
inline std::vector<std::int64_t> PlainPairCounts(const KindGrid& grid, std::uint8_t kind, std::int32_t bound)
{
    std::vector<std::int64_t> pairs(static_cast<std::size_t>(bound) + 1, 0);
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t y = 0; y < grid.height; ++y) {
            if (grid.At(x, y) != kind) continue;
            for (std::int32_t dx = -bound; dx <= bound; ++dx) {
                for (std::int32_t dy = -bound; dy <= bound; ++dy) {
                    if (grid.At(Wrap(x + dx, grid.width), Wrap(y + dy, grid.height)) == kind)
                        ++pairs[static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)))];
                }
            }
        }
    }
    return pairs;
}

// The same for a sparse ocean, pair by pair of the kind's cells: each of
// the displacements within the bound that takes one onto the other.
inline std::vector<std::int64_t> SparsePairCounts(const KindGrid& grid, std::uint8_t kind, std::int32_t bound)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t y = 0; y < grid.height; ++y) {
            if (grid.At(x, y) == kind) cells.emplace_back(x, y);
        }
    }
    const auto shifts = [bound](std::int32_t from, std::int32_t to, std::int32_t size) {
        std::vector<std::int32_t> found;
        for (std::int32_t d = -bound; d <= bound; ++d) {
            if (Wrap(from + d, size) == to) found.push_back(d);
        }
        return found;
    };
    std::vector<std::int64_t> pairs(static_cast<std::size_t>(bound) + 1, 0);
    for (const auto& [px, py] : cells) {
        for (const auto& [qx, qy] : cells) {
            for (const std::int32_t dx : shifts(px, qx, grid.width)) {
                for (const std::int32_t dy : shifts(py, qy, grid.height))
                    ++pairs[static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)))];
            }
        }
    }
    return pairs;
}

}  // namespace pelik::experiment::testing
