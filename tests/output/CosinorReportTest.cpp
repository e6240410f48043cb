#include "output/CosinorReport.h"

#include <gtest/gtest.h>
#include <string>

namespace korvel {
namespace {

// A determined fit of the given size: MESOR 12 and amplitude 3 with half-widths 0.15 and
// 0.05, all times scale (figures away from powers of ten, whose logarithms round either way).
CosinorFit fitOfSize(double scale)
{
    CosinorFit fit;
    fit.periodHours = 24;
    fit.n = 24;
    fit.coefficients = {12 * scale, 0, 3 * scale};
    fit.mesorInterval = {11.85 * scale, 12.15 * scale};
    fit.amplitude = 3 * scale;
    fit.amplitudeInterval = {2.95 * scale, 3.05 * scale};
    fit.acrophaseHours = 6;
    fit.acrophaseDegrees = -90;
    fit.acrophaseInterval = Interval{5.9, 6.1};
    fit.f = 500;
    fit.dfResidual = 21;
    fit.p = 1e-9;
    fit.percentRhythm = 98;
    return fit;
}

std::string firstTwoLines(const std::string& block)
{
    const auto first = block.find('\n');
    const auto third = block.find('\n', block.find('\n', first + 1) + 1);
    return block.substr(first + 1, third - first - 1);
}

// Figures of any size keep their significant digits: fixed notation where it shows them,
// scientific where it would print zeros or a hundred-digit integer.
TEST(CosinorReport, ShowsTheDigitsOfFiguresOfAnySize)
{
    struct Case
    {
        double scale;
        const char* lines;
    } const cases[] = {
        {1, "MESOR: 12.00 (95% CI 11.85 to 12.15)\nAmplitude: 3.000 (95% CI 2.950 to 3.050)"},
        {1e-160,
         "MESOR: 1.200e-159 (95% CI 1.185e-159 to 1.215e-159)\n"
         "Amplitude: 3.0000e-160 (95% CI 2.9500e-160 to 3.0500e-160)"},
        {1e150,
         "MESOR: 1.200e+151 (95% CI 1.185e+151 to 1.215e+151)\n"
         "Amplitude: 3.0000e+150 (95% CI 2.9500e+150 to 3.0500e+150)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstTwoLines(CosinorBlock(fitOfSize(c.scale), CosinorKind::OneSeries)), c.lines)
            << "scale " << c.scale;
}

} // namespace
} // namespace korvel
