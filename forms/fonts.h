#pragma once

#include "forms/colors.h"

#include <QFont>
#include <QString>

namespace forms {

// A font as the layout gives it: a family, a height in pixels (negative:
// the character height without internal leading), bold or not, a colour.
struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = -11;
    bool Bold = false;
    TColor Color = clWindowText;
};

// The Qt font for a layout font. Families that are not on our machines map to
// metric-compatible free ones, so the window looks the same everywhere.
QFont ToQFont(const TFont& font);

}  // namespace forms
