#pragma once

#include "forms/form_layout.h"

class QWidget;

namespace forms {

// Creates the layout's controls as children of form, named as the layout
// names them, and chains the tab order parent by parent.
void BuildControls(QWidget& form, const std::vector<ControlLayout>& controls);

// Applies the colours and font a layout gives to one widget.
void ApplyColors(QWidget& widget, std::optional<TColor> background, const std::optional<TFont>& font);

}  // namespace forms
