#include "ui/gif_recording.h"

namespace pelik {

GifRecording::GifRecording(const std::string& path) : target_("animation", path, console_) {}

std::string GifRecording::Open()
{
    if (!target_.Open()) return target_.OpenProblem();
    // The window's picture, pixel for pixel, as the runner's --gif without --scale.
    gif_.emplace(target_.Stream(), 1);
    return {};
}

void GifRecording::AddFrame(const OceanView& grid)
{
    gif_->AddFrame(grid);
    ++frames_;
}

std::string GifRecording::Finish()
{
    gif_->Finish();
    gif_.reset();
    if (!target_.Finish() || !target_.Commit()) return target_.WriteProblem();
    target_.DropOld();
    return {};
}

}  // namespace pelik
