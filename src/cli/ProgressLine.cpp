#include "cli/ProgressLine.h"

#include <cmath>
#include <cstdio>

namespace korvel::cli {

namespace {

std::string clockText(double seconds)
{
    const long whole = std::lround(seconds);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

ProgressLine::ProgressLine(std::ostream& err, ProgressMode mode, std::size_t total)
    : m_err(err)
    , m_mode(mode)
    , m_total(total)
    , m_start(std::chrono::steady_clock::now())
    , m_next(m_start + std::chrono::seconds(1))
{
}

std::string ProgressLine::text(std::size_t done, double seconds) const
{
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.0f/s", rate);
    std::string line
        = "korvel-cli: " + std::to_string(done) + "/" + std::to_string(m_total) + " files, " + figures;
    if (rate > 0)
        line += ", " + clockText(static_cast<double>(m_total - done) / rate) + " left";
    return line;
}

void ProgressLine::show(std::size_t done)
{
    if (m_mode == ProgressMode::Off)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_next)
        return;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    if (m_mode == ProgressMode::Redrawn) {
        m_err << '\r' << text(done, seconds) << "\x1b[K" << std::flush;
        m_drawn = true;
        m_next = now + std::chrono::milliseconds(200);
    } else {
        m_err << text(done, seconds) << '\n' << std::flush;
        m_next = now + std::chrono::seconds(10);
    }
}

void ProgressLine::erase()
{
    if (!m_drawn)
        return;
    m_err << "\r\x1b[K";
    m_drawn = false;
}

} // namespace korvel::cli
