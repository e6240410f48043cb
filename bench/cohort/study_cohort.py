"""The study analyses of a cohort in pandas, numpy and astropy, on one core: for each
recording of a list (a value a minute, one per line, whole days), read it and compute what
korvel-cli --spacing 1 --average 7 --cosinor --per-cycle --periodogram --rest-activity
gives: the least-squares cosinor of all its values and of each day alone (numpy's lstsq),
the Lomb-Scargle periodogram at 1 601 frequencies from 1/32 to 1/16 per hour (astropy,
its default method and "standard" powers) with its peak, the chi-square periodogram of
Sokolove and Bushell (1978) at one-minute bins from 16 to 32 h with its Bonferroni 5 %
line (numpy's bincount, scipy's chi2), and the non-parametric measures
IS, IV, RA, L5 and M10 on hourly means (Van Someren et al. 1999). One CSV line per file on
standard output. bench/run times it beside korvel-cli --jobs 1 doing the same and more.

    python3 study_cohort.py LIST
"""

import sys

import numpy
import pandas
from astropy.timeseries import LombScargle
from scipy.stats import chi2

MINUTES_PER_DAY = 1440
FREQUENCIES = numpy.linspace(1 / 32, 1 / 16, 1601)


def cosinor(hours, values):
    angle = 2 * numpy.pi * hours / 24
    design = numpy.column_stack([numpy.ones(len(hours)), numpy.cos(angle), numpy.sin(angle)])
    (mesor, beta, gamma), *_ = numpy.linalg.lstsq(design, values, rcond=None)
    return mesor, numpy.hypot(beta, gamma), (numpy.arctan2(gamma, beta) * 24 / (2 * numpy.pi)) % 24


def chi_square(values):
    """The period (hours) of the largest Qp above its Bonferroni line, one-minute bins."""
    x = values - values.mean()
    n, total = len(x), (x * x).sum()
    slots = numpy.arange(n)
    periods = range(16 * 60, 32 * 60 + 1)
    best, best_height = None, -numpy.inf
    for bins in periods:
        phase = slots % bins
        sums = numpy.bincount(phase, x, bins)
        counts = numpy.bincount(phase, None, bins)
        filled = counts > 0
        qp = n * (sums[filled] ** 2 / counts[filled]).sum() / total
        height = qp - chi2.isf(0.05 / len(periods), filled.sum() - 1)
        if height > best_height:
            best, best_height = bins / 60, height
    return best


def rest_activity(values):
    hourly = values.reshape(-1, 60).mean(axis=1)  # whole days of hourly means
    n, mean = len(hourly), hourly.mean()
    profile = hourly.reshape(-1, 24).mean(axis=0)
    total = ((hourly - mean) ** 2).sum()
    interdaily = n * ((profile - mean) ** 2).sum() / (24 * total)
    intradaily = n * (numpy.diff(hourly) ** 2).sum() / ((n - 1) * total)
    wrapped = numpy.concatenate([profile, profile])
    least = min(range(24), key=lambda h: wrapped[h:h + 5].mean())
    most = max(range(24), key=lambda h: wrapped[h:h + 10].mean())
    l5, m10 = wrapped[least:least + 5].mean(), wrapped[most:most + 10].mean()
    return interdaily, intradaily, (m10 - l5) / (m10 + l5), l5, least, m10, most


def main(listing):
    out = sys.stdout
    with open(listing) as f:
        paths = [line.rstrip("\r\n") for line in f if line.strip()]
    for path in paths:
        values = pandas.read_csv(path, header=None).iloc[:, 0].to_numpy(dtype=float)
        values = values[: len(values) // MINUTES_PER_DAY * MINUTES_PER_DAY]
        hours = numpy.arange(len(values)) / 60.0
        whole = cosinor(hours, values)
        days = [cosinor(hours[d:d + MINUTES_PER_DAY], values[d:d + MINUTES_PER_DAY])
                for d in range(0, len(values), MINUTES_PER_DAY)]
        power = LombScargle(hours, values, normalization="standard").power(FREQUENCIES)
        peak = 1 / FREQUENCIES[int(numpy.argmax(power))]
        chisq_peak = chi_square(values)
        measures = rest_activity(values)
        day_acrophases = ";".join(f"{d[2]:.6g}" for d in days)
        out.write(f"{path},{whole[0]:.6g},{whole[1]:.6g},{whole[2]:.6g},{day_acrophases},{peak:.6g},{chisq_peak:.6g},"
                  + ",".join(f"{m:.6g}" for m in measures) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
