#pragma once
// Qt lays widgets out in logical pixels and scales them for the screen itself, so one
// conversion at TwipsPerPixel is all it takes.

#include "output/Twips.h"

#include <cmath>
#include <QRect>

namespace korvel {

// Twips to logical pixels, rounded to the nearest pixel.
inline int Pixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

inline QRect PixelRect(int x, int y, int width, int height)
{
    return {Pixels(x), Pixels(y), Pixels(width), Pixels(height)};
}

} // namespace korvel
