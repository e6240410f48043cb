#include "state/Errors.h"

namespace korvel {

namespace {
std::string describe(const std::string& reason, const std::string& file, long line, long field,
                     long fieldOnLine)
{
    std::string text;
    if (!file.empty())
        text += file + ": ";
    if (line > 0 && field > 0 && fieldOnLine > 0)
        return text + "line " + std::to_string(line) + ": field " + std::to_string(fieldOnLine) + " (field "
            + std::to_string(field) + " of the file): " + reason;
    if (line > 0)
        text += "line " + std::to_string(line) + ": ";
    if (field > 0)
        text += "field " + std::to_string(field) + ": ";
    return text + reason;
}
} // namespace

DataError::DataError(std::string reason, std::string file, long line, long field, long fieldOnLine)
    : std::runtime_error(describe(reason, file, line, field, fieldOnLine))
    , m_reason(std::move(reason))
    , m_file(std::move(file))
    , m_line(line)
    , m_field(field)
    , m_fieldOnLine(fieldOnLine)
{
}

} // namespace korvel
