// The roads from a file to the results, the readers' refusals, the fatal end, and the
// "Same parameters, new file" shortcut.

#include "WizardFixture.h"

#include <functional>
#include <ostream>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

namespace korvel::test {

namespace {

const QString FatalText = QStringLiteral("CORRUPT DATA!\n\rProgram will be terminated.");

// ---- Each road to the results -------------------------------------------------------

struct Road
{
    const char* name;
    std::function<void(WizardTest&)> walk; // from the start to "Confirm parameters"
    QStringList confirmPages;
    QString mean, amplitude; // the two "Confirm parameters" boxes
    QString header; // the report's start
    QString acrophaseRow; // its first result row
    QString caption; // Label17
    bool sameParametersOffered;
};

void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.name;
}

class RoadTest : public WizardTest, public ::testing::WithParamInterface<Road>
{
public:
    // Only the fixture may call the protected roads.
    static void valuesOnly(WizardTest& t)
    {
        static_cast<RoadTest&>(t).readOneCycleOfValues("hourly.txt", "60");
    }
    static void timed(WizardTest& t) { static_cast<RoadTest&>(t).readTimedFile("timed.txt"); }
    static void averaged(WizardTest& t) { average(t, "2", "1"); }
    // Only the whole cycles of each count are read and divided by: the same figures.
    static void averagedFractional(WizardTest& t) { average(t, "2.9", "1.5"); }
    static void average(WizardTest& t, const char* cycles, const char* skipped)
    {
        auto& self = static_cast<RoadTest&>(t);
        self.valuesOnlyToPeriod("cycles.txt", "60");
        self.click("Command3_4");
        self.type("Text6", cycles);
        self.type("Text7", skipped);
        self.click("Command7");
    }
    static void typed(WizardTest& t)
    {
        auto& self = static_cast<RoadTest&>(t);
        self.click("Command3_1");
        self.typeEntries("Text8", {"6", "12", "18"});
        self.typeEntries("Text9", {"1", "2", "6"});
        self.click("Command8");
    }
};

TEST_P(RoadTest, ReachesTheResultsWithReportCaptionAndGraph)
{
    const Road& road = GetParam();
    road.walk(*this);
    ASSERT_TRUE(messages.shown.empty()) << lastMessageText().toStdString();
    EXPECT_EQ(shownPages(), road.confirmPages);
    EXPECT_EQ(text("Text2_0"), road.mean);
    EXPECT_EQ(text("Text2_1"), road.amplitude);

    click("Command1");
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame10"}));
    EXPECT_FALSE(shown("Text5"));
    EXPECT_EQ(focused(), QStringLiteral("Command2_0"));
    const QString report = form->reportText();
    EXPECT_TRUE(report.startsWith(road.header + road.acrophaseRow)) << report.toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral("SIGNIFICANT"))) << report.toStdString();
    EXPECT_EQ(text("Label17"), road.caption);
    EXPECT_EQ(shown("Command2_1"), road.sameParametersOffered);
    EXPECT_EQ(shown("Label6_1"), road.sameParametersOffered);
    EXPECT_TRUE(shown("Command2_0"));
    EXPECT_FALSE(form->graphImage().isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, RoadTest,
    ::testing::Values(Road{"ValuesOnly",
                           RoadTest::valuesOnly,
                           {"Frame5", "Frame9"},
                           "10.0",
                           "5.0",
                           "File: HOURLY.TXT\n\r\n\rMean: 10.0\r\nAmplitude: 5.0\r\n",
                           "Acrophase: 6.0 h\n\r",
                           "First data point at 0.0 h",
                           true},
                      Road{"TimeMarks",
                           RoadTest::timed,
                           {"Frame5", "Frame9"},
                           "10.0",
                           "5.0",
                           "File: TIMED.TXT\n\r\n\rMean: 10.0\r\nAmplitude: 5.0\r\n",
                           "Acrophase: 14.0 h\n\r",
                           "",
                           true},
                      Road{"AveragedCycles",
                           RoadTest::averaged,
                           {"Frame5"},
                           "12.0",
                           "5.0",
                           "File: CYCLES.TXT\n\r\n\rMean: 12.0\r\n     95% CI: 8.08 to 15.92\r\n"
                           "Amplitude: 5.0\r\n     95% CI: 3.04 to 6.96\r\n",
                           "Acrophase: 6.0 h\n\r",
                           "First data point at 0.0 h",
                           true},
                      Road{"AveragedFractionalCounts",
                           RoadTest::averagedFractional,
                           {"Frame5"},
                           "12.0",
                           "5.0",
                           "File: CYCLES.TXT\n\r\n\rMean: 12.0\r\n     95% CI: 8.08 to 15.92\r\n"
                           "Amplitude: 5.0\r\n     95% CI: 3.04 to 6.96\r\n",
                           "Acrophase: 6.0 h\n\r",
                           "First data point at 0.0 h",
                           true},
                      Road{"TypedPairs",
                           RoadTest::typed,
                           {"Frame5", "Frame9"},
                           "3.0",
                           "2.5",
                           " \n\rMean: 3.0\r\nAmplitude: 2.5\r\n",
                           "Acrophase: ",
                           "",
                           false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardTest, LabelThreeShowsEachLineBreakPairAsOneBreak)
{
    readOneCycleOfValues("hourly.txt", "60");
    click("Check1");
    click("Command1");
    EXPECT_EQ(form->reportText(),
              QStringLiteral("File: HOURLY.TXT\n\r\n\rMean: 10.0\r\nAmplitude: 5.0\r\n"
                             "Acrophase: 6.0 h\n\r"
                             "     95% CI: 6.0 to 6.0\r\n"
                             "     Goodness of fit: 0.0    p < 0.001\r\n"
                             "     SIGNIFICANT\r\n"
                             "Threshold (20%): 21.6 h"));
    EXPECT_EQ(text("Label3"),
              QStringLiteral("File: HOURLY.TXT\n\nMean: 10.0\nAmplitude: 5.0\n"
                             "Acrophase: 6.0 h\n"
                             "     95% CI: 6.0 to 6.0\n"
                             "     Goodness of fit: 0.0    p < 0.001\n"
                             "     SIGNIFICANT\n"
                             "Threshold (20%): 21.6 h"));
}

// A "File:" line wider than Label3 is shortened in its middle, whole letters only, with the
// line whole in the label's tooltip; the report that is printed keeps the whole name.
TEST_F(WizardTest, ALongFileNameIsShortenedInLabelThreeNotInTheReport)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name
        = QStringLiteral("hourly_") + QString(60, QLatin1Char('h')) + QStringLiteral("_end.txt");
    ASSERT_TRUE(QFile::copy(FixtureDir() + "/hourly.txt", folder.filePath(name)));
    startIn(folder.path());
    readOneCycleOfValues(name, "60");
    click("Command1");

    const QString fileLine = "File: " + name.toUpper();
    EXPECT_TRUE(form->reportText().startsWith(fileLine + "\n\r\n\rMean: 10.0\r\n"));
    auto* label = find<QLabel>("Label3");
    const QString shownLine = text("Label3").section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(shownLine.startsWith(QStringLiteral("File: HOURLY_"))) << shownLine.toStdString();
    EXPECT_TRUE(shownLine.endsWith(QStringLiteral("_END.TXT"))) << shownLine.toStdString();
    EXPECT_TRUE(shownLine.contains(QChar(0x2026))) << shownLine.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shownLine), label->contentsRect().width());
    EXPECT_TRUE(text("Label3").endsWith(QStringLiteral("\n\nMean: 10.0\nAmplitude: 5.0\nAcrophase: 6.0 h\n"
                                                       "     95% CI: 6.0 to 6.0\n"
                                                       "     Goodness of fit: 0.0    p < 0.001\n"
                                                       "     SIGNIFICANT")));
    EXPECT_EQ(label->toolTip(), fileLine);
    click("Command4");
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_EQ(printer.documents.front(), form->reportText());
}

TEST_F(WizardTest, TimeMarksSetTheSpacingBoxToSixty)
{
    readTimedFile("timed.txt");
    EXPECT_EQ(text("Text4"), QStringLiteral("6"));
    click("Command1");
    EXPECT_EQ(text("Text4"), QStringLiteral("60"));
}

// ---- Refusals of the readers ---------------------------------------------------------

struct Refusal
{
    const char* name;
    std::function<void(WizardTest&)> walk;
    ShownMessage message;
    bool sameParameters;
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class RefusalTest : public WizardTest, public ::testing::WithParamInterface<Refusal>
{
public:
    static std::function<void(WizardTest&)> valuesOnly(const char* file, const char* spacing)
    {
        return [=](WizardTest& t) { static_cast<RefusalTest&>(t).readOneCycleOfValues(file, spacing); };
    }
    static std::function<void(WizardTest&)> timed(const char* file)
    {
        return [=](WizardTest& t) { static_cast<RefusalTest&>(t).readTimedFile(file); };
    }
    static std::function<void(WizardTest&)> averaged(const char* spacing, const char* cycles)
    {
        return [=](WizardTest& t) {
            auto& self = static_cast<RefusalTest&>(t);
            self.valuesOnlyToPeriod("cycles.txt", spacing);
            self.click("Command3_4");
            self.type("Text6", cycles);
            self.click("Command7");
        };
    }
};

TEST_P(RefusalTest, ShowsItsMessageAndGoesBackToTheStart)
{
    const Refusal& refusal = GetParam();
    refusal.walk(*this);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], refusal.message);
    EXPECT_EQ(shownPages(), QStringList({"Frame1", "Frame9"}));
    EXPECT_EQ(focused(), QStringLiteral("Command3_0"));
    EXPECT_EQ(form->analysisState().SameParameters, refusal.sameParameters);
    EXPECT_TRUE(exit.codes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Readers, RefusalTest,
    ::testing::Values(
        Refusal{"Shortfall",
                RefusalTest::valuesOnly("short.txt", "60"),
                {" 24 data points expected\n\r 10 data points found", "Error"},
                0},
        Refusal{"TimeOutOfRange",
                RefusalTest::timed("outofrange.txt"),
                {"A time point in your file is outside the 0.0 to 23.9 range.", "Error"},
                0},
        Refusal{"SecondClockWrap",
                RefusalTest::timed("twowraps.txt"),
                {"Files containing time marks may not have more than one cycle.\n\r"
                 "This file contains more than one cycle!\n\r",
                 "Error"},
                0},
        Refusal{"CyclesShortfall",
                RefusalTest::averaged("60", "4"),
                {"File does not contain enough data points.", "Error"},
                0},
        Refusal{"TooManyPoints",
                RefusalTest::averaged("0.25", "1"),
                {"This program has a limit of 4800 data points.  Your data have exceeded the program's "
                 "limit.  Sorry for the inconvenience.",
                 "Error"},
                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardTest, OneCycleReadingSetsTheCyclesToAverageToOne)
{
    valuesOnlyToPeriod("cycles.txt", "60");
    click("Command3_4");
    type("Text6", "2");
    click("Command7");
    click("Command1");
    click("Command2_0");
    readOneCycleOfValues("short.txt", "60"); // refused, and still "1"
    EXPECT_EQ(text("Text6"), QStringLiteral("1"));
    EXPECT_EQ(form->analysisState().CycleMode, CycleMode::OneCycle);
}

struct Counts
{
    const char* cycles;
    const char* skipped;
};

void PrintTo(const Counts& counts, std::ostream* os)
{
    *os << '"' << counts.cycles << "\", \"" << counts.skipped << '"';
}

class CycleCountsTest : public WizardTest, public ::testing::WithParamInterface<Counts>
{
};

TEST_P(CycleCountsTest, AreRefusedWithABeepAndTheFocusInTheCyclesBox)
{
    valuesOnlyToPeriod("cycles.txt", "60");
    click("Command3_4");
    type("Text6", GetParam().cycles);
    type("Text7", GetParam().skipped);
    click("Command7");
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(focused(), QStringLiteral("Text6"));
    EXPECT_EQ(shownPages(), QStringList({"Frame9", "Frame11"}));
}

INSTANTIATE_TEST_SUITE_P(Averaging, CycleCountsTest,
                         ::testing::Values(Counts{"0", "0"}, Counts{"", "0"}, Counts{"1", "-1"}));

TEST_F(WizardTest, CorruptDataShowsTheFatalMessageAndEndsTheProgram)
{
    readOneCycleOfValues("abc.txt", "60");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{FatalText, "Fatal Error"}));
    EXPECT_EQ(exit.codes, std::vector<int>{1});
}

TEST_F(WizardTest, ASpacingOfZeroIsFatal)
{
    readOneCycleOfValues("hourly.txt", "0");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), (ShownMessage{FatalText, "Fatal Error"}));
    EXPECT_EQ(exit.codes, std::vector<int>{1});
}

// ---- "Same parameters, new file" -----------------------------------------------------

TEST_F(WizardTest, SameParametersGoesFromTheChooserStraightToTheResults)
{
    readOneCycleOfValues("hourly.txt", "60");
    click("Command1");
    click("Command2_1");
    EXPECT_TRUE(form->analysisState().SameParameters);
    EXPECT_EQ(shownPages(), QStringList({"Frame7"}));
    EXPECT_EQ(text("Text3"), QString());
    EXPECT_EQ(focused(), QStringLiteral("Drive1"));

    doubleClickFile("hourly18.txt");
    EXPECT_TRUE(messages.shown.empty()) << lastMessageText().toStdString();
    EXPECT_EQ(text("Text3"), QStringLiteral("hourly18.txt"));
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame7", "Frame10"}));
    EXPECT_TRUE(form->reportText().startsWith("File: HOURLY18.TXT\n\r\n\rMean: 20.0\r\nAmplitude: 3.0\r\n"
                                              "Acrophase: 18.0 h\n\r"))
        << form->reportText().toStdString();

    // A whole new analysis: the start page, the chooser left under the blank page.
    click("Command2_0");
    EXPECT_FALSE(form->analysisState().SameParameters);
    EXPECT_EQ(shownPages(), QStringList({"Frame1", "Frame7", "Frame9"}));
    const QObjectList stack = widget("Frame9")->parentWidget()->children();
    EXPECT_GT(stack.indexOf(widget("Frame9")), stack.indexOf(widget("Frame7")));
    EXPECT_EQ(focused(), QStringLiteral("Command3_0"));
}

TEST_F(WizardTest, SameParametersAveragesTheNewFileWithTheCountsKept)
{
    valuesOnlyToPeriod("cycles.txt", "60");
    click("Command3_4");
    type("Text6", "2");
    type("Text7", "1");
    click("Command7");
    click("Command1");
    click("Command2_1");
    clickFile("cycles.txt");
    click("Command5");
    EXPECT_TRUE(messages.shown.empty()) << lastMessageText().toStdString();
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame7", "Frame10"}));
    EXPECT_TRUE(form->reportText().contains("95% CI: 8.08 to 15.92"));
}

TEST_F(WizardTest, AShortfallOnTheShortcutEndsIt)
{
    readOneCycleOfValues("hourly.txt", "60");
    click("Command1");
    click("Command2_1");
    doubleClickFile("short.txt");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral(" 24 data points expected\n\r 10 data points found"));
    EXPECT_FALSE(form->analysisState().SameParameters);
    EXPECT_EQ(shownPages(), QStringList({"Frame1"}));
    chooseFile("hourly.txt");
    EXPECT_EQ(shownPages(), QStringList({"Frame2", "Frame9"}));
}

TEST_F(WizardTest, OtherRefusalsOnTheShortcutKeepIt)
{
    readTimedFile("timed.txt");
    click("Command1");
    click("Command2_1");
    doubleClickFile("outofrange.txt");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(form->analysisState().SameParameters);
    EXPECT_EQ(shownPages(), QStringList({"Frame1", "Frame7"}));
    // The chooser stays in sight, and the focus with it: another file can be picked.
    EXPECT_EQ(focused(), QStringLiteral("File1"));
    EXPECT_EQ(text("Text6"), QStringLiteral("1"));
    chooseFile("timed.txt");
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame7", "Frame10"}));
    EXPECT_TRUE(form->reportText().contains("Acrophase: 14.0 h"));
}

TEST_F(WizardTest, AFatalErrorOnTheShortcutEndsTheProgram)
{
    readOneCycleOfValues("hourly.txt", "60");
    click("Command1");
    click("Command2_1");
    doubleClickFile("abc.txt");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), (ShownMessage{FatalText, "Fatal Error"}));
    EXPECT_EQ(exit.codes, std::vector<int>{1});
}

} // namespace

} // namespace korvel::test
