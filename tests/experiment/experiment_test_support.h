#pragma once

// Helpers shared by the experiment core's tests and the runner's: lines of
// text, a stream that fills up, and a run stepped by hand.

#include "experiment/experiment.h"
#include "experiment/run_record.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace pelik::experiment::testing {

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A stream buffer that takes a given number of characters and refuses the
// rest, like a disk that fills up part way through a run.
class FillingBuffer : public std::streambuf {
public:
    explicit FillingBuffer(std::size_t room) : room_(room) {}

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        if (room_ == 0) return traits_type::eof();
        --room_;
        return ch;
    }

private:
    std::size_t room_;
};

// A world started as a run starts and stepped by hand, counted after every
// step: what the recorded runs must agree with.
inline std::vector<experiment::Sample> SteppedByHand(const SimParams& params, std::uint32_t seed,
                                                     std::int32_t generations)
{
    const auto world = experiment::RandomlyFilledWorld(params, seed);
    std::vector<experiment::Sample> samples{{0, CountPopulation(*world)}};
    for (std::int32_t g = 1; g <= generations; ++g) {
        StepGeneration(*world);
        samples.push_back({g, CountPopulation(*world)});
    }
    return samples;
}

}  // namespace pelik::experiment::testing
