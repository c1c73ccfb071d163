#pragma once

// A file that gives the ocean a run begins with: a whole saved state, to go
// on from exactly, or the cells of an ocean drawn by hand, to start every
// run from. It is told apart by its first line.

#include "experiment/world_state.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pelik::experiment {

struct LoadedOcean {
    SavedRun saved;                          // a whole state, or no world
    std::shared_ptr<const OceanGrid> drawn;  // the cells drawn by hand, or none
    std::string problem;                     // why the file cannot be read, or ""
};

// Reads the file at the path, whole, once: "cannot read 'x': ..." when it
// cannot be read, "cannot load 'x': line 3: ..." when it holds neither.
// A hand-drawn ocean's cells are placed in an ocean of `size`. Waiting for
// a pipe or a FIFO ends once `stopped` says so, after a signal interrupted
// the wait, with a problem that the caller reports as the stop.
LoadedOcean LoadOceanFile(const std::string& path, const std::function<bool()>& stopped = {},
                          OceanSize size = DefaultOceanSize);

// The same for a file's whole text already read, as a page reads an opened
// file: "cannot load 'x': line 3: ..." names the file by `name`.
LoadedOcean OceanOfText(std::string_view text, const std::string& name, OceanSize size = DefaultOceanSize);

}  // namespace pelik::experiment
