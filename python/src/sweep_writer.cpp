/*
 * Runs a sweep and writes each finished run's rows, and its summary if asked for, through an
 * OutputSet and the BatchFiles that keep progress. The outputs are opened first, then Begin tells
 * how many runs are already kept, and the batch goes on from there with the GIL released. Failures
 * met meanwhile are held back and raised once the GIL is held again. After Begin, each way out
 * that is handled here calls Finish with how the batch ended before it raises or returns.
 */
#include "python/src/sweep_writer.h"

#include "experiment/batch_run.h"
#include "experiment/csv_rows.h"
#include "experiment/run_identity.h"
#include "outputs/batch_files.h"
#include "outputs/output_set.h"
#include "outputs/spill_file.h"
#include "python/src/batch_checks.h"
#include "python/src/without_gil.h"

#include <sstream>
#include <system_error>
#include <vector>

namespace pelik::python {
namespace {

using outputs::BatchFiles;
using outputs::KeptOutput;
using outputs::KeptRuns;

// Sets the Python error and then throws pybind11's wrapper for it, so the GIL must be held; code
// inside WithoutGil must not call this.
[[noreturn]] void RaiseOsError(const std::string& problem)
{
    PyErr_SetString(PyExc_OSError, problem.c_str());
    throw py::error_already_set();
}

std::vector<outputs::OutputRequest> Requests(const SweepFiles& files)
{
    // The rows come first and the summary second; WriteSweep relies on this order when it uses
    // outputs 0 and 1.
    std::vector<outputs::OutputRequest> requests{{"CSV", files.rows}};
    if (files.summary) requests.push_back({"summary", *files.summary});
    for (auto& request : requests) {
        // The runner's word for standard output means a file here.
        if (request.path == outputs::StandardOutputPath) request.path = "./-";
    }
    return requests;
}

}  // namespace

void WriteSweep(const experiment::Experiment& experiment, const SweepFiles& files, std::int32_t threads,
                py::handle progress)
{
    // The output set wants a console, so it gets a string stream whose text is dropped and nothing
    // is printed into the Python session.
    std::ostringstream unused;
    const outputs::Console console{unused, unused};
    outputs::OutputSet set(Requests(files), console);
    if (const std::string problem = set.Open(); !problem.empty()) RaiseOsError(problem);
    // Each output carries an identity made from the experiment and the kind of file, so the rows
    // and the summary are told apart.
    std::vector<KeptOutput> kept{{&set.At(0), experiment::RunIdentity(experiment, 0, "rows")}};
    if (files.summary) kept.push_back({&set.At(1), experiment::RunIdentity(experiment, 0, "summary")});
    BatchFiles batch(kept);
    if (!batch.Keeps() && files.resume)
        throw py::value_error("resume=True needs path and summary_path to name files");
    experiment::WriteRowsHeader(set.At(0).Stream());
    if (files.summary) experiment::WriteSummaryHeader(set.At(1).Stream());
    const KeptRuns::Start start = batch.Begin(files.resume, 0);
    // Progress that belongs to another sweep is the caller's mistake and gives a ValueError; other
    // problems at the start are file errors and give an OSError.
    if (start.foreign) {
        batch.Finish(BatchFiles::End::Refused);
        throw py::value_error(start.problem);
    }
    if (!start.problem.empty()) {
        batch.Finish(BatchFiles::End::Failed);
        RaiseOsError(start.problem);
    }
    const auto runs = static_cast<std::int32_t>(experiment.plan.RunCount());
    // Run numbers count from 0, so the number of kept runs is also the next run to do: with 40 of
    // 100 kept, the batch covers 40 to 99.
    std::int32_t next = start.runs;
    BatchChecks checks(progress, runs);
    const auto take = [&](experiment::RecordedRun&& run) {
        bool written = batch.Write(0, run.start.run, [&run](std::ostream& to) {
            experiment::WriteRows(to, run.start, run.samples);
        });
        // Write stands before && written so that the summary row is attempted even when the rows
        // failed; the other order would skip it.
        if (files.summary)
            written = batch.Write(1, run.start.run, [&run](std::ostream& to) {
                experiment::WriteSummaryRow(to, run.start, run.summary);
            }) && written;
        next = run.start.run + 1;
        // AfterRun is asked only when all writes succeeded, yet next has already moved past this
        // run.
        return written && checks.AfterRun(next);
    };
    // True at once when every run was kept by an earlier call; the batch is then skipped and the
    // files only need finishing.
    bool complete = next == runs;
    // The runs waiting for their turn spill beside the rows.
    const auto spill = [&set] { return outputs::OpenSpillFile(set.At(0)); };
    std::string spillProblem;
    if (!complete) {
        WithoutGil([&] {
            const experiment::BatchPlan plan{next, runs, threads};
            try {
                complete = experiment::RunBatch(experiment, plan, take, {}, {}, {}, spill);
            } catch (const std::system_error& failure) {
                // Only the text is kept here, because raising a Python error needs the GIL, which
                // is released inside this block.
                spillProblem = failure.what();
            }
        });
    }
    // Settled before the end is decided, so that a problem with the kept runs is raised ahead of
    // an interruption.
    if (const std::string problem = batch.Settle(); !problem.empty()) {
        batch.Finish(BatchFiles::End::Failed);
        RaiseOsError(problem);
    }
    // Stopped by Ctrl-C with runs to keep, the progress files stay for resume=True.
    if (!complete)
        batch.Finish(checks.Interrupted() ? BatchFiles::End::Stopped : BatchFiles::End::Failed, next > 0);
    // Comes before the two file errors below, so an interruption noted by the checks is what the
    // caller sees even if a write failed too.
    checks.RaiseFailure(py::none(), next,
                        "the sweep was interrupted; the same call with resume=True goes on");
    if (!spillProblem.empty()) RaiseOsError(spillProblem);
    if (!complete) RaiseOsError(set.At(0).WriteProblem());
    // The batch counts as whole only after every output has finished without a problem; a failure
    // at this last step still ends it as Failed.
    if (const std::string problem = set.FinishAll(); !problem.empty()) {
        batch.Finish(BatchFiles::End::Failed);
        RaiseOsError(problem);
    }
    batch.Finish(BatchFiles::End::Whole);
}

}  // namespace pelik::python
