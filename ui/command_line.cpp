/*
 * Reads the window's options into a WindowOptions and supplies the texts for --help and --version.
 * ParseWindowOptions walks the arguments once and returns through Failure at the first problem,
 * dropping the options read before it. It prints nothing itself: help and version are flags for
 * the caller to act on.
 */
#include "ui/command_line.h"

#include "text/quoted.h"
#include "text/seed_text.h"
#include "version/version.h"

namespace pelik {
namespace {

ParsedWindowOptions Failure(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

ParsedWindowOptions ParseWindowOptions(std::span<const std::string_view> args)
{
    WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // One-dash options and bare words, which may be the values of Qt's options, are passed
        // over without an error.
        if (!arg.starts_with("--")) continue;
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? options.help : options.version) = true;
            // Nothing after this is checked: "--help --bogus" succeeds, while "--bogus --help"
            // fails at --bogus.
            break;
        }
        if (arg == "--chart") {
            options.chart = true;
            continue;
        }
        if (arg != "--seed") return Failure("unknown option " + Quoted(arg));
        if (i + 1 == args.size()) return Failure("option --seed needs a value");
        // The next argument is taken as the value whatever it looks like, so "--seed --chart"
        // fails with '--chart' as a bad seed; advancing i also keeps a value from being read as an
        // option.
        options.seed = ParseSeed(args[++i]);
        if (!options.seed) return Failure(SeedProblem("--seed", args[i]));
    }
    return {options, {}};
}

std::string WindowUsageText()
{
    return "Usage: planet-pelik [OPTION]...\n"
           "\n"
           "Shows the ocean of fish and sharks in a window: set the five parameters, put in\n"
           "fish and sharks, then step the ocean or let it run.\n"
           "\n"
           "At start-up and at every press of Initialize, the window seeds its random\n"
           "source and writes \"seed S\" to standard error. A run watched in the window can\n"
           "be repeated from that seed: start the window with --seed S, or run\n"
           "planet-pelik-sim --seed S with the same parameters. Pressing Put in Fish, Put in\n"
           "Sharks and then Step N times paints the ocean that\n"
           "planet-pelik-sim --seed S --generations N --png PATH draws.\n"
           "\n"
           "  --seed S   seed of the first Initialize, 0..4294967295; each later Initialize\n"
           "             takes the next number, S+1, S+2, ... (wrapping after 4294967295)\n"
           "             (default: the clock at each Initialize)\n"
           "  --chart    open the Populations window too: fish and sharks over the\n"
           "             generations since the last Initialize, drawn as the ocean\n"
           "             changes (F2 in the main window opens it at any time)\n"
           "  --help     print this text and stop\n"
           "  --version  print the version and stop\n"
           "\n"
           "Qt's own options, written with one dash, such as -platform NAME, are passed to Qt.\n"
           "\n"
           "Exit status: 0 the window was closed; 1 no window could be opened (no display),\n"
           "or this text could not be written; 2 a bad command line.\n";
}

// PELIK_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
std::string WindowVersionText() { return "planet-pelik " PELIK_VERSION "\n"; }

}  // namespace pelik
