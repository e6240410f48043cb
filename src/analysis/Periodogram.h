#pragma once
// Periodograms of one series over a range of trial periods: the generalised Lomb-Scargle
// periodogram with the false-alarm probability of its peak, and the chi-square
// periodogram with its Bonferroni significance line.
//
// Lomb-Scargle: the floating-mean form of Zechmeister & Kurster (2009, A&A 496, 577),
// unit weights. At frequency f the power is 1 - RSS(f) / TSS, RSS(f) the residual sum of
// the least-squares fit y = M + b cos(2 pi f t) + c sin(2 pi f t), TSS the sum of squares
// about the mean: astropy's normalization="standard" with fit_mean and center_data. The
// frequencies are evenly spaced, so cos and sin of 2 pi (f0 + k df) t are carried from one
// frequency to the next by a rotation through 2 pi df t, one point at a time, and taken
// afresh from the library every LombScargleReseed frequencies; the rotation's drift stays
// below about 1e-13 in the cos and sin, and the powers agree with a direct evaluation to
// about 1e-12 absolute. The frequencies are shared among threads. Cost: length x frequencies multiply-adds,
// length x (1 + frequencies / LombScargleReseed) library calls. The false-alarm probability of the highest
// peak is Baluev's (2008, MNRAS 385, 1279) upper bound as astropy computes it (method="baluev"), with the
// effective baseline sqrt(4 pi var(t)) and the grid's highest frequency; it is exact to rounding for that
// bound, and it is itself an approximation that is tight for small probabilities (below about 0.1).
//
// Chi-square: Sokolove & Bushell (1978, J Theor Biol 72, 131). For a trial period of P
// bins the values are grouped by their bin modulo P; Qp = N sum_h n_h (M_h - M)^2 /
// sum_i (x_i - M)^2, n_h and M_h the count and mean of phase bin h, M the grand mean and N
// the count (with equal n_h this is their K N sum (M_h - M)^2 / sum (x_i - M)^2). For
// independent values Qp is chi-square on P' - 1 degrees of freedom, P' the phase bins that
// hold a value; the significance line is its upper alpha / m point, m the periods tried
// (Bonferroni). Qp exact to rounding (two passes, about 1e-14 relative); the line from
// Boost.Math's chi-square quantile, about 1e-15 relative. Serially correlated values (dense
// recordings) make Qp larger than its null distribution says.
//
// Missing values (NaN) are left out and counted. Times are hours from any origin: both
// periodograms depend only on the differences.

#include <span>
#include <string>
#include <vector>

namespace korvel {

// Trial periods of the Lomb-Scargle periodogram: count frequencies evenly spaced from
// 1 / maxHours to 1 / minHours (both ends included; count 1 needs minHours == maxHours).
struct PeriodRange
{
    double minHours = 16;
    double maxHours = 32;
    long count = 1601;
};

// Frequencies between two fresh library evaluations of cos and sin.
inline constexpr long LombScargleReseed = 512;

// Every figure is set only when determined(); an undetermined periodogram holds n, missing
// and the reason.
struct LombScarglePeriodogram
{
    std::string undeterminedReason; // empty when determined, e.g. "fewer than 4 values"
    long n = 0; // values used
    long missing = 0; // NaN values left out
    std::vector<double> frequencies; // cycles per hour, ascending; period = 1 / frequency
    std::vector<double> powers; // in [0, 1]; NaN where cos and sin are collinear on the times
    double peakPeriodHours = 0; // the highest power's period (the first, on a tie)
    double peakPower = 0;
    double peakFalseAlarm = 0; // Baluev's bound for the peak, in [0, 1]

    bool determined() const { return undeterminedReason.empty(); }
};

// hours and values of one series (NaN values are missing; times must be finite).
// Throws std::invalid_argument when the two differ in length. Undetermined: fewer than 4
// values; a time that is not finite; all times or all values equal; a range that is not
// 0 < minHours <= maxHours finite with count >= 1 (count 1 only when they are equal).
// threads: how many share the frequencies (0: one per core, at most 16, and one for every
// million point-frequencies); the figures agree to rounding (about 1e-13) for any number.
LombScarglePeriodogram ComputeLombScargle(std::span<const double> hours, std::span<const double> values,
                                          const PeriodRange& range = {}, unsigned threads = 0);

// Baluev's false-alarm probability of a standard-normalised power z in [0, 1] of n values
// (n >= 4), the highest frequency tried maxFrequency (cycles per hour) and the population
// variance of the times timeVariance (hours squared).
double BaluevFalseAlarm(double z, long n, double maxFrequency, double timeVariance);

struct ChiSquarePoint
{
    double periodHours = 0; // bins x binHours
    long bins = 0; // P, the trial period in bins
    long df = 0; // phase bins holding a value, less 1
    double qp = 0;
    double critical = 0; // upper alpha / m point of chi-square on df
};

struct ChiSquarePeriodogram
{
    std::string undeterminedReason;
    long n = 0;
    long missing = 0;
    double binHours = 0;
    double alpha = 0.05;
    std::vector<ChiSquarePoint> points; // ascending period, every multiple of binHours in the range
    // The peak: the period whose Qp stands highest above its line (qp - critical), the
    // first on a tie; significant when its Qp passes the line.
    double peakPeriodHours = 0;
    double peakQp = 0;
    double peakCritical = 0;
    bool peakSignificant = false;

    bool determined() const { return undeterminedReason.empty(); }
};

// Each value falls in bin floor((t - t_first) / binHours + 1e-6), t_first the earliest
// time, so values on a grid of the bin width, or of a divisor of it, fall in their bins
// whatever the rounding of their times. The periods tried are the multiples P binHours, P
// >= 2, from minHours to maxHours (to 1e-9 relative). Throws std::invalid_argument when
// the lengths differ. Undetermined: fewer than 4 values; a time that is not finite; all
// values equal; binHours not positive finite; alpha not in (0, 1); no multiple of binHours
// of at least 2 bins in the range.
ChiSquarePeriodogram ComputeChiSquarePeriodogram(std::span<const double> hours,
                                                 std::span<const double> values, double binHours,
                                                 double minHours = 16, double maxHours = 32,
                                                 double alpha = 0.05);

} // namespace korvel
