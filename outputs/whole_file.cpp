#include "outputs/whole_file.h"

#include "outputs/output_target.h"

#include <sstream>

namespace pelik::outputs {

// No stream is ever named by a user's file, so the console is never written.
std::string WriteWholeFile(std::string_view what, const std::string& path, std::string_view bytes)
{
    std::ostringstream unused;
    const Console console{unused, unused};
    OutputTarget target(what, path, console);
    if (!target.Open()) return target.OpenProblem();
    target.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!target.Finish() || !target.Commit()) return target.WriteProblem();
    return {};
}

}  // namespace pelik::outputs
