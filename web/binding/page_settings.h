#pragma once

// An experiment as the page's form gives it, every field a text as typed:
// each parameter's values in the runner's syntax ("150", "3,6,12",
// "5:5:20"), keyed by the runner's option names, and "runs",
// "generations", "every", "stop-when" and "seed"; and where the runs start:
// fills at random, the ocean drawn in the page, or a saved state, which one
// run continues as the runner's --load-state does.

#include "experiment/experiment.h"

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>

namespace pelik::web {

// The page holds every row of an experiment until it is downloaded.
inline constexpr std::int64_t MostPageRows = 2'000'000;

struct PageSettings {
    experiment::Experiment experiment;
    std::shared_ptr<const OceanWorld> saved;  // the world a continued run starts from
    std::string problem;                      // "" when every field was read
};

// form["start"] is null for fills at random, or an ocean file {text, name}:
// a saved state, or the cells of an ocean drawn by hand.
PageSettings ReadPageSettings(const emscripten::val& form);

}  // namespace pelik::web
