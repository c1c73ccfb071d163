#pragma once

// A small batch or sweep in the page, run by run: each of the page's
// workers holds one and computes the runs it is given; the page puts their
// rows together in run order, as the runner writes them, and asks one for
// the plot of them all.

#include "experiment/experiment.h"
#include "web/binding/page_settings.h"

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>

namespace pelik::web {

class PageExperiment {
public:
    // See ReadPageSettings for the form.
    explicit PageExperiment(const emscripten::val& form);

    // Why the form cannot be run, or "".
    const std::string& Problem() const { return settings_.problem; }
    std::int32_t RunCount() const;
    std::uint32_t FirstSeed() const { return settings_.experiment.plan.firstSeed; }
    // One run, whose ocean can be shown and saved at its end.
    bool SingleRun() const { return RunCount() == 1; }

    static std::string RowsHeader();
    static std::string SummaryHeader();

    // Run k from its start to its end: {rows, summary, samples}, the CSV
    // lines of its rows and its summary, and an Int32Array of generation,
    // fish, sharks for each row.
    emscripten::val ComputeRun(std::int32_t run);

    // The ocean at the end of the run last computed, as --save-state and
    // --png write it.
    std::string StateText() const;
    emscripten::val Png() const;

    // The experiment file that repeats this experiment in the runner, its
    // outputs named as the page names its downloads, and its start, if any,
    // as `startName` beside it. {text} or {problem}.
    emscripten::val ExperimentFile(const emscripten::val& form, const std::string& startName) const;

    // The runner's --svg of the runs given as {run, samples}, in run order.
    std::string Plot(const emscripten::val& runs) const;

private:
    experiment::PlannedRun StartRun(std::int32_t run);

    PageSettings settings_;
    std::unique_ptr<OceanWorld> world_;
    experiment::PlannedRun last_;
};

}  // namespace pelik::web
