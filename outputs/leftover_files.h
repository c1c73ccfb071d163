#pragma once

// The files a run keeps beside an output while it writes it. The new output
// is written to ".NAME.planet-pelik-PID-XXXXXX.tmp", and the file it
// replaces stays reachable as the same name ending in ".old" until every
// output of the run is in place. The process id in the name lets a later
// run to the same output tell what a killed run (SIGKILL, a power cut) left
// from what a running one is still writing.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelik::outputs {

// The pattern for mkostemps of this process's temporary file for the
// output `name`; the last TemporarySuffixLength characters stay as they are.
std::string TemporaryPattern(std::string_view name);
inline constexpr int TemporarySuffixLength = 4;  // ".tmp"

// This process's temporary file for the output `name` in `folder`, made
// new and private under TemporaryPattern's name, once the dead runs'
// leftovers there are cleared (ClearDeadLeftovers): its descriptor (closed
// on exec) and path, or a descriptor of -1 with errno set.
struct TemporaryFile {
    int descriptor = -1;
    std::string path;
};
TemporaryFile MakeTemporaryFile(const std::filesystem::path& folder, std::string_view name);

// The name under which the file being replaced is kept, from the temporary
// file's name.
std::filesystem::path KeptName(const std::filesystem::path& temporary);

// Removes the temporary files and folders that runs now gone left beside
// the output `name` in `folder`, and puts back a kept file whose output is
// missing.
// Only this user's files are touched, and never those of a live process.
void ClearDeadLeftovers(const std::filesystem::path& folder, std::string_view name);

}  // namespace pelik::outputs
