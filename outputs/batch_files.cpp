/*
 * Routes each run's formatted bytes to its output, and to a progress file as well when every
 * output is a file. Without KeptRuns, Write lets the formatter write straight to the output's
 * stream; with it, the formatter fills Pieces, which hands its buffer on to KeptRuns whenever it
 * is full or flushed. Begin comes before the first Write and Settle after the last, and Finish
 * drops KeptRuns for good.
 */
#include "outputs/batch_files.h"

namespace pelik::outputs {

BatchFiles::BatchFiles(const std::vector<KeptOutput>& outputs) : outputs_(outputs)
{
    if (KeptRuns::CanKeep(outputs)) kept_.emplace(outputs);
}

KeptRuns::Start BatchFiles::Begin(bool resume, std::int32_t firstRun)
{
    if (!kept_) return {};
    return kept_->Begin(resume, firstRun);
}

bool BatchFiles::Write(std::size_t k, std::int32_t run, const std::function<void(std::ostream&)>& format)
{
    std::ostream& stream = outputs_.at(k).target->Stream();
    if (!kept_) {
        format(stream);
        return static_cast<bool>(stream);
    }
    if (!kept_->BeginRun(k, run)) return false;
    // A failure in an earlier run leaves error bits on this shared stream, which would swallow
    // everything the formatter writes now.
    bytes_.clear();
    pieces_.Begin(*kept_, k);
    format(bytes_);
    return pieces_.End() && kept_->EndRun(k);
}

std::string BatchFiles::Settle()
{
    if (!kept_) return {};
    std::string problem = kept_->Problem();
    if (problem.empty()) problem = kept_->Sync();
    return problem;
}

void BatchFiles::Finish(End end, bool runsToKeep)
{
    if (!kept_) return;
    if (end == End::Whole) kept_->Remove();
    // Refused: nothing of ours to touch.
    if (end == End::Failed || (end == End::Stopped && !runsToKeep)) kept_->Discard();
    kept_.reset();
}

// A piece the size of the output's own buffer.
BatchFiles::Pieces::Pieces() : buffer_(64 * 1024) {}

void BatchFiles::Pieces::Begin(KeptRuns& kept, std::size_t k)
{
    kept_ = &kept;
    k_ = k;
    whole_ = true;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool BatchFiles::Pieces::End() { return Pass() && whole_; }

bool BatchFiles::Pieces::Pass()
{
    const std::string_view piece(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // overflow stores its character right after this, so the buffer must be empty again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    // Unflushed, a run of 150,000 bytes arrives as 65,536, 65,536 and 18,928. Once a piece is
    // refused, the rest are dropped until Begin.
    if (!piece.empty() && whole_) whole_ = kept_->AddBytes(k_, piece);
    return whole_;
}

BatchFiles::Pieces::int_type BatchFiles::Pieces::overflow(int_type c)
{
    if (!Pass()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int BatchFiles::Pieces::sync() { return Pass() ? 0 : -1; }

}  // namespace pelik::outputs
