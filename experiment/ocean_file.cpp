#include "experiment/ocean_file.h"

#include "text/quoted.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace pelik::experiment {
namespace {

// A file's whole text, up to one byte more than any state, or the error
// that ended the reading: errno's value, EINTR when a stop signal did.
struct FileText {
    std::string text;
    int error = 0;
};

// Read by descriptor, since std::ifstream restarts a read that a signal
// interrupted: a pipe whose writer is open but silent, or a FIFO nobody
// opens, would hold the program deaf to Ctrl-C for ever. The stop is asked
// before every wait, so a signal that came just before is not missed.
FileText ReadWhole(const std::string& path, const std::function<bool()>& stopped)
{
    const auto stop = [&stopped] { return stopped && stopped(); };
    int descriptor = -1;
    do {
        if (stop()) return {{}, EINTR};
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return {{}, errno};
    FileText file;
    std::array<char, 1 << 16> chunk;
    while (file.text.size() <= LargestStateText) {
        if (stop()) {
            file.error = EINTR;
            break;
        }
        const ssize_t got = ::read(descriptor, chunk.data(), chunk.size());
        if (got == 0) break;
        if (got < 0 && errno != EINTR) {
            file.error = errno;
            break;
        }
        if (got > 0) file.text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return file;
}

}  // namespace

LoadedOcean LoadOceanFile(const std::string& path, const std::function<bool()>& stopped)
{
    const std::string name = Quoted(path);
    const FileText file = ReadWhole(path, stopped);
    if (file.error != 0) return {.problem = "cannot read " + name + ": " + std::strerror(file.error)};
    OceanFileReading reading = ReadOceanFileText(file.text);
    if (reading.problem) return {.problem = "cannot load " + name + ": " + reading.problem->Describe()};
    return {.saved = std::move(reading.run), .drawn = std::move(reading.cells)};
}

}  // namespace pelik::experiment
