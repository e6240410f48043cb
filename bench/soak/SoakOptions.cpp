/*
 * Reads the command line as pairs of option and value, stopping at the first fault; when an option
 * is repeated, its last value holds.
 */
#include "SoakOptions.h"

namespace korvel::soak {

QString SoakUsage()
{
    return QStringLiteral("usage: korvel-window-soak [--runs N] [--folder DIR]");
}

std::optional<SoakOptions> ParseSoakOptions(const QStringList& arguments, QString& error)
{
    SoakOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option != QLatin1String("--runs") && option != QLatin1String("--folder")) {
            error = QStringLiteral("unknown option '%1'").arg(option);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        // Steps past the value so that the loop's increment lands on the next option. The value is
        // taken whatever it looks like: "--folder --runs" makes "--runs" the folder.
        const QString value = arguments[++i];
        if (option == QLatin1String("--folder")) {
            options.folder = value;
            continue;
        }
        bool ok = false;
        options.runs = value.toLong(&ok);
        if (!ok || options.runs < 1) {
            error = QStringLiteral("--runs needs a whole number of at least 1, not '%1'").arg(value);
            return std::nullopt;
        }
    }
    return options;
}

} // namespace korvel::soak
