#pragma once

// A file read whole, once, by descriptor: a state, a drawn ocean or a points
// file. std::ifstream restarts a read that a signal interrupted, so a pipe
// whose writer is open but silent, or a FIFO nobody opens, would hold the
// program deaf to Ctrl-C for ever; this reader asks `stopped` before every
// wait instead.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pelik::experiment {

// The text, up to one byte more than the most asked for (so that the caller
// can tell a file that is too large), or the error that ended the reading:
// errno's value, EINTR when a stop signal did.
struct FileText {
    std::string text;
    int error = 0;
};

FileText ReadWholeFile(const std::string& path, std::size_t most, const std::function<bool()>& stopped = {});

// The same, where what a file may hold depends on how it begins (a state
// says its ocean's size at its top): once the text reaches `most`, `larger`
// is asked, given the text so far, for the limit of that file.
FileText ReadWholeFile(const std::string& path, std::size_t most,
                       const std::function<std::size_t(std::string_view start)>& larger,
                       const std::function<bool()>& stopped = {});

}  // namespace pelik::experiment
