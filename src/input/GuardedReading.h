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
    result.path = path;
    std::unique_ptr<FieldSource> file;
    const auto place = [&file]() -> std::optional<FieldPlace> {
        if (!file)
            return std::nullopt;
        return FieldPlace{file->line(), file->fieldNumber(), file->fieldOnLine()};
    };
    try {
        result.outcome = read(file, result);
        result.endedAt = place();
    } catch (...) {
        FailReading(result, place());
    }
    return result;
}

} // namespace korvel
