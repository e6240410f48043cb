"""The worked examples of docs/method.md, run: each example's data made exactly as the
document says, korvel-cli run on them, and the figures the document shows checked to the
digits it shows them with. Usage: method_examples_test.py KORVEL_CLI"""

import csv
import io
import math
import subprocess
import sys
import tempfile
from pathlib import Path

CLI = sys.argv[1]
failures = []


def shown(value, text):
    """value as the document writes text: the same decimals, or the same mantissa digits."""
    if "e" in text:
        digits = len(text.split("e")[0].split(".")[1]) if "." in text else 0
        return f"{value:.{digits}e}".replace("e-0", "e-").replace("e+0", "e+") == text.replace("e-0", "e-")
    decimals = len(text.split(".")[1]) if "." in text else 0
    return f"{value:.{decimals}f}" == text


def check(example, row, expected):
    for name, text in expected.items():
        value = float(row[name])
        if not shown(value, text):
            failures.append(f"{example}: {name} is {value!r}, the document shows {text}")


def run(*args):
    done = subprocess.run([CLI, *args], capture_output=True, text=True)
    if done.returncode not in (0, 1):
        raise SystemExit(f"korvel-cli {' '.join(args)}: {done.stderr}")
    return list(csv.DictReader(io.StringIO(done.stdout)))


def cosine(t, period, peak):
    return math.cos(2 * math.pi * (t - peak) / period)


def groups_example(folder):
    """Groups compared: each subject's 24 hourly values are M + b cos(wt) + g sin(wt)
    exactly, so its cosinor has the coefficients the document lists."""
    a = [(50.5, 4.5, 3), (52.25, 6.25, 2.25), (49.75, 5, 4.5), (51, 3.75, 3.5), (53.5, 5.5, 2)]
    b = [(55, 2.5, 5.5), (54.25, 1.75, 6.25), (57.5, 3.25, 4.75), (53.75, 2, 6), (56, 1, 5), (55.5, 3.5, 7.25)]
    lines = ["series,group"]
    files = []
    for group, subjects in (("A", a), ("B", b)):
        for k, (m, beta, gamma) in enumerate(subjects):
            path = folder / f"{group}{k}.txt"
            w = 2 * math.pi / 24
            path.write_text("".join(f"{m + beta * math.cos(w * t) + gamma * math.sin(w * t)!r}\n" for t in range(24)))
            files.append(str(path))
            lines.append(f"{path.name},{group}")
    (folder / "groups.csv").write_text("\n".join(lines) + "\n")
    rows = run("--format", "csv", "--spacing", "60", "--groups", str(folder / "groups.csv"), *files)
    row = next(r for r in rows if r["file"] == "comparison")
    check("groups", row, {
        "compare_mesor_f": "21.354", "compare_mesor_p": "0.00125", "compare_wilks_lambda": "0.18076",
        "compare_rhythm_f": "18.129", "compare_rhythm_p": "0.00107", "compare_hotelling_t2": "40.79",
        "compare_amplitude_f": "0.488", "compare_amplitude_p": "0.502", "compare_acrophase_f": "40.15",
        "compare_acrophase_p": "0.000135", "diff_mesor": "3.933", "diff_mesor_ci_low": "2.008",
        "diff_mesor_ci_high": "5.859", "diff_amplitude": "0.387", "diff_amplitude_ci_low": "-0.875",
        "diff_amplitude_ci_high": "1.650", "diff_acrophase_h": "2.445", "diff_acrophase_ci_low_h": "1.592",
        "diff_acrophase_ci_high_h": "3.298"})


def chisq_example(folder):
    """Chi-square periodogram: eight days of hourly values, values 20 and 100 missing."""
    path = folder / "chisq.csv"
    lines = ["hours,value"]
    for i in range(8 * 24):
        value = "NA" if i in (20, 100) else repr(10 + 5 * cosine(i, 24, 14) + 2 * math.sin(1.3 * i))
        lines.append(f"{i},{value}")
    path.write_text("\n".join(lines) + "\n")
    row = run("--table", "--format", "csv", "--periodogram", str(path))[0]
    check("chi-square", row, {"chisq_period_h": "24", "chisq_qp": "184.134", "chisq_critical": "46.059"})
    if row["chisq_significant"] != "TRUE":
        failures.append("chi-square: the peak is not significant")


def lomb_scargle_example(folder):
    """Lomb-Scargle: 60 uneven times, values 7 and 33 missing, 201 periods 16 to 32 h."""
    path = folder / "ls.csv"
    lines = ["hours,value"]
    for i in range(60):
        t = 2.5 * i + 0.9 * math.sin(1.3 * i)
        value = "NA" if i in (7, 33) else repr(50 + 8 * cosine(t, 23.2, 15) + 3 * math.sin(2.1 * i + 0.4))
        lines.append(f"{t!r},{value}")
    path.write_text("\n".join(lines) + "\n")
    row = run("--table", "--format", "csv", "--periodogram", "--period-range", "16,32", str(path))[0]
    check("Lomb-Scargle", row, {"ls_period_h": "23.188", "ls_power": "0.850146", "ls_fap": "2.606e-21"})


def per_cycle_example(folder):
    """Per cycle: half-hourly values from 09:00 on 1 May 2024 up to 03:00 on 6 May (not
    included), c the clock hours from midnight of 1 May, i the value's index; the value at
    11:00 on 3 May (i = 100) missing."""
    import datetime
    start = datetime.datetime(2024, 5, 1, 9, 0)
    lines = ["time,value"]
    i = 0
    while True:
        when = start + datetime.timedelta(minutes=30 * i)
        if when >= datetime.datetime(2024, 5, 6, 3, 0):
            break
        c = 9 + 0.5 * i
        y = 60 + 10 * cosine(c - 0.8 * math.sin(c / 17), 24, 14) + 3 * math.sin(1.9 * i) + 2 * math.sin(0.21 * i)
        missing = i == 100
        lines.append(f"{when:%Y-%m-%dT%H:%M},{'NA' if missing else repr(y)}")
        i += 1
    path = folder / "cycles.csv"
    path.write_text("\n".join(lines) + "\n")
    row = run("--table", "--format", "csv", "--per-cycle", str(path))[0]
    check("per cycle", row, {
        "cycles_fitted": "4", "cycles_mesor": "60.0555", "cycles_mesor_ci_low": "59.1834",
        "cycles_mesor_ci_high": "60.9277", "cycles_amplitude": "9.7186", "cycles_amplitude_ci_low": "8.6281",
        "cycles_amplitude_ci_high": "10.8092", "cycles_acrophase_h": "14.0004",
        "cycles_acrophase_ci_low_h": "12.8247", "cycles_acrophase_ci_high_h": "15.1760",
        "cycles_resultant_length": "0.98603", "residual_lag1": "0.18598"})


def rest_activity_example(folder):
    """Rest-activity: 10-minute counts from 08:00 on 9 March 2024 to 10:00 on 13 March, c
    the clock hours from midnight of 9 March; three hours missing from noon on 11 March,
    20 minutes from 08:00 on 12 March."""
    import datetime
    start = datetime.datetime(2024, 3, 9, 8, 0)
    lines = ["time,value"]
    i = 0
    while True:
        when = start + datetime.timedelta(minutes=10 * i)
        if when > datetime.datetime(2024, 3, 13, 10, 0):
            break
        c = 8 + i / 6
        y = max(0.0, 200 + 180 * cosine(c, 24, 15) + 40 * math.sin(0.7 * i))
        noon = datetime.datetime(2024, 3, 11, 12, 0)
        morning = datetime.datetime(2024, 3, 12, 8, 0)
        missing = noon <= when < noon + datetime.timedelta(hours=3) or \
            morning <= when < morning + datetime.timedelta(minutes=20)
        lines.append(f"{when:%Y-%m-%dT%H:%M},{'NA' if missing else repr(y)}")
        i += 1
    path = folder / "activity.csv"
    path.write_text("\n".join(lines) + "\n")
    row = run("--table", "--format", "csv", "--rest-activity", str(path))[0]
    check("rest-activity", row, {"ra_days": "2", "is": "0.999358", "iv": "0.092032", "l5": "33.6386",
                                 "l5_onset_h": "0", "m10": "331.287", "m10_onset_h": "10", "ra": "0.815641"})


def table(path, rows):
    path.write_text("hours,value\n" + "".join(f"{t!r},{y!r}\n" for t, y in rows))
    return str(path)


def two_series_example(folder):
    """Two series: 24 hourly values, and 30 at t = 1.6 j + 0.5 sin j."""
    first = table(folder / "first.csv",
                  [(i, 50 + 8 * cosine(i, 24, 15) + 1.5 * math.sin(2.3 * i)) for i in range(24)])
    times = [1.6 * j + 0.5 * math.sin(j) for j in range(30)]
    second = table(folder / "second.csv",
                   [(t, 55 + 6 * cosine(t, 24, 18) + 1.5 * math.cos(1.7 * j)) for j, t in enumerate(times)])
    row = run("compare", "--format", "csv", first, second)[0]
    check("two series", row, {
        "residual_sd": "1.115", "df_residual": "48", "diff_mesor": "4.980", "diff_mesor_ci_low": "4.366",
        "diff_mesor_ci_high": "5.594", "diff_mesor_p": "3.3e-21", "diff_amplitude": "-1.926",
        "diff_amplitude_ci_low": "-2.800", "diff_amplitude_ci_high": "-1.052", "diff_amplitude_p": "5.4e-05",
        "diff_acrophase_h": "3.001", "diff_acrophase_ci_low_h": "2.523", "diff_acrophase_ci_high_h": "3.479",
        "diff_acrophase_p": "7.2e-17"})


def components_example(folder):
    """Several components: 48 hourly values with a 24 h and a 12 h component."""
    path = table(folder / "components.csv",
                 [(i, 40 + 5 * cosine(i, 24, 14) + 2.5 * cosine(i, 12, 3) + math.sin(2.7 * i)) for i in range(48)])
    rows = run("--table", "--format", "csv", "--harmonics", "2", path)
    check("components", rows[0], {
        "components_mesor": "40.011", "components_mesor_ci_low": "39.793", "components_mesor_ci_high": "40.230",
        "components_f": "330.4", "components_p": "1.1e-31", "components_percent_rhythm": "96.85",
        "orthophase_h": "14.659", "bathyphase_h": "22.655", "global_amplitude": "6.074"})
    for row, expected in zip(rows[1:], [("24", "4.981", "4.593", "5.370", "14.01", "13.71", "14.31"),
                                        ("12", "2.496", "2.107", "2.885", "2.98", "2.68", "3.28")]):
        check("components", row, dict(zip(
            ["component_period_h", "cosinor_amplitude", "cosinor_amplitude_ci_low", "cosinor_amplitude_ci_high",
             "cosinor_acrophase_h", "cosinor_acrophase_ci_low_h", "cosinor_acrophase_ci_high_h"], expected)))


def main():
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        for example in (groups_example, two_series_example, components_example, per_cycle_example,
                        lomb_scargle_example, chisq_example, rest_activity_example):
            example(folder)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
