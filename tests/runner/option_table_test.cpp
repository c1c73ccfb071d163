// Every option of the table, each through every reader of options: --help
// lists it, an experiment file written by --write-experiment gives it back
// as it was, and --resume may stand anywhere in a command without changing
// what the rest of it says.

#include "experiment/option_table.h"
#include "experiment/experiment_file.h"
#include "runner/run_options.h"
#include "runner/usage_text.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using experiment::OptionRow;
using experiment::OptionTable;
using experiment::ValueKind;
using testing::ScratchFolder;
using testing::WriteFile;

ParsedOptions Parse(const std::vector<std::string>& args)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseOptions(views);
}

// A command that gives the option a value it takes, by the kind of value:
// numbers written as people write them ("007"), a list with a range, a
// word, a path in the folder.
std::vector<std::string> CommandWith(const OptionRow& option, const ScratchFolder& folder)
{
    std::string value;
    switch (option.kind) {
        case ValueKind::Number: value = option.name == "seed" ? "007" : "02"; break;
        case ValueKind::Values: value = "3,05:2:9"; break;
        case ValueKind::Word: value = "fish-extinct"; break;
        case ValueKind::Path: value = folder / (std::string(option.name) + ".out"); break;
        case ValueKind::None: break;
    }
    std::vector<std::string> command{option.Flag(), value};
    // A first run needs runs to lie past it.
    if (option.name == "first-run") command.insert(command.end(), {"--runs", "3"});
    return command;
}

// What the options set, field by field, as one text to compare.
std::string Settings(const RunOptions& options)
{
    std::ostringstream text;
    text << options.seed.value_or(0) << (options.seed ? "" : "?") << ' ' << options.recording.generations
         << ' ' << options.runs << ' ' << options.firstRun << ' ' << options.threads.value_or(0) << ' '
         << options.recording.every << ' ' << experiment::WordOf(options.recording.stop) << ' '
         << options.scale << ' ' << options.recording.transient.value_or(-1) << ' '
         << options.recording.maxDistance.value_or(-1);
    for (const auto& values : options.values) {
        text << " [";
        for (const std::int32_t value : values) text << value << ' ';
        text << ']';
    }
    for (const auto* path :
         {&options.dumpPath, &options.svgPath, &options.phaseSvgPath, &options.pngPath, &options.summaryPath,
          &options.saveStatePath, &options.loadStatePath, &options.gifPath, &options.framesPath,
          &options.pointsPath, &options.pointSummaryPath, &options.pointCurvesPath, &options.spatialPath})
        text << ' ' << path->value_or("-");
    return text.str() + ' ' + options.csvPath;
}

TEST(OptionTable, HelpListsEveryOption)
{
    const std::string help = UsageText();
    for (const OptionRow& option : OptionTable()) {
        const std::string head = "\n  " + option.Flag() + (option.TakesValue() ? " " : "");
        EXPECT_NE(help.find(head), std::string::npos) << option.Flag();
    }
}

TEST(OptionTable, EveryOptionOfAFileComesBackFromTheFileWritten)
{
    const ScratchFolder folder;
    const std::string file = folder / "written.toml";
    for (const OptionRow& option : OptionTable()) {
        if (!option.inFile) continue;
        SCOPED_TRACE(option.Flag());
        const ParsedOptions given = Parse(CommandWith(option, folder));
        ASSERT_TRUE(given.options) << given.error;
        const experiment::ExperimentText text = experiment::WriteExperimentText(given.options->read, file);
        ASSERT_EQ(text.problem, "");
        WriteFile(file, text.text);
        const ParsedOptions read = Parse({"--experiment", file});
        ASSERT_TRUE(read.options) << read.error << "\n" << text.text;
        EXPECT_EQ(Settings(*read.options), Settings(*given.options)) << text.text;
        EXPECT_EQ(experiment::WriteExperimentText(read.options->read, file).text, text.text);
    }
}

// --resume takes no value, wherever it stands: before an --experiment
// file, between other options or last.
TEST(OptionTable, ResumeAnywhereLeavesTheRestOfTheCommandAsItIs)
{
    const ScratchFolder folder;
    const std::string file = folder / "e.toml";
    WriteFile(file, "runs = 4\nfish-gestation = [3, 6]\n");
    const std::vector<std::string> command{"--experiment",  file, "--seed", "5", "--csv", folder / "rows.csv",
                                           "--generations", "7"};
    const ParsedOptions plain = Parse(command);
    ASSERT_TRUE(plain.options) << plain.error;
    for (std::size_t at = 0; at <= command.size(); at += 2) {
        SCOPED_TRACE(at);
        std::vector<std::string> resumed = command;
        resumed.insert(resumed.begin() + static_cast<std::ptrdiff_t>(at), "--resume");
        const ParsedOptions parsed = Parse(resumed);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_TRUE(parsed.options->resume);
        EXPECT_EQ(Settings(*parsed.options), Settings(*plain.options));
    }
}

}  // namespace
}  // namespace pelik::runner
