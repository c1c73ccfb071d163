#pragma once

// The companion window "Populations": fish and sharks over the generations
// of the current run, beside the main window. It keeps the points it was
// shown and reads the world only when told that the ocean changed.

#include "forms/form.h"
#include "forms/strip_chart.h"
#include "sim/ocean_world.h"

namespace pelik {

class TFormPopulations : public forms::TForm {
public:
    TFormPopulations();

    forms::TStripChart* const ChartPopulations = Find<forms::TStripChart>("ChartPopulations");

    // Charts the ocean as it stands now, at its generation; a point already
    // charted at that generation or later gives way to it.
    void Record(const OceanWorld& world);
    // Forgets every point: a new run begins.
    void Clear();

protected:
    // The chart fills the window at any size.
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace pelik
