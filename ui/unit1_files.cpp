// The main window's files: the ocean saved and opened in the runner's
// formats, written as the runner writes its outputs and refused with the
// runner's messages, in the error box.

#include "experiment/ocean_file.h"
#include "experiment/ocean_png.h"
#include "experiment/world_state.h"
#include "forms/exception.h"
#include "forms/platform_integer.h"
#include "outputs/whole_file.h"
#include "ui/unit1.h"

#include <QFileDialog>

#include <iostream>

namespace pelik {
namespace {

const QString StateFilter = QStringLiteral("Saved oceans (*.state);;All files (*)");
const QString PngFilter = QStringLiteral("PNG pictures (*.png);;All files (*)");
const QString GifFilter = QStringLiteral("GIF animations (*.gif);;All files (*)");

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
    experiment::LoadedOcean loaded = experiment::LoadOceanFile(path.toStdString(), {}, world_.Size());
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
    FollowOceanSize();
    ForgetStrokes();
    history_.Clear();
    EditIterations->SetText(forms::IntToStr(world_.Iterations));
    ShowParametersExactly();
    DrawOcean(world_.grids.CurrentView());
    ChartOcean();
}

// Nothing may leave a destructor: what goes wrong is said on standard
// error, where the window has gone.
TForm1::~TForm1()
{
    if (!recording_) return;
    std::string problem;
    try {
        problem = StopRecording();
    } catch (const std::exception& failure) {
        problem = failure.what();
    }
    if (!problem.empty()) std::cerr << "planet-pelik: " << problem << '\n' << std::flush;
}

// The ocean as it stands, as the runner's --png draws it, whatever the
// picture shows while "Go" paints only every k-th generation.
void TForm1::ActionSavePictureExecute(TObject*)
{
    const QString path = AskForFile(QStringLiteral("Save the picture"), PngFilter, true);
    if (path.isEmpty()) return;
    const std::optional<std::string> png = experiment::OceanPng(world_.grids.CurrentView());
    if (!png) Refuse("the picture could not be encoded");
    const std::string problem = outputs::WriteWholeFile("picture", path.toStdString(), *png);
    if (!problem.empty()) Refuse(problem);
}

// Starts a recording from the generation the ocean stands at, or stops the
// one going with the generation it stands at.
void TForm1::ActionRecordExecute(TObject*)
{
    if (recording_) {
        if (const std::string problem = StopRecording(); !problem.empty()) Refuse(problem);
        return;
    }
    const QString path = AskForFile(QStringLiteral("Record a GIF"), GifFilter, true);
    if (path.isEmpty()) return;
    auto recording = std::make_unique<GifRecording>(path.toStdString());
    if (const std::string problem = recording->Open(); !problem.empty()) Refuse(problem);
    recording_ = std::move(recording);
}

std::string TForm1::StopRecording()
{
    recording_->AddFrame(world_.grids.CurrentView());
    const std::string problem = recording_->Finish();
    recording_.reset();
    return problem;
}

}  // namespace pelik
