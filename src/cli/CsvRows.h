#pragma once
// Reads back korvel-cli's own CSV output: where each complete row lies, which input
// (the file column, unquoted) it belongs to and whether it holds an error. A row ends at
// a line feed outside double quotes; bytes after the last such line feed (a row cut off
// by a killed run) are not a row. Consecutive rows of one file are one input: a table
// gives a row per series.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cli {

struct CsvInput
{
    std::string file; // the file column as written, unquoted
    std::size_t begin = 0; // byte offset of its first row
    std::size_t end = 0; // byte offset just past its last row's line feed
    bool failed = false; // a row with the error column filled
};

struct CsvRows
{
    std::string header; // the first line without its line feed; empty when there is none
    std::size_t headerEnd = 0; // just past the header's line feed (0: no complete header)
    std::vector<CsvInput> inputs;
    std::size_t completeEnd = 0; // just past the last complete row (or the header)
};

CsvRows ReadCsvRows(std::string_view bytes);

// The whole file, or the reason it cannot be read ("cannot read PATH: reason").
struct FileBytes
{
    std::string bytes;
    std::string fault;
    bool missing = false; // no such file
};
FileBytes ReadWholeFile(const std::string& path);

} // namespace korvel::cli
