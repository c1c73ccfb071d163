#include "ui/unit1_layout.h"

namespace pelik {
namespace {

using forms::ControlClass;
using forms::RGB;
using forms::TFont;

constexpr forms::TColor PanelColor = RGB(153, 204, 204);
const TFont HeadingFont{.Height = -19, .Bold = true};
const TFont StepFont{.Height = -19, .Color = forms::clTeal};
const TFont GoStopFont{.Height = -19, .Color = RGB(53, 106, 106)};

constexpr auto Panel = ControlClass::Panel;
constexpr auto Label = ControlClass::Label;
constexpr auto Button = ControlClass::Button;
constexpr auto Edit = ControlClass::Edit;
constexpr auto TrackBar = ControlClass::TrackBar;

// Parents come before their children.
// clang-format off
const forms::FormLayout Layout{
    .Name = "Form1",
    .Caption = "  Planet Pelik Version III",
    .Left = 548, .Top = 361,
    // The client area inside a 592 x 538 window with a usual sizeable frame:
    // 4-pixel borders and a 19-pixel caption bar.
    .ClientWidth = 584, .ClientHeight = 511,
    .Color = RGB(64, 128, 128),
    .Font = TFont{},
    .OnShow = "FormShow",
    .Controls = {
        {.Name = "PanelControls", .Class = Panel, .Left = 16, .Top = 328, .Width = 553, .Height = 169,
         .Color = PanelColor, .TabOrder = 0},
        {.Name = "LabelFish", .Class = Label, .Parent = "PanelControls", .Left = 16, .Top = 120, .Width = 19, .Height = 13, .Text = "Fish"},
        {.Name = "LabelSharks", .Class = Label, .Parent = "PanelControls", .Left = 16, .Top = 56, .Width = 33, .Height = 13, .Text = "Sharks"},
        {.Name = "LabelBeginPop", .Class = Label, .Parent = "PanelControls", .Left = 72, .Top = 16, .Width = 100, .Height = 13, .Text = "Beginning Population"},
        {.Name = "LabelGestation", .Class = Label, .Parent = "PanelControls", .Left = 240, .Top = 16, .Width = 45, .Height = 13, .Text = "Gestation"},
        {.Name = "LabelStomachSize", .Class = Label, .Parent = "PanelControls", .Left = 392, .Top = 24, .Width = 65, .Height = 13, .Text = "Stomach Size"},
        {.Name = "LabelControls", .Class = Label, .Parent = "PanelControls", .Left = 408, .Top = 128, .Width = 113, .Height = 24, .Text = "CONTROLS", .Font = HeadingFont},
        {.Name = "TrackBarFishBeginPop", .Class = TrackBar, .Parent = "PanelControls", .Left = 72, .Top = 128, .Width = 150, .Height = 25,
         .TabOrder = 0, .Event = "TrackBarFishBeginPopChange", .Range = {0, 500, 50}},
        {.Name = "TrackBarSharksBeginPop", .Class = TrackBar, .Parent = "PanelControls", .Left = 72, .Top = 64, .Width = 150, .Height = 25,
         .TabOrder = 1, .Event = "TrackBarSharksBeginPopChange", .Range = {0, 100, 10}},
        {.Name = "TrackBarFishGestation", .Class = TrackBar, .Parent = "PanelControls", .Left = 232, .Top = 128, .Width = 150, .Height = 25,
         .TabOrder = 2, .Event = "TrackBarFishGestationChange", .Range = {0, 50, 10}},
        {.Name = "TrackBarSharksGestation", .Class = TrackBar, .Parent = "PanelControls", .Left = 232, .Top = 64, .Width = 150, .Height = 25,
         .TabOrder = 3, .Event = "TrackBarSharksGestationChange", .Range = {0, 25, 5}},
        {.Name = "TrackBarSharksStomachSize", .Class = TrackBar, .Parent = "PanelControls", .Left = 392, .Top = 64, .Width = 150, .Height = 25,
         .TabOrder = 4, .Event = "TrackBarSharksStomachSizeChange", .Range = {0, 20, 5}},
        {.Name = "EditFishBeginPop", .Class = Edit, .Parent = "PanelControls", .Left = 80, .Top = 104, .Width = 50, .Height = 21,
         .TabOrder = 5, .Event = "EditFishBeginPopChange"},
        {.Name = "EditSharksBeginPop", .Class = Edit, .Parent = "PanelControls", .Left = 80, .Top = 40, .Width = 50, .Height = 21,
         .TabOrder = 6, .Event = "EditSharksBeginPopChange"},
        {.Name = "EditFishGestation", .Class = Edit, .Parent = "PanelControls", .Left = 248, .Top = 104, .Width = 50, .Height = 21,
         .TabOrder = 7, .Event = "EditFishGestationChange"},
        {.Name = "EditSharksGestation", .Class = Edit, .Parent = "PanelControls", .Left = 248, .Top = 40, .Width = 50, .Height = 21,
         .TabOrder = 8, .Event = "EditSharksGestationChange"},
        {.Name = "EditSharksStomachSize", .Class = Edit, .Parent = "PanelControls", .Left = 400, .Top = 40, .Width = 50, .Height = 21,
         .TabOrder = 9, .Event = "EditSharksStomachSizeChange"},
        {.Name = "PanelMonitors", .Class = Panel, .Left = 424, .Top = 96, .Width = 145, .Height = 217,
         .Color = PanelColor, .TabOrder = 1},
        {.Name = "Label1", .Class = Label, .Parent = "PanelMonitors", .Left = 16, .Top = 16, .Width = 110, .Height = 24, .Text = "MONITORS", .Font = HeadingFont},
        {.Name = "EditIterations", .Class = Edit, .Parent = "PanelMonitors", .Left = 32, .Top = 48, .Width = 73, .Height = 21, .Text = "Iterations", .TabOrder = 0},
        {.Name = "EditFishPop", .Class = Edit, .Parent = "PanelMonitors", .Left = 32, .Top = 136, .Width = 73, .Height = 21, .Text = "Fish Pop", .TabOrder = 1},
        {.Name = "EditSharkPop", .Class = Edit, .Parent = "PanelMonitors", .Left = 32, .Top = 168, .Width = 73, .Height = 21, .Text = "Shark Pop", .TabOrder = 2},
        {.Name = "ButtonCountFishSharks", .Class = Button, .Parent = "PanelMonitors", .Left = 32, .Top = 96, .Width = 73, .Height = 25, .Text = "Count Them",
         .TabOrder = 3, .Event = "ButtonCountFishSharksClick"},
        {.Name = "ButtonEmpty", .Class = Button, .Left = 328, .Top = 152, .Width = 81, .Height = 25, .Text = "Empty", .TabOrder = 2, .Event = "ButtonEmptyClick"},
        {.Name = "ButtonFillOceanSharks", .Class = Button, .Left = 328, .Top = 232, .Width = 81, .Height = 25, .Text = "Put in Sharks", .TabOrder = 3,
         .Event = "ButtonFillOceanSharksClick"},
        {.Name = "ButtonRenderOcean", .Class = Button, .Left = 328, .Top = 272, .Width = 81, .Height = 25, .Text = "Render", .TabOrder = 4,
         .Event = "ButtonRenderOceanClick"},
        {.Name = "ButtonStep", .Class = Button, .Left = 328, .Top = 24, .Width = 100, .Height = 50, .Text = "Step", .Font = StepFont, .TabOrder = 5,
         .Event = "ButtonStepClick"},
        {.Name = "ButtonGoStop", .Class = Button, .Left = 448, .Top = 24, .Width = 100, .Height = 50, .Text = "Go", .Font = GoStopFont, .TabOrder = 6,
         .Event = "ButtonGoStopClick"},
        {.Name = "ButtonInitialize", .Class = Button, .Left = 328, .Top = 112, .Width = 81, .Height = 25, .Text = "Initialize", .TabOrder = 7,
         .Event = "ButtonInitializeClick"},
        {.Name = "ButtonFillOceanFish", .Class = Button, .Left = 328, .Top = 192, .Width = 81, .Height = 25, .Text = "Put in Fish", .TabOrder = 8,
         .Event = "ButtonFillOceanFishClick"},
    },
};
// clang-format on

}  // namespace

const forms::FormLayout& Form1Layout() { return Layout; }

}  // namespace pelik
