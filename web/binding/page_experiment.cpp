/*
 * Computes a batch or sweep one run at a time and hands the results to the page's scripts as CSV
 * text, number arrays, a plot and an experiment file. The constructor reads the form into
 * settings_, from which the runs are planned. ComputeRun has StartRun set up world_, records the
 * run to its end and leaves world_ and last_ behind; StateText and Png read what it left, so they
 * must come after it and speak of the latest run. Plot does not use that state: it takes samples
 * handed back by the page, in the layout SamplesArray wrote them.
 */
#include "web/binding/page_experiment.h"

#include "experiment/csv_rows.h"
#include "experiment/experiment_file.h"
#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"
#include "experiment/population_plot.h"
#include "experiment/world_state.h"
#include "sim/parameter_table.h"
#include "web/binding/png_array.h"

#include <sstream>

namespace pelik::web {
namespace {

using emscripten::val;
using experiment::Sample;

// Numbers per sample in the flat arrays: generation, fish, sharks. SamplesArray and SamplesOf must
// agree on the count and the order.
constexpr int SampleFields = 3;

// The runner's output options and the names of the page's downloads.
std::vector<std::pair<std::string_view, std::string_view>> PageDownloads(bool singleRun)
{
    std::vector<std::pair<std::string_view, std::string_view>> files{
        {"csv", "rows.csv"}, {"summary", "summary.csv"}, {"svg", "plot.svg"}};
    // These two describe the ocean at the end of one run, so a batch or sweep names three files
    // and a single run five.
    if (singleRun) files.insert(files.end(), {{"png", "ocean.png"}, {"save-state", "ocean.state"}});
    return files;
}

// Lays the samples end to end, so two samples become six numbers. The memory view points straight
// into `fields`, which is gone when this returns; building a new Float64Array from it is what
// keeps the numbers alive.
val SamplesArray(const std::vector<Sample>& samples)
{
    // Doubles hold every generation and count exactly.
    std::vector<double> fields;
    fields.reserve(samples.size() * SampleFields);
    for (const Sample& sample : samples)
        fields.insert(fields.end(),
                      {static_cast<double>(sample.generation), static_cast<double>(sample.count.fish),
                       static_cast<double>(sample.count.sharks)});
    // A copy the page owns: the worker hands it over to the page.
    return val::global("Float64Array").new_(val(emscripten::typed_memory_view(fields.size(), fields.data())));
}

std::vector<Sample> SamplesOf(const val& array)
{
    const auto fields = emscripten::convertJSArrayToNumberVector<double>(array);
    std::vector<Sample> samples;
    // Takes whole samples and drops a remainder: of seven numbers, k = 0 and k = 3 give two
    // samples and the seventh is left out. Adding to k, rather than subtracting from the unsigned
    // size, also makes an empty array end the loop at once.
    for (std::size_t k = 0; k + SampleFields <= fields.size(); k += SampleFields)
        samples.push_back(
            {static_cast<std::int32_t>(fields[k]),
             {static_cast<std::int64_t>(fields[k + 1]), static_cast<std::int64_t>(fields[k + 2])}});
    return samples;
}

}  // namespace

// Does not report a refused form itself: the message stays in settings_.problem for the caller to
// ask.
PageExperiment::PageExperiment(const val& form)
    : settings_(ReadPageSettings(form)), world_(std::make_unique<OceanWorld>())
{
}

std::int32_t PageExperiment::RunCount() const
{
    // After a problem the plan may be unfilled, so it is not asked. This also makes SingleRun
    // false for a refused form.
    if (!settings_.problem.empty()) return 0;
    return static_cast<std::int32_t>(settings_.experiment.plan.RunCount());
}

// Static, as the header depends on no plan: the page can write it once above rows gathered from
// several workers.
std::string PageExperiment::RowsHeader()
{
    std::ostringstream header;
    experiment::WriteRowsHeader(header);
    return header.str();
}

std::string PageExperiment::SummaryHeader()
{
    std::ostringstream header;
    experiment::WriteSummaryHeader(header);
    return header.str();
}

// A saved state goes on in a copy of itself, named by its own parameters,
// as the runner's single run from --load-state.
experiment::PlannedRun PageExperiment::StartRun(std::int32_t run)
{
    experiment::PlannedRun start = experiment::StartOfRun(settings_.experiment, run);
    if (settings_.saved) {
        *world_ = *settings_.saved;
        // Only the parameters need replacing: ReadStart already made the plan with the saved
        // state's seed.
        start.params = world_->params;
    } else {
        experiment::StartWorld(*world_, settings_.experiment, start);
    }
    return start;
}

val PageExperiment::ComputeRun(std::int32_t run)
{
    // Set before the rows are written, which take their run from it, and kept for StateText.
    last_ = StartRun(run);
    std::vector<Sample> samples;
    experiment::RunSummary summary;
    experiment::RecordRun(
        *world_, settings_.experiment.recording,
        [&samples](const Sample& sample) {
            samples.push_back(sample);
            return true;
        },
        summary);
    std::ostringstream rows;
    // Written from the same samples that go into the array below, so text and numbers follow one
    // order.
    for (const Sample& sample : samples) experiment::WriteRow(rows, last_, sample);
    std::ostringstream summaryRow;
    experiment::WriteSummaryRow(summaryRow, last_, summary);
    val result = val::object();
    result.set("rows", rows.str());
    result.set("summary", summaryRow.str());
    result.set("samples", SamplesArray(samples));
    return result;
}

// World and seed both come from the latest ComputeRun; a further run replaces the two together.
std::string PageExperiment::StateText() const { return experiment::StateText(*world_, last_.seed); }

val PageExperiment::Png() const { return PngArray(world_->grids.CurrentView()); }

// Copies the fields' text as it stands rather than the parsed values, so a sweep is passed on as
// it was typed. Whether there is a saved state and whether it is a single run come from the
// constructor's form, so `form` should be that same one.
val PageExperiment::ExperimentFile(const val& form, const std::string& startName) const
{
    std::vector<experiment::OptionValue> options;
    const auto add = [&options](std::string_view name, std::string text) {
        options.push_back({std::string(name), std::move(text)});
    };
    // A saved state brings its seed and parameters, which the runner then refuses.
    if (!settings_.saved) {
        for (const std::string name : {"seed", "runs"}) add(name, form[name].as<std::string>());
        for (const ParameterInfo& parameter : Parameters)
            add(parameter.option, form[std::string(parameter.option)].as<std::string>());
    }
    for (const std::string name : {"generations", "every", "stop-when"})
        add(name, form[name].as<std::string>());
    // An empty name means the experiment has no start file to load.
    if (!startName.empty()) add("load-state", startName);
    for (const auto& [name, file] : PageDownloads(SingleRun())) add(name, std::string(file));
    const experiment::ExperimentText written = experiment::WriteExperimentText(options, "experiment.toml");
    val result = val::object();
    if (written.problem.empty()) {
        result.set("text", written.text);
    } else {
        result.set("problem", written.problem);
    }
    return result;
}

std::string PageExperiment::Plot(const val& runs) const
{
    const experiment::SweepPlan& plan = settings_.experiment.plan;
    std::vector<experiment::PlottedRun> plotted;
    const int count = runs["length"].as<int>();
    for (int k = 0; k < count; ++k) {
        const val run = runs[k];
        const auto number = run["run"].as<std::int32_t>();
        const experiment::PlannedRun start = experiment::RunOfPlan(plan, number);
        // The division groups repetitions of the same parameters: with 3 repetitions, runs 0 to 2
        // get 0 and runs 3 to 5 get 1.
        plotted.push_back({number, start.seed, number / plan.repetitions, SamplesOf(run["samples"])});
    }
    // Nothing to draw gives an empty string; the test must precede the front() calls below, which
    // need an element.
    if (plotted.empty() || plotted.front().samples.empty()) return {};
    std::ostringstream svg;
    // The layout starts at the first recorded generation, taken from the data instead of being
    // assumed to be 0.
    const std::int32_t first = plotted.front().samples.front().generation;
    experiment::WritePlot(svg, experiment::LayoutOf(plan, settings_.experiment.recording.generations, first),
                          plotted);
    return svg.str();
}

}  // namespace pelik::web
