#pragma once
// Non-parametric rest-activity measures of a record (Van Someren et al. 1999, Chronobiol
// Int 16, 505): interdaily stability IS, intradaily variability IV, and the least active 5
// hours L5, the most active 10 hours M10 and the relative amplitude RA.
//
// The values are averaged into bins of binMinutes starting at clock midnight (hourly by
// default), and only the whole days are used: a clock day is whole when each of its p = 24 h
// / bin bins has values (NaN left out) covering at least minBinCoverage of the bin at the
// record's sample spacing (the median step between successive times). The other days, the
// partial first and last days among them, are listed with the reason and left out. Over the
// n = D p bin means x_i of the D whole days, with x the mean, x_h the mean over the days of
// bin h:
//   IS = n sum_h (x_h - x)^2 / (p sum_i (x_i - x)^2), in [0, 1];
//   IV = (n / m) sum (x_i - x_i-1)^2 / sum_i (x_i - x)^2, in [0, 2] or so, over the m pairs of
//        bins adjacent in time (m = n - 1 when the whole days follow one another; a day left
//        out in the middle breaks the chain there);
//   L5, M10: the smallest mean over 5 h and the largest over 10 h of consecutive bins of the
//        average day x_h, taken round midnight (circular), with the clock time of the first
//        bin (the earliest on a tie);
//   RA = (M10 - L5) / (M10 + L5), for values that are not negative.
// Closed forms in two passes, exact to rounding (about 1e-13 relative); linear in the length.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvel {

struct LeftOutDay
{
    long day = 0; // days after the origin's date
    std::chrono::year_month_day date{};
    long shortBins = 0; // bins with too few values
    std::string reason; // e.g. "5 of 24 bins short of values"
};

struct RestActivity
{
    std::string undeterminedReason; // e.g. "no whole day"; nothing else set but the days
    double binMinutes = 60;
    long days = 0; // D, the whole days used
    std::vector<LeftOutDay> leftOut; // in order
    std::vector<std::string> warnings; // e.g. IS of a single day
    double is = 0;
    double iv = 0;
    double l5 = 0;
    double l5OnsetHours = 0; // clock time in [0, 24)
    double m10 = 0;
    double m10OnsetHours = 0;
    std::optional<double> ra; // none when M10 + L5 is not positive
    std::vector<double> profile; // the average day x_h, p bins from midnight

    bool determined() const { return undeterminedReason.empty(); }
};

// hours: elapsed hours from the time origin (finite); values: NaN = missing; originClockHour:
// the clock time of the origin in [0, 24); originDate its date. binMinutes must divide both
// 1440 and 300 (1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60), so that days, 5 h and 10 h are
// whole bins. Throws std::invalid_argument when the lengths differ. Undetermined: a bin
// width or coverage outside those; an origin clock hour outside [0, 24); a time not finite;
// no whole day; all bin means of the whole days equal.
RestActivity ComputeRestActivity(std::span<const double> hours, std::span<const double> values,
                                 double originClockHour, std::chrono::year_month_day originDate,
                                 double binMinutes = 60, double minBinCoverage = 0.5);

} // namespace korvel
