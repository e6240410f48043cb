#pragma once
// The soak's command line: --runs N (analyses in the session, at least 1; 1000 by
// default) and --folder DIR (data files to use, in File1's order, reused in turn when
// fewer than N; by default N generated files in a temporary folder).

#include <optional>
#include <QString>
#include <QStringList>

namespace korvel::soak {

struct SoakOptions
{
    long runs = 1000;
    QString folder; // empty: generate the files
};

// The options, or nothing with the reason in error (an unknown option, a missing or
// non-positive count).
std::optional<SoakOptions> ParseSoakOptions(const QStringList& arguments, QString& error);

QString SoakUsage();

} // namespace korvel::soak
