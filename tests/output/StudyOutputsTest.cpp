// The study's pieces: SHA-256 against the FIPS 180-4 vectors, the paper's table in its three
// forms, the report's sections, and the study figures' inputs placing each mark where the
// fits say (two groups of synthetic cosines, peaks known).

#include "analysis/Cosinor.h"
#include "output/HtmlReport.h"
#include "output/Sha256.h"
#include "output/StudyFigures.h"
#include "output/SummaryTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace korvel {
namespace {

TEST(Sha256, StandardVectors)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Four days every 30 min of M + A cos(2π (t − peak) / 24) with a small deterministic wobble.
StudySubject subject(const std::string& name, const std::string& group, double peak, double amplitude)
{
    StudySubject s;
    s.name = name;
    s.group = group;
    s.series.name = name;
    s.series.valueName = "Activity";
    s.series.epochMinutes = 30;
    s.series.wholeRecord = true;
    for (int k = 0; k < 192; ++k) {
        const double t = 0.5 * k;
        s.series.hours.push_back(t);
        s.series.values.push_back(100 + amplitude * std::cos(2 * std::numbers::pi * (t - peak) / 24)
                                  + 5 * std::sin(1.7 * k));
    }
    s.fit = FitCosinorLeavingOutMissing(s.series.hours, s.series.values, 24);
    return s;
}

std::vector<StudySubject> twoGroups()
{
    return {subject("a1", "A", 14, 50),   subject("a2", "A", 14.5, 55), subject("a3", "A", 13.5, 45),
            subject("b1", "B", 23.5, 30), subject("b2", "B", 0.5, 35),  subject("b3", "B", 23, 32)};
}

TEST(StudyFigures, MarksWhereTheFitsSay)
{
    const std::vector<StudySubject> study = twoGroups();
    const PopulationPools pools = StudyPools(study, true);
    ASSERT_EQ(pools.groups, (std::vector<std::string>{"A", "B"}));
    const std::vector<CosinorFit> fits = PoolFits(study, pools, 24);
    ASSERT_TRUE(fits[0].determined() && fits[1].determined());
    EXPECT_NEAR(fits[0].acrophaseHours, 14, 0.1);
    // Group B's peaks straddle midnight: its mean is near 0 h, not near 12 h.
    EXPECT_LT(std::min(fits[1].acrophaseHours, 24 - fits[1].acrophaseHours), 0.5);

    const ProfileFigureInput profile
        = SeriesProfile(study[0].series, study[0].fit, 24, FigureSize::Column85mm);
    ASSERT_EQ(profile.curves.size(), 1u);
    EXPECT_TRUE(profile.means); // four cycles: the slot means with their SE
    EXPECT_EQ(profile.curves[0].points.size(), 48u);
    EXPECT_TRUE(std::isfinite(profile.curves[0].points[0].se));
    ASSERT_TRUE(profile.curves[0].cosinor && profile.curves[0].cosinor->covariance);
    // The band's variance of the MESOR is s² / n for an even design over whole cycles.
    const double s = *study[0].fit.residualSd;
    EXPECT_NEAR((*profile.curves[0].cosinor->covariance)[0], s * s / 192, 1e-9 * s * s);
    ASSERT_TRUE(profile.curves[0].acrophase && profile.curves[0].acrophase->interval);
    const auto [low, high] = *profile.curves[0].acrophase->interval;
    EXPECT_TRUE(low < 14 && 14 < high);

    const CosinorClockInput clock = StudyClock(study, pools, 0, 24, FigureSize::Page180mm);
    ASSERT_EQ(clock.groups.size(), 2u);
    EXPECT_EQ(clock.groups[1].subjects.size(), 3u);
    ASSERT_TRUE(clock.groups[0].mean && clock.groups[0].mean->region);
    EXPECT_NEAR(clock.groups[0].mean->amplitude, fits[0].amplitude, 1e-12);
    ASSERT_TRUE(clock.groups[0].subjects[0].region);

    const AcrophaseForestInput forest = StudyForest(study, pools, 0, 24, FigureSize::Column85mm);
    ASSERT_EQ(forest.groups.size(), 2u);
    EXPECT_EQ(forest.groups[1].subjects[1].name, "b2");
    ASSERT_TRUE(forest.groups[1].mean);
    EXPECT_DOUBLE_EQ(forest.groups[1].mean->hours, fits[1].acrophaseHours);

    const ProfileFigureInput groups = GroupProfiles(study, pools, 0, 24, FigureSize::Column85mm);
    ASSERT_EQ(groups.curves.size(), 2u);
    EXPECT_EQ(groups.curves[0].points.size(), 24u); // hourly
    // Each writer takes its input.
    EXPECT_NE(ProfileSvg(groups).find("<svg"), std::string::npos);
    EXPECT_NE(CosinorClockSvg(clock).find("<svg"), std::string::npos);
    EXPECT_NE(AcrophaseForestSvg(forest).find("<svg"), std::string::npos);
    const std::string actogram = ActogramSvg(SeriesActogram(study[0].series, true, FigureSize::Column85mm));
    EXPECT_NE(actogram.find(">Day<"), std::string::npos);
    EXPECT_NE(actogram.find(">4<"), std::string::npos);
    // Times with dates put the dates down the side, from the day the hours count from.
    FigureSeries dated = study[0].series;
    dated.firstDay = 19783; // 2024-03-01
    const std::string withDates = ActogramSvg(SeriesActogram(dated, true, FigureSize::Column85mm));
    EXPECT_NE(withDates.find(">Date<"), std::string::npos);
    EXPECT_NE(withDates.find(">2024-03-01<"), std::string::npos);
    EXPECT_NE(withDates.find(">2024-03-04<"), std::string::npos);
    std::string reason;
    const auto periodogram = SeriesPeriodogram(study[0].series, FigureSize::Column85mm, reason);
    ASSERT_TRUE(periodogram && periodogram->peak);
    EXPECT_NEAR(periodogram->peak->periodHours, 24, 0.5);
    EXPECT_TRUE(periodogram->significance[0] > 0 && periodogram->significance[0] < periodogram->peak->power);
}

TEST(SummaryTable, FormsAndRounding)
{
    const std::vector<StudySubject> study = twoGroups();
    CosinorFit undetermined;
    undetermined.undeterminedReason = "fewer than 4 values";
    const std::vector<SummaryRow> rows{{"A", "a1", study[0].fit}, {"A", "x_1", undetermined}};
    ASSERT_EQ(SummaryFormOf("t.md"), SummaryForm::Markdown);
    ASSERT_FALSE(SummaryFormOf("t.txt"));
    const std::string csv = SummaryTableText(rows, SummaryForm::Csv);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "Group,Series,n,MESOR (95% CI),Amplitude (95% CI),\"Acrophase, h (95% CI)\",p,Percent rhythm");
    EXPECT_NE(csv.find("undetermined: fewer than 4 values"), std::string::npos);
    EXPECT_NE(SummaryTableText(rows, SummaryForm::Markdown).find("x\\_1"), std::string::npos);
    const std::string tex = SummaryTableText(rows, SummaryForm::Latex);
    EXPECT_NE(tex.find("x\\_1"), std::string::npos);
    EXPECT_NE(tex.find("$<$ 0.0001"), std::string::npos);
}

TEST(HtmlReport, SectionsEscapedAndSelfContained)
{
    HtmlReportInput in;
    in.version = "1.0";
    in.command = "korvel-cli '<x>'";
    in.series = {{"A", "a<1>", twoGroups()[0].fit}};
    in.figures = {{"Fig", "<?xml version=\"1.0\"?>\n<svg id=\"f\"></svg>\n"}};
    in.warnings = {"a.csv: warning: 4 missing values"};
    const std::string html = HtmlReportText(in);
    EXPECT_NE(html.find("korvel-cli '&lt;x&gt;'"), std::string::npos);
    EXPECT_NE(html.find("a&lt;1&gt;"), std::string::npos);
    EXPECT_NE(html.find("<figure>\n<svg id=\"f\">"), std::string::npos); // declaration dropped
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("4 missing values"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos); // nothing fetched
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("Van Someren"), std::string::npos); // only the methods that ran are cited
    in.restActivity = true;
    in.periodogram = true;
    const std::string more = HtmlReportText(in);
    EXPECT_NE(more.find("Van Someren et al. (1999)"), std::string::npos);
    EXPECT_NE(more.find("Sokolove PG, Bushell WN (1978)"), std::string::npos);
}

// The report's text escapes as the figures' does: whatever the bytes, the page is
// well-formed UTF-8 without control characters.
TEST(HtmlReport, EscapeKeepsValidTextAndReplacesTheRest)
{
    const struct
    {
        std::string text, escaped;
    } cases[]{
        {"a<b> & \"c\"", "a&lt;b&gt; &amp; &quot;c&quot;"},
        {"Temp \xC2\xB0"
         "C, \xE2\x80\x93",
         "Temp \xC2\xB0"
         "C, \xE2\x80\x93"}, // valid UTF-8 kept
        {"d\xE9"
         "but",
         "d\xEF\xBF\xBD"
         "but"}, // a Latin-1 byte
        {"cut \xE2\x80", "cut \xEF\xBF\xBD"}, // a cut sequence
        {"bell\x07|nul" + std::string(1, '\0') + "|esc\x1B", "bell|nul|esc"},
        {"tab\tline\r\n", "tab\tline\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEscape(c.text), c.escaped) << c.text;
}

} // namespace
} // namespace korvel
