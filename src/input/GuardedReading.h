#pragma once
// The failure path both file readers share: a reading runs to its outcome, and every
// failure it does not handle itself (a data error, an index beyond the arrays, a zero
// divisor) becomes FatalDataError with the place in the file where reading stood.

#include "input/FieldSource.h"
#include "input/ReadingResult.h"
#include "state/Errors.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace korvel {

// read(file, result) returns the outcome; it opens `file` itself. path names the
// source in a reason (empty for numbers held in memory).
template <class Read>
ReadingResult GuardedReading(const std::string& path, Read read)
{
    ReadingResult result;
    std::unique_ptr<FieldSource> file;
    auto failure = [&](const std::string& reason) {
        return file ? DataError(reason, path, file->line(), file->fieldNumber(), file->fieldOnLine())
                    : DataError(reason, path);
    };
    try {
        result.outcome = read(file, result);
        return result;
    } catch (const DataError& e) {
        result.error = e;
    } catch (const PointLimitError& e) {
        result.error = failure("more than " + std::to_string(MaxPoints + 1) + " values needed: " + e.what());
    } catch (const AnalysisError& e) {
        result.error = failure(e.what());
    }
    result.outcome = ReadOutcome::FatalDataError;
    result.summary.reset();
    result.summaryTexts.reset();
    return result;
}

} // namespace korvel
