#include "experiment/ocean_file.h"

#include "text/quoted.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pelik::experiment {

LoadedOcean LoadOceanFile(const std::string& path)
{
    const std::string name = Quoted(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) return {.problem = "cannot read " + name + ": " + std::strerror(errno)};
    OceanFileReading reading = ReadOceanFile(file);
    if (file.bad()) return {.problem = "cannot read " + name + ": " + std::strerror(errno)};
    if (reading.problem) return {.problem = "cannot load " + name + ": " + reading.problem->Describe()};
    return {.saved = std::move(reading.run), .drawn = std::move(reading.cells)};
}

}  // namespace pelik::experiment
