#include "ui/populations_window.h"

#include "sim/ocean_palette.h"

namespace pelik {
namespace {

forms::TColor ToTColor(Rgb color) { return forms::RGB(color.red, color.green, color.blue); }

// Left of the main window, whose frame starts at x 548, so both fit side by
// side on a screen 1280 pixels wide.
const forms::FormLayout PopulationsLayout{
    .Name = "FormPopulations",
    .Caption = "Populations",
    .Left = 40,
    .Top = 361,
    .ClientWidth = 480,
    .ClientHeight = 320,
    .Color = forms::RGB(255, 255, 255),
    .Controls =
        {{.Name = "ChartPopulations", .Class = forms::ControlClass::StripChart, .Width = 480, .Height = 320}},
};

}  // namespace

TFormPopulations::TFormPopulations(const PopulationHistory& history) : TForm(PopulationsLayout)
{
    // The picture's colours, so that a kind looks the same in both windows.
    ChartPopulations->SetSeries(
        {{QStringLiteral("Fish"), ToTColor(FishColor)}, {QStringLiteral("Sharks"), ToTColor(SharkColor)}});
    ChartPopulations->SetAxisTitle(QStringLiteral("Generation"));
    ChartPopulations->ShowPoints(&history);
}

void TFormPopulations::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    ChartPopulations->setGeometry(rect());
}

}  // namespace pelik
