#pragma once

// An animation recorded from the window: the core's GIF, frame for frame
// what the runner's --gif writes for the same generations, written as the
// runner writes it, beside its name while the recording goes and put in
// place whole when it stops. A recording that fails, or is dropped, leaves
// the file that was there, or none.

#include "experiment/ocean_gif.h"
#include "outputs/console.h"
#include "outputs/output_target.h"
#include "sim/ocean_world.h"

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>

namespace pelik {

class GifRecording {
public:
    explicit GifRecording(const std::string& path);

    // "" when the file could be opened, or the problem as one line.
    std::string Open();
    void AddFrame(const OceanView& grid);
    std::size_t Frames() const { return frames_; }
    // Ends the animation and puts it in place: "" once it is there.
    std::string Finish();

private:
    std::ostringstream unused_;  // no user's path names the console
    outputs::Console console_{unused_, unused_};
    outputs::OutputTarget target_;
    std::optional<experiment::OceanGif> gif_;
    std::size_t frames_ = 0;
};

}  // namespace pelik
