/*
 * Reads a file through a POSIX descriptor, chunk by chunk, until its end, its limit, an error or a
 * stop. A call that a signal interrupts is tried again only after `stopped` has been asked.
 */
#include "experiment/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace pelik::experiment {

// The stop is asked before every wait, so a signal that came just before
// is not missed.
FileText ReadWholeFile(const std::string& path, std::size_t most, const std::function<bool()>& stopped)
{
    return ReadWholeFile(path, most, {}, stopped);
}

FileText ReadWholeFile(const std::string& path, std::size_t most,
                       const std::function<std::size_t(std::string_view start)>& larger,
                       const std::function<bool()>& stopped)
{
    // Without `larger` the limit counts as already raised, so the empty function is never called.
    bool grown = !larger;
    const auto stop = [&stopped] { return stopped && stopped(); };
    int descriptor = -1;
    do {
        if (stop()) return {{}, EINTR};
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return {{}, errno};
    FileText file;
    std::array<char, 1 << 16> chunk;
    while (true) {
        if (!grown && file.text.size() >= most) {
            // Asked once at most, and the limit can only rise.
            most = std::max(most, larger(file.text));
            grown = true;
        }
        // A text of exactly `most` bytes reads on, since only the next read tells whether the file
        // ends there.
        if (file.text.size() > most) break;
        if (stop()) {
            file.error = EINTR;
            break;
        }
        const ssize_t got = ::read(descriptor, chunk.data(), chunk.size());
        if (got == 0) break;
        // EINTR falls through to the next round; other errors keep the text read so far.
        if (got < 0 && errno != EINTR) {
            file.error = errno;
            break;
        }
        if (got > 0) file.text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return file;
}

}  // namespace pelik::experiment
