#pragma once

// The pictures a single run writes as it goes: for every recorded
// generation a frame of the animation (--gif) and a numbered picture file
// (--frames), each the --png of that generation.

#include "experiment/ocean_gif.h"
#include "outputs/output_folder.h"
#include "runner/run_outputs.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelik::runner {

// "gen-000042.png": six digits, or as many as the run's last generation
// needs, so that the names sort as the generations do.
std::string FrameName(std::int32_t generation, std::int64_t lastGeneration);

class FrameOutputs {
public:
    // For a run that may go on to lastGeneration.
    FrameOutputs(RunOutputs& outputs, int scale, int cellPixels, std::int64_t lastGeneration);

    // A failure fails its output when the outputs are finished.
    void Take(const OceanView& grid, std::int32_t generation);
    // Ends the animation, once the run reached its end.
    void Finish();

private:
    std::optional<experiment::OceanGif> gif_;
    outputs::OutputFolder* frames_;
    int scale_;
    int cellPixels_;
    std::int64_t lastGeneration_;
};

}  // namespace pelik::runner
