/*
 * Reads the window's command line into WindowOptions and writes the texts for --help and
 * --version. ParseWindowOptions walks the arguments once; TakesValue decides whether an option is
 * known, SetOption stores its value, and the size of the ocean is checked after the last one. The
 * helpers report a problem as text, with "" for success, and the first problem ends the reading.
 * The Parameters table drives the accepting, the storing, the size check and the help, so these
 * stay in step for its entries, while the other options are named separately in each place.
 */
#include "ui/command_line.h"

#include "experiment/settings_check.h"
#include "experiment/sweep_values.h"
#include "sim/parameter_table.h"
#include "text/quoted.h"
#include "text/seed_text.h"
#include "version/version.h"

#include <sstream>

namespace pelik {
namespace {

ParsedWindowOptions Failure(std::string problem) { return {std::nullopt, std::move(problem)}; }

// Read as the runner reads it, with the runner's messages; the window runs
// one ocean, so a list or a range of several values is refused.
std::string SetParameter(WindowSettings& start, const ParameterInfo& parameter, std::string_view option,
                         std::string_view value)
{
    experiment::SweepValues parsed = experiment::ParseSweepValues(value);
    if (!parsed.error.empty()) return std::string(option) + ": " + parsed.error;
    // Must come before front() below, and refuses a value that parses well but stands for several
    // numbers.
    if (parsed.values.size() != 1)
        return std::string(option) + " takes one value in the window, got " + Quoted(value);
    // The table holds a pointer to the member of SimParams, so this one line serves whichever
    // parameter was named.
    start.params.*parameter.field = parsed.values.front();
    return {};
}

std::string SetChoice(std::int32_t& field, std::span<const SpeedChoice> choices, std::string_view option,
                      std::string_view value)
{
    // The field is written only once the word is known, so a refused word leaves the earlier
    // setting in place.
    const auto chosen = ChoiceNamed(choices, value);
    if (!chosen) return std::string(option) + " takes " + ChoiceWords(choices) + ", got " + Quoted(value);
    field = *chosen;
    return {};
}

// One option and its value; "" when they fit.
std::string SetOption(WindowSettings& start, std::string_view option, std::string_view value)
{
    if (option == "--seed") {
        // A refused seed leaves this empty, but that does not get out: the caller then returns the
        // problem without any options.
        start.seed = ParseSeed(value);
        return start.seed ? std::string() : SeedProblem(option, value);
    }
    if (option == "--speed") return SetChoice(start.speed.perSecond, PerSecondChoices, option, value);
    if (option == "--paint-every") return SetChoice(start.speed.paintEvery, PaintEveryChoices, option, value);
    for (const ParameterInfo& parameter : Parameters) {
        // Dropping the two dashes needs an option of at least two characters, which
        // ParseWindowOptions ensures by passing on just those that start with "--".
        if (option.substr(2) == parameter.option) return SetParameter(start, parameter, option, value);
    }
    // Not reached while TakesValue and this function know the same options; one added there alone
    // would end up here.
    return "unknown option " + Quoted(option);
}

// The runner's check of the ocean's sides and of the memory the world
// needs, with the runner's messages.
std::string SizeProblem(const SimParams& params)
{
    experiment::ExperimentSettings settings;
    // The settings hold a list of values for each parameter, so each single value goes in as a
    // list of one, at the parameter's own index in the table.
    for (std::size_t k = 0; k < Parameters.size(); ++k) settings.values[k] = {params.*Parameters[k].field};
    const experiment::SettingWords words{[](std::string_view option) { return "--" + std::string(option); },
                                         "batch"};
    return experiment::SizeProblem(settings, words);
}

bool TakesValue(std::string_view option)
{
    // Asked before the value is looked for, so a misspelt option at the end of the line is called
    // unknown rather than said to need a value.
    if (option == "--seed" || option == "--speed" || option == "--paint-every") return true;
    for (const ParameterInfo& parameter : Parameters) {
        if (option.substr(2) == parameter.option) return true;
    }
    return false;
}

}  // namespace

ParsedWindowOptions ParseWindowOptions(std::span<const std::string_view> args)
{
    WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Passes over Qt's options and their values alike: neither "-platform" nor "xcb" starts
        // with two dashes.
        if (!arg.starts_with("--")) continue;
        // What follows is not looked at, so "--help --bogus" succeeds while "--bogus --help"
        // fails.
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? options.help : options.version) = true;
            break;
        }
        if (arg == "--chart") {
            options.chart = true;
            continue;
        }
        if (!TakesValue(arg)) return Failure("unknown option " + Quoted(arg));
        if (i + 1 == args.size()) return Failure("option " + std::string(arg) + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--seed --chart" is
        // reported as a bad seed and does not open the chart.
        if (std::string problem = SetOption(options.start, arg, args[++i]); !problem.empty())
            return Failure(std::move(problem));
    }
    // Help and version are answered even when the sizes given before them would be refused.
    if (options.help || options.version) return {options, {}};
    // Checked after the loop because the sides count together and a later option may replace an
    // earlier one; just the final values matter.
    if (std::string problem = SizeProblem(options.start.params); !problem.empty())
        return Failure(std::move(problem));
    return {options, {}};
}

namespace {

// Where the help of every option begins, as in the runner's --help.
constexpr std::size_t HelpColumn = 23;
constexpr std::size_t LineWidth = 80;

// "  --fish-pop N         fish put in at the start (default 150)", the help
// wrapped at word ends to lines of LineWidth.
void OptionLine(std::ostream& text, std::string_view option, std::string_view help)
{
    std::string line = "  " + std::string(option);
    // At least one blank follows the option even when it reaches past the column: "  --fish-pop N"
    // has 14 characters and is filled up to 23, while one of 24 would get 25.
    line.resize(std::max(line.size() + 1, HelpColumn), ' ');
    // Marks where the help begins on the current line; a line no longer than this has no word yet,
    // so its first word needs no blank and is placed even if it is too long.
    std::size_t start = line.size();
    for (std::size_t at = 0; at < help.size();) {
        // The last word has no blank after it: find then gives npos, which min turns into the end
        // of the text.
        const std::size_t end = std::min(help.find(' ', at), help.size());
        const std::string_view word = help.substr(at, end - at);
        // The 1 is the blank before the word: on a line of 75 characters a word of four ends at 80
        // and stays, one of five wraps.
        if (line.size() > start && line.size() + 1 + word.size() > LineWidth) {
            text << line << '\n';
            line.assign(HelpColumn, ' ');
            start = line.size();
        }
        if (line.size() > start) line += ' ';
        line += word;
        at = end + 1;
    }
    text << line << '\n';
}

std::string DefaultWord(std::span<const SpeedChoice> choices, std::int32_t value)
{
    // Gives the word a user would type for this value; a value that is not among the choices is
    // shown as a number.
    for (const SpeedChoice& choice : choices) {
        if (choice.value == value) return std::string(choice.word);
    }
    return std::to_string(value);
}

// Broken into lines by hand, since it is printed as it stands and does not pass through
// OptionLine.
constexpr std::string_view Synopsis =
    "Usage: planet-pelik [OPTION]...\n"
    "\n"
    "Shows the ocean of fish and sharks in a window: set the five parameters, put in\n"
    "fish and sharks, then step the ocean or let it run. Right-click the ocean for\n"
    "everything else, each with its key: the speed, drawing and inspecting cells,\n"
    "saving and opening the ocean, its picture and its animation, and zooming into\n"
    "an ocean larger than the picture (--width, --height).\n"
    "\n"
    "At start-up and at every press of Initialize, the window seeds its random\n"
    "source and writes \"seed S\" to standard error; the context menu shows it too.\n"
    "A run watched in the window can be repeated from that seed: start the window\n"
    "with --seed S, or run planet-pelik-sim --seed S with the same parameters.\n"
    "Pressing Put in Fish, Put in Sharks and then Step N times paints the ocean that\n"
    "planet-pelik-sim --seed S --generations N --png PATH draws.\n"
    "\n";

}  // namespace

std::string WindowUsageText()
{
    std::ostringstream text;
    text << Synopsis;
    OptionLine(text, "--seed S",
               "seed of the first Initialize, 0..4294967295; each later Initialize takes the next "
               "number, S+1, S+2, ... (wrapping after 4294967295) (default: the clock at each Initialize)");
    for (const ParameterInfo& parameter : Parameters) {
        OptionLine(text, "--" + std::string(parameter.option) + " N",
                   std::string(parameter.help) + " (default " + std::to_string(parameter.Default()) + ")");
    }
    // The default comes from ProgramStartSpeed, which also fills WindowOptions at the start, so
    // the help and the behaviour agree.
    OptionLine(text, "--speed R",
               "generations a second of Go: " + ChoiceWords(PerSecondChoices) + " (default " +
                   DefaultWord(PerSecondChoices, ProgramStartSpeed.perSecond) + ")");
    OptionLine(text, "--paint-every K",
               "during Go, paint every K-th generation: " + ChoiceWords(PaintEveryChoices) + " (default " +
                   DefaultWord(PaintEveryChoices, ProgramStartSpeed.paintEvery) +
                   "); the generations are the same at every speed and painting");
    OptionLine(text, "--chart",
               "open the Populations window too: fish and sharks over the generations since the last "
               "Initialize (F2 in the main window opens it at any time)");
    OptionLine(text, "--help", "print this text and stop");
    OptionLine(text, "--version", "print the version and stop");
    // These numbers repeat the WindowExit constants of the header and must be changed together
    // with them.
    text << "\n"
            "Qt's own options, written with one dash, such as -platform NAME, are passed to Qt.\n"
            "\n"
            "Exit status: 0 the window was closed; 1 no window could be opened (no display),\n"
            "or this text could not be written; 2 a bad command line.\n";
    return text.str();
}

// PELIK_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
std::string WindowVersionText() { return "planet-pelik " PELIK_VERSION "\n"; }

}  // namespace pelik
