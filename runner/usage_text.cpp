#include "runner/usage_text.h"

#include "experiment/csv_rows.h"
#include "experiment/picture_scale.h"
#include "experiment/point_summary.h"
#include "experiment/run_record.h"
#include "experiment/sweep_plan.h"
#include "experiment/sweep_values.h"
#include "sim/parameter_table.h"
#include "version/version.h"

#include <iomanip>
#include <sstream>

namespace pelik::runner {
namespace {

constexpr std::string_view Synopsis =
    "Usage: planet-pelik-sim [OPTION]...\n"
    "\n"
    "Runs the ocean without a window and writes the fish and shark counts of its generations.\n"
    "Every parameter option also takes a list \"5,10,20\" or an inclusive range\n"
    "\"FIRST:STEP:LAST\" (or both: \"1,5:5:20\"); the batch is then every combination of the\n"
    "values (a point), each repeated --runs times, spread over several threads.\n"
    "\n"
    "  --seed S             first seed, 0..4294967295 (default: a fresh one, written to\n"
    "                       standard error as \"seed S\" so the run can be repeated)\n";

constexpr std::string_view RunsText =
    "  --runs K             repetitions of each point, with the seeds S, S+1, ... (wrapping\n"
    "                       after 4294967295), so that points compare run for run; 1 or more\n";

constexpr std::string_view ThreadsText =
    "  --first-run K        begin at run K, to continue a batch that was stopped (default 0)\n"
    "  --resume             go on from the runs a stopped or killed batch kept in its progress\n"
    "                       files (CSV.planet-pelik-progress); the same command otherwise.\n"
    "                       Without a progress file the batch starts from its first run\n"
    "  --jobs J             threads that compute the runs, 1 or more (default: one per core),\n"
    "                       at most one per run and four per core; the output is the same\n"
    "                       for every J\n";

constexpr std::string_view LoadStateText =
    "  --load-state PATH    start from a state saved by --save-state (one run), or from an\n"
    "                       ocean drawn by hand as \"x y kind breedTimer stomach\" lines, the\n"
    "                       dump's format, put in place of the random fills (fish_pop and\n"
    "                       shark_pop are then empty in the rows)\n";

constexpr std::string_view Outputs =
    "  --dump PATH          the final ocean, one \"x y kind breedTimer stomach\" line per cell that\n"
    "                       is not all zero, x outer, y inner (\"-\": standard output); one run only\n"
    "  --svg PATH           a plot of the fish and sharks against generations, each in its own\n"
    "                       panel; each point in its own colour, the mean of its runs bold over\n"
    "                       a band between their quartiles, dashed once --stop-when ended\n"
    "                       some runs\n"
    "  --phase-svg PATH     a plot of the sharks against the fish, each point's mean in its colour\n"
    "  --png PATH           the final ocean as the window draws it, 300 x 300 pixels (times\n"
    "                       --scale), a 3 x 3 square per cell: aqua water, blue fish, red\n"
    "                       sharks; one run only\n"
    "  --save-state PATH    the whole world after the last generation, to go on from with\n"
    "                       --load-state exactly as if the run had not stopped; one run only\n"
    "  --experiment FILE    read options from a TOML experiment file: each key an option's\n"
    "                       long name (runs = 4, stop-when = \"fish-extinct\"), a parameter\n"
    "                       an integer, a list [3, 6] or a range { from = 2, to = 10, step = 2 };\n"
    "                       paths relative to the file's folder; options on the command line\n"
    "                       override it wherever they stand\n"
    "  --write-experiment FILE\n"
    "                       write the experiment file that repeats this command, with its\n"
    "                       seed, as one more output, and run the command as usual\n";

constexpr std::string_view Animations =
    "  --gif PATH           the run as an animated GIF: one frame per recorded generation (as\n"
    "                       the rows, see --every), each the --png of that generation, ten\n"
    "                       frames a second, looping; one run only\n"
    "  --frames DIR         the same frames as PNG files DIR/gen-000000.png, ..., named by\n"
    "                       generation, six digits or as many as the last one needs; DIR must\n"
    "                       not exist or be an empty folder, and appears only once the run\n"
    "                       is whole; one run only\n";

constexpr std::string_view Help =
    "  --help               print this text and stop\n"
    "  --version            print the version and stop\n";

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

constexpr std::string_view Indent = "                       ";

// --stop-when's words, each after what it waits for, from the table of words.
void StopLine(std::ostream& text)
{
    using experiment::StopWords;
    const auto said = [](const experiment::StopWord& entry) {
        return std::string(entry.meaning) + " (" + std::string(entry.word) + ")";
    };
    text << "  --stop-when WHAT     end a run at the first generation " << said(StopWords[1]) << ",\n"
         << Indent << said(StopWords[2]) << " or " << said(StopWords[3]) << ";\n"
         << Indent << experiment::WordOf(experiment::Recording{}.stop) << " by default\n";
}

void NumberLine(std::ostream& text, std::string_view option, std::string_view meaning, std::int32_t fallback)
{
    text << "  " << std::left << std::setw(21) << option << meaning << " (default " << fallback << ")\n";
}

// An option whose text lists columns, wrapped under it.
void ColumnsLine(std::ostream& text, std::string_view option, std::string_view meaning,
                 const std::vector<std::string>& columns)
{
    text << "  " << std::left << std::setw(21) << option << meaning << '\n';
    std::string line = std::string(23, ' ') + "\"";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const std::string word = columns[k] + (k + 1 < columns.size() ? "," : "\"");
        if (line.size() + word.size() > 90) {
            text << line << '\n';
            line = std::string(23, ' ');
        }
        line += word;
    }
    text << line << '\n';
}

// --points and --point-summary, with the limits of a sweep and of a
// points file.
void PointsLines(std::ostream& text)
{
    text << "  --points PATH        the points of the batch, in order: a CSV whose header names some\n"
         << Indent << "parameters (by option or column name: fish-pop or fish_pop) and\n"
         << Indent << "whose every line is a point; the others take their option's one value or\n"
         << Indent << "the default; at most " << experiment::MaxPoints << " points\n";
    ColumnsLine(text, "--point-summary PATH",
                "one row per point: over its runs, the mean and standard\n" + std::string(Indent) +
                    "deviation of a run's mean count, the share of runs in which each\n" +
                    std::string(Indent) + "kind died out with its 95 % Wilson interval, and the quartiles\n" +
                    std::string(Indent) + "of the generation it died out in:",
                experiment::PointSummaryColumns());
}

// The limits of a batch, each from the constant that sets it.
void LimitsLine(std::ostream& text)
{
    text << "\nLimits: at most " << experiment::MaxSweepValues << " values per parameter option, "
         << experiment::MaxPoints << " points in a points file,\nand " << experiment::MaxRunCount
         << " runs in a batch.\n";
}

}  // namespace

std::string UsageText()
{
    std::ostringstream text;
    text << Synopsis;
    const experiment::Recording defaults;
    NumberLine(text, "--generations N", "generations after the start, 0 or more", defaults.generations);
    for (const ParameterInfo& parameter : Parameters) {
        NumberLine(text, "--" + std::string(parameter.option) + " N", parameter.help, parameter.Default());
    }
    text << RunsText << Indent << "(default " << experiment::SweepPlan{}.repetitions << ")\n" << ThreadsText;
    NumberLine(text, "--every N", "record generation 0, every N-th generation and the last", defaults.every);
    StopLine(text);
    text << LoadStateText;
    PointsLines(text);
    ColumnsLine(text, "--csv PATH",
                "the recorded generations of every run (default or \"-\": standard output):",
                experiment::RowColumns());
    ColumnsLine(text, "--summary PATH", "one row per run; an extinct column is empty when the kind lived:",
                experiment::SummaryColumns());
    text << Outputs << Animations << "  --scale N            draw --png, --gif and --frames N times bigger, "
         << experiment::MinPictureScale << ".." << experiment::MaxPictureScale << " (default 1)\n"
         << Help;
    LimitsLine(text);
    text << Rules;
    return text.str();
}

std::string VersionText() { return "planet-pelik-sim " PELIK_VERSION "\n"; }

}  // namespace pelik::runner
