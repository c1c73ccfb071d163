/*
 * Builds the table of command-line options, with the help text of each, and finds a row in it by
 * name. The table is put together on first use from fixed rows, one generated row per simulation
 * parameter, and more fixed rows; a written experiment file has its keys in the same order. Column
 * lists and several defaults and limits in the help come from small functions that the rows name,
 * so they follow the tables and structs they are read from.
 */
#include "experiment/option_table.h"

#include "experiment/csv_rows.h"
#include "experiment/picture_scale.h"
#include "experiment/point_curves.h"
#include "experiment/point_summary.h"
#include "experiment/run_record.h"
#include "experiment/space_measures.h"
#include "experiment/sweep_plan.h"
#include "sim/parameter_table.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace pelik::experiment {
namespace {

// Only its length is used here: Columns counts it as already taken on each line, but does not
// write it into the text.
constexpr std::string_view Indent = "                       ";

// The leading space lets the result follow a sentence directly: Default(1) gives " (default 1)".
std::string Default(std::int64_t value) { return " (default " + std::to_string(value) + ")"; }

// A list of columns in quotes, wrapped as the lines of --help are.
std::string Columns(const std::vector<std::string>& columns)
{
    // The text opens with a line break, so the list starts below the sentence it belongs to. The 1
    // added to the line's length is the opening quote.
    std::string text = "\n\"";
    std::size_t line = Indent.size() + 1;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // Each name carries its own comma, and the last one the closing quote, so that a break
        // never parts them: "run" and "seed" give "run,seed" in quotes. The list must hold at
        // least one column for the quote to be closed.
        const std::string word = columns[k] + (k + 1 < columns.size() ? "," : "\"");
        // A name that would take the line past 90 characters, indent included, moves whole to the
        // next line. That line has no opening quote, so its count restarts at the indent alone.
        if (line + word.size() > 90) {
            text += "\n";
            line = Indent.size();
        }
        text += word;
        line += word.size();
    }
    return text;
}

// A function rather than a string, since the number is turned into text at run time while the rows
// that name it are constexpr. The value comes from a default-constructed Recording, so the help
// changes with the struct.
std::string GenerationsDefault() { return Default(Recording{}.generations); }
// The row's last help line is already long, so the default goes on a line of its own: substr(1)
// drops the space that Default puts first, and a line break takes its place.
std::string RunsDefault() { return "\n" + Default(SweepPlan{}.repetitions).substr(1); }
std::string EveryDefault() { return Default(Recording{}.every); }

// Each word after what it waits for, from the table of words.
std::string StopWordsHelp()
{
    // One entry as its meaning, then its word in brackets.
    const auto said = [](const StopWord& entry) {
        return std::string(entry.meaning) + " (" + std::string(entry.word) + ")";
    };
    // The entries are picked by position, and the first is not listed. Reordering StopWords
    // changes this sentence, and an entry added after the fourth does not show up in it until it
    // is named here.
    return said(StopWords[1]) + ",\n" + said(StopWords[2]) + " or " + said(StopWords[3]) + ";\n" +
           std::string(WordOf(Recording{}.stop)) + " by default";
}

// Completes the help of --points, which stops at "at most ".
std::string PointsLimit() { return std::to_string(MaxPoints) + " points"; }
std::string PointSummaryColumnsHelp() { return Columns(PointSummaryColumns()); }
std::string RowColumnsHelp() { return Columns(RowColumns()); }
std::string SummaryColumnsHelp() { return Columns(SummaryColumns()); }
std::string PointCurveColumnsHelp() { return Columns(PointCurveColumns()); }
std::string MaxDistanceHelp() { return Default(DefaultMaxDistance); }

// The columns up to the correlations, then those as a range over r.
std::string SpatialColumnsHelp()
{
    // A distance of 0 asks for no correlation columns. How many there are depends on the D given
    // on the command line, so the two ranges below stand in for them.
    std::vector<std::string> columns = SpatialColumns(0);
    columns.insert(columns.end(), {"fish_corr_1..fish_corr_D", "sharks_corr_1..sharks_corr_D"});
    return Columns(columns);
}
std::string ScaleHelp()
{
    // The bounds follow their constants, but the default of 1 is written out, so a change of the
    // default has to be made here too.
    return std::to_string(MinPictureScale) + ".." + std::to_string(MaxPictureScale) + Default(1);
}
std::string CellPixelsHelp()
{
    // The default is the upper bound itself, so this option can only make cells smaller, and
    // --scale makes them bigger.
    return std::to_string(MinCellPixels) + ".." + std::to_string(MaxCellPixels) + Default(MaxCellPixels) +
           ":\n1 draws a large ocean a pixel a cell";
}

// The index is a template argument so that each parameter has a function of its own that takes no
// arguments, the same form as the other help functions that rows name.
template <std::size_t K>
std::string ParameterDefault()
{
    return Default(Parameters[K].Default());
}

using enum ValueKind;
using enum Continued;

// The options before the parameters', then the parameters' own, then these.
constexpr std::array Before{
    OptionRow{"seed", "S", Number, true, false, Replaced, Replaced, "seed",
              "first seed, 0..4294967295 (default: a fresh one, written to\n"
              "standard error as \"seed S\" so the run can be repeated)"},
    OptionRow{"generations", "N", Number, true, false, Kept, Kept, "generations",
              "generations after the start, 0 or more", GenerationsDefault},
};

// The second flag is true for dump, png, save-state, gif and frames, the rows whose help says "one
// run only"; a new output of that sort needs it too. Where a row ends in a function, its text
// carries on from the help string, so the two must fit: "at most " leaves a space for the number,
// while a string that ends in a colon leaves the line break to Columns.
constexpr std::array After{
    OptionRow{"runs", "K", Number, true, false, Kept, Kept, "runs",
              "repetitions of each point, with the seeds S, S+1, ... (wrapping\n"
              "after 4294967295), so that points compare run for run; 1 or more",
              RunsDefault},
    OptionRow{"first-run", "K", Number, true, false, Replaced, Kept, "first_run",
              "begin at run K, to continue a batch that was stopped (default 0)"},
    OptionRow{"resume", "", None, false, false, Dropped, Kept, "",
              "go on from the runs a stopped or killed batch kept in its progress\n"
              "files (CSV.planet-pelik-progress); the same command otherwise.\n"
              "Without a progress file the batch starts from its first run"},
    OptionRow{"jobs", "J", Number, true, false, Kept, Kept, "jobs",
              "threads that compute the runs, 1 or more (default: one per core),\n"
              "at most one per run and four per core; the output is the same\n"
              "for every J"},
    OptionRow{"every", "N", Number, true, false, Kept, Kept, "every",
              "record generation 0, every N-th generation and the last", EveryDefault},
    OptionRow{"stop-when", "WHAT", Word, true, false, Kept, Kept, "stop_when",
              "end a run at the first generation ", StopWordsHelp},
    OptionRow{"transient", "G", Number, true, false, Kept, Kept, "transient",
              "the generations at the start of each run that the summary's time\n"
              "measures leave out, 0 or more and fewer than --generations\n"
              "(default: a quarter of --generations)"},
    OptionRow{"max-distance", "D", Number, true, false, Kept, Kept, "max_distance",
              "the farthest distance of --spatial's pair correlations, 1 to half\n"
              "the ocean's shorter side",
              MaxDistanceHelp},
    OptionRow{"load-state", "PATH", Path, true, false, Kept, Kept, "start",
              "start from a state saved by --save-state (one run), or from an\n"
              "ocean drawn by hand as \"x y kind breedTimer stomach\" lines, the\n"
              "dump's format, put in place of the random fills (fish_pop and\n"
              "shark_pop are then empty in the rows)"},
    OptionRow{"points", "PATH", Path, true, false, Kept, Kept, "points",
              "the points of the batch, in order: a CSV whose header names some\n"
              "parameters (by option or column name: fish-pop or fish_pop) and\n"
              "whose every line is a point; the others take their option's one value or\n"
              "the default; at most ",
              PointsLimit},
    OptionRow{"point-summary", "PATH", Path, true, false, Dropped, Kept, "",
              "one row per point: over its runs, the mean and standard\n"
              "deviation of a run's mean count, the share of runs in which each\n"
              "kind died out with its 95 % Wilson interval, and the quartiles\n"
              "of the generation it died out in:",
              PointSummaryColumnsHelp},
    OptionRow{"point-curves", "PATH", Path, true, false, Dropped, Kept, "",
              "one row per point and recorded generation: how many of its runs\n"
              "are still going, and each kind's mean, standard deviation,\n"
              "quartiles and median over them:",
              PointCurveColumnsHelp},
    OptionRow{"csv", "PATH", Path, true, false, Renamed, Kept, "",
              "the recorded generations of every run (default or \"-\": standard output):", RowColumnsHelp},
    OptionRow{"summary", "PATH", Path, true, false, Renamed, Kept, "",
              "one row per run; an extinct column is empty when the kind lived:", SummaryColumnsHelp},
    OptionRow{"spatial", "PATH", Path, true, false, Renamed, Kept, "",
              "one row per run and recorded generation: the patches of fish and\n"
              "clusters of sharks (cells joined through their eight neighbours\n"
              "across the edges), their mean and largest size, the share of fish\n"
              "beside a shark, and each kind's pair correlation C(r) up to\n"
              "--max-distance D with its correlation length:",
              SpatialColumnsHelp},
    OptionRow{"dump", "PATH", Path, true, true, Kept, Kept, "",
              "the final ocean, one \"x y kind breedTimer stomach\" line per cell that\n"
              "is not all zero, x outer, y inner (\"-\": standard output); one run only"},
    OptionRow{"svg", "PATH", Path, true, false, Dropped, Kept, "",
              "a plot of the fish and sharks against generations, each in its own\n"
              "panel; each point in its own colour, the mean of its runs bold over\n"
              "a band between their quartiles, dashed once --stop-when ended\n"
              "some runs"},
    OptionRow{"phase-svg", "PATH", Path, true, false, Dropped, Kept, "",
              "a plot of the sharks against the fish, each point's mean in its colour"},
    OptionRow{"png", "PATH", Path, true, true, Kept, Kept, "",
              "the final ocean as the window draws it, 300 x 300 pixels (times\n"
              "--scale), a 3 x 3 square per cell: aqua water, blue fish, red\n"
              "sharks; one run only"},
    OptionRow{"save-state", "PATH", Path, true, true, Kept, Kept, "",
              "the whole world after the last generation, to go on from with\n"
              "--load-state exactly as if the run had not stopped; one run only"},
    OptionRow{"experiment", "FILE", Path, false, false, Dropped, Dropped, "",
              "read options from a TOML experiment file: each key an option's\n"
              "long name (runs = 4, stop-when = \"fish-extinct\"), a parameter\n"
              "an integer, a list [3, 6] or a range { from = 2, to = 10, step = 2 };\n"
              "paths relative to the file's folder; options on the command line\n"
              "override it wherever they stand"},
    OptionRow{"write-experiment", "FILE", Path, false, false, Dropped, Kept, "",
              "write the experiment file that repeats this command, with its\n"
              "seed, as one more output, and run the command as usual"},
    OptionRow{"gif", "PATH", Path, true, true, Kept, Kept, "",
              "the run as an animated GIF: one frame per recorded generation (as\n"
              "the rows, see --every), each the --png of that generation, ten\n"
              "frames a second, looping; one run only"},
    OptionRow{"frames", "DIR", Path, true, true, Kept, Kept, "",
              "the same frames as PNG files DIR/gen-000000.png, ..., named by\n"
              "generation, six digits or as many as the last one needs; DIR must\n"
              "not exist or be an empty folder, and appears only once the run\n"
              "is whole; one run only"},
    OptionRow{"scale", "N", Number, true, false, Kept, Kept, "",
              "draw --png, --gif and --frames N times bigger, ", ScaleHelp},
    OptionRow{"cell-pixels", "N", Number, true, false, Kept, Kept, "",
              "a cell's side in pixels in --png, --gif and --frames, ", CellPixelsHelp},
    OptionRow{"help", "", None, false, false, Dropped, Dropped, "", "print this text and stop"},
    OptionRow{"version", "", None, false, false, Dropped, Dropped, "", "print the version and stop"},
};

// The parameters' keywords are their columns, "fish_pop".
const std::array<std::string, Parameters.size()>& ParameterKeywords()
{
    // Filled on the first call and kept until the program ends, so that a row can refer to a
    // keyword without owning it. A local array would be gone by the time the table is read.
    static const std::array<std::string, Parameters.size()> keywords = [] {
        std::array<std::string, Parameters.size()> names;
        for (std::size_t k = 0; k < Parameters.size(); ++k) names[k] = ParameterColumn(Parameters[k]);
        return names;
    }();
    return keywords;
}

// Expands to one row per K, in the order of Parameters. The indices have to be known at compile
// time because ParameterDefault takes K as a template argument. The rows differ in name, keyword,
// help and default; each takes Values, so a parameter accepts a list or a range where other
// options take a single number.
template <std::size_t... K>
std::vector<OptionRow> ParameterRows(std::index_sequence<K...>)
{
    return {OptionRow{Parameters[K].option, "N", Values, true, false, Kept, Kept, ParameterKeywords()[K],
                      Parameters[K].help, ParameterDefault<K>}...};
}

std::vector<OptionRow> MakeTable()
{
    std::vector<OptionRow> rows(Before.begin(), Before.end());
    // The sequence is as long as Parameters, so a parameter added there gets its option row
    // without a change here.
    const std::vector<OptionRow> parameters = ParameterRows(std::make_index_sequence<Parameters.size()>{});
    rows.insert(rows.end(), parameters.begin(), parameters.end());
    rows.insert(rows.end(), After.begin(), After.end());
    return rows;
}

}  // namespace

// Built on the first call, not at program start, so it does not hang on the order in which other
// files' globals are initialised. The vector is not changed afterwards, which keeps the span, and
// pointers into it, valid while the program runs.
std::span<const OptionRow> OptionTable()
{
    static const std::vector<OptionRow> table = MakeTable();
    return table;
}

// Takes the name with or without its dashes: "--runs" and "runs" find the same row. The rest must
// match a row's name exactly, so an abbreviation is not found, nor is a keyword such as
// "first_run", whose row is named "first-run". Returns null when there is no such option;
// otherwise the pointer leads into the shared table, and the caller must not free it.
const OptionRow* FindOption(std::string_view name)
{
    if (name.starts_with("--")) name.remove_prefix(2);
    const auto rows = OptionTable();
    // The first match wins, so a second row with the same name would never be reached; names have
    // to be unique across the fixed rows and the parameters.
    const auto found = std::ranges::find(rows, name, &OptionRow::name);
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace pelik::experiment
