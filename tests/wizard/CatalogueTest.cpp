// The built window: every control whole inside its page and the client area, every
// caption inside its control, and the pages stacked in their layering order.

#include "wizard/Catalogue.h"

#include "wizard/PageBuilder.h"
#include "wizard/Pages.h"
#include "WizardFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <vector>

namespace korvel::test {

namespace {

TEST_F(WizardTest, EveryControlIsBuiltWholeInsideItsPageAndTheClientArea)
{
    QWidget* client = form->centralWidget();
    EXPECT_EQ(client->size(), QSize(530, 249));
    EXPECT_EQ(form->size(), QSize(530, 249 + form->menuBar()->sizeHint().height()));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()); // fixed size
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    for (const ControlRow& row : Catalogue()) {
        QWidget* w = widget(row.name);
        ASSERT_TRUE(w) << row.name;
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << row.name;
        EXPECT_TRUE(client->rect().contains(QRect(w->mapTo(client, QPoint()), w->size()))) << row.name;
    }
}

TEST_F(WizardTest, EveryCaptionFitsItsControl)
{
    for (const ControlRow& row : Catalogue()) {
        QWidget* w = widget(row.name);
        const QFontMetrics metrics(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QRect needed = metrics.boundingRect(
                label->rect(), Qt::TextWordWrap | int(label->alignment()), label->text());
            EXPECT_LE(needed.width(), label->width()) << row.name;
            EXPECT_LE(needed.height(), label->height()) << row.name;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            int extra = 8; // the button's frame and margins
            if (qobject_cast<QCheckBox*>(w))
                extra = w->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                    + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + extra, button->width()) << row.name;
            EXPECT_LE(metrics.height(), button->height()) << row.name;
        }
    }
}

TEST_F(WizardTest, PagesAreStackedInTheirLayeringOrder)
{
    const QObjectList children = form->centralWidget()->children();
    qsizetype previous = -1;
    for (const char* page : PageLayering()) {
        const qsizetype at = children.indexOf(widget(page));
        EXPECT_GT(at, previous) << page;
        previous = at;
    }
}

TEST_F(WizardTest, LooksOfTheCatalogueAreApplied)
{
    EXPECT_TRUE(widget("Command3_0")->font().bold());
    EXPECT_FALSE(widget("Label4_0")->font().bold());
    EXPECT_EQ(find<QAbstractButton>("Command4")->toolTip(), QStringLiteral("Send results to printer"));
    EXPECT_EQ(find<QAbstractButton>("Command3_6")->toolTip(), QStringLiteral("Copy graph to Clipboard"));
    EXPECT_EQ(find<QAbstractButton>("Command4")->text(), QString());
    const QPalette grey = find<QLabel>("Label17")->palette();
    EXPECT_EQ(grey.color(QPalette::WindowText), grey.color(QPalette::Dark));
    EXPECT_EQ(text("Label17"), QStringLiteral("Label17"));
}

// A catalogue without a control the actions use, or with it of another kind, stops the
// window from being built, naming the control.
TEST_F(WizardTest, AControlMissingFromTheCatalogueIsNamed)
{
    for (const char* name : {"Text4", "Command3_5"}) {
        for (const bool otherKind : {false, true}) {
            std::vector<ControlRow> rows;
            for (ControlRow row : Catalogue()) {
                if (row.name == std::string(name)) {
                    if (!otherKind)
                        continue;
                    row.kind = ControlKind::Label;
                }
                rows.push_back(row);
            }
            QWidget client;
            try {
                FindPages(BuildControls(&client, rows, PageLayering()));
                ADD_FAILURE() << name << " not missed";
            } catch (const MissingControl& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            }
        }
    }
}

} // namespace

} // namespace korvel::test
