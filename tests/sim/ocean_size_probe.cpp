// Makes and steps one ocean of the size given, for the tests of the limits:
// `ocean_size_probe check W H` says whether the engine would make it here;
// `ocean_size_probe make W H` makes it, fills it and steps it once;
// `ocean_size_probe measure W H` makes it and says by how many bytes the
// process's address space grew. What it was told goes to standard output as
// one line; the exit status is 0 when the ocean fits (was made), 1 when the
// check refused it and 2 when making it was refused.

#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "sim/ocean_limits.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>

namespace {

int Check(pelik::OceanSize size)
{
    if (const auto problem = pelik::OceanSizeProblem(size)) {
        std::printf("%s\n", problem->c_str());
        return 1;
    }
    std::printf("fits\n");
    return 0;
}

int Make(pelik::OceanSize size)
{
    try {
        auto world = std::make_unique<pelik::OceanWorld>(size);
        pelik::InitializeOcean(*world, 1);
        pelik::PutInFish(*world);
        pelik::PutInSharks(*world);
        pelik::StepGeneration(*world);
        std::printf("made, %lld fish\n", static_cast<long long>(pelik::CountPopulation(*world).fish));
        return 0;
    } catch (const std::exception& refused) {
        std::printf("%s\n", refused.what());
        return 2;
    }
}

std::uint64_t MappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

int Measure(pelik::OceanSize size)
{
    const std::uint64_t before = MappedBytes();
    const auto world = std::make_unique<pelik::OceanWorld>(size);
    std::printf("%llu\n", static_cast<unsigned long long>(MappedBytes() - before));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 64;
    const pelik::OceanSize size{std::atoi(argv[2]), std::atoi(argv[3])};
    const std::string mode = argv[1];
    if (mode == "check") return Check(size);
    return mode == "measure" ? Measure(size) : Make(size);
}
