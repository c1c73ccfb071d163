#pragma once

// The main window: the ocean picture, the parameter controls, the run
// buttons and the monitors. It owns the world it shows, and its handlers
// call into that world.

#include "forms/controls.h"
#include "forms/form.h"
#include "sim/ocean_world.h"
#include "ui/populations_window.h"
#include "ui/seed_sequence.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pelik {

using forms::TButton;
using forms::TEdit;
using forms::TObject;
using forms::TTrackBar;

using ParameterField = std::int32_t SimParams::*;

// One parameter with the edit that shows it and the slider that moves it.
struct ParameterControls {
    ParameterField Parameter;
    TEdit* Edit;
    TTrackBar* Slider;
};

class TForm1 : public forms::TForm {
public:
    // Without a first seed, every Initialize seeds from the clock; with one,
    // the first Initialize uses it and each later one the next number.
    explicit TForm1(std::optional<std::uint32_t> firstSeed = std::nullopt);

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

    // The world this window shows and its handlers change, made with the form
    // and gone with it.
    OceanWorld& World() { return world_; }
    const OceanWorld& World() const { return world_; }

    // True while a "Go" run is in progress.
    bool Running() const { return running_; }

    // The key that opens the "Populations" window; none of the window's
    // controls has a use for it.
    static constexpr int PopulationsKey = Qt::Key_F2;
    // Opens the "Populations" window, made at the first call, and brings it
    // to the front. Once made, it follows the ocean even while closed.
    void ShowPopulations();
    // The "Populations" window, or none until it is first opened.
    TFormPopulations* Populations() const { return populations_.get(); }

private:
    std::vector<ParameterControls> FindParameterRows() const;
    void BindHandlers();
    void InitializeSequence();
    void SyncParameterControls();
    void ParameterTyped(const ParameterControls& row);
    void ParameterSlid(const ParameterControls& row);
    void DrawOcean(const OceanView& grid);
    void RunOneGeneration();
    void RunUntilStopped();
    void ChartOcean();

    OceanWorld world_;
    // In the order the Initialize sequence fills them.
    const std::vector<ParameterControls> parameterRows_ = FindParameterRows();
    SeedSequence seeds_;
    bool running_ = false;
    std::unique_ptr<TFormPopulations> populations_;
};

}  // namespace pelik
