#include "runner/run_options.h"
#include "sim/parameter_table.h"

#include <iomanip>
#include <sstream>

namespace pelik::runner {
namespace {

constexpr std::string_view Synopsis =
    "Usage: planet-pelik-sim [OPTION]...\n"
    "\n"
    "Runs the ocean without a window and writes the fish and shark counts of each generation.\n"
    "With --runs, runs many oceans from consecutive seeds on several threads.\n"
    "\n"
    "  --seed S             random seed, 0..4294967295 (default: the clock, written to\n"
    "                       standard error as \"seed S\" so the run can be repeated)\n";

constexpr std::string_view Outputs =
    "  --runs K             independent runs from the seeds S, S+1, ... (wrapping after\n"
    "                       4294967295), 1 or more (default 1)\n"
    "  --jobs J             threads that compute the runs, 1 or more (default: one per core),\n"
    "                       at most one per run and four per core; the output is the same\n"
    "                       for every J\n"
    "  --csv PATH           rows \"generation,fish,sharks\", generation 0 first (default or \"-\":\n"
    "                       standard output); with more than one run\n"
    "                       \"run,seed,generation,fish,sharks\", run 0 first\n"
    "  --dump PATH          the final ocean, one \"x y kind breedTimer stomach\" line per cell that\n"
    "                       is not all zero, x outer, y inner (\"-\": standard output); one run only\n"
    "  --svg PATH           a plot of the fish and sharks against generations; with more than one\n"
    "                       run each run faint and their mean bold\n"
    "  --png PATH           the final ocean as the window draws it, 300 x 300 pixels, a 3 x 3\n"
    "                       square per cell: aqua water, blue fish, red sharks; one run only\n"
    "  --help               print this text and stop\n"
    "  --version            print the version and stop\n"
    "\n"
    "Numbers are decimal: digits with an optional leading '-', no '+', no spaces. The five\n"
    "parameters take any 32-bit signed integer. Progress is shown on standard error when it is\n"
    "a terminal and the CSV does not already go to one.\n"
    "\n"
    "Each output file is written beside its name and put in place only when it is whole, so\n"
    "a failed run leaves every file as it was. Standard output, FIFOs and devices are written\n"
    "as the run goes. No two outputs may share a file, except /dev/null. SIGINT, SIGTERM or\n"
    "SIGHUP stop the run after a whole row; a batch then keeps its whole runs in the CSV and\n"
    "says which they are.\n"
    "\n"
    "Exit status: 0 done; 1 the run failed (an output could not be written, a thread could\n"
    "not be started, memory ran out); 2 a bad command line, or outputs that cannot be opened\n"
    "for writing or share a file; 128 + N stopped by signal N (130 SIGINT, 143 SIGTERM).\n";

void NumberLine(std::ostream& text, std::string_view option, std::string_view meaning, std::int32_t fallback)
{
    text << "  " << std::left << std::setw(21) << option << meaning << " (default " << fallback << ")\n";
}

}  // namespace

std::string UsageText()
{
    std::ostringstream text;
    text << Synopsis;
    NumberLine(text, "--generations N", "generations after the fill, 0 or more", RunOptions{}.generations);
    for (const ParameterInfo& parameter : Parameters) {
        NumberLine(text, "--" + std::string(parameter.option) + " N", parameter.help, parameter.Default());
    }
    text << Outputs;
    return text.str();
}

std::string VersionText() { return "planet-pelik-sim " PELIK_VERSION "\n"; }

}  // namespace pelik::runner
