#pragma once

// The world the page's ocean worker holds: the window's commands, the
// parameters by name, creatures drawn by hand, the picture's pixels and the
// saved state, with the seed of its last Initialize.

#include "sim/ocean_world.h"

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelik::web {

class PageWorld {
public:
    PageWorld();

    // Empties the ocean, gives it the size the parameters set, draws new
    // priorities from the seed and sets the generation to 0; the parameters
    // are kept. "" when done, or why the ocean cannot be made (the world is
    // then left as it was).
    std::string Initialize(std::uint32_t seed);
    std::uint32_t Seed() const { return seed_; }

    void Empty();
    void PutInFish();
    void PutInSharks();

    void Step(std::int32_t generations);
    // The same, counting the fish and sharks after each generation into
    // Counts(): fish, sharks, fish, sharks, ...
    void StepCounted(std::int32_t generations);
    emscripten::val Counts() const;

    std::int32_t Iterations() const { return world_->Iterations; }
    // Counts as doubles, which hold every count of an ocean exactly.
    double Fish() const;
    double Sharks() const;
    int Width() const { return world_->Width(); }
    int Height() const { return world_->Height(); }

    // Parameters by their names in the parameter table ("FishBeginPop").
    std::int32_t Parameter(const std::string& name) const;
    void SetParameter(const std::string& name, std::int32_t value);

    // A creature (or water) put in by hand into the current grid; false for
    // a cell outside the ocean or a kind that is none of 0, 1 and 2.
    bool Draw(int x, int y, std::int32_t kind);

    // The picture of the current grid, three bytes a pixel, valid until the
    // next call.
    emscripten::val Pixels();
    // The picture as the runner's --png writes it.
    emscripten::val Png() const;

    std::string StateText() const;
    // The current grid's cells as the dump writes them.
    std::string CellsText() const;

    // A saved state replaces the whole world, seed included; a list of cells
    // replaces the current grid. "" when opened, or why the file was refused
    // ("cannot load 'a.state': line 9: ..."), the world left as it was.
    std::string Open(const std::string& text, const std::string& name);

private:
    std::unique_ptr<OceanWorld> world_;
    std::uint32_t seed_ = 0;
    std::vector<double> counts_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace pelik::web
