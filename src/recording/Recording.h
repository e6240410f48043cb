#pragma once
// One measured series, as every reader hands it on and every analysis takes it: its
// name, where it came from, its raw values (NaN where missing) and their times, either
// evenly spaced from a clock origin or one elapsed-hours mark per value. A plain value
// type; what is known of the clock origin (date, clock time, UTC offset, zone) is kept
// only where the input says it.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

// Where a recording came from.
enum class RecordingSource
{
    File, // a data file; Recording::path names it as given
    Typed, // pairs typed in the window
    Python, // numbers handed over from Python
    R, // numbers handed over from R
};

// The clock origin of a recording's times: hour 0 is midnight before the first value,
// of the date when it is known.
struct ClockOrigin
{
    std::optional<std::chrono::year_month_day> date; // when the input says it
    double firstClockHours = 0; // clock time of the first value, hours after midnight
    std::optional<int> utcOffsetMinutes; // when the input says it
    std::optional<std::string> zone; // a time zone name (e.g. "Europe/Paris"), when given
};

struct Recording
{
    std::string name; // the file's name, or FILE:COLUMN, or the subject's
    RecordingSource source = RecordingSource::File;
    std::string path; // the file as given; empty for typed or handed-over numbers
    std::vector<double> values; // raw, in the data's units; NaN where missing
    // The times: with spacingHours set, value i stands at origin.firstClockHours + i *
    // spacingHours; otherwise hours holds one elapsed mark (hours after midnight of the
    // origin) per value.
    std::optional<double> spacingHours;
    std::vector<double> hours;
    ClockOrigin origin;
    std::vector<std::pair<std::string, std::string>> metadata; // e.g. a device's fields
};

// The time of value i in hours after midnight of the origin.
double HourOf(const Recording& recording, std::size_t i);

// The time of every value, in hours after midnight of the origin.
std::vector<double> HoursOf(const Recording& recording);

// Hours as a clock time of the day, in [0, 24): hours less the nearest multiple of 24 at
// or below it; a result that rounds to 24 itself is 0. Every clock time is placed by this
// (a value's, a table's first row's, the acrophase, the threshold). Not finite stays not
// finite.
double ClockTimeOfDay(double hours);

// The ClockTimeOfDay of value i.
double ClockHoursOf(const Recording& recording, std::size_t i);

// The values that are missing (NaN).
long MissingCount(const Recording& recording);

} // namespace korvel
