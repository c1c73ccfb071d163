#pragma once

// A file read whole, once, by descriptor: a state, a drawn ocean or a points
// file. std::ifstream restarts a read that a signal interrupted, so a pipe
// whose writer is open but silent, or a FIFO nobody opens, would hold the
// program deaf to Ctrl-C for ever; this reader asks `stopped` before every
// wait instead.

#include <cstddef>
#include <functional>
#include <string>

namespace pelik::experiment {

// The text, up to one byte more than the most asked for (so that the caller
// can tell a file that is too large), or the error that ended the reading:
// errno's value, EINTR when a stop signal did.
struct FileText {
    std::string text;
    int error = 0;
};

FileText ReadWholeFile(const std::string& path, std::size_t most, const std::function<bool()>& stopped = {});

}  // namespace pelik::experiment
