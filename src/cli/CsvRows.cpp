#include "cli/CsvRows.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace korvel::cli {

namespace {

// The fields of one row (without its line feed), unquoted.
std::vector<std::string> fieldsOf(std::string_view row)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Just past the line feed that ends the row beginning at `at`; npos when it is cut off.
std::size_t rowEnd(std::string_view bytes, std::size_t at)
{
    bool quoted = false;
    for (std::size_t i = at; i < bytes.size(); ++i) {
        if (bytes[i] == '"')
            quoted = !quoted;
        else if (bytes[i] == '\n' && !quoted)
            return i + 1;
    }
    return std::string_view::npos;
}

} // namespace

CsvRows ReadCsvRows(std::string_view bytes)
{
    CsvRows rows;
    const std::size_t headerEnd = rowEnd(bytes, 0);
    if (headerEnd == std::string_view::npos)
        return rows;
    rows.header = std::string(bytes.substr(0, headerEnd - 1));
    rows.headerEnd = rows.completeEnd = headerEnd;
    const std::vector<std::string> names = fieldsOf(rows.header);
    std::size_t errorColumn = names.size();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == "error")
            errorColumn = i;
    for (std::size_t at = headerEnd; at < bytes.size();) {
        const std::size_t end = rowEnd(bytes, at);
        if (end == std::string_view::npos)
            break;
        std::vector<std::string> fields = fieldsOf(bytes.substr(at, end - 1 - at));
        const bool failed = errorColumn < fields.size() && !fields[errorColumn].empty();
        if (!rows.inputs.empty() && rows.inputs.back().file == fields[0]) {
            rows.inputs.back().end = end;
            rows.inputs.back().failed = rows.inputs.back().failed || failed;
        } else {
            rows.inputs.push_back({std::move(fields[0]), at, end, failed});
        }
        rows.completeEnd = at = end;
    }
    return rows;
}

FileBytes ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int code = errno;
        FileBytes result;
        result.missing = code == ENOENT;
        result.fault = "cannot read " + path + ": " + std::strerror(code);
        return result;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return {{}, "cannot read " + path, false};
    return {std::move(bytes).str(), {}, false};
}

} // namespace korvel::cli
