#pragma once

// The main window: the ocean picture, the parameter controls, the run
// buttons and the monitors. It owns the world it shows, and its handlers
// call into that world. Beyond its buttons, the picture's context menu and
// the keys it lists set the speed, draw and inspect cells, save and open
// the ocean, its picture and its animation.

#include "forms/action.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "sim/ocean_world.h"
#include "ui/cell_place.h"
#include "ui/gif_recording.h"
#include "ui/ocean_drawing.h"
#include "ui/picture_view.h"
#include "ui/population_history.h"
#include "ui/populations_window.h"
#include "ui/run_pacer.h"
#include "ui/seed_sequence.h"
#include "ui/window_settings.h"

#include <QMenu>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pelik {

using forms::TAction;
using forms::TButton;
using forms::TEdit;
using forms::TMouse;
using forms::TObject;
using forms::TTrackBar;

using ParameterField = std::int32_t SimParams::*;

// One parameter with the edit that shows it and the slider that moves it.
struct ParameterControls {
    ParameterField Parameter;
    TEdit* Edit;
    TTrackBar* Slider;
};

// A row of the table of commands (unit1_menu.cpp).
struct Form1Command;

class TForm1 : public forms::TForm {
public:
    // Without a first seed, every Initialize seeds from the clock; with one,
    // the first Initialize uses it and each later one the next number.
    explicit TForm1(std::optional<std::uint32_t> firstSeed = std::nullopt);
    // The parameters are shown as given once the window is first shown,
    // also beyond a slider's range.
    explicit TForm1(const WindowSettings& settings);
    // A recording still going is finished and put in place.
    ~TForm1() override;

    // The controls the handlers write to and the buttons. The parameters'
    // edits and sliders are found from the parameter table; the labels and
    // panels, which nothing changes, are only named in the layout.
    TEdit* const EditIterations = Find<TEdit>("EditIterations");
    TEdit* const EditFishPop = Find<TEdit>("EditFishPop");
    TEdit* const EditSharkPop = Find<TEdit>("EditSharkPop");
    TButton* const ButtonEmpty = Find<TButton>("ButtonEmpty");
    TButton* const ButtonFillOceanSharks = Find<TButton>("ButtonFillOceanSharks");
    TButton* const ButtonRenderOcean = Find<TButton>("ButtonRenderOcean");
    TButton* const ButtonStep = Find<TButton>("ButtonStep");
    TButton* const ButtonGoStop = Find<TButton>("ButtonGoStop");
    TButton* const ButtonInitialize = Find<TButton>("ButtonInitialize");
    TButton* const ButtonFillOceanFish = Find<TButton>("ButtonFillOceanFish");
    TButton* const ButtonCountFishSharks = Find<TButton>("ButtonCountFishSharks");

    void ButtonEmptyClick(TObject* Sender);
    void ButtonFillOceanSharksClick(TObject* Sender);
    void ButtonRenderOceanClick(TObject* Sender);
    void ButtonCountFishSharksClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void ButtonStepClick(TObject* Sender);
    void ButtonGoStopClick(TObject* Sender);
    void ButtonInitializeClick(TObject* Sender);
    void ButtonFillOceanFishClick(TObject* Sender);

    // The picture's mouse: drawing with the buttons, inspecting by hovering,
    // the context menu with the right button; on an ocean larger than the
    // picture, zooming with the wheel and moving the view with the middle
    // button.
    void FormMouseDown(TObject* Sender, const TMouse& Mouse);
    void FormMouseMove(TObject* Sender, const TMouse& Mouse);
    void FormMouseUp(TObject* Sender, const TMouse& Mouse);
    void FormMouseWheel(TObject* Sender, const TMouse& Mouse);
    void FormContextPopup(TObject* Sender, const TMouse& Mouse);

    // The context menu's commands, each also reached by its key.
    void ActionCopySeedExecute(TObject* Sender);
    void ActionUndoStrokeExecute(TObject* Sender);
    void ActionOpenOceanExecute(TObject* Sender);
    void ActionSaveOceanExecute(TObject* Sender);
    void ActionSavePictureExecute(TObject* Sender);
    void ActionRecordExecute(TObject* Sender);
    void ActionZoomInExecute(TObject* Sender);
    void ActionZoomOutExecute(TObject* Sender);
    void ActionShowWholeOceanExecute(TObject* Sender);

    // The world this window shows and its handlers change, made with the form
    // and gone with it.
    OceanWorld& World() { return world_; }
    const OceanWorld& World() const { return world_; }
    // The seed of the last Initialize, or of the state opened since.
    std::uint32_t Seed() const { return seed_; }

    // True while a "Go" run is in progress.
    bool Running() const { return running_; }

    // How fast "Go" runs and how often it paints; the context menu's
    // choices set it, and it takes effect between two generations.
    RunSpeed Speed() const { return speed_; }
    void SetSpeed(const RunSpeed& speed);
    // Where "Go" reads the time to keep its pace: the steady clock unless a
    // test gives its own.
    void SetRunClock(RunPacer::ReadClock clock) { clock_ = std::move(clock); }

    // What a plain drag on the picture draws; Shift draws sharks and Ctrl
    // water whatever is chosen.
    CellKind DrawingKind() const { return drawingKind_; }
    // True when the menu has a plain drag move the view instead.
    bool PlainDragMovesView() const { return plainDragMoves_; }

    // How the ocean lies in the picture: its scale and the part shown.
    const PictureView& View() const { return view_; }

    // The key that opens the "Populations" window; none of the window's
    // controls has a use for it.
    static constexpr int PopulationsKey = Qt::Key_F2;
    // Opens the "Populations" window, made at the first call, and brings it
    // to the front. It shows every generation since the last Initialize.
    void ShowPopulations();
    // The "Populations" window, or none until it is first opened.
    TFormPopulations* Populations() const { return populations_.get(); }
    // Fish and sharks at every generation since the last Initialize.
    const PopulationHistory& History() const { return history_; }

    // The context menu of the picture, with every command and its key.
    QMenu* ContextMenu() const { return contextMenu_.get(); }
    // The command of that name ("ActionSaveOcean"), or null.
    TAction* ActionNamed(const QString& name) const;
    // True from "Record a GIF" to "Stop recording".
    bool Recording() const { return recording_ != nullptr; }

private:
    std::vector<ParameterControls> FindParameterRows() const;
    void BindHandlers();
    void BindMouse();
    void InitializeSequence();
    void SyncParameterControls();
    void ShowParametersExactly();
    void ParameterTyped(const ParameterControls& row);
    void ParameterSlid(const ParameterControls& row);
    void DrawOcean(const OceanView& grid);
    void RunOneGeneration(bool paint = true);
    bool PaintsNextGeneration() const;
    void RunUntilStopped();
    void ChartOcean();
    void OceanCommanded();

    // Drawing and inspecting, in unit1_mouse.cpp.
    void PaintCells(const std::vector<CellPlace>& cells);
    void ForgetStrokes();
    void ShowCellTip(const TMouse& mouse);
    void RefreshCellTip();
    CellKind KindFor(const TMouse& mouse) const;
    bool MovesView(const TMouse& mouse) const;
    void FollowOceanSize();
    void ViewChanged();

    // The context menu and its commands, in unit1_menu.cpp.
    void MakeActions();
    TAction& AddAction(const QString& name, const QString& caption, const QString& key,
                       forms::TNotifyEvent handler, const QString& keyText = {});
    void AddCommands(std::span<const Form1Command> rows);
    void AddChoices(const char* prefix, std::span<const SpeedChoice> choices,
                    std::int32_t RunSpeed::*setting);
    void UpdateMenu(const std::optional<CellPlace>& cell);
    void CheckSpeedChoices();
    void UpdateUndoAction();
    void AddDrawingChoices();
    void UpdateViewActions();

    // Files, in unit1_files.cpp.
    QString AskForFile(const QString& caption, const QString& filter, bool saving);
    void TakeOpenedWorld(const OceanWorld& world, std::uint32_t seed);
    std::string StopRecording();

    OceanWorld world_;
    // In the order the Initialize sequence fills them.
    const std::vector<ParameterControls> parameterRows_ = FindParameterRows();
    SeedSequence seeds_;
    std::uint32_t seed_ = 0;
    std::optional<SimParams> startParams_;  // until the first show
    bool running_ = false;
    bool pictureBehind_ = false;  // generations made since the picture was last painted
    RunSpeed speed_;
    RunPacer::ReadClock clock_ = RunPacer::Clock::now;
    PopulationHistory history_;
    std::unique_ptr<TFormPopulations> populations_;
    OceanDrawing drawing_;
    CellKind drawingKind_ = Fish;
    bool plainDragMoves_ = false;
    PictureView view_;
    // Where the mouse was at the last step of a drag that moves the view.
    std::optional<QPoint> movingFrom_;
    Qt::MouseButton movingWith_ = Qt::NoButton;
    int wheelTurn_ = 0;  // eighths of a degree not yet a whole step
    // The cell the mouse points at and where, while its tip shows.
    struct Hover {
        CellPlace cell;
        QPoint global;
        QString shown;
    };
    std::optional<Hover> hovered_;
    // A window of its own, not one of the form's children, which are its controls.
    std::unique_ptr<QMenu> contextMenu_;
    std::map<QString, TAction*> actions_;
    TAction* undoAction_ = nullptr;
    QString lastFolder_;  // where the last file was chosen
    // Frames go in as the ocean leaves each generation, and the last when
    // the recording stops.
    std::unique_ptr<GifRecording> recording_;
    // Each speed and painting choice, and the setting and value it chooses.
    std::map<TAction*, std::pair<std::int32_t RunSpeed::*, std::int32_t>> choiceOf_;
};

}  // namespace pelik
