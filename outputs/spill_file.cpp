/*
 * Picks a folder for a batch's waiting runs and opens a descriptor there to a file that has no
 * name. The folder and base name are settled first, then an unnamed open is tried, then a named
 * file, and a system_error is thrown if both fail. The descriptor goes to the caller, and nothing
 * here closes it.
 */
#include "outputs/spill_file.h"

#include "outputs/leftover_files.h"
#include "text/quoted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace pelik::outputs {
namespace {

struct SpillPlace {
    std::filesystem::path folder;
    std::string name;  // the output's, whose leftovers the file's would be
};

SpillPlace PlaceFor(const OutputTarget& output)
{
    const std::filesystem::path& destination = output.Destination();
    if (output.GetKind() == OutputTarget::Kind::File && !destination.empty())
        return {destination.parent_path(), destination.filename().string()};
    // An empty TMPDIR counts as unset, so TMPDIR="" gives /tmp.
    const char* folder = std::getenv("TMPDIR");
    return {folder != nullptr && *folder != '\0' ? folder : "/tmp", "planet-pelik-batch"};
}

// Kernels and file systems without O_TMPFILE refuse it in several ways;
// any refusal takes the named way.
int OpenNamed(const SpillPlace& place)
{
    const TemporaryFile file = MakeTemporaryFile(place.folder, place.name);
    // The open descriptor keeps the data alive after the name is gone; the space is freed at its
    // last close.
    if (file.descriptor >= 0) (void)::unlink(file.path.c_str());
    return file.descriptor;
}

}  // namespace

int OpenSpillFile(const OutputTarget& output)
{
    const SpillPlace place = PlaceFor(output);
    int descriptor = ::open(place.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) descriptor = OpenNamed(place);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a temporary file in " + Quoted(place.folder.string()) +
                                    " for the runs waiting their turn");
    return descriptor;
}

}  // namespace pelik::outputs
