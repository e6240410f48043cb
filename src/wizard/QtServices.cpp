#include "wizard/QtServices.h"

#include "output/qt/ReportPrinting.h"
#include "wizard/LineBreaks.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>

namespace korvel {

QString MessageBoxText(const QString& text)
{
    return DisplayBreaks(text);
}

void QtMessageService::showMessage(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, MessageBoxText(text), QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessageService::askYesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, MessageBoxText(text), QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtMessageService::beep()
{
    QApplication::beep();
}

void QtProgramExit::endProgram(int exitCode)
{
    // Leaving the event loop would return to the action that called us; the program
    // must end here, from inside any nested action.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(exitCode);
}

QString SystemPrinter::printText(const QString& text)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("No printer is installed.");
    QPrinter printer(info, QPrinter::HighResolution);
    return PrintReportText(printer, text);
}

QString SystemClipboard::putImage(const QImage& image)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return QStringLiteral("The clipboard cannot be opened.");
    clipboard->clear();
    clipboard->setImage(image);
    if (clipboard->image().isNull())
        return QStringLiteral("The graph could not be put on the clipboard.");
    return {};
}

} // namespace korvel
