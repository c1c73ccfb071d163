/*
 * Turns a file, or text already read, into a saved run or a hand-drawn ocean; a path's text goes
 * through the same parse, and a failure comes back as a message in `problem`.
 */
#include "experiment/ocean_file.h"

#include "experiment/whole_file.h"
#include "text/quoted.h"

#include <cstring>

namespace pelik::experiment {

LoadedOcean LoadOceanFile(const std::string& path, const std::function<bool()>& stopped, OceanSize size)
{
    const std::string name = Quoted(path);
    const auto larger = [size](std::string_view start) { return LargestOceanFileText(start, size); };
    const FileText file = ReadWholeFile(path, LargestStateText, larger, stopped);
    if (file.error != 0) return {.problem = "cannot read " + name + ": " + std::strerror(file.error)};
    return OceanOfText(file.text, path, size);
}

LoadedOcean OceanOfText(std::string_view text, const std::string& name, OceanSize size)
{
    OceanFileReading reading = ReadOceanFileText(text, size);
    // A problem returns with neither a state nor cells set, so no half-read ocean gets out.
    if (reading.problem)
        return {.problem = "cannot load " + Quoted(name) + ": " + reading.problem->Describe()};
    return {.saved = std::move(reading.run), .drawn = std::move(reading.cells)};
}

}  // namespace pelik::experiment
