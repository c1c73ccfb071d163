#include "ui/unit1.h"

#include "forms/application.h"
#include "forms/platform_integer.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "ui/ocean_picture.h"
#include "ui/ocean_world_instance.h"
#include "ui/unit1_layout.h"

#include <algorithm>
#include <iostream>

namespace pelik {
namespace {

using forms::IntToStr;
using forms::StrToInt;

const forms::TForm::HandlerTable<TForm1> Handlers = {
    {"ButtonEmptyClick", &TForm1::ButtonEmptyClick},
    {"ButtonFillOceanSharksClick", &TForm1::ButtonFillOceanSharksClick},
    {"ButtonRenderOceanClick", &TForm1::ButtonRenderOceanClick},
    {"ButtonCountFishSharksClick", &TForm1::ButtonCountFishSharksClick},
    {"FormShow", &TForm1::FormShow},
    {"EditFishBeginPopChange", &TForm1::EditFishBeginPopChange},
    {"EditSharksBeginPopChange", &TForm1::EditSharksBeginPopChange},
    {"EditFishGestationChange", &TForm1::EditFishGestationChange},
    {"EditSharksGestationChange", &TForm1::EditSharksGestationChange},
    {"EditSharksStomachSizeChange", &TForm1::EditSharksStomachSizeChange},
    {"TrackBarFishBeginPopChange", &TForm1::TrackBarFishBeginPopChange},
    {"TrackBarSharksBeginPopChange", &TForm1::TrackBarSharksBeginPopChange},
    {"TrackBarFishGestationChange", &TForm1::TrackBarFishGestationChange},
    {"TrackBarSharksGestationChange", &TForm1::TrackBarSharksGestationChange},
    {"TrackBarSharksStomachSizeChange", &TForm1::TrackBarSharksStomachSizeChange},
    {"ButtonStepClick", &TForm1::ButtonStepClick},
    {"ButtonGoStopClick", &TForm1::ButtonGoStopClick},
    {"ButtonInitializeClick", &TForm1::ButtonInitializeClick},
    {"ButtonFillOceanFishClick", &TForm1::ButtonFillOceanFishClick},
};

}  // namespace

TForm1::TForm1(std::optional<std::uint32_t> firstSeed) : TForm(Form1Layout()), seeds_(firstSeed)
{
    BindEvents(Handlers);
}

void TForm1::FormShow(TObject*) { InitializeSequence(); }

void TForm1::ButtonInitializeClick(TObject*) { InitializeSequence(); }

// The seed goes to standard error every time, so that any run watched here
// can be repeated: by this window with --seed, or by planet-pelik-sim.
void TForm1::InitializeSequence()
{
    std::cerr << "seed " << seeds_.Initialize(World()) << '\n' << std::flush;
    EditIterations->SetText(IntToStr(World().Iterations));
    SyncParameterControls();
}

// Each write runs the control's change handler when it changes the control;
// the slider takes the parameter as it stands after the edit's handler ran.
void TForm1::SyncParameterControls()
{
    for (const ParameterControls& row : parameterRows_) {
        row.Edit->SetText(IntToStr(World().params.*row.Parameter));
        row.Slider->SetPosition(World().params.*row.Parameter);
    }
}

std::vector<ParameterControls> TForm1::ParameterRows() const
{
    std::vector<ParameterControls> rows;
    for (const ParameterInfo* parameter : Form1ParameterOrder()) {
        rows.push_back(
            {parameter->field, Find<TEdit>(EditName(*parameter)), Find<TTrackBar>(SliderName(*parameter))});
    }
    return rows;
}

const ParameterControls& TForm1::RowOf(ParameterField parameter) const
{
    return *std::ranges::find(parameterRows_, parameter, &ParameterControls::Parameter);
}

void TForm1::ParameterTyped(ParameterField parameter)
{
    const ParameterControls& row = RowOf(parameter);
    // An emptied edit is on its way to a new number: keep what is in force.
    if (row.Edit->Text().isEmpty()) return;
    World().params.*parameter = StrToInt(row.Edit->Text());
    row.Slider->SetPosition(World().params.*parameter);
    forms::Application().ProcessMessages();
}

void TForm1::ParameterSlid(ParameterField parameter)
{
    const ParameterControls& row = RowOf(parameter);
    World().params.*parameter = row.Slider->Position();
    row.Edit->SetText(IntToStr(World().params.*parameter));
    forms::Application().ProcessMessages();
}

void TForm1::EditFishBeginPopChange(TObject*) { ParameterTyped(&SimParams::FishBeginPop); }
void TForm1::EditSharksBeginPopChange(TObject*) { ParameterTyped(&SimParams::SharksBeginPop); }
void TForm1::EditFishGestationChange(TObject*) { ParameterTyped(&SimParams::FishGestation); }
void TForm1::EditSharksGestationChange(TObject*) { ParameterTyped(&SimParams::SharksGestation); }
void TForm1::EditSharksStomachSizeChange(TObject*) { ParameterTyped(&SimParams::SharksStomachSize); }
void TForm1::TrackBarFishBeginPopChange(TObject*) { ParameterSlid(&SimParams::FishBeginPop); }
void TForm1::TrackBarSharksBeginPopChange(TObject*) { ParameterSlid(&SimParams::SharksBeginPop); }
void TForm1::TrackBarFishGestationChange(TObject*) { ParameterSlid(&SimParams::FishGestation); }
void TForm1::TrackBarSharksGestationChange(TObject*) { ParameterSlid(&SimParams::SharksGestation); }
void TForm1::TrackBarSharksStomachSizeChange(TObject*) { ParameterSlid(&SimParams::SharksStomachSize); }

void TForm1::DrawOcean(const OceanView& grid) { pelik::DrawOcean(Canvas, grid); }

void TForm1::ButtonRenderOceanClick(TObject*) { DrawOcean(World().grids.CurrentView()); }

// Pending events are handled after each generation: that is where any button
// pressed during a run, "Stop" included, gets its turn.
void TForm1::RunOneGeneration()
{
    StepGeneration(World(), [this](const OceanView& next) { DrawOcean(next); });
    EditIterations->SetText(IntToStr(World().Iterations));
    forms::Application().ProcessMessages();
}

void TForm1::RunUntilStopped()
{
    while (running_) RunOneGeneration();
}

void TForm1::ButtonStepClick(TObject*) { RunOneGeneration(); }

// "Stop" is this same handler, reached from inside the running loop's event
// processing; it clears the flag and the outer call's loop then ends.
void TForm1::ButtonGoStopClick(TObject*)
{
    running_ = !running_;
    if (!running_) {
        ButtonGoStop->SetCaption(QStringLiteral("Go"));
        return;
    }
    ButtonGoStop->SetCaption(QStringLiteral("Stop"));
    RunUntilStopped();
}

void TForm1::ButtonEmptyClick(TObject*) { ClearOcean(World()); }

void TForm1::ButtonFillOceanFishClick(TObject*) { PutInFish(World()); }

void TForm1::ButtonFillOceanSharksClick(TObject*) { PutInSharks(World()); }

void TForm1::ButtonCountFishSharksClick(TObject*)
{
    const PopulationCount count = CountPopulation(World());
    EditFishPop->SetText(IntToStr(count.fish));
    EditSharkPop->SetText(IntToStr(count.sharks));
}

}  // namespace pelik
