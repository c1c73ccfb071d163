#pragma once

// A form described as data: the window's own settings and one row per
// control, with the name of the handler its event is bound to.

#include "forms/colors.h"
#include "forms/fonts.h"

#include <optional>
#include <string>
#include <vector>

namespace forms {

enum class ControlClass { Panel, Label, Button, Edit, TrackBar, StripChart };

struct TrackBarRange {
    int Min = 0;
    int Max = 10;
    int Frequency = 1;
};

struct ControlLayout {
    std::string Name;
    ControlClass Class = ControlClass::Label;
    std::string Parent;  // empty: the form itself
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    const char* Text = "";  // caption of panels, labels and buttons; text of edits
    std::optional<TColor> Color;
    std::optional<TFont> Font;  // none: the parent's font
    int TabOrder = -1;          // -1: not a tab stop
    std::string Event;          // handler of OnClick or OnChange; empty: none
    TrackBarRange Range;
};

struct FormLayout {
    const char* Name = "";
    const char* Caption = "";
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TColor Color = RGB(192, 192, 192);
    TFont Font;
    const char* OnShow = nullptr;
    std::vector<ControlLayout> Controls;
};

}  // namespace forms
