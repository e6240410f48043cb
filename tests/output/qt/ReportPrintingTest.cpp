#include "output/qt/ReportPrinting.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace korvel {
namespace {

struct LinesCase
{
    const char* text;
    QStringList lines;
};

class ReportLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(ReportLinesTest, SplitsAtEachPairOrLoneBreak)
{
    EXPECT_EQ(ReportLines(QString::fromLatin1(GetParam().text)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, ReportLinesTest,
    ::testing::Values(LinesCase{"", {""}}, LinesCase{"a", {"a"}}, LinesCase{"a\r\nb", {"a", "b"}},
                      LinesCase{"a\n\rb", {"a", "b"}}, LinesCase{"a\rb", {"a", "b"}},
                      LinesCase{"a\nb", {"a", "b"}}, LinesCase{"a\r\n\r\nb", {"a", "", "b"}},
                      LinesCase{"a\n\r\n\rb", {"a", "", "b"}}, LinesCase{"a\r\rb", {"a", "", "b"}},
                      LinesCase{"a\n\nb", {"a", "", "b"}},
                      // LF CR then CR LF: two pairs, whatever the middle looks like.
                      LinesCase{"a\n\r\r\nb", {"a", "", "b"}}, LinesCase{"a\r\n", {"a", ""}},
                      LinesCase{" \n\rMean: 1.0", {" ", "Mean: 1.0"}}));

// A results text as the analysis composes it: the file line, LF CR LF CR, the raw
// figures, then the block whose first row ends with LF CR.
const QString Report = QStringLiteral("File: X.TXT\n\r\n\r"
                                      "Mean: 12.5\r\n"
                                      "Amplitude: 3.25\r\n"
                                      "Acrophase: 6.0 h\n\r"
                                      "     95% CI: 5.5 to 6.5\r\n"
                                      "     Goodness of fit: 0.0    p < 0.001\r\n"
                                      "     SIGNIFICANT\r\n"
                                      "Threshold (20%): 21.6 h");

class PdfPrinting : public ::testing::Test
{
protected:
    QString pdfPath() const { return m_dir.filePath(QStringLiteral("report.pdf")); }

    // Prints into a PDF through the same QPrinter path as the default printer.
    QString print(const QString& text)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        return PrintReportText(printer, text);
    }

    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QStringLiteral("<%1 failed>").arg(program);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The printed text; ligatures the font made (fi, fl) read as their letters.
    QString pdfText() const
    {
        return run(QStringLiteral("pdftotext"), {"-layout", pdfPath(), "-"})
            .normalized(QString::NormalizationForm_KC);
    }

    int pageCount() const
    {
        const QString info = run(QStringLiteral("pdfinfo"), {pdfPath()});
        for (const QString& line : info.split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        return -1;
    }

    // The text's lines with trailing blanks and the closing page break dropped.
    static QStringList lines(QString text)
    {
        while (text.endsWith(u'\n') || text.endsWith(u'\f'))
            text.chop(1);
        QStringList result = text.split(u'\n');
        for (QString& line : result)
            while (line.endsWith(u' '))
                line.chop(1);
        return result;
    }

    QTemporaryDir m_dir;
};

TEST_F(PdfPrinting, EachReportLineIsAPrintedLineInOrder)
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_EQ(print(Report), QString());
    ASSERT_EQ(pageCount(), 1);

    const QStringList printed = lines(pdfText());
    ASSERT_EQ(printed.size(), 9) << pdfText().toStdString();
    EXPECT_EQ(printed[0].trimmed(), "File: X.TXT");
    EXPECT_EQ(printed[1].trimmed(), "");
    EXPECT_EQ(printed[2].trimmed(), "Mean: 12.5");
    EXPECT_EQ(printed[3].trimmed(), "Amplitude: 3.25");
    EXPECT_EQ(printed[4].trimmed(), "Acrophase: 6.0 h");
    EXPECT_EQ(printed[5].trimmed(), "95% CI: 5.5 to 6.5");
    EXPECT_EQ(printed[6].trimmed().simplified(), "Goodness of fit: 0.0 p < 0.001");
    EXPECT_EQ(printed[7].trimmed(), "SIGNIFICANT");
    EXPECT_EQ(printed[8].trimmed(), "Threshold (20%): 21.6 h");
    // The leading blanks of the indented rows are printed: they stand to the right.
    EXPECT_GT(printed[5].indexOf(u'9'), printed[4].indexOf(u'A'));
}

TEST_F(PdfPrinting, AFullPageContinuesOnTheNext)
{
    ASSERT_TRUE(m_dir.isValid());
    QStringList numbered;
    for (int i = 1; i <= 150; ++i)
        numbered << QStringLiteral("Line %1").arg(i);
    ASSERT_EQ(print(numbered.join(QStringLiteral("\r\n"))), QString());
    EXPECT_GE(pageCount(), 2);

    QStringList printed;
    for (const QString& line : lines(pdfText()))
        if (!line.trimmed().isEmpty())
            printed << line.trimmed().remove(u'\f');
    EXPECT_EQ(printed, numbered);
}

TEST_F(PdfPrinting, EmptyTextStillMakesADocument)
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_EQ(print(QString()), QString());
    EXPECT_EQ(pageCount(), 1);
    EXPECT_EQ(pdfText().trimmed(), QString());
}

TEST(Printing, APrinterThatCannotStartIsReported)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/report.pdf"));
    EXPECT_EQ(PrintReportText(printer, Report), "The printer could not be started.");
}

} // namespace
} // namespace korvel
