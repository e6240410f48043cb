"""The cohort's work in pandas and numpy, on one core: for each recording of a list (a
value a minute, one per line), read it, average its days point by point and z-score that
profile, and fit the least-squares cosinor of a 24-hour period to all its values with
numpy's lstsq (MESOR, amplitude, acrophase, percent rhythm). One CSV line per file on
standard output. bench/run times it beside korvel-cli --jobs 1 with
--spacing 1 --average 7 --cosinor, which does that and more (the phase search of the
profile, the intervals and the test of the cosinor).

    python3 pandas_cohort.py LIST
"""

import sys

import numpy
import pandas

MINUTES_PER_DAY = 1440


def design(n):
    hours = numpy.arange(n) / 60.0
    angle = 2 * numpy.pi * hours / 24
    return numpy.column_stack([numpy.ones(n), numpy.cos(angle), numpy.sin(angle)])


def recordings(paths, long):
    for path in paths:
        if not long:
            yield path, pandas.read_csv(path, header=None, dtype=numpy.float64).to_numpy()[:, 0]
            continue
        table = pandas.read_csv(path, parse_dates=["time"], dtype={"subject": str, "value": numpy.float64})
        for subject, rows in table.groupby("subject", sort=False):
            rows = rows.sort_values("time")
            yield f"{path}:{subject}", rows["value"].to_numpy()


def main(listing, long):
    designs = {}
    out = sys.stdout
    with open(listing) as f:
        paths = [line.rstrip("\r\n") for line in f if line.strip()]
    for path, values in recordings(paths, long):
        days = values.size // MINUTES_PER_DAY
        profile = values[: days * MINUTES_PER_DAY].reshape(days, MINUTES_PER_DAY).mean(axis=0)
        z = (profile - profile.mean()) / profile.std(ddof=1)
        x = designs.get(values.size)
        if x is None:
            x = designs[values.size] = design(values.size)
        (mesor, beta, gamma), rss, _, _ = numpy.linalg.lstsq(x, values, rcond=None)
        total = numpy.sum((values - values.mean()) ** 2)
        amplitude = numpy.hypot(beta, gamma)
        acrophase = (numpy.degrees(numpy.arctan2(-gamma, beta))) % 360
        out.write(f"{path},{z.argmax()},{mesor!r},{amplitude!r},{acrophase!r},{100 * (1 - rss[0] / total)!r}\n")


if __name__ == "__main__":
    main(sys.argv[-1], "--long" in sys.argv[1:-1])
