// What the page's scripts see of the engine and the experiment core: the
// world of the ocean worker, an experiment run by run, and the facts the
// page shows (the parameters, the stop words, the seed's range).

#include "experiment/run_record.h"
#include "sim/ocean_pixels.h"
#include "sim/parameter_table.h"
#include "text/seed_text.h"
#include "text/strict_decimal.h"
#include "web/binding/page_experiment.h"
#include "web/binding/page_world.h"

#include <emscripten/bind.h>

#include <optional>
#include <string>

namespace pelik::web {
namespace {

using emscripten::val;

// Makes a new array on each call, one plain object per entry of Parameters and in that table's
// order, so a script that changes its copy leaves the engine's table as it was. The "option" text
// matters most to the page: ReadPageSettings looks a parameter's field up in the form under that
// name.
val ParameterTable()
{
    val table = val::array();
    for (const ParameterInfo& parameter : Parameters) {
        val row = val::object();
        // Copied into std::string, which embind turns into a JavaScript string.
        row.set("name", std::string(parameter.name));
        row.set("option", std::string(parameter.option));
        row.set("help", std::string(parameter.help));
        row.set("sliderMin", parameter.sliderMin);
        row.set("sliderMax", parameter.sliderMax);
        row.set("tickStep", parameter.sliderTickStep);
        row.set("default", parameter.Default());
        row.set("hasSlider", parameter.HasSlider());
        row.set("least", parameter.least);
        row.set("most", parameter.most);
        table.call<void>("push", row);
    }
    return table;
}

// The colour of water, fish and sharks, and the square of a cell, as every
// picture of the ocean has them.
val Palette()
{
    val palette = val::object();
    val colors = val::array();
    // The order of this list is the contract with the scripts: a colour has no name in the result,
    // so position 0 is water, 1 is fish and 2 is sharks.
    for (const std::int32_t kind : {Empty, Fish, Shark}) {
        const Rgb color = PaintedColor(kind);
        val rgb = val::array();
        for (const int channel : {color.red, color.green, color.blue}) rgb.call<void>("push", channel);
        colors.call<void>("push", rgb);
    }
    palette.set("colors", colors);
    palette.set("cellPixels", CellPixels);
    return palette;
}

// Read from the core's own table, so a stop word added there reaches the page without a second
// list to keep in step.
val StopWordTable()
{
    val words = val::array();
    for (const experiment::StopWord& stop : experiment::StopWords) {
        val row = val::object();
        row.set("word", std::string(stop.word));
        row.set("meaning", std::string(stop.meaning));
        words.call<void>("push", row);
    }
    return words;
}

// {value} for a number, {problem} with the message the runner gives.
template <class Number, class Parse, class Problem>
val Reading(const std::string& name, const std::string& text, Parse parse, Problem problem)
{
    val reading = val::object();
    // Tests whether a number was read, not whether it is nonzero: a text read as 0 gives {value:
    // 0}. A script should therefore look for the key "problem" or "value" rather than test the
    // value as true or false.
    if (const std::optional<Number> value = parse(text)) {
        reading.set("value", *value);
    } else {
        reading.set("problem", problem(name, text));
    }
    return reading;
}

// Parses with the same function and words a failure with the same message as ReadCount does for
// the whole form. Lower bounds are not looked at here: "0" for runs gets a {value}, and is refused
// later when the form is read, as runs must be at least 1.
val ReadInt32(const std::string& name, const std::string& text)
{
    return Reading<std::int32_t>(name, text, ParseInt32, Int32Problem);
}

// The name in the message is fixed, as ReadPlan has it. The value is unsigned, so a seed above
// 2147483647 reaches the script as a positive number.
val ReadSeed(const std::string& text) { return Reading<std::uint32_t>("seed", text, ParseSeed, SeedProblem); }

// Registered while the module starts up. The quoted names are what scripts call, so a C++ method
// can be renamed freely, but changing a string breaks the page.
EMSCRIPTEN_BINDINGS(planet_pelik)
{
    emscripten::function("parameters", &ParameterTable);
    emscripten::function("stopWords", &StopWordTable);
    emscripten::function("palette", &Palette);
    emscripten::function("readInt32", &ReadInt32);
    emscripten::function("readSeed", &ReadSeed);

    // An object a script makes with new lives in the module's memory until the script calls its
    // delete(); dropping the JavaScript reference is no dependable way to free it.
    emscripten::class_<PageWorld>("World")
        .constructor<>()
        .function("initialize", &PageWorld::Initialize)
        .function("seed", &PageWorld::Seed)
        .function("empty", &PageWorld::Empty)
        .function("putInFish", &PageWorld::PutInFish)
        .function("putInSharks", &PageWorld::PutInSharks)
        .function("step", &PageWorld::Step)
        .function("stepCounted", &PageWorld::StepCounted)
        .function("counts", &PageWorld::Counts)
        .function("iterations", &PageWorld::Iterations)
        .function("fish", &PageWorld::Fish)
        .function("sharks", &PageWorld::Sharks)
        .function("width", &PageWorld::Width)
        .function("height", &PageWorld::Height)
        .function("parameter", &PageWorld::Parameter)
        .function("setParameter", &PageWorld::SetParameter)
        .function("draw", &PageWorld::Draw)
        .function("pixels", &PageWorld::Pixels)
        .function("png", &PageWorld::Png)
        .function("stateText", &PageWorld::StateText)
        .function("cellsText", &PageWorld::CellsText)
        .function("open", &PageWorld::Open);

    // Form texts that cannot be run still give an object: problem() then holds the message and
    // runCount() is 0, so ask these before computeRun. The two class functions are called on
    // Experiment itself, without an instance.
    emscripten::class_<PageExperiment>("Experiment")
        .constructor<const val&>()
        .function("problem", &PageExperiment::Problem)
        .function("runCount", &PageExperiment::RunCount)
        .function("firstSeed", &PageExperiment::FirstSeed)
        .function("singleRun", &PageExperiment::SingleRun)
        .class_function("rowsHeader", &PageExperiment::RowsHeader)
        .class_function("summaryHeader", &PageExperiment::SummaryHeader)
        .function("computeRun", &PageExperiment::ComputeRun)
        .function("stateText", &PageExperiment::StateText)
        .function("png", &PageExperiment::Png)
        .function("experimentFile", &PageExperiment::ExperimentFile)
        .function("plot", &PageExperiment::Plot);
}

}  // namespace
}  // namespace pelik::web
