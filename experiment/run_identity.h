#pragma once

// What makes the bytes of a batch's rows: every setting a run's rows depend
// on, its first seed included, as one line of "name=value" words. A progress
// file kept for one command is taken up only by a command with the same
// line, whichever front end it comes from.

#include "experiment/experiment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::experiment {

// `output` names what the file holds ("rows", "summary"); the runs start at
// firstRun.
std::string RunIdentity(const Experiment& experiment, std::int32_t firstRun, std::string_view output);

// The first seed an identity names, so that a resumed command that drew its
// seed goes on with the same one.
std::optional<std::uint32_t> SeedOfIdentity(std::string_view identity);

}  // namespace pelik::experiment
