#pragma once
// The profile of one or more series in their units across one cycle: the values (or the
// cycle means with their standard errors) on a clock-time axis, each curve's fitted
// cosinor with its pointwise 95% band, and each acrophase with its interval as a row of
// marks along the top inside the plot, an interval that passes midnight drawn on both
// sides. For groups, one curve per group (its points the group means, its cosinor the
// population-mean cosinor), in Okabe–Ito colours in the order given.
//
// The band is M + β cos wt + γ sin wt ± c √(gᵀ V g), g = (1, cos wt, sin wt), from the
// covariance V of (M, β, γ) and the critical value c the caller gives (Student's t at
// 0.975 with the fit's residual degrees of freedom; Bingham et al. 1982). w = 2π / period;
// the acrophase is the clock time of the peak, atan2(γ, β) / w.

#include "output/FigureKit.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

struct ProfilePoint
{
    double clockHours = 0; // folded onto the period for drawing
    double value = 0;
    double se = std::numeric_limits<double>::quiet_NaN(); // NaN: no error bar
};

struct ProfileCosinor
{
    double mesor = 0;
    double beta = 0; // coefficient of cos(2π t / period)
    double gamma = 0; // coefficient of sin(2π t / period)
    std::optional<std::array<double, 9>> covariance; // of (M, β, γ), row by row; none: no band
    double critical = 1.96; // multiplies the standard error for the band
};

struct ProfileAcrophase
{
    double hours = 0; // clock time of the peak
    std::optional<std::pair<double, double>> interval; // low, high in clock hours; high < low passes midnight
};

struct ProfileCurve
{
    std::string name; // the legend's text, e.g. the group's name
    std::vector<ProfilePoint> points;
    std::optional<ProfileCosinor> cosinor;
    std::optional<ProfileAcrophase> acrophase;
};

struct ProfileFigureInput
{
    std::string title; // the document's <title>; not drawn
    std::string valueName = "Value"; // the y axis title with its unit, e.g. "Temperature (°C)"
    double periodHours = 24;
    bool means = false; // points are cycle means ± SE (the legend says so)
    std::vector<ProfileCurve> curves;
    FigureSize size = FigureSize::Column85mm;
};

// Throws std::invalid_argument for a period that is not positive or no curve.
std::string ProfileSvg(const ProfileFigureInput& input);

} // namespace korvel
