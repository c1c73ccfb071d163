// The main window's files: the ocean saved and opened in the runner's
// formats, written as the runner writes its outputs and refused with the
// runner's messages, in the error box.

#include "experiment/ocean_file.h"
#include "experiment/world_state.h"
#include "forms/exception.h"
#include "forms/platform_integer.h"
#include "outputs/whole_file.h"
#include "ui/unit1.h"

#include <QFileDialog>

namespace pelik {
namespace {

const QString StateFilter = QStringLiteral("Saved oceans (*.state);;All files (*)");

[[noreturn]] void Refuse(const std::string& problem)
{
    throw forms::Exception(QString::fromStdString(problem));
}

}  // namespace

// The dialog of the widget layer, the same on every platform; it starts
// where the last file was chosen.
QString TForm1::AskForFile(const QString& caption, const QString& filter, bool saving)
{
    QFileDialog dialog(this, caption, lastFolder_, filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    lastFolder_ = dialog.directory().absolutePath();
    return dialog.selectedFiles().front();
}

void TForm1::ActionSaveOceanExecute(TObject*)
{
    const QString path = AskForFile(QStringLiteral("Save the ocean"), StateFilter, true);
    if (path.isEmpty()) return;
    const std::string problem =
        outputs::WriteWholeFile("state", path.toStdString(), experiment::StateText(world_, seed_));
    if (!problem.empty()) Refuse(problem);
}

// A state brings its world whole; a list of cells, an ocean drawn by hand,
// takes the place of the current grid. A file that is neither changes
// nothing.
void TForm1::ActionOpenOceanExecute(TObject*)
{
    const QString path = AskForFile(QStringLiteral("Open an ocean"), StateFilter, false);
    if (path.isEmpty()) return;
    experiment::LoadedOcean loaded = experiment::LoadOceanFile(path.toStdString());
    if (!loaded.problem.empty()) Refuse(loaded.problem);
    if (loaded.saved.world) return TakeOpenedWorld(*loaded.saved.world, loaded.saved.seed);
    SetCurrentGrid(world_.grids, *loaded.drawn);
    DrawOcean(world_.grids.CurrentView());
    OceanCommanded();
}

// The world as it was saved, its generation, parameters and random state
// shown: the next Step goes on as the runner's --load-state does.
void TForm1::TakeOpenedWorld(const OceanWorld& world, std::uint32_t seed)
{
    world_ = world;
    seed_ = seed;
    ForgetStrokes();
    history_.Clear();
    EditIterations->SetText(forms::IntToStr(world_.Iterations));
    ShowParametersExactly();
    DrawOcean(world_.grids.CurrentView());
    ChartOcean();
}

}  // namespace pelik
