#pragma once
// The progress line of a long run on standard error: "korvel-cli: DONE/TOTAL files,
// RATE/s, M:SS left". On a terminal it is redrawn in place (carriage return, erase to
// the end of the line) at most five times a second, from the first second on, and
// erased before any other line is written and at the end; elsewhere (--progress into a
// pipe or a file) it is a line of its own once every ten seconds.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace korvel::cli {

enum class ProgressMode
{
    Off,
    Redrawn, // on a terminal
    Lines // forced into a pipe or a file
};

class ProgressLine
{
public:
    ProgressLine(std::ostream& err, ProgressMode mode, std::size_t total);

    void show(std::size_t done); // draws when its time has come
    void erase(); // takes a drawn line away, before other output on err

private:
    std::string text(std::size_t done, double seconds) const;

    std::ostream& m_err;
    ProgressMode m_mode;
    std::size_t m_total;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_next;
    bool m_drawn = false;
};

} // namespace korvel::cli
