// The journal figures: each drawn from a small study whose numbers put the marks at known
// places; checked for well-formed XML (xmllint, where installed), the axes' titles and
// where the marks fall. With KORVEL_FIGURE_DIR set, every figure is also written there at
// both sizes, to be looked at.

#include "output/AcrophaseForestFigure.h"
#include "output/ActogramFigure.h"
#include "output/CosinorClockFigure.h"
#include "output/PeriodogramFigure.h"
#include "output/ProfileFigure.h"
#include "output/SvgText.h"
#include "TextSearch.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <regex>
#include <string>

namespace korvel {
namespace {

constexpr double Pi = std::numbers::pi;
const double NaN = std::nan("");

using test::count;
using test::holds;

std::string n(double v)
{
    return svg::Number(fig::P(v));
}

// Well-formed by xmllint when it is installed, the page in millimetres, no text outside
// the page: every x and y attribute within the viewBox.
void expectSound(const std::string& svg, FigureSize size, const std::string& name)
{
    SCOPED_TRACE(name);
    const std::string width = size == FigureSize::Column85mm ? "85mm" : "180mm";
    EXPECT_TRUE(holds(svg, "width=\"" + width + "\"")) << svg.substr(0, 300);
    std::smatch box;
    ASSERT_TRUE(std::regex_search(svg, box, std::regex("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"")));
    const double w = std::stod(box[1]);
    const double h = std::stod(box[2]);
    const std::regex coordinate(" (x|y|x1|x2|y1|y2|cx|cy)=\"(-?[0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), coordinate); it != std::sregex_iterator();
         ++it) {
        const double v = std::stod((*it)[2]);
        const double limit = (*it)[1].str()[0] == 'x' || (*it)[1].str()[1] == 'x' ? w : h;
        EXPECT_TRUE(v >= 0 && v <= limit) << (*it)[0] << " outside 0.." << limit;
    }
    const char* dir = std::getenv("KORVEL_FIGURE_DIR");
    const std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path();
    const std::filesystem::path file
        = folder / (name + (size == FigureSize::Column85mm ? "-85mm" : "-180mm") + ".svg");
    std::ofstream(file) << svg;
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint finds " << file << " ill-formed";
    }
    if (!dir)
        std::filesystem::remove(file);
}

void bothSizes(const std::string& name, const std::function<std::string(FigureSize)>& draw)
{
    for (const FigureSize size : {FigureSize::Column85mm, FigureSize::Page180mm})
        expectSound(draw(size), size, name);
}

// A week of 5-min activity from Monday 08:00: active 07:00 to 23:00, a 6-h gap on the
// third day, two masked hours on the fifth night, light in daytime.
ActogramInput week()
{
    ActogramInput in;
    in.title = "Subject <A&B>";
    in.firstDate = {2024, 3, 4};
    in.firstClockHours = 8;
    in.epochMinutes = 5;
    for (int i = 0; i < 7 * 288 - 96; ++i) {
        const double t = 8 + i / 12.0;
        const double hour = std::fmod(t, 24);
        const bool awake = hour >= 7 && hour < 23;
        in.values.push_back(awake ? 200 + 150 * std::sin(i * 0.37) * std::sin(i * 0.05) + 100
                                  : (i % 7 == 0 ? 40 : 0));
        const int day = static_cast<int>(t / 24);
        if (day == 2 && hour >= 12 && hour < 18)
            in.values.back() = NaN;
        in.masked.push_back(day == 4 && hour >= 2 && hour < 4);
    }
    ActogramBand light{"Light", "lx", {}, true};
    for (int i = 0; i < static_cast<int>(in.values.size()); ++i) {
        const double hour = std::fmod(8 + i / 12.0, 24);
        light.values.push_back(hour >= 7 && hour < 20 ? 300 + 5000 * std::sin((hour - 7) / 13 * Pi) : 2);
    }
    in.band = light;
    in.valueName = "Activity (counts/epoch)";
    return in;
}

TEST(Actogram, DoublePlotsADayPerRowWithGapsAndMasksApart)
{
    bothSizes("actogram", [](FigureSize s) {
        ActogramInput in = week();
        in.size = s;
        return ActogramSvg(in);
    });
    bothSizes("actogram-single", [](FigureSize s) {
        ActogramInput in = week();
        in.size = s;
        in.doublePlotted = false;
        in.band.reset();
        return ActogramSvg(in);
    });

    // Four hourly epochs from 22:00 on 31 January: three dates, three rows.
    ActogramInput in;
    in.firstDate = {2024, 1, 31};
    in.firstClockHours = 22;
    in.epochMinutes = 60;
    in.values = {10, NaN, 5, 20, 0, 10, 10};
    in.masked = {false, false, false, true, false, false, false};
    in.values.resize(28, 10);
    in.masked.resize(28, false);
    const std::string svg = ActogramSvg(in);
    for (const char* date : {">2024-01-31</text>", ">2024-02-01</text>", ">2024-02-02</text>"})
        EXPECT_TRUE(holds(svg, date)) << date;
    EXPECT_FALSE(holds(svg, ">2024-02-03</text>"));
    EXPECT_TRUE(holds(svg, ">Clock time (h)</text>"));
    EXPECT_TRUE(holds(svg, ">Activity, full height 20</text>")) << "the largest value is the shared scale";
    // Column page: hours 0..48 over x = 68..330; rows 13 units from y = 20.
    const auto x = [](double h) { return n(68 + h / 48 * 262); };
    // 23:00 on the first day is missing: in row 0 at 23 h only (row -1 does not exist).
    EXPECT_EQ(count(svg, "class=\"missing\""), 1u);
    EXPECT_TRUE(holds(svg, "<rect x=\"" + x(23) + "\" y=\"21.5\" width=\"" + n(262.0 / 48)));
    // 01:00 on 1 February is masked: right half of row 0 (25 h) and left half of row 1 (1 h).
    EXPECT_EQ(count(svg, "class=\"masked\""), 2u);
    EXPECT_TRUE(holds(svg, "<rect x=\"" + x(25) + "\" y=\"21.5\""));
    EXPECT_TRUE(holds(svg, "<rect x=\"" + x(1) + "\" y=\"34.5\""));
    EXPECT_EQ(count(svg, "class=\"masked-bars\""), 2u);
    // The first bar (22:00, 10 of 20) rises half the bar height (11.5) from row 0's base.
    EXPECT_TRUE(holds(svg, "d=\"M" + x(22) + " 33V" + n(33 - 11.5 / 2) + "H" + x(23) + "V33Z"));
    // Double plotting repeats 1 February's 00:00 bar (5 of 20) at 24 h in row 0 and 0 h in row 1.
    EXPECT_TRUE(holds(svg, "M" + x(24) + " 33V" + n(33 - 11.5 / 4) + "H" + x(25) + "V33Z"));
    EXPECT_TRUE(holds(svg, "M" + x(0) + " 46V" + n(46 - 11.5 / 4) + "H" + x(1) + "V46Z"));

    in.doublePlotted = false;
    const std::string single = ActogramSvg(in);
    EXPECT_EQ(count(single, "class=\"masked\""), 1u);
    EXPECT_TRUE(holds(single, ">24</text>"));
    EXPECT_FALSE(holds(single, ">48</text>"));
}

TEST(Actogram, RefusesInputThatDoesNotFit)
{
    const std::vector<std::pair<std::function<void(ActogramInput&)>, std::string>> cases{
        {[](ActogramInput& in) { in.masked.pop_back(); }, "mask flags for"},
        {[](ActogramInput& in) { in.band->values.push_back(1); }, "Light values for"},
        {[](ActogramInput& in) { in.epochMinutes = 0; }, "epoch length"},
        {[](ActogramInput& in) { in.firstClockHours = 24; }, "clock time"},
        {[](ActogramInput& in) {
             in.firstDate = {2023, 2, 29};
         },
         "calendar date"},
    };
    for (const auto& [spoil, reason] : cases) {
        ActogramInput in = week();
        spoil(in);
        try {
            ActogramSvg(in);
            ADD_FAILURE() << "accepted: " << reason;
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(holds(e.what(), reason)) << e.what();
        }
    }
}

PeriodogramFigureInput periodogram()
{
    PeriodogramFigureInput in;
    in.title = "Chi-square periodogram";
    in.method = "Chi-square periodogram (Sokolove & Bushell 1978)";
    in.powerName = "Qp (variance ratio)";
    for (double p = 16; p <= 32 + 1e-9; p += 0.1) {
        in.periodsHours.push_back(p);
        in.powers.push_back(40 + 30 * std::sin(p * 1.7) * std::sin(p * 0.4)
                            + 900 * std::exp(-(p - 24.1) * (p - 24.1) / 0.3));
        in.significance.push_back(120 + 2 * p);
    }
    in.peak = PeriodogramPeak{24.1, 940, "24.1 h"};
    return in;
}

TEST(Periodogram, PowerAgainstPeriodWithThresholdAndPeak)
{
    bothSizes("periodogram", [](FigureSize s) {
        PeriodogramFigureInput in = periodogram();
        in.size = s;
        return PeriodogramSvg(in);
    });
    bothSizes("periodogram-level", [](FigureSize s) {
        PeriodogramFigureInput in = periodogram();
        in.size = s;
        in.significance = {200};
        in.peak->periodHours = 31.9; // a label at the right edge stays inside
        in.peak->label = "31.9 h, Qp = 940";
        return PeriodogramSvg(in);
    });
    PeriodogramFigureInput in = periodogram();
    const std::string svg = PeriodogramSvg(in);
    EXPECT_TRUE(holds(svg, ">Period (h)</text>"));
    EXPECT_TRUE(holds(svg, ">Qp (variance ratio)</text>"));
    EXPECT_TRUE(holds(svg, ">24.1 h</text>"));
    EXPECT_EQ(count(svg, "class=\"power\""), 1u);
    EXPECT_EQ(count(svg, "class=\"significance\""), 1u);
    // The peak's circle sits where its period falls on the axis's 16 to 32 h.
    std::smatch left;
    ASSERT_TRUE(
        std::regex_search(svg, left,
                          std::regex("<line x1=\"([0-9.]+)\" y1=\"[0-9.]+\" x2=\"\\1\" y2=\"[0-9.]+\" "
                                     "stroke=\"#000000\" stroke-width=\"0.8\"/>\n<text[^>]*>20</text>")));
    std::smatch right;
    ASSERT_TRUE(std::regex_search(svg, right, std::regex("x1=\"([0-9.]+)\"[^>]*/>\n<text[^>]*>30</text>")));
    const double x20 = std::stod(left[1]);
    const double x30 = std::stod(right[1]);
    EXPECT_TRUE(holds(svg, "<circle cx=\"" + n(x20 + (24.1 - 20) / 10 * (x30 - x20)) + "\""));

    in.powers[5] = NaN; // a gap breaks the curve in two
    EXPECT_EQ(count(PeriodogramSvg(in), "class=\"power\""), 2u);
    in.powers.pop_back();
    EXPECT_THROW(PeriodogramSvg(in), std::invalid_argument);
}

// Two groups' cycle means of temperature with their population-mean cosinors.
ProfileFigureInput profile()
{
    ProfileFigureInput in;
    in.title = "Temperature by group";
    in.valueName = "Temperature (\xC2\xB0"
                   "C)";
    in.means = true;
    const double acrophases[] = {16.5, 23.2};
    const char* names[] = {"Controls", "Shift workers"};
    for (int g = 0; g < 2; ++g) {
        ProfileCurve c;
        c.name = names[g];
        const double w = 2 * Pi * acrophases[g] / 24;
        const double a = g == 0 ? 0.45 : 0.3;
        c.cosinor
            = ProfileCosinor{36.8 - 0.1 * g, a * std::cos(w), a * std::sin(w),
                             std::array<double, 9>{0.0012, 0, 0, 0, 0.0025, 0.0003, 0, 0.0003, 0.0025}, 2.02};
        for (int h = 0; h < 24; ++h) {
            const double wt = 2 * Pi * (h + 0.5) / 24;
            c.points.push_back({h + 0.5, 36.8 - 0.1 * g + a * std::cos(wt - w) + 0.05 * std::sin(h * 2.1),
                                0.04 + 0.01 * (h % 3)});
        }
        c.acrophase = ProfileAcrophase{acrophases[g], std::pair{acrophases[g] - 1.1, acrophases[g] + 1.3}};
        in.curves.push_back(c);
    }
    return in;
}

TEST(Profile, CurvesBandsAndAcrophasesInDataUnits)
{
    bothSizes("profile", [](FigureSize s) {
        ProfileFigureInput in = profile();
        in.size = s;
        return ProfileSvg(in);
    });
    const std::string svg = ProfileSvg(profile());
    EXPECT_TRUE(holds(svg, ">Time of day (h)</text>"));
    EXPECT_TRUE(holds(svg,
                      ">Temperature (\xC2\xB0"
                      "C)</text>"));
    EXPECT_TRUE(holds(svg, ">Cycle mean \xC2\xB1 SE</text>"));
    EXPECT_EQ(count(svg, "class=\"cosinor\""), 2u);
    EXPECT_EQ(count(svg, "class=\"band\""), 2u);
    EXPECT_EQ(count(svg, "class=\"point\""), 48u);
    EXPECT_EQ(count(svg, "class=\"se\""), 48u);
    // Shift workers' interval 22.1 to 24.5 h passes midnight: two pieces, each with one cap.
    EXPECT_EQ(count(svg, "class=\"acrophase-interval\""), 3u);
    // Column page: the day over the plot's 0 to 24 h; the acrophase dot at 16.5 h.
    std::smatch ends;
    ASSERT_TRUE(
        std::regex_search(svg, ends, std::regex("<rect x=\"([0-9.]+)\" y=\"8\" width=\"([0-9.]+)\"")));
    const double left = std::stod(ends[1]);
    const double width = std::stod(ends[2]);
    EXPECT_TRUE(holds(svg, "<circle cx=\"" + n(left + 16.5 / 24 * width) + "\"")) << svg.substr(0, 2000);
    EXPECT_TRUE(holds(svg, "<line x1=\"" + n(left + 22.1 / 24 * width) + "\""))
        << "the piece before midnight";
    EXPECT_TRUE(holds(svg, "<line x1=\"" + n(left) + "\" y1=\"")) << "the piece after midnight";

    // The band widens with the covariance: none without one.
    ProfileFigureInput bare = profile();
    bare.curves[0].cosinor->covariance.reset();
    bare.curves[1].cosinor.reset();
    const std::string plain = ProfileSvg(bare);
    EXPECT_EQ(count(plain, "class=\"band\""), 0u);
    EXPECT_EQ(count(plain, "class=\"cosinor\""), 1u);
    bare.periodHours = 0;
    EXPECT_THROW(ProfileSvg(bare), std::invalid_argument);
}

CosinorClockInput clock()
{
    CosinorClockInput in;
    in.title = "Cosinor clock";
    in.amplitudeName = "Amplitude (\xC2\xB0"
                       "C)";
    const double centres[] = {16, 23.5};
    for (int g = 0; g < 2; ++g) {
        CosinorClockGroup group;
        group.name = g == 0 ? "Controls" : "Shift workers";
        for (int i = 0; i < 6; ++i)
            group.subjects.push_back({group.name + " " + std::to_string(i + 1), 0.3 + 0.05 * ((i * 7) % 5),
                                      centres[g] + 0.6 * std::sin(i * 2.3),
                                      std::array<double, 3>{0.006 + 0.002 * i, 0.001, 0.004}});
        group.mean = CosinorVector{"Mean of " + group.name, 0.4, centres[g],
                                   std::array<double, 3>{0.004, -0.001, 0.003}};
        in.groups.push_back(group);
    }
    return in;
}

TEST(CosinorClock, VectorsPointToTheirAcrophaseWithTheirEllipses)
{
    bothSizes("cosinor-clock", [](FigureSize s) {
        CosinorClockInput in = clock();
        in.size = s;
        return CosinorClockSvg(in);
    });
    CosinorClockInput in;
    in.groups.push_back(
        {"A",
         {{"six", 1, 6, std::array<double, 3>{0.01, 0, 0.01}}, {"noon", 0.5, 12, std::nullopt}},
         CosinorVector{"mean", 0.75, 0, std::nullopt}});
    const std::string svg = CosinorClockSvg(in);
    EXPECT_TRUE(holds(svg, ">Acrophase: clock time (h), Amplitude as radius</text>"));
    for (const char* hour : {">0</text>", ">6</text>", ">12</text>", ">18</text>"})
        EXPECT_TRUE(holds(svg, hour)) << hour;
    // Centre and scale from the outer ring's label and circle.
    std::smatch ring;
    ASSERT_TRUE(std::regex_search(
        svg, ring,
        std::regex(
            "<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"([0-9.]+)\" fill=\"none\" stroke=\"#000000\"")));
    const double cx = std::stod(ring[1]);
    const double cy = std::stod(ring[2]);
    const double outer = std::stod(ring[3]); // the ring of 1.5, past the reach 1 + 0.1
    EXPECT_TRUE(holds(svg, ">1.5</text>"));
    const double s = outer / 1.5;
    // 06:00 points right, noon down, midnight up.
    EXPECT_TRUE(holds(svg,
                      "<line x1=\"" + n(cx) + "\" y1=\"" + n(cy) + "\" x2=\"" + n(cx + s) + "\" y2=\"" + n(cy)
                          + "\""));
    EXPECT_TRUE(holds(svg, "x2=\"" + n(cx) + "\" y2=\"" + n(cy + 0.5 * s) + "\""));
    EXPECT_TRUE(holds(svg, "x2=\"" + n(cx) + "\" y2=\"" + n(cy - 0.75 * s) + "\""));
    // The circle of radius 0.1 around the 06:00 tip starts at (β + 0.1, γ): above the tip.
    EXPECT_TRUE(holds(svg, "d=\"M" + n(cx + s) + " " + n(cy - 0.1 * s) + "L"));
    EXPECT_EQ(count(svg, "class=\"ellipse\""), 1u);
    EXPECT_EQ(count(svg, "<title>six</title>"), 1u);

    in.groups[0].subjects[0].region = std::array<double, 3>{0.01, 0.02, 0.01};
    EXPECT_THROW(CosinorClockSvg(in), std::invalid_argument);
}

AcrophaseForestInput forest()
{
    AcrophaseForestInput in;
    in.title = "Acrophases";
    for (int g = 0; g < 2; ++g) {
        AcrophaseGroup group;
        group.name = g == 0 ? "Controls" : "Shift workers";
        for (int i = 0; i < 5; ++i) {
            const double a = (g == 0 ? 15.5 : 22.5) + 0.9 * std::sin(i * 1.9);
            group.subjects.push_back(
                {"S" + std::to_string(10 * g + i + 1), a, std::pair{a - 0.8 - 0.2 * i, a + 1 + 0.1 * i}});
        }
        group.subjects[2].interval.reset();
        group.mean = AcrophaseEstimate{"Mean", g == 0 ? 15.6 : 22.7,
                                       std::pair{g == 0 ? 14.9 : 21.9, g == 0 ? 16.4 : 23.6}};
        in.groups.push_back(group);
    }
    // One far from the rest whose interval passes the window's edge.
    in.groups[1].subjects.push_back({"S16", 7.2, std::pair{4.5, 10.2}});
    return in;
}

TEST(AcrophaseForest, WrapsAtMidnightAroundTheMeanAcrophase)
{
    bothSizes("acrophase-forest", [](FigureSize s) {
        AcrophaseForestInput in = forest();
        in.size = s;
        return AcrophaseForestSvg(in);
    });
    // Acrophases about 23:00 and 01:00, an interval 22 to 2 given both ways.
    AcrophaseForestInput in;
    in.groups.push_back({"G",
                         {{"a", 23, std::pair{22, 2}}, {"b", 1, std::pair{22, 26}}, {"c", 1, std::nullopt}},
                         AcrophaseEstimate{"Mean", 0, std::pair{23.5, 0.5}}});
    const std::string svg = AcrophaseForestSvg(in);
    EXPECT_TRUE(holds(svg, ">Acrophase, clock time (h)</text>"));
    EXPECT_TRUE(holds(svg, ">CI undetermined</text>"));
    // Circular mean 0 h: the window runs 12:00 to 12:00 with midnight inside, so each
    // interval is one piece with two caps and none is cut.
    EXPECT_EQ(count(svg, "class=\"interval\""), 3u);
    EXPECT_EQ(count(svg, "class=\"open-end\""), 0u);
    EXPECT_EQ(count(svg, "class=\"midnight\""), 1u);
    std::smatch frame;
    ASSERT_TRUE(
        std::regex_search(svg, frame, std::regex("<rect x=\"([0-9.]+)\" y=\"6\" width=\"([0-9.]+)\"")));
    const double left = std::stod(frame[1]);
    const double width = std::stod(frame[2]);
    const auto x = [&](double h) { return n(left + (h + 12) / 24 * width); }; // h from -12
    EXPECT_EQ(count(svg, "<line x1=\"" + x(-2) + "\""), 4u) << "a's and b's bar and cap at 22:00";
    EXPECT_TRUE(holds(svg, "x2=\"" + x(2) + "\"")) << "to 02:00 on the right of midnight";
    EXPECT_TRUE(holds(svg, "<circle cx=\"" + x(-1) + "\"")) << "a at 23:00, left of midnight";

    // The far subject's interval in the full study is cut at the window's edge.
    const std::string study = AcrophaseForestSvg(forest());
    EXPECT_EQ(count(study, "class=\"open-end\""), 2u);
}

} // namespace
} // namespace korvel
