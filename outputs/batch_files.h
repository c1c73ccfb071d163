#pragma once

// The outputs a batch writes run by run (its rows, its summary), for every
// front end that runs batches to files: each finished run's bytes go to
// its outputs in run order, and, when every one of them is a file, into a
// progress file beside each, so that a stopped or killed batch can be
// resumed. How the batch ends decides what becomes of the progress files.

#include "outputs/kept_runs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace pelik::outputs {

class BatchFiles {
public:
    // Keeps the runs only when every output is a file: a stream's reader
    // has had them already.
    explicit BatchFiles(const std::vector<KeptOutput>& outputs);
    BatchFiles(const BatchFiles&) = delete;
    BatchFiles& operator=(const BatchFiles&) = delete;

    bool Keeps() const { return kept_.has_value(); }
    KeptRuns* Kept() { return kept_ ? &*kept_ : nullptr; }

    // With progress files: takes up a stopped batch's with `resume`, or
    // starts new ones (see KeptRuns::Begin). Without: nothing is kept.
    KeptRuns::Start Begin(bool resume, std::int32_t firstRun);

    // Output k's bytes of `run`, as `format` writes them; whether they were
    // written to the output (and kept).
    bool Write(std::size_t k, std::int32_t run, const std::function<void(std::ostream&)>& format);

    // Once the runs are written: what went wrong keeping them, after forcing
    // them to disk; "" when nothing did.
    std::string Settle();

    // How the batch ended, and so what becomes of the progress files: a
    // whole batch's go; a stopped one keeps them for --resume when it has
    // runs to keep; a failed one removes those it made and leaves those it
    // took up, with their runs; a progress file of another command, which
    // Begin refused, is left alone. After the first call the rest do nothing.
    enum class End { Whole, Stopped, Failed, Refused };
    void Finish(End end, bool runsToKeep = true);

private:
    // Passes what is written to it on to KeptRuns::AddBytes a piece at a
    // time, so that a long run's bytes are never held whole.
    class Pieces : public std::streambuf {
    public:
        Pieces();
        void Begin(KeptRuns& kept, std::size_t k);
        // Passes on the last piece; whether every piece was kept.
        bool End();

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool Pass();

        KeptRuns* kept_ = nullptr;
        std::size_t k_ = 0;
        bool whole_ = true;
        std::vector<char> buffer_;
    };

    std::vector<KeptOutput> outputs_;
    std::optional<KeptRuns> kept_;
    Pieces pieces_;
    std::ostream bytes_{&pieces_};  // one run's bytes for one output
};

}  // namespace pelik::outputs
