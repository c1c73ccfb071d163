#pragma once

// Where one output of a run goes. Standard output, and a path that names a
// stream (a FIFO, a terminal, /dev/null), are written as the run goes. Any
// other path is written to a temporary file beside it and renamed into place
// once the whole output is written: a run that fails or is stopped never
// leaves a half file under the name, nor touches the file it would replace.
// A symbolic link is followed, unless another user left it in a shared
// sticky folder such as /tmp.

#include "outputs/console.h"
#include "outputs/descriptor_stream.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::outputs {

// The path that stands for standard output.
inline constexpr std::string_view StandardOutputPath = "-";

// How a finished file is renamed into place: std::rename, unless a test has
// put a stand-in here to fail a set of outputs part way. Returns the one it
// replaces.
using RenameFunction = int (*)(const char* from, const char* to);
RenameFunction ReplaceRenameForTesting(RenameFunction rename);

class OutputTarget {
public:
    enum class Kind { StandardOutput, Stream, File };

    // Which file a path or descriptor reaches, whatever it is called.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool isNullDevice = false;
        bool operator==(const Identity&) const = default;
    };

    // Looks at the path without changing anything. `what` names the output
    // in messages: "CSV", "dump".
    OutputTarget(std::string_view what, std::string_view path, const Console& console);
    // Removes the temporary file of an output that was not put in place,
    // and the replaced file kept for one that was.
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& What() const { return what_; }
    // "standard output" or the quoted path, for messages.
    std::string Name() const;
    // Where a file goes, links followed; empty for a stream, or when that
    // cannot be known.
    const std::filesystem::path& Destination() const { return place_; }

    // Whether writing both would mix two outputs in one file. /dev/null
    // takes any number.
    bool SameFileAs(const OutputTarget& other) const;

    // Creates the temporary file, or opens the stream. Nothing that exists is
    // changed; false when the output cannot be written, with OpenProblem().
    bool Open();
    std::string OpenProblem() const;

    std::ostream& Stream();

    // Flushes, and forces a file to disk and closes it: a full disk can
    // show only here. The output is whole only when this returns true.
    bool Finish();
    // Renames a finished file into place, keeping the file it replaces
    // under a second name until RollBack or DropOld; nothing to do for a
    // stream. A rename that fails leaves everything as it was.
    bool Commit();
    // Undoes a Commit: the replaced file back under its name, or no file
    // where there was none.
    void RollBack();
    // Lets go of the replaced file once the whole set is in place; done
    // too when the target goes.
    void DropOld();
    // What went wrong in Finish or Commit, as one line without the program's
    // name: "could not write the CSV to 'x': No space left on device".
    std::string WriteProblem() const;

private:
    void Inspect();
    bool OpenTemporary();
    bool OpenStream();
    bool CloseDescriptor();
    bool KeepOld(bool& movedAside);
    void Discard();

    std::string what_;
    std::string path_;
    const Console& console_;
    Kind kind_ = Kind::File;
    std::optional<Identity> identity_;
    std::filesystem::path place_;         // where a file goes, links followed
    std::optional<mode_t> replacedMode_;  // of the file it replaces
    std::string openProblem_;
    std::string writeReason_;
    std::filesystem::path temporary_;
    std::filesystem::path kept_;  // the replaced file, while a commit may be undone
    int descriptor_ = -1;
    std::optional<DescriptorStream> stream_;
    bool committed_ = false;
};

}  // namespace pelik::outputs
