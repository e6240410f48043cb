#pragma once
// Positions and sizes of the window and its drawing surface are written in twips
// (1/1440 inch). On screen one logical pixel is 15 twips
// (96 pixels per inch).

namespace korvel {

inline constexpr double TwipsPerPixel = 15;

} // namespace korvel
