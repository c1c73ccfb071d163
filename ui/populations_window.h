#pragma once

// The companion window "Populations": fish and sharks over the generations
// of the current run, beside the main window. It draws the main window's
// history of the run, which it reads when told that it changed.

#include "forms/form.h"
#include "forms/strip_chart.h"
#include "ui/population_history.h"

namespace pelik {

class TFormPopulations : public forms::TForm {
public:
    // The history must outlive the window.
    explicit TFormPopulations(const PopulationHistory& history);

    forms::TStripChart* const ChartPopulations = Find<forms::TStripChart>("ChartPopulations");

    // The history changed: the chart is drawn again within a frame.
    void Refresh() { ChartPopulations->PointsChanged(); }

protected:
    // The chart fills the window at any size.
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace pelik
