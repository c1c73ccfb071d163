#pragma once

// How many pixels of a picture have the given colour, whatever their alpha:
// grabs of a window and of the screen may carry either.

#include <QImage>

inline int PixelsOfColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) | 0xFF000000u) == colour;
    }
    return count;
}
