/*
 * Decides whether an ocean of a given size can be made, before anything is allocated for it. The
 * sides are checked first, since the byte counts are worked out from them; then the bytes needed
 * are held against the tightest limit the system reports. The problem functions return a message
 * or nothing, and the Require functions throw that message. A limit that cannot be read counts as
 * no limit, so outside Linux only the sides can refuse a size.
 */
#include "sim/ocean_limits.h"

#include "sim/large_pages.h"
#include "sim/ocean_world.h"
#include "sim/scatter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pelik {
namespace {

std::string SizeText(OceanSize size)
{
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

#if defined(__linux__)

// The number after `key` in a file of "key value" lines, such as /proc/meminfo.
std::optional<std::uint64_t> KeyedNumber(const char* path, const std::string& key)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) != 0) continue;
        // The stream skips the padding before the number, and a unit after it is left unread.
        std::istringstream words(line.substr(key.size()));
        std::uint64_t value = 0;
        if (words >> value) return value;
    }
    return std::nullopt;
}

// The file's one number; nothing for "max" or a file that is not there.
std::optional<std::uint64_t> OnlyNumber(const std::string& path)
{
    std::ifstream file(path);
    std::uint64_t value = 0;
    if (file >> value) return value;
    return std::nullopt;
}

std::optional<std::uint64_t> MachineRoom()
{
    const auto kilobytes = KeyedNumber("/proc/meminfo", "MemAvailable:");
    if (!kilobytes) return std::nullopt;
    // The kernel writes kB here but counts in units of 1024 bytes.
    return *kilobytes * 1024;
}

// What `ulimit -v` leaves of the address space beside what is mapped now.
std::optional<std::uint64_t> AddressSpaceRoom()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    // The first number in statm is the whole mapped size in pages, so reading one number is
    // enough.
    const auto pages = OnlyNumber("/proc/self/statm");
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (!pages || pageBytes <= 0) return std::nullopt;
    const std::uint64_t mapped = *pages * static_cast<std::uint64_t>(pageBytes);
    // The numbers are unsigned: without the comparison, a process already past its limit would
    // wrap round to an enormous room.
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

// A control group's memory.max beside its memory.current (cgroup v2).
std::optional<std::uint64_t> ControlGroupRoom()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        if (line.rfind("0::", 0) != 0) continue;
        // Dropping the three characters of "0::" keeps the path's leading slash: "0::/a/b" gives
        // "/sys/fs/cgroup/a/b".
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        const auto most = OnlyNumber(folder + "/memory.max");
        const auto used = OnlyNumber(folder + "/memory.current");
        if (!most || !used) return std::nullopt;
        return *most > *used ? *most - *used : 0;
    }
    return std::nullopt;
}

#endif

}  // namespace

std::uint64_t WorldBytes(OceanSize size)
{
    // The sides must have been checked by now, as a negative count would turn into a huge unsigned
    // one. BytesFor already includes sizeof(OceanGrids), so it is taken off the world's own size
    // to count it once.
    const auto cells = static_cast<std::size_t>(size.Cells());
    return OceanGrids::BytesFor(size) + AllocatedBytes(cells * sizeof(std::int32_t)) + sizeof(OceanWorld) -
           sizeof(OceanGrids);
}

std::uint64_t NeededBytes(OceanSize size) { return WorldBytes(size) + ScatterWorkingBytes(size.Cells()); }

std::optional<MemoryRoom> AvailableMemory()
{
    std::optional<MemoryRoom> tightest;
#if defined(__linux__)
    const auto consider = [&](std::optional<std::uint64_t> bytes, const char* holder) {
        // On a tie the limit considered first stays. The holder's words end the message
        // OceanSizeProblem builds.
        if (bytes && (!tightest || *bytes < tightest->bytes)) tightest = MemoryRoom{*bytes, holder};
    };
    consider(MachineRoom(), "this machine has available");
    consider(AddressSpaceRoom(), "this process may still take (ulimit -v)");
    consider(ControlGroupRoom(), "its control group leaves");
#endif
    return tightest;
}

std::optional<std::string> SideProblem(OceanSize size)
{
    const auto side = [](const char* name, std::int32_t value) -> std::optional<std::string> {
        if (value >= MinOceanSide && value <= MaxOceanSide) return std::nullopt;
        return std::string("the ocean's ") + name + " must lie in " + std::to_string(MinOceanSide) + ".." +
               std::to_string(MaxOceanSide) + ", got " + std::to_string(value);
    };
    if (auto problem = side("width", size.width)) return problem;
    return side("height", size.height);
}

std::optional<std::string> OceanSizeProblem(OceanSize size, const std::optional<MemoryRoom>& room)
{
    if (auto problem = SideProblem(size)) return problem;
    const std::uint64_t needed = NeededBytes(size);
    if (!room || needed <= room->bytes) return std::nullopt;
    return "an ocean of " + SizeText(size) + " cells needs " + MemoryText(needed) +
           " of memory, more than the " + MemoryText(room->bytes) + " " + room->holder;
}

std::optional<std::string> OceanSizeProblem(OceanSize size)
{
    // Checked ahead of the call below so that a bad side is refused without reading any system
    // files.
    if (auto problem = SideProblem(size)) return problem;
    return OceanSizeProblem(size, AvailableMemory());
}

// Hands the size back so that the OceanGrids constructor can check it while initializing its first
// member, before any buffer is sized from it.
OceanSize RequireSides(OceanSize size)
{
    if (auto problem = SideProblem(size)) throw std::invalid_argument(*problem);
    return size;
}

OceanSize RequireOceanFits(OceanSize size)
{
    RequireSides(size);
    // Small worlds skip the system reads, and are accepted whatever memory is left.
    if (NeededBytes(size) <= UncheckedWorldBytes) return size;
    if (auto problem = OceanSizeProblem(size)) throw OceanTooLarge(*problem);
    return size;
}

std::string MemoryText(std::uint64_t bytes)
{
    static constexpr const char* Units[] = {"kB", "MB", "GB", "TB", "PB"};
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    double value = static_cast<double>(bytes) / 1000;
    int unit = 0;
    // From 999.95 on, one decimal would round to 1000.0, so the next unit is taken: 999960 bytes
    // print as 1.0 MB, 999900 as 999.9 kB. The last unit has no successor and may pass 1000.
    while (value >= 999.95 && unit + 1 < static_cast<int>(std::size(Units))) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, Units[unit]);
    return text;
}

}  // namespace pelik
