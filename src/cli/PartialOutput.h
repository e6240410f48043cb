#pragma once
// The output of --output FILE. Rows go to FILE.partial as they are made (appended, the
// disk synced at most once a second), and FILE.partial becomes FILE by a rename once the
// run is complete: a reader sees FILE whole or not at all, and a run killed at any point
// leaves FILE.partial for --resume to go on from.
//
// --resume reads FILE.partial (or, when there is none, a complete FILE), checks that its
// header is this run's and that its inputs are the first of the list in order, drops the
// last of them (a killed run may have written part of a table's rows) and any cut-off
// row, and says where the run goes on: the rest is analysed and appended, which gives
// the bytes of one run over the whole list.

#include "cli/CsvRows.h"

#include <chrono>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace korvel::cli {

std::string PartialPath(const std::string& output);

// A stream buffer that writes to the end of an open file; sync() writes what it holds
// and, at most once a second, syncs the file to the disk.
class PartialOutput : public std::streambuf
{
public:
    // Opens path for appending after cutting it to keepBytes (0: a new, empty file).
    static std::unique_ptr<PartialOutput> Open(const std::string& path, std::size_t keepBytes,
                                               std::string& fault);
    ~PartialOutput() override;
    PartialOutput(const PartialOutput&) = delete;
    PartialOutput& operator=(const PartialOutput&) = delete;

    // Writes and syncs everything, closes, and renames the file to target; the fault or "".
    std::string finish(const std::string& target);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    explicit PartialOutput(int fd, std::string path);
    bool drain();

    int m_fd;
    std::string m_path;
    std::string m_buffer;
    bool m_failed = false;
    std::chrono::steady_clock::time_point m_lastSync;
};

struct ResumePoint
{
    std::size_t keepBytes = 0; // the bytes of the partial output kept (0: start anew)
    std::size_t doneInputs = 0; // the first inputs of the list whose rows are kept
    std::size_t failedInputs = 0; // of those, the ones with an error row
    bool complete = false; // FILE itself holds every input: nothing to do
    std::optional<std::string> copyFrom; // FILE's bytes to put in a new partial first
    std::string fault; // why the run cannot go on from what is there
};

// Where --resume goes on, for the output FILE, the header of this run and its inputs.
ResumePoint FindResumePoint(const std::string& output, const std::string& header,
                            const std::vector<std::string>& files);

} // namespace korvel::cli
