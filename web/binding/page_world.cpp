/*
 * Carries out the page's commands on one OceanWorld held on the heap, made and initialized in the
 * constructor so that the other methods have a world to work on. Commands such as Step and Draw
 * change that world in place, and the page then asks separately for counts, pixels or text. Counts
 * and Pixels return views into the counts_ and pixels_ vectors, so a view must be used or copied
 * before its vector is refilled.
 */
#include "web/binding/page_world.h"

#include "experiment/ocean_file.h"
#include "experiment/world_state.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_pixels.h"
#include "sim/parameter_table.h"
#include "web/binding/png_array.h"

#include <sstream>
#include <stdexcept>

namespace pelik::web {
namespace {

const ParameterInfo& ParameterNamed(const std::string& name)
{
    const ParameterInfo* parameter = FindParameter(name);
    if (parameter == nullptr) throw std::invalid_argument("no parameter is named " + name);
    return *parameter;
}

// Nothing is copied: the result points into the vector's own memory, and growth of the WebAssembly
// heap also makes it unusable.
template <class Number>
emscripten::val View(const std::vector<Number>& numbers)
{
    return emscripten::val(emscripten::typed_memory_view(numbers.size(), numbers.data()));
}

}  // namespace

// About 285 kB: kept off the stack.
PageWorld::PageWorld() : world_(std::make_unique<OceanWorld>()) { InitializeOcean(*world_, seed_); }

std::string PageWorld::Initialize(std::uint32_t seed)
{
    try {
        InitializeOcean(*world_, seed);
    } catch (const std::exception& refusal) {
        return refusal.what();
    }
    // Reached only on success, so a refused seed is not written out by StateText.
    seed_ = seed;
    return {};
}

void PageWorld::Empty() { ClearOcean(*world_); }

void PageWorld::PutInFish() { pelik::PutInFish(*world_); }

void PageWorld::PutInSharks() { pelik::PutInSharks(*world_); }

void PageWorld::Step(std::int32_t generations)
{
    for (std::int32_t k = 0; k < generations; ++k) StepGeneration(*world_);
}

void PageWorld::StepCounted(std::int32_t generations)
{
    // Counts() covers the last StepCounted alone: 3 generations leave 6 numbers, 0 leave none.
    counts_.clear();
    for (std::int32_t k = 0; k < generations; ++k) {
        StepGeneration(*world_);
        const PopulationCount count = CountPopulation(*world_);
        counts_.insert(counts_.end(), {static_cast<double>(count.fish), static_cast<double>(count.sharks)});
    }
}

emscripten::val PageWorld::Counts() const { return View(counts_); }

double PageWorld::Fish() const { return static_cast<double>(CountPopulation(*world_).fish); }

double PageWorld::Sharks() const { return static_cast<double>(CountPopulation(*world_).sharks); }

std::int32_t PageWorld::Parameter(const std::string& name) const
{
    // The entry's field is a pointer to member, so one lookup serves both reading and writing.
    return world_->params.*ParameterNamed(name).field;
}

void PageWorld::SetParameter(const std::string& name, std::int32_t value)
{
    world_->params.*ParameterNamed(name).field = value;
}

bool PageWorld::Draw(int x, int y, std::int32_t kind)
{
    // Checked before the cast to CellKind. The pelik:: is needed, as plain Empty would name the
    // member function here.
    if (kind != pelik::Empty && kind != pelik::Fish && kind != pelik::Shark) return false;
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    world_->grids.SetCurrent(x, y, PlacedCell(static_cast<CellKind>(kind), world_->params));
    return true;
}

emscripten::val PageWorld::Pixels()
{
    // Kept in a member because the returned view would outlive a local vector.
    pixels_ = OceanPixels(world_->grids.CurrentView());
    return View(pixels_);
}

emscripten::val PageWorld::Png() const { return PngArray(world_->grids.CurrentView()); }

std::string PageWorld::StateText() const { return experiment::StateText(*world_, seed_); }

std::string PageWorld::CellsText() const
{
    std::ostringstream cells;
    experiment::WriteCellLines(world_->grids.CurrentView(), cells);
    return cells.str();
}

std::string PageWorld::Open(const std::string& text, const std::string& name)
{
    experiment::LoadedOcean opened = experiment::OceanOfText(text, name);
    if (!opened.problem.empty()) return opened.problem;
    if (opened.saved.world) {
        world_ = std::move(opened.saved.world);
        seed_ = opened.saved.seed;
    } else {
        // Only the current grid changes; the parameters and seed_ stay.
        SetCurrentGrid(world_->grids, *opened.drawn);
    }
    return {};
}

}  // namespace pelik::web
