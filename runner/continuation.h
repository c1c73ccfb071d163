#pragma once

// The command that continues a batch stopped part way. With its rows in
// files, the same command with --resume and the same first seed; with rows
// on a stream, whose reader has the finished runs already, the same command
// line from the first run that is not complete, writing any summary beside
// the first file, ready to be joined onto it (docs/runner.md says how).

#include "runner/run_options.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pelik::runner {

// "x.csv" continued from run 42 is "x.from-42.csv"; standard output, a
// device and a FIFO stay as they are.
std::string ContinuedPath(std::string_view path, std::int32_t nextRun);

// The whole command, each word quoted for a POSIX shell where it needs it;
// an experiment file's options are written out in full, so that the plots
// and the point summary, which would describe part of the batch, stay out
// wherever they were asked for.
std::string ContinuationCommand(const RunOptions& options, std::span<const std::string_view> args,
                                std::uint32_t firstSeed, std::int32_t nextRun);

// The same command with --resume, for a batch whose finished runs are kept
// in progress files: it goes on from them and writes the whole files. The
// output named by `leftOut` ("point-summary") stays out when the kept runs
// cannot finish it.
std::string ResumeCommand(const RunOptions& options, std::span<const std::string_view> args,
                          std::uint32_t firstSeed, std::string_view leftOut = {});

}  // namespace pelik::runner
