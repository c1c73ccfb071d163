#include "ui/unit1.h"

#include "forms/application.h"
#include "forms/platform_integer.h"
#include "sim/generation_step.h"
#include "sim/ocean_commands.h"
#include "ui/ocean_picture.h"
#include "ui/unit1_layout.h"

#include <iostream>

namespace pelik {
namespace {

using forms::IntToStr;
using forms::StrToInt;

// The parameters' handlers are not here: BindHandlers makes them from the
// parameter rows, under the names the layout gives them.
const forms::TForm::HandlerTable<TForm1> Handlers = {
    {"ButtonEmptyClick", &TForm1::ButtonEmptyClick},
    {"ButtonFillOceanSharksClick", &TForm1::ButtonFillOceanSharksClick},
    {"ButtonRenderOceanClick", &TForm1::ButtonRenderOceanClick},
    {"ButtonCountFishSharksClick", &TForm1::ButtonCountFishSharksClick},
    {"FormShow", &TForm1::FormShow},
    {"ButtonStepClick", &TForm1::ButtonStepClick},
    {"ButtonGoStopClick", &TForm1::ButtonGoStopClick},
    {"ButtonInitializeClick", &TForm1::ButtonInitializeClick},
    {"ButtonFillOceanFishClick", &TForm1::ButtonFillOceanFishClick},
};

}  // namespace

TForm1::TForm1(std::optional<std::uint32_t> firstSeed) : TForm1(WindowSettings{.seed = firstSeed}) {}

TForm1::TForm1(const WindowSettings& settings)
    : TForm(Form1Layout()), seeds_(settings.seed), startParams_(settings.params), speed_(settings.speed)
{
    world_.params = settings.params;
    BindHandlers();
    BindKey(PopulationsKey, [this](TObject*) { ShowPopulations(); });
    BindMouse();
    MakeActions();
}

std::vector<ParameterControls> TForm1::FindParameterRows() const
{
    std::vector<ParameterControls> rows;
    for (const ParameterInfo* parameter : Form1ParameterOrder()) {
        rows.push_back(
            {parameter->field, Find<TEdit>(EditName(*parameter)), Find<TTrackBar>(SliderName(*parameter))});
    }
    return rows;
}

// Every parameter's edit and slider share one handler each, told apart by
// the row they are bound with.
void TForm1::BindHandlers()
{
    EventHandlers handlers = MemberHandlers(Handlers);
    for (const ParameterControls& row : parameterRows_) {
        handlers.emplace(EventOf(*row.Edit), [this, row](TObject*) { ParameterTyped(row); });
        handlers.emplace(EventOf(*row.Slider), [this, row](TObject*) { ParameterSlid(row); });
    }
    BindEvents(handlers);
}

// The parameters the window was started with are then shown as they are:
// the Initialize sequence cuts one beyond its slider's range back to the
// slider's end, as the sliders first move from where the layout puts them.
void TForm1::FormShow(TObject*)
{
    InitializeSequence();
    if (!startParams_) return;
    world_.params = *startParams_;
    startParams_.reset();
    ShowParametersExactly();
}

void TForm1::ButtonInitializeClick(TObject*) { InitializeSequence(); }

// The seed goes to standard error every time, so that any run watched here
// can be repeated: by this window with --seed, or by planet-pelik-sim.
void TForm1::InitializeSequence()
{
    seed_ = seeds_.Initialize(world_);
    std::cerr << "seed " << seed_ << '\n' << std::flush;
    FollowOceanSize();
    ForgetStrokes();
    history_.Clear();
    if (populations_) populations_->Refresh();
    EditIterations->SetText(IntToStr(world_.Iterations));
    SyncParameterControls();
}

// Each write runs the control's change handler when it changes the control;
// the slider takes the parameter as it stands after the edit's handler ran.
void TForm1::SyncParameterControls()
{
    for (const ParameterControls& row : parameterRows_) {
        row.Edit->SetText(IntToStr(world_.params.*row.Parameter));
        row.Slider->SetPosition(world_.params.*row.Parameter);
    }
}

// Parameters as they stand, also beyond a slider's range: each slider
// first, whose handler stores its clamped position, then the edit, whose
// handler stores the value itself and leaves the slider at its end.
void TForm1::ShowParametersExactly()
{
    const SimParams params = world_.params;
    for (const ParameterControls& row : parameterRows_) {
        row.Slider->SetPosition(params.*row.Parameter);
        row.Edit->SetText(IntToStr(params.*row.Parameter));
    }
}

void TForm1::ParameterTyped(const ParameterControls& row)
{
    // An emptied edit is on its way to a new number: keep what is in force.
    if (row.Edit->Text().isEmpty()) return;
    world_.params.*row.Parameter = StrToInt(row.Edit->Text());
    row.Slider->SetPosition(world_.params.*row.Parameter);
    forms::Application().ProcessMessages();
}

void TForm1::ParameterSlid(const ParameterControls& row)
{
    world_.params.*row.Parameter = row.Slider->Position();
    row.Edit->SetText(IntToStr(world_.params.*row.Parameter));
    forms::Application().ProcessMessages();
}

void TForm1::DrawOcean(const OceanView& grid)
{
    FollowOceanSize();
    pelik::DrawOcean(Canvas, view_, grid, Color());
    pictureBehind_ = false;
}

void TForm1::ButtonRenderOceanClick(TObject*)
{
    DrawOcean(world_.grids.CurrentView());
    ChartOcean();
}

// A separate top-level window, not a child of this one: the window manager
// places and raises each on its own, and this window's picture stays as it was.
void TForm1::ShowPopulations()
{
    if (!populations_) {
        populations_ = std::make_unique<TFormPopulations>(history_);
        ChartOcean();
    }
    populations_->show();
    // Asked for from this window, it comes to the front; opened with the
    // program, before this window shows, it leaves the focus to this one.
    if (!isVisible()) return;
    populations_->raise();
    populations_->activateWindow();
}

// Every change of the ocean a user can see is kept for the chart, open or
// not: each new generation, and at the generation it stands at, what Empty,
// Put in Fish, Put in Sharks, Render and drawing show; so Put in after
// Initialize charts generation 0. Counting the grid costs a small part of a
// generation, and a count made afresh cannot drift from the ocean as a kept
// tally could.
void TForm1::ChartOcean()
{
    history_.Record(world_.Iterations, CountPopulation(world_));
    if (populations_) populations_->Refresh();
}

// A command changed the ocean: what was drawn before it stays.
void TForm1::OceanCommanded()
{
    ForgetStrokes();
    ChartOcean();
}

// Pending events are handled after each generation: that is where any button
// pressed during a run, "Stop" included, gets its turn. A generation not
// painted leaves the picture behind the counter until one is.
void TForm1::RunOneGeneration(bool paint)
{
    ForgetStrokes();
    if (recording_) recording_->AddFrame(world_.grids.CurrentView());
    if (paint) {
        StepGeneration(world_, [this](const OceanView& next) { DrawOcean(next); });
    } else {
        StepGeneration(world_);
        pictureBehind_ = true;
    }
    ChartOcean();
    EditIterations->SetText(IntToStr(world_.Iterations));
    RefreshCellTip();
    forms::Application().ProcessMessages();
}

// During "Go" every paintEvery-th generation is painted, and the picture
// catches up when the run stops.
bool TForm1::PaintsNextGeneration() const
{
    if (speed_.paintEvery <= 1) return true;
    const std::uint32_t next = static_cast<std::uint32_t>(world_.Iterations) + 1u;
    return next % static_cast<std::uint32_t>(speed_.paintEvery) == 0;
}

// The pacer waits by handling events, so the buttons act at every speed.
void TForm1::RunUntilStopped()
{
    RunPacer pacer(clock_);
    const auto perSecond = [this] { return speed_.perSecond; };
    const auto running = [this] { return running_; };
    while (running_) {
        pacer.AwaitNextGeneration(perSecond, running);
        if (running_) RunOneGeneration(PaintsNextGeneration());
    }
    if (pictureBehind_) DrawOcean(world_.grids.CurrentView());
}

void TForm1::SetSpeed(const RunSpeed& speed)
{
    speed_ = speed;
    CheckSpeedChoices();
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

void TForm1::ButtonEmptyClick(TObject*)
{
    ClearOcean(world_);
    OceanCommanded();
}

void TForm1::ButtonFillOceanFishClick(TObject*)
{
    PutInFish(world_);
    OceanCommanded();
}

void TForm1::ButtonFillOceanSharksClick(TObject*)
{
    PutInSharks(world_);
    OceanCommanded();
}

void TForm1::ButtonCountFishSharksClick(TObject*)
{
    const PopulationCount count = CountPopulation(world_);
    EditFishPop->SetText(IntToStr(count.fish));
    EditSharkPop->SetText(IntToStr(count.sharks));
}

}  // namespace pelik
