#pragma once
// A fresh window per test, driven through its real widgets (clicks, key releases,
// focus changes) on the headless platform by the window kit's driver, with recording
// services. The data file page starts in the folder of the window's fixture files.
// A step the driver cannot take fails the test.

#include "kit/RecordingServices.h"
#include "kit/WindowDriver.h"
#include "wizard/Form1.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace korvel::test {

using kit::InterceptedAnalysis;
using kit::RecordingClipboard;
using kit::RecordingExit;
using kit::RecordingMessages;
using kit::RecordingPrinter;
using kit::ShownMessage;

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Recreates the window with the data file page starting in folder.
    void startIn(const QString& folder);

    QWidget* widget(const QString& name) const;
    template <class T>
    T* find(const QString& name) const
    {
        T* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    void click(const QString& name);
    // Gives the box the focus by a click, selects its text and types text over it.
    void type(const QString& name, const QString& text);
    // Presses and releases a key in the named control.
    void key(const QString& name, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Text of a text box (CR LF breaks for multi-line boxes) or a label.
    QString text(const QString& name) const;
    bool shown(const QString& name) const; // the control's own visibility flag
    QStringList shownPages() const; // Frame1 ... Frame12 whose flag is set
    QString focused() const; // object name of the focus widget

    // Clicks the named file in File1 (a single click), or double-clicks it.
    void clickFile(const QString& fileName);
    void doubleClickFile(const QString& fileName);
    // Presses the mouse on entry row of a list.
    void pressListRow(const QString& list, int row);

    // Roads through the wizard, each from where the previous step left it.
    void chooseFile(const QString& fileName); // Load from disk, pick, OK
    void valuesOnlyToPeriod(const QString& fileName, const QString& spacing);
    void readOneCycleOfValues(const QString& fileName, const QString& spacing); // to Confirm
    void readTimedFile(const QString& fileName); // to Confirm
    void typeEntries(const QString& box, const QStringList& entries);

    QString lastMessageText() const
    {
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }

    RecordingMessages messages;
    RecordingExit exit;
    RecordingPrinter printer;
    RecordingClipboard clipboard;
    InterceptedAnalysis analysis;
    std::unique_ptr<Form1> form;
    mutable std::optional<kit::WindowDriver> driver; // of form
    QString savedCurrent;
};

QString FixtureDir();

} // namespace korvel::test
