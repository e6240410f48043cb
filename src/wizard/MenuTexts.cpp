/*
 * Assembles two fixed texts by joining literals with explicit line breaks. The help text is
 * constant, while the about text takes its versions and dates from macros, so a new release
 * changes it without an edit here.
 */
#include "wizard/MenuTexts.h"

#include "wizard/Version.h"

namespace korvel {

QString HelpText()
{
    // Two in a row, LF CR LF CR, leave an empty line between paragraphs; the text ends with a
    // single one.
    const QString lfCr = QStringLiteral("\n\r");
    return QStringLiteral(
               "The program will compute the acrophase of a circadian rhythm (in hours) with the 95% "
               "confidence interval and an index of goodness of fit. The index varies from 0 (best) "
               "to 1 (worst). If you wish, the program may also compute the 'threshold of rise' of "
               "the wave, according to a criterion chosen by you. ")
        + lfCr + lfCr
        + QStringLiteral(
               "If the file contains more than one circadian cycle, you have the option of averaging "
               "the multiple cycles or analyzing a one-cycle segment of the data. If you average "
               "multiple cycles, the program will calculate the mean and amplitude of the averaged "
               "wave (with confidence intervals).")
        + lfCr + lfCr
        + QStringLiteral(
               "You may enter data manually or load them from disk. If loading from disk, the file "
               "must be in ASCII (text) format. You will be asked whether the file contains only data "
               "or also time units. If the file contains time units, these must precede each data "
               "point (separated by a blank space) and must be in hours (from 0.0 to 23.9 h). Mean "
               "and amplitude cannot be computed if the data file contains time units.")
        + lfCr;
}

QString AboutText()
{
    const QString crLfCrLf = QStringLiteral("\r\n\r\n");
    // The KORVEL_ macros must expand to string literals, because they are joined to their
    // neighbours at compile time; a bare number there would not compile.
    return QStringLiteral("  PROGRAM: Korvel.exe") + crLfCrLf
        + QStringLiteral("  FIRST VERSION: " KORVEL_FIRST_VERSION " (" KORVEL_FIRST_RELEASE_DATE ")")
        + crLfCrLf + QStringLiteral("  CURRENT VERSION: " KORVEL_VERSION " (" KORVEL_RELEASE_DATE ")")
        + crLfCrLf;
}

} // namespace korvel
