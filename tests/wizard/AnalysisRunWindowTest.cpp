// The analysis as the window runs it: the wait notice on the screen while it
// computes, and the page a refused analysis leads back to.

#include "WizardFixture.h"

#include <functional>
#include <optional>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <vector>

namespace korvel::test {

namespace {

// What the window's surface holds now: the pixels painted so far, not a fresh rendering.
QImage screenImage(const QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

QRect rectInWindow(const QWidget& w)
{
    return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size());
}

TEST_F(WizardTest, TheWaitNoticeIsOnTheScreenWhileTheAnalysisComputes)
{
    readOneCycleOfValues("hourly.txt", "60");
    QImage during;
    QImage notice;
    QRect noticeRect;
    analysis.whileRunning = [&] {
        during = screenImage(*form);
        QWidget* box = widget("Text5");
        notice = box->grab().toImage();
        noticeRect = rectInWindow(*box);
    };
    click("Command1");
    ASSERT_FALSE(during.isNull());
    ASSERT_FALSE(notice.isNull());
    EXPECT_EQ(during.copy(noticeRect).convertToFormat(notice.format()), notice);
}

// Time marks are clock times already: a first point typed for an earlier values-only
// file does not shift them, on a file or on typed data; the box keeps what was typed.
TEST_F(WizardTest, TimeMarksTakeNoFirstPointFromAnEarlierValuesOnlyFile)
{
    const std::vector<std::function<void()>> timeMarkedRoads{[this] { readTimedFile("timed.txt"); },
                                                             [this] {
                                                                 click("Command3_1");
                                                                 typeEntries("Text8", {"6", "12", "18"});
                                                                 typeEntries("Text9", {"1", "2", "6"});
                                                                 click("Command8");
                                                             }};
    for (const auto& timeMarked : timeMarkedRoads) {
        startIn(FixtureDir());
        timeMarked();
        click("Command1");
        const QString fresh = form->reportText();
        click("Command2_0");

        chooseFile("hourly.txt");
        click("Command3_3");
        type("Text4", "60");
        type("Text11", "8");
        click("Command6");
        click("Command3_5");
        click("Command1");
        EXPECT_TRUE(form->reportText().contains("Acrophase: 14.0 h")) << form->reportText().toStdString();
        click("Command2_0");

        timeMarked();
        click("Command1");
        EXPECT_EQ(form->reportText(), fresh);
        EXPECT_EQ(text("Label17"), QString());
        EXPECT_EQ(text("Text11"), QStringLiteral("8"));
    }
    EXPECT_TRUE(messages.shown.empty()) << lastMessageText().toStdString();
}

// ---- Where a refused analysis leads ---------------------------------------------------

const QString TooLong(400, QLatin1Char('9')); // no double holds it

class RefusedAnalysisTest;
using Steps = std::function<void(RefusedAnalysisTest&)>;

struct Refused
{
    const char* name;
    Steps toConfirm; // ends on "Confirm parameters"
    std::optional<AnalysisError> refusal; // made by the analysis in place of the real one
    QString message;
    QStringList pages;
    QString focus;
    Steps mend; // from there on to "Confirm parameters"
};

void PrintTo(const Refused& row, std::ostream* os)
{
    *os << row.name;
}

class RefusedAnalysisTest : public WizardTest, public ::testing::WithParamInterface<Refused>
{
public:
    using WizardTest::chooseFile;
    using WizardTest::click;
    using WizardTest::readOneCycleOfValues;
    using WizardTest::shownPages;
    using WizardTest::type;

    // Entries the entry page accepts with the period box as it stands.
    void typeThreePairs()
    {
        click("Command3_1");
        typeEntries("Text8", {"6", "12", "18"});
        typeEntries("Text9", {"1", "2", "6"});
    }
};

// The message, then the page of the figure to correct with the focus in its box; from
// there the road leads on to the results.
TEST_P(RefusedAnalysisTest, LeadsBackToTheFigureAndOnFromThere)
{
    const Refused& row = GetParam();
    row.toConfirm(*this);
    ASSERT_EQ(shownPages().first(), QStringLiteral("Frame5"));
    ASSERT_TRUE(messages.shown.empty()) << lastMessageText().toStdString();
    analysis.refusal = row.refusal;
    click("Command1");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{row.message, "Error"}));
    EXPECT_EQ(shownPages(), row.pages);
    EXPECT_FALSE(shown("Text5"));
    EXPECT_EQ(focused(), row.focus);
    EXPECT_TRUE(exit.codes.empty());

    analysis.refusal.reset();
    row.mend(*this);
    click("Command1");
    EXPECT_EQ(messages.shown.size(), 1u) << lastMessageText().toStdString();
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame10"}));
}

const QString CannotRun = QStringLiteral("The analysis cannot be run: ");

// A time-marked file read with a period, from the start or from the period page.
Steps timedFileWithPeriod(const QString& period)
{
    return [period](RefusedAnalysisTest& t) {
        if (t.shownPages().first() == QStringLiteral("Frame1")) {
            t.chooseFile("timed.txt");
            t.click("Command3_2");
        }
        t.type("Text1", period);
        t.click("Command3_5");
    };
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RefusedAnalysisTest,
    ::testing::Values(
        Refused{"TypedDataWithoutAPeriod",
                [](RefusedAnalysisTest& t) {
                    t.typeThreePairs();
                    t.type("Text1", "");
                    t.click("Command8");
                },
                std::nullopt,
                CannotRun + "period must not be 0.",
                {"Frame3", "Frame9", "Frame12"},
                "Text1",
                [](RefusedAnalysisTest& t) {
                    t.type("Text1", "24");
                    t.click("Command8");
                }},
        Refused{"TimedFileWithAPeriodOf0",
                timedFileWithPeriod("0"),
                std::nullopt,
                CannotRun + "period must not be 0.",
                {"Frame3", "Frame4", "Frame9"},
                "Text1",
                timedFileWithPeriod("24")},
        // Period and interval together: with time marks only the period was typed.
        Refused{"TimedFileWithAnEndlessCycle",
                timedFileWithPeriod("1000000"),
                std::nullopt,
                CannotRun + "one cycle spans more than 100000 samples; check the period and the interval.",
                {"Frame3", "Frame4", "Frame9"},
                "Text1",
                timedFileWithPeriod("24")},
        Refused{"IntervalOfAValuesFile",
                [](RefusedAnalysisTest& t) { t.readOneCycleOfValues("hourly.txt", "60"); },
                AnalysisError("interval must not be 0", RefusedFigure::Interval),
                CannotRun + "interval must not be 0.",
                {"Frame8", "Frame9"},
                "Text4",
                [](RefusedAnalysisTest& t) {
                    t.click("Command6");
                    t.click("Command3_5");
                }},
        Refused{"FirstPointOfAValuesFile",
                [](RefusedAnalysisTest& t) {
                    t.chooseFile("hourly.txt");
                    t.click("Command3_3");
                    t.type("Text4", "60");
                    t.type("Text11", TooLong);
                    t.click("Command6");
                    t.click("Command3_5");
                },
                std::nullopt,
                CannotRun + "first data point is too large.",
                {"Frame8", "Frame9"},
                "Text11",
                [](RefusedAnalysisTest& t) {
                    t.type("Text11", "0");
                    t.click("Command6");
                    t.click("Command3_5");
                }},
        Refused{"Criterion",
                [](RefusedAnalysisTest& t) {
                    t.readOneCycleOfValues("hourly.txt", "60");
                    t.click("Check1");
                    t.type("Text10", TooLong);
                },
                std::nullopt,
                CannotRun + "criterion is too large.",
                {"Frame5", "Frame9"},
                "Text10",
                [](RefusedAnalysisTest& t) { t.type("Text10", "20"); }},
        Refused{"DataOfAFile",
                [](RefusedAnalysisTest& t) { t.readOneCycleOfValues("hourly.txt", "60"); },
                AnalysisError("all values are equal"),
                CannotRun + "all values are equal.",
                {"Frame7"},
                "File1",
                [](RefusedAnalysisTest& t) {
                    t.click("Command5"); // the file is still selected
                    t.click("Command3_3");
                    t.click("Command6");
                    t.click("Command3_5");
                }},
        Refused{"TypedData",
                [](RefusedAnalysisTest& t) {
                    t.typeThreePairs();
                    t.click("Command8");
                },
                AnalysisError("the fit is undefined: every shift fits equally"),
                CannotRun + "the fit is undefined: every shift fits equally.",
                {"Frame3", "Frame9", "Frame12"},
                "List1",
                [](RefusedAnalysisTest& t) { t.click("Command8"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace korvel::test
