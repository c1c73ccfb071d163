#pragma once

#include "forms/form_layout.h"

namespace pelik {

// The main window Form1: every control with its place, text, colours, font,
// tab order and the handler its event is bound to.
const forms::FormLayout& Form1Layout();

}  // namespace pelik
