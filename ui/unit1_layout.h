#pragma once

#include "forms/form_layout.h"
#include "sim/parameter_table.h"

#include <string>
#include <vector>

namespace pelik {

// The main window Form1: every control with its place, text, colours, font,
// tab order and the handler its event is bound to.
const forms::FormLayout& Form1Layout();

// The controls of a parameter are named after it: TrackBarFishBeginPop,
// EditFishBeginPop, and their handlers add "Change".
std::string SliderName(const ParameterInfo& parameter);
std::string EditName(const ParameterInfo& parameter);

// The parameters in the tab order of their controls, which is also the
// order in which the Initialize sequence fills them.
std::vector<const ParameterInfo*> Form1ParameterOrder();

}  // namespace pelik
