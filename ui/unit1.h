#pragma once

// The main window: the ocean picture, the parameter controls, the run
// buttons and the monitors. Its handlers call into the one OceanWorld.

#include "forms/controls.h"
#include "forms/form.h"
#include "sim/ocean_world.h"
#include "ui/seed_sequence.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelik {

using forms::TButton;
using forms::TEdit;
using forms::TLabel;
using forms::TObject;
using forms::TPanel;
using forms::TTrackBar;

// One parameter with the edit that shows it and the slider that moves it.
struct ParameterControls {
    std::int32_t SimParams::*Parameter;
    TEdit* Edit;
    TTrackBar* Slider;
};

using ParameterField = std::int32_t SimParams::*;

class TForm1 : public forms::TForm {
public:
    // Without a first seed, every Initialize seeds from the clock; with one,
    // the first Initialize uses it and each later one the next number.
    explicit TForm1(std::optional<std::uint32_t> firstSeed = std::nullopt);

    TPanel* const PanelControls = Find<TPanel>("PanelControls");
    TLabel* const LabelFish = Find<TLabel>("LabelFish");
    TLabel* const LabelSharks = Find<TLabel>("LabelSharks");
    TLabel* const LabelBeginPop = Find<TLabel>("LabelBeginPop");
    TLabel* const LabelGestation = Find<TLabel>("LabelGestation");
    TLabel* const LabelStomachSize = Find<TLabel>("LabelStomachSize");
    TTrackBar* const TrackBarFishBeginPop = Find<TTrackBar>("TrackBarFishBeginPop");
    TTrackBar* const TrackBarSharksBeginPop = Find<TTrackBar>("TrackBarSharksBeginPop");
    TTrackBar* const TrackBarFishGestation = Find<TTrackBar>("TrackBarFishGestation");
    TTrackBar* const TrackBarSharksGestation = Find<TTrackBar>("TrackBarSharksGestation");
    TTrackBar* const TrackBarSharksStomachSize = Find<TTrackBar>("TrackBarSharksStomachSize");
    TLabel* const LabelControls = Find<TLabel>("LabelControls");
    TEdit* const EditFishBeginPop = Find<TEdit>("EditFishBeginPop");
    TEdit* const EditSharksBeginPop = Find<TEdit>("EditSharksBeginPop");
    TEdit* const EditFishGestation = Find<TEdit>("EditFishGestation");
    TEdit* const EditSharksGestation = Find<TEdit>("EditSharksGestation");
    TEdit* const EditSharksStomachSize = Find<TEdit>("EditSharksStomachSize");
    TPanel* const PanelMonitors = Find<TPanel>("PanelMonitors");
    TLabel* const Label1 = Find<TLabel>("Label1");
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
    void EditFishBeginPopChange(TObject* Sender);
    void EditSharksBeginPopChange(TObject* Sender);
    void EditFishGestationChange(TObject* Sender);
    void EditSharksGestationChange(TObject* Sender);
    void EditSharksStomachSizeChange(TObject* Sender);
    void TrackBarFishBeginPopChange(TObject* Sender);
    void TrackBarSharksBeginPopChange(TObject* Sender);
    void TrackBarFishGestationChange(TObject* Sender);
    void TrackBarSharksGestationChange(TObject* Sender);
    void TrackBarSharksStomachSizeChange(TObject* Sender);
    void ButtonStepClick(TObject* Sender);
    void ButtonGoStopClick(TObject* Sender);
    void ButtonInitializeClick(TObject* Sender);
    void ButtonFillOceanFishClick(TObject* Sender);

    // True while a "Go" run is in progress.
    bool Running() const { return running_; }

private:
    void InitializeSequence();
    void SyncParameterControls();
    const ParameterControls& RowOf(ParameterField parameter) const;
    void ParameterTyped(ParameterField parameter);
    void ParameterSlid(ParameterField parameter);
    void DrawOcean(const OceanView& grid);
    void RunOneGeneration();
    void RunUntilStopped();

    std::vector<ParameterControls> ParameterRows() const;

    // In the order the parameter controls are filled.
    const std::vector<ParameterControls> parameterRows_ = ParameterRows();

    SeedSequence seeds_;
    bool running_ = false;
};

}  // namespace pelik
