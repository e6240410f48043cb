"""The study analyses through the module hold korvel-cli's figures: the same columns by
name (columns() is built from the CLI's own column list) and, since korvel-cli prints
round-trip digits, the same numbers to the last bit."""

import csv
import io
import math
import subprocess

import pytest

import korvel


def write_subject(path, mesor, amplitude, peak_h, noise_seed, days=7, spacing_min=6):
    """A values-only file: `days` days at `spacing_min` minutes, a cosine peaking at
    peak_h plus a deterministic wobble (no random module: the same bytes every run)."""
    n = days * 24 * 60 // spacing_min
    lines = []
    for i in range(n):
        t = i * spacing_min / 60
        wobble = 0.3 * math.sin(1.7 * i + noise_seed) + 0.2 * math.cos(0.37 * i * (noise_seed + 1))
        lines.append(repr(mesor + amplitude * math.cos(2 * math.pi * (t - peak_h) / 24) + wobble))
    path.write_text("\n".join(lines) + "\n")
    return path


def cli_rows(cli, args, command=()):
    out = subprocess.run([cli, *command, "--format", "csv", *args], check=True, capture_output=True, text=True).stdout
    return list(csv.DictReader(io.StringIO(out)))


def same(figure, cell):
    """A figure of a Result against its CSV text: numbers to the bit."""
    if cell == "":
        return figure is None
    if cell == "NA":
        return isinstance(figure, float) and math.isnan(figure)
    if isinstance(figure, bool):
        return cell == ("TRUE" if figure else "FALSE")
    if isinstance(figure, float):
        return figure == float(cell)
    return str(figure) == cell


def assert_row(figures, row):
    assert set(figures) == set(row)
    bad = {name: (figures[name], row[name]) for name in row if not same(figures[name], row[name])}
    assert not bad


@pytest.fixture(scope="module")
def subjects(tmp_path_factory):
    folder = tmp_path_factory.mktemp("study")
    shapes = [(10, 3, 14, 1), (11, 2.5, 15, 2), (9.5, 3.2, 13.5, 3), (10.2, 2.8, 14.5, 4),
             (12, 2, 17, 5), (12.5, 1.6, 18, 6), (11.8, 2.2, 16.5, 7), (12.2, 1.9, 17.5, 8)]
    return [write_subject(folder / f"s{k}.txt", *shape) for k, shape in enumerate(shapes)]


STUDY_CASES = [
    ({"harmonics": 2}, ["--harmonics", "2"]),
    ({"components": [24, 8]}, ["--components", "24,8"]),
    ({"per_cycle": True}, ["--per-cycle"]),
    ({"periodogram": True, "period_range": (20, 28)}, ["--periodogram", "--period-range", "20,28"]),
    ({"period": "auto"}, ["--period", "auto"]),
    ({"rest_activity": True, "bin": 30}, ["--rest-activity", "--bin", "30"]),
]


@pytest.mark.parametrize("keywords,flags", STUDY_CASES)
def test_study_options_match_cli(cli, subjects, keywords, flags):
    path = subjects[0]
    rows = cli_rows(cli, ["--spacing", "6", "--average", "7", "--cosinor", *flags, str(path)])
    result = korvel.analyse_file(path, spacing=6, average=7, cosinor=True, **keywords)
    assert tuple(rows[0]) == korvel.columns(cosinor=True, **keywords)
    assert_row(result.to_dict(), rows[0])
    assert len(result.rows) == len(rows) - 1
    for figures, row in zip(result.rows, rows[1:]):
        assert_row(figures, row)
    kinds = korvel.column_kinds(cosinor=True, **keywords)
    assert set(kinds) == set(rows[0])


def test_analyse_in_memory_takes_study_options(subjects):
    values = [float(v) for v in subjects[1].read_text().split()]
    held = korvel.analyse(values, spacing=6, average=7, harmonics=3, periodogram=True, name=str(subjects[1]))
    from_file = korvel.analyse_file(subjects[1], spacing=6, average=7, harmonics=3, periodogram=True)
    assert repr(held.to_dict()) == repr(from_file.to_dict())
    assert repr(held.rows) == repr(from_file.rows)


def test_compare_groups_matches_cli_comparison_row(cli, subjects, tmp_path):
    groups_file = tmp_path / "groups.csv"
    groups_file.write_text("series,group\n" + "".join(
        f"{p.name},{'A' if k < 4 else 'B'}\n" for k, p in enumerate(subjects)))
    rows = cli_rows(cli, ["--spacing", "6", "--average", "7", "--groups", str(groups_file),
                          *map(str, subjects)])
    comparison = next(r for r in rows if r["file"] == "comparison")
    populations = [r for r in rows if r["file"] == "population"]
    results = [korvel.analyse_file(p, spacing=6, average=7, cosinor=True) for p in subjects]

    by_mapping = korvel.compare_groups(results, {p.stem: ("A" if k < 4 else "B") for k, p in enumerate(subjects)})
    by_group = korvel.compare_groups({"A": results[:4], "B": results[4:]})
    for compared in (by_mapping, by_group):
        figures = compared.to_dict()
        for name in comparison:
            assert same(figures[name], comparison[name]), name
        assert len(compared.rows) == 2
        for figures, row in zip(compared.rows, populations):
            for name in row:
                assert same(figures[name], row[name]), name
        assert "Groups compared (2 groups, 8 subjects, period 24 h):" in compared.report
    assert set(korvel.columns(groups=True)) == set(rows[0])


def test_compare_groups_refusals(subjects):
    fits = [korvel.analyse_file(p, spacing=6, average=7, cosinor=True) for p in subjects[:4]]
    with pytest.raises(ValueError, match="different periods"):
        korvel.compare_groups({"A": fits[:2], "B": [korvel.analyse_file(subjects[5], period=23, cosinor=True,
                                                                        spacing=6, average=7)]})
    with pytest.raises(TypeError):
        korvel.compare_groups([1, 2])
    with pytest.warns(UserWarning, match="undetermined"):
        one = korvel.compare_groups({"A": fits[:1], "B": fits[1:]})
    assert math.isnan(one.compare_mesor_p)


def test_study_option_faults():
    for keywords, message in [({"harmonics": 1}, "harmonics must be"), ({"components": [24, -1]}, "components"),
                              ({"harmonics": 2, "components": [24]}, "cannot be used together"),
                              ({"period_range": (30, 20)}, "period_range"), ({"bin": 7}, "bin must"),
                              ({"period": "daily"}, "period must be")]:
        with pytest.raises(ValueError, match=message):
            korvel.analyse([1.0] * 240, **keywords)


def two_series():
    t = [i * 0.5 for i in range(96)]
    y1 = [5 + 2 * math.cos(2 * math.pi * (x - 14) / 24) + 0.1 * math.sin(3.1 * x) for x in t]
    y2 = [6 + 1.5 * math.cos(2 * math.pi * (x - 16) / 24) + 0.1 * math.cos(2.3 * x) for x in t]
    return t, y1, t, y2


def test_compare_series_matches_cli(cli, tmp_path):
    t1, y1, t2, y2 = two_series()
    first, second = tmp_path / "a.txt", tmp_path / "b.txt"
    first.write_text("hours,value\n" + "".join(f"{x!r},{v!r}\n" for x, v in zip(t1, y1)))
    second.write_text("hours,value\n" + "".join(f"{x!r},{v!r}\n" for x, v in zip(t2, y2)))
    row = cli_rows(cli, [str(first), str(second)], command=["compare"])[0]
    result = korvel.compare_series(t1, y1, t2, y2, 24, names=(str(first), str(second)))
    assert_row(result.to_dict(), row)
    assert abs(result.diff_acrophase_h - 2) < 0.1 and abs(result.diff_mesor - 1) < 0.05


def test_compare_series_undetermined_and_lengths():
    with pytest.raises(ValueError):
        korvel.compare_series([0.0, 1.0], [1.0], [0.0], [1.0])
    with pytest.warns(UserWarning, match="undetermined"):
        result = korvel.compare_series([0.0, 1.0], [1.0, 2.0], [0.0, 1.0], [1.0, 2.0])
    assert math.isnan(result.diff_mesor) and result.n1 == 2
