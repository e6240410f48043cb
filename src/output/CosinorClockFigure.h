#pragma once
// The polar cosinor plot (Halberg et al. 1967; Bingham et al. 1982): each subject's
// cosinor as a vector from the centre, its length the amplitude, its direction the
// acrophase on a 24-hour clock (midnight at the top, clockwise), with the joint 95%
// confidence region of (β, γ) as an ellipse around its tip; each group's mean vector drawn
// heavier with its region filled. Amplitude rings are labelled in the value's unit. An
// acrophase is undetermined where an ellipse covers the centre; the plot shows it as drawn.
//
// Coordinates: β = A cos(2π φ / period), γ = A sin(2π φ / period); the region is
// {x : (x − c)ᵀ S⁻¹ (x − c) ≤ 1} around c = (β, γ) for the symmetric positive definite
// region matrix S = (sββ, sβγ, sγγ) — for the usual F-based region, S = 2 F(0.95; 2, n − 3)
// times the covariance of (β, γ) (or its population-mean analogue).

#include "output/FigureKit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct CosinorVector
{
    std::string name; // written as the mark's <title>
    double amplitude = 0; // >= 0
    double acrophaseHours = 0; // clock time of the peak
    std::optional<std::array<double, 3>> region; // (sββ, sβγ, sγγ); none: no ellipse
};

struct CosinorClockGroup
{
    std::string name; // the legend's text
    std::vector<CosinorVector> subjects;
    std::optional<CosinorVector> mean; // the population-mean cosinor
};

struct CosinorClockInput
{
    std::string title; // the document's <title>; not drawn
    std::string amplitudeName = "Amplitude"; // with its unit, e.g. "Amplitude (°C)"
    double periodHours = 24; // the clock's full turn
    std::vector<CosinorClockGroup> groups;
    FigureSize size = FigureSize::Column85mm;
};

// Throws std::invalid_argument for a region matrix that is not positive definite, a
// negative amplitude or a period that is not positive.
std::string CosinorClockSvg(const CosinorClockInput& input);

} // namespace korvel
