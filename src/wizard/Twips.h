#pragma once
// Positions and sizes of the window are written in twips (1/1440 inch). Qt lays
// widgets out in logical pixels and scales them for the screen itself, so one
// conversion at 15 twips per logical pixel (96 pixels per inch) is all it takes.

#include <cmath>
#include <QRect>

namespace korvel {

inline constexpr int TwipsPerPixel = 15;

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
