/*
 * Passes each recorded grid to the animation, the frames folder, both or neither, as the run's
 * outputs ask; Finish must follow the last Take.
 */
#include "runner/frame_outputs.h"

#include "experiment/ocean_png.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace pelik::runner {

std::string FrameName(std::int32_t generation, std::int64_t lastGeneration)
{
    constexpr std::size_t LeastDigits = 6;
    // With lastGeneration 12345678 this is 8, so generation 42 becomes gen-00000042.png; up to
    // 999999 it stays 6.
    const std::size_t digits = std::max(LeastDigits, std::to_string(lastGeneration).size());
    // A saved world may count from below zero: the sign goes before the
    // padded digits.
    const std::int64_t magnitude = generation < 0 ? -std::int64_t{generation} : generation;
    std::string number = std::to_string(magnitude);
    // The min keeps the unsigned subtraction from wrapping when the number is already longer than
    // digits.
    number.insert(0, digits - std::min(digits, number.size()), '0');
    return (generation < 0 ? "gen--" : "gen-") + number + ".png";
}

FrameOutputs::FrameOutputs(RunOutputs& outputs, int scale, int cellPixels, std::int64_t lastGeneration)
    : frames_(outputs.Frames()), scale_(scale), cellPixels_(cellPixels), lastGeneration_(lastGeneration)
{
    if (outputs::OutputTarget* gif = outputs.Gif()) gif_.emplace(gif->Stream(), scale, cellPixels);
}

void FrameOutputs::Take(const OceanView& grid, std::int32_t generation)
{
    if (gif_) gif_->AddFrame(grid);
    if (frames_ == nullptr) return;
    std::ostringstream png;
    // Encoding goes to memory first, so a picture that fails throws before anything is added to
    // the folder.
    if (!experiment::WritePng(grid, png, scale_, cellPixels_))
        throw std::runtime_error("the picture of generation " + std::to_string(generation) +
                                 " could not be encoded");
    frames_->Add(FrameName(generation, lastGeneration_), png.str());
}

void FrameOutputs::Finish()
{
    if (gif_) gif_->Finish();
}

}  // namespace pelik::runner
