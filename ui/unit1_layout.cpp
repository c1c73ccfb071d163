/*
 * Describes the main window as data, which TForm1's constructor passes to its base class. One
 * small table places the parameters' controls; their names, events, ranges and tab order are
 * worked out from it and from the parameter table, and the other controls are written out by hand.
 * The same small table gives TForm1 the order in which it fills the parameters. Strings tie the
 * layout to the window's code: TForm1 finds controls by name and registers handlers under the
 * event names, so a string changed on one side must change on the other.
 */
#include "ui/unit1_layout.h"

#include <algorithm>
#include <iterator>
#include <string_view>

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

// Where each parameter's slider and edit sit in PanelControls, in tab order.
struct ParameterPlace {
    // Must equal a ParameterInfo name exactly, since the row is matched to its parameter by this
    // text.
    std::string_view parameter;
    // Measured from the panel's corner, not the window's: a top of 128 lies inside PanelControls,
    // which itself starts at 328.
    int sliderLeft, sliderTop;
    int editLeft, editTop;
};

// The order of the rows sets behaviour as well as looks: it gives the tab order and, through
// Form1ParameterOrder, the order in which Initialize writes the controls. Each edit sits 24 pixels
// above its slider (128 - 104, 64 - 40), which leaves 3 pixels below an edit 21 high.
constexpr ParameterPlace ParameterPlaces[] = {
    {"FishBeginPop", 72, 128, 80, 104},      {"SharksBeginPop", 72, 64, 80, 40},
    {"FishGestation", 232, 128, 248, 104},   {"SharksGestation", 232, 64, 248, 40},
    {"SharksStomachSize", 392, 64, 400, 40},
};

// A parameter given a slider in Parameters but no row here stops the build, instead of leaving
// TForm1 to look for controls that were never laid out.
static_assert(std::size(ParameterPlaces) ==
              static_cast<std::size_t>(std::ranges::count_if(Parameters, &ParameterInfo::HasSlider)));
// Names are compared, not FindParameter's pointer with null: GCC 12 does not
// count that comparison as constant under -fsanitize=undefined.
static_assert(std::ranges::all_of(ParameterPlaces, [](const ParameterPlace& place) {
    return std::ranges::any_of(
        Parameters, [&place](const ParameterInfo& parameter) { return parameter.name == place.parameter; });
}));

// The pointer is dereferenced without a test because the assertion above has already matched each
// row's name to a parameter at compile time.
const ParameterInfo& ParameterAt(const ParameterPlace& place) { return *FindParameter(place.parameter); }

// A slider and an edit per parameter, the sliders first in the tab order,
// each bound to the handler named after it.
std::vector<forms::ControlLayout> ParameterControls()
{
    // One pass over the places fills both lists, kept apart so that the sliders can be returned
    // ahead of the edits.
    std::vector<forms::ControlLayout> sliders;
    std::vector<forms::ControlLayout> edits;
    int tab = 0;
    for (const ParameterPlace& place : ParameterPlaces) {
        const ParameterInfo& parameter = ParameterAt(place);
        // Both names come from the functions that FindParameterRows also calls, so the window
        // looks for exactly what is laid out here.
        const std::string slider = SliderName(parameter);
        const std::string edit = EditName(parameter);
        // The event of FishBeginPop's slider is "TrackBarFishBeginPopChange". BindHandlers takes
        // this text from the control and registers ParameterSlid under it, so no handler of that
        // name is written anywhere.
        sliders.push_back({.Name = slider,
                           .Class = TrackBar,
                           .Parent = "PanelControls",
                           .Left = place.sliderLeft,
                           .Top = place.sliderTop,
                           .Width = 150,
                           .Height = 25,
                           .TabOrder = tab,
                           .Event = slider + "Change",
                           .Range = {parameter.sliderMin, parameter.sliderMax, parameter.sliderTickStep}});
        // Edits are numbered after the last slider: with five rows the sliders take 0 to 4 and the
        // edits 5 to 9, so FishBeginPop has 0 and 5.
        edits.push_back({.Name = edit,
                         .Class = Edit,
                         .Parent = "PanelControls",
                         .Left = place.editLeft,
                         .Top = place.editTop,
                         .Width = 50,
                         .Height = 21,
                         .TabOrder = tab + static_cast<int>(std::size(ParameterPlaces)),
                         .Event = edit + "Change"});
        ++tab;
    }
    sliders.insert(sliders.end(), edits.begin(), edits.end());
    return sliders;
}

// Parents come before their children.
// clang-format off
forms::FormLayout MakeLayout()
{
    // The client size is the window's less its frame: 592 - 2 * 4 = 584 wide, and 538 - 2 * 4 - 19
    // = 511 high. OnShow names an entry of the handler table in unit1.cpp, which starts the
    // Initialize sequence.
    forms::FormLayout layout{
        .Name = "Form1",
        .Caption = "  Planet Pelik Version III",
        .Left = 548, .Top = 361,
        // The client area inside a 592 x 538 window with a usual sizeable frame:
        // 4-pixel borders and a 19-pixel caption bar.
        .ClientWidth = 584, .ClientHeight = 511,
        .Color = RGB(64, 128, 128),
        .Font = TFont{},
        .OnShow = "FormShow",
    };
    layout.Controls = {
        {.Name = "PanelControls", .Class = Panel, .Left = 16, .Top = 328, .Width = 553, .Height = 169,
         .Color = PanelColor, .TabOrder = 0},
        {.Name = "LabelFish", .Class = Label, .Parent = "PanelControls", .Left = 16, .Top = 120, .Width = 19, .Height = 13, .Text = "Fish"},
        {.Name = "LabelSharks", .Class = Label, .Parent = "PanelControls", .Left = 16, .Top = 56, .Width = 33, .Height = 13, .Text = "Sharks"},
        {.Name = "LabelBeginPop", .Class = Label, .Parent = "PanelControls", .Left = 72, .Top = 16, .Width = 100, .Height = 13, .Text = "Beginning Population"},
        {.Name = "LabelGestation", .Class = Label, .Parent = "PanelControls", .Left = 240, .Top = 16, .Width = 45, .Height = 13, .Text = "Gestation"},
        {.Name = "LabelStomachSize", .Class = Label, .Parent = "PanelControls", .Left = 392, .Top = 24, .Width = 65, .Height = 13, .Text = "Stomach Size"},
        {.Name = "LabelControls", .Class = Label, .Parent = "PanelControls", .Left = 408, .Top = 128, .Width = 113, .Height = 24, .Text = "CONTROLS", .Font = HeadingFont},
    };
    // Kept in a variable because the insertion needs both iterators from the same vector; two
    // calls would give two.
    const auto parameterControls = ParameterControls();
    layout.Controls.insert(layout.Controls.end(), parameterControls.begin(), parameterControls.end());
    // Tab orders count within a parent: the monitors' controls run from 0 to 3, while the window's
    // own buttons run from 2 to 8, after the two panels. The edits' texts are placeholders:
    // "Iterations" gives way to a number when the window is first shown, the two populations when
    // "Count Them" is clicked. "Go" matches a window that starts with no run in progress.
    layout.Controls.insert(layout.Controls.end(), {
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
    });
    return layout;
}
// clang-format on

}  // namespace

const forms::FormLayout& Form1Layout()
{
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid and later windows share the same layout.
    static const forms::FormLayout layout = MakeLayout();
    return layout;
}

// The view is made a string first, as a literal and a string_view cannot be joined with +.
std::string SliderName(const ParameterInfo& parameter) { return "TrackBar" + std::string(parameter.name); }

// Shares the "Edit" prefix with the monitors, so a parameter must not be called Iterations,
// FishPop or SharkPop: its edit would take the name of one of theirs.
std::string EditName(const ParameterInfo& parameter) { return "Edit" + std::string(parameter.name); }

std::vector<const ParameterInfo*> Form1ParameterOrder()
{
    // A parameter's index here equals its slider's tab order. Pointers are handed out rather than
    // copies, and FindParameterRows reads the field and both control names through them.
    std::vector<const ParameterInfo*> order;
    for (const ParameterPlace& place : ParameterPlaces) order.push_back(&ParameterAt(place));
    return order;
}

}  // namespace pelik
