#pragma once

// Colours as the form layer stores them: 0x00BBGGRR, red in the low byte,
// the packing of the platform the window was designed on, so that its colour
// values (clAqua is 16776960) carry over unchanged. ToQRgb converts for Qt.

#include <QColor>
#include <QRgb>

#include <cstdint>

namespace forms {

using TColor = std::uint32_t;

constexpr TColor RGB(int red, int green, int blue)
{
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clWindowText = clBlack;

// An opaque pixel value for 32-bit QImage formats.
constexpr QRgb ToQRgb(TColor color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                static_cast<int>(color >> 16 & 0xFF));
}

inline QColor ToQColor(TColor color) { return QColor::fromRgb(ToQRgb(color)); }

}  // namespace forms
