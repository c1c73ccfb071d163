/*
 * Builds the two texts that RunMain prints for --help and --version, and returns each as a string
 * without writing anything itself. The help is assembled in a fixed order: the synopsis, one entry
 * per row of the option table, the limits, then the rules. Options and limits are read from the
 * tables and constants that define them, while the synopsis and rules are fixed prose.
 */
#include "runner/usage_text.h"

#include "experiment/option_table.h"
#include "experiment/sweep_plan.h"
#include "experiment/sweep_values.h"
#include "sim/parameter_table.h"
#include "version/version.h"

#include <sstream>
#include <string>

namespace pelik::runner {
namespace {

constexpr std::string_view Synopsis =
    "Usage: planet-pelik-sim [OPTION]...\n"
    "\n"
    "Runs the ocean without a window and writes the fish and shark counts of its generations.\n"
    "Every parameter option also takes a list \"5,10,20\" or an inclusive range\n"
    "\"FIRST:STEP:LAST\" (or both: \"1,5:5:20\"); the batch is then every combination of the\n"
    "values (a point), each repeated --runs times, spread over several threads.\n"
    "\n";

// Behaviour restated by hand, so a change to the run order, the progress file's interval or the
// exit statuses must be repeated here. With K = 3, run 7 is repetition 1 of point 2.
constexpr std::string_view Rules =
    "\n"
    "Run k is repetition k % K of point k / K. Points count like an odometer over the\n"
    "parameters in the order above, the last changing fastest, or come in the order of the\n"
    "--points file. Every row names its run, its\n"
    "seed and its parameters. Numbers are decimal: digits with an optional leading '-', no '+',\n"
    "no spaces. The five parameters take any 32-bit signed integer. Progress is shown on\n"
    "standard error when it is a terminal and the CSV does not already go to one.\n"
    "\n"
    "Each output file is written beside its name and put in place only when it is whole, so\n"
    "a failed run leaves every file as it was. Standard output, FIFOs and devices are written\n"
    "as the run goes. No two outputs may share a file, except /dev/null. SIGINT, SIGTERM or\n"
    "SIGHUP stop the run after a whole row; a batch then keeps its whole runs in the CSV and\n"
    "the summary, and prints the command that continues it. While a batch writes to files,\n"
    "its finished runs are kept in a progress file beside each, forced to disk every two\n"
    "seconds, so that after a stop, SIGKILL or a power cut the same command with --resume\n"
    "writes the files of an uninterrupted batch; a progress file of another command is\n"
    "refused.\n"
    "\n"
    "Exit status: 0 done; 1 the run failed (an output could not be written, a thread could\n"
    "not be started, memory ran out); 2 a bad command line, a state that cannot be loaded, or\n"
    "outputs that cannot be opened for writing or share a file; 128 + N stopped by signal N\n"
    "(130 SIGINT, 143 SIGTERM).\n";

// Counted from zero, so 23 characters, the two-space indent included, come before the help.
constexpr std::size_t HelpColumn = 23;

// "  --runs K             repetitions ...": the option and its value, then
// its help, each further line under the first.
void OptionLines(std::ostream& text, const experiment::OptionRow& option)
{
    std::string head = option.Flag();
    if (option.TakesValue()) head += " " + std::string(option.value);
    text << "  " << head;
    // At least one space must separate head and help. A head of 20 characters still fits, with 23
    // - 2 - 20 = 1 space; one of 21 sends its help to the next line. The test also keeps the
    // unsigned subtraction from wrapping.
    text << (head.size() + 3 > HelpColumn ? "\n" + std::string(HelpColumn, ' ')
                                          : std::string(HelpColumn - 2 - head.size(), ' '));
    const std::string help = std::string(option.help) + (option.moreHelp ? option.moreHelp() : "");
    for (const char c : help) {
        text << c;
        // The indent follows every newline at once, so help that ended in one would leave a line
        // of spaces.
        if (c == '\n') text << std::string(HelpColumn, ' ');
    }
    text << '\n';
}

// The limits of a batch, each from the constant that sets it.
void LimitsLine(std::ostream& text)
{
    text << "\nLimits: at most " << experiment::MaxSweepValues << " values per parameter option, "
         << experiment::MaxPoints << " points in a points file,\n"
         << experiment::MaxRunCount << " runs in a batch, and oceans of " << SmallestSide << ".."
         << LargestSide
         << " cells a side that fit in the memory\nthe machine and the process (ulimit -v) have left.\n";
}

}  // namespace

std::string UsageText()
{
    std::ostringstream text;
    text << Synopsis;
    // Table order matters to the reader: the rules describe the odometer by "the order above".
    for (const experiment::OptionRow& option : experiment::OptionTable()) OptionLines(text, option);
    LimitsLine(text);
    text << Rules;
    return text.str();
}

// The literals are joined at compile time, so PELIK_VERSION must expand to a string literal.
std::string VersionText() { return "planet-pelik-sim " PELIK_VERSION "\n"; }

}  // namespace pelik::runner
