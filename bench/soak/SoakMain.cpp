// korvel-window-soak: N analyses in one session of the real window, headless, with
// non-blocking services. The first file goes through the whole wizard, every further
// one through "Same parameters, new file". After each run the results pages must be
// shown, with a report that names the file and no message box; the first run that
// falls short ends the soak with exit code 1 (2 for a bad command line or setup).
//
// The resident set and the heap in use are printed after runs 1, 10, 100, 500 and N,
// each after the posted events and deferred deletes have been handled.

#include "kit/RecordingServices.h"
#include "kit/WindowDriver.h"
#include "kit/WizardRoads.h"
#include "MemoryUse.h"
#include "SoakDataFiles.h"
#include "SoakOptions.h"
#include "wizard/Form1.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <set>

namespace {

using namespace korvel;
using namespace korvel::soak;
using namespace korvel::kit;

constexpr int SetupFailed = 2;

int complain(const QString& text)
{
    std::fprintf(stderr, "korvel-window-soak: %s\n", qPrintable(text));
    return SetupFailed;
}

// A message box, a beep or the end of the program: the window's own word that the run
// went wrong. Empty when there was none.
QString windowObjection(const RecordingMessages& messages, const RecordingExit& exit)
{
    const QString last = messages.shown.empty()
        ? QString()
        : messages.shown.back().title + QStringLiteral(": ") + messages.shown.back().text;
    if (!exit.codes.empty())
        return QStringLiteral("the window ended the program (code %1); last box: %2")
            .arg(QString::number(exit.codes.front()), last);
    if (!messages.shown.empty())
        return QStringLiteral("a message box: %1").arg(last);
    if (messages.beeps > 0)
        return QStringLiteral("a beep");
    return {};
}

// Empty when the results pages show a report of fileName.
QString resultsMissing(const Form1& form, WindowDriver& driver, const QString& fileName)
{
    if (!driver.resultsShown())
        return QStringLiteral("the results pages are not shown");
    if (!form.reportText().startsWith(QStringLiteral("File: ") + fileName, Qt::CaseInsensitive))
        return QStringLiteral("the report does not name the file: %1").arg(form.reportText().left(60));
    return {};
}

void printRow(long run, double seconds)
{
    const MemoryUse use = CurrentMemoryUse();
    std::printf("%8ld %12lld %12lld %10.2f\n", run, use.residentBytes / 1024, use.heapInUseBytes / 1024,
                seconds);
    std::fflush(stdout);
}

int runSoak(const SoakOptions& options)
{
    QTemporaryDir generated;
    QString folder;
    QStringList files;
    if (options.folder.isEmpty()) {
        if (!generated.isValid())
            return complain(QStringLiteral("no temporary folder: %1").arg(generated.errorString()));
        folder = generated.path();
        files = WriteSoakFiles(folder, options.runs);
    } else {
        folder = QDir(options.folder).absolutePath();
        files = ListedFiles(folder);
        if (files.isEmpty())
            return complain(QStringLiteral("no files in %1").arg(folder));
    }
    // The data file page starts in the program's current folder.
    QDir::setCurrent(folder);

    RecordingMessages messages;
    RecordingExit exit;
    RecordingPrinter printer;
    RecordingClipboard clipboard;
    auto form = std::make_unique<Form1>(PlatformServices{messages, exit, printer, clipboard});
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        return complain(QStringLiteral("the window did not become active"));
    WindowDriver driver(*form);

    std::printf("korvel-window-soak: %ld runs over %lld files in %s\n", options.runs,
                static_cast<long long>(files.size()), qPrintable(folder));
    std::printf("%8s %12s %12s %10s\n", "run", "RSS KiB", "heap KiB", "seconds");
    std::fflush(stdout);
    const std::set<long> checkpoints{1, 10, 100, 500, options.runs};
    const auto start = std::chrono::steady_clock::now();
    for (long run = 1; run <= options.runs; ++run) {
        const QString& fileName = files[static_cast<qsizetype>((run - 1) % files.size())];
        const bool walked
            = run == 1 ? WholeWizard(driver, fileName) : SameParametersNewFile(driver, fileName);
        QString missed = windowObjection(messages, exit);
        if (missed.isEmpty())
            missed = walked ? resultsMissing(*form, driver, fileName) : driver.failure();
        if (!missed.isEmpty()) {
            std::fprintf(stderr, "korvel-window-soak: run %ld (%s) did not reach the results: %s\n", run,
                         qPrintable(fileName), qPrintable(missed));
            return 1;
        }
        WindowDriver::flushEvents();
        if (checkpoints.contains(run))
            printRow(run, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    form.reset();
    WindowDriver::flushEvents();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Headless whatever the session offers.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    const std::optional<SoakOptions> options = ParseSoakOptions(QApplication::arguments(), error);
    if (!options)
        return complain(error + QLatin1Char('\n') + SoakUsage());
    try {
        return runSoak(*options);
    } catch (const std::exception& failure) {
        return complain(QString::fromUtf8(failure.what()));
    }
}
