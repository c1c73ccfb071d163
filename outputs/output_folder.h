#pragma once

// A folder of files that a run fills as it goes, such as the numbered
// pictures of --frames. It is made as a private temporary folder beside its
// name (".NAME.planet-pelik-PID-XXXXXX.tmp") and renamed to the name only
// when every output of the run is whole: a run that fails or is stopped
// leaves no folder and no part of one. The name must be free or an empty
// folder, which the new one replaces; a folder with anything in it, a file,
// or a symbolic link there is refused, so that nothing of the user's is
// replaced, and no link, planted or not, is followed to the last name.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelik::outputs {

class OutputFolder {
public:
    // Looks at the path without changing anything. `what` names the output
    // in messages: "frames".
    OutputFolder(std::string_view what, std::string_view path);
    // Removes the temporary folder, with what is in it, unless it was put in
    // place.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::string& What() const { return what_; }
    // The quoted path, for messages.
    std::string Name() const;
    // Where the folder goes: its real parent folder and its name; empty
    // when that cannot be known.
    const std::filesystem::path& Destination() const { return place_; }

    // Makes the temporary folder; false when the output cannot be written,
    // with OpenProblem().
    bool Open();
    std::string OpenProblem() const;

    // Writes one new file into the folder. After a failure nothing more is
    // written and Finish fails.
    bool Add(std::string_view name, std::string_view bytes);
    // Forces the files to disk and gives the folder the mode it would have
    // had. The output is whole only when this returns true.
    bool Finish();
    // Renames the folder into place; a rename that fails leaves everything
    // as it was.
    bool Commit();
    // Undoes a Commit: no folder under the name, or the empty one again.
    void RollBack();
    // What went wrong in Add, Finish or Commit, as one line.
    std::string WriteProblem() const;

private:
    void Inspect();
    bool MakeTemporary();
    bool Failed(int error);

    std::string what_;
    std::string path_;
    std::filesystem::path place_;
    std::optional<mode_t> replacedMode_;  // of the empty folder it replaces
    mode_t mode_ = 0;                     // the mode the folder gets once whole
    std::string openProblem_;
    std::string writeReason_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;  // the temporary folder, while files go into it
    bool committed_ = false;
};

}  // namespace pelik::outputs
