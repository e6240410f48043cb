/*
 * Writes numbered text files whose contents depend on the file's index alone, and lists a folder
 * by name. Writing ends with a fresh listing, so the names returned include files that were in the
 * folder before.
 */
#include "SoakDataFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <QDir>
#include <QFile>
#include <random>
#include <stdexcept>
#include <string>

namespace korvel::soak {

namespace {

QByteArray cycleText(long index)
{
    // Peak, amplitude and noise come from this one generator in turn, so reordering the draws
    // changes the files.
    std::mt19937_64 generator(static_cast<std::uint64_t>(index));
    const double peak = std::uniform_real_distribution<double>(0.0, 24.0)(generator);
    const double amplitude = std::uniform_real_distribution<double>(4.0, 12.0)(generator);
    std::normal_distribution<double> noise(0.0, 1.0);
    QByteArray text;
    for (int hour = 0; hour < 24; ++hour) {
        const double value
            = 50.0 + amplitude * std::cos(2.0 * std::numbers::pi * (hour - peak) / 24.0) + noise(generator);
        text += QByteArray::number(value, 'f', 4) + '\n';
    }
    return text;
}

} // namespace

QStringList WriteSoakFiles(const QString& folder, long count)
{
    // Zero padding to the width of count keeps name order equal to number order: a count of 12000
    // has five digits and gives data00001.txt to data12000.txt.
    const int digits = std::max(4, static_cast<int>(std::to_string(count).size()));
    for (long k = 1; k <= count; ++k) {
        const QString name = QStringLiteral("data%1.txt").arg(k, digits, 10, QLatin1Char('0'));
        QFile file(QDir(folder).filePath(name));
        const QByteArray text = cycleText(k);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }
    return ListedFiles(folder);
}

QStringList ListedFiles(const QString& folder)
{
    // The chooser's own listing rule, so that the names match File1's rows.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace korvel::soak
