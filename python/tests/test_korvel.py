"""The module against korvel-cli: every figure and the report text must be the same,
bit for bit (the CSV's shortest round-trip numbers read back to the very doubles)."""

import array
import csv
import io
import math
import subprocess
import warnings

import numpy as np
import pytest

import korvel

# (file in examples/, korvel-cli options, the same as keyword arguments)
CASES = [
    ("heart_rate_6min.txt", [], {}),
    ("temperature_hourly.txt", ["--spacing", "60", "--threshold", "50"], {"spacing": 60, "threshold": 50}),
    ("time_marked.txt", ["--times"], {"times": True}),
    (
        "activity_four_days.txt",
        ["--spacing", "30", "--average", "3", "--skip", "1"],
        {"spacing": 30, "average": 3, "skip": 1},
    ),
    ("heart_rate_6min.txt", ["--spacing", "7", "--first-point", "7.25", "--threshold", "99.9"],
     {"spacing": 7, "first_point": 7.25, "threshold": 99.9}),
    ("activity_four_days.txt", ["--spacing", "30", "--average", "2.5"], {"spacing": 30, "average": 2.5}),
]


def run_cli(cli, *arguments):
    return subprocess.run([cli, *arguments], capture_output=True, text=True, check=False)


def cli_rows(cli, arguments):
    out = run_cli(cli, "--format", "csv", *arguments).stdout
    return list(csv.DictReader(io.StringIO(out)))


def assert_same_figures(figures, row):
    """figures: a Result's to_dict(); row: the CSV row of the same file, as text."""
    assert list(figures) == list(row), "the columns and their order"
    for name, text in row.items():
        value = figures[name]
        if text == "":
            assert value is None, name
        elif text == "NA":
            assert isinstance(value, float) and math.isnan(value), name
        elif text in ("TRUE", "FALSE"):
            assert value is (text == "TRUE"), name
        elif korvel.column_kinds(cosinor=True)[name] == "number":
            # Bit for bit: the shortest text reads back to exactly this double.
            assert value == float(text) and repr(float(text)) == repr(value), name
        else:
            assert value == text, name


def values_of(path, times):
    table = np.loadtxt(path, ndmin=2 if times else 1)
    return (table[:, 1], table[:, 0]) if times else (table, None)


WITH_COSINOR = [(name, [*arguments, "--cosinor"], {**options, "cosinor": True})
                for name, arguments, options in CASES]


@pytest.mark.filterwarnings("ignore::UserWarning")
@pytest.mark.parametrize("name, arguments, options", CASES + WITH_COSINOR)
def test_file_gives_the_figures_and_report_of_the_cli(cli, examples, name, arguments, options):
    path = str(examples / name)
    result = korvel.analyse_file(path, **options)
    (row,) = cli_rows(cli, [*arguments, path])
    assert_same_figures(result.to_dict(), row)
    run = run_cli(cli, *arguments, path)
    assert result.report == run.stdout
    assert "".join(f"{path}: warning: {w}\n" for w in result.warnings) == run.stderr


@pytest.mark.filterwarnings("ignore::UserWarning")
@pytest.mark.parametrize("name, arguments, options", CASES + WITH_COSINOR)
def test_values_in_memory_give_the_figures_of_their_file(cli, examples, name, arguments, options):
    path = examples / name
    values, times = values_of(path, options.get("times"))
    held = {**options, "times": times}
    from_memory = korvel.analyse(values, name=path.name, **held)
    (row,) = cli_rows(cli, [*arguments, str(path)])
    row["file"] = path.name
    assert_same_figures(from_memory.to_dict(), row)
    assert from_memory.report == run_cli(cli, *arguments, str(path)).stdout


def test_any_sequence_of_numbers_gives_the_same_result(examples):
    values = np.loadtxt(examples / "temperature_hourly.txt")
    expected = korvel.analyse(values, spacing=60).to_dict()
    for given in (list(values), tuple(values), array.array("d", values), memoryview(array.array("d", values)),
                  np.repeat(values, 2)[::2]):
        assert korvel.analyse(given, spacing=60).to_dict() == expected
    # Other number types are converted to doubles first.
    for other in (values.astype(np.float32), (values * 100).astype(np.int64)):
        assert (korvel.analyse(other, spacing=60).to_dict()
                == korvel.analyse(other.astype(np.float64), spacing=60).to_dict())


def test_report_without_a_name_has_the_header_of_typed_data(examples):
    result = korvel.analyse(np.loadtxt(examples / "temperature_hourly.txt"), spacing=60)
    assert result.report.startswith(" \nMean: 36.793\n")
    assert result.file is None


@pytest.mark.filterwarnings("ignore::UserWarning")
def test_several_files_print_as_the_cli_prints_them(cli, examples):
    paths = [str(examples / "heart_rate_6min.txt"), str(examples / "temperature_hourly.txt")]
    results = [korvel.analyse_file(p, spacing=60) for p in paths]
    assert "\n".join(r.report for r in results) == run_cli(cli, "--spacing", "60", *paths).stdout
    frame = korvel.to_frame(results)
    assert list(frame.columns) == list(korvel.columns())
    assert "cosinor_n" not in frame
    assert frame["significant"].dtype == bool
    assert frame["mean_ci_low"].isna().all() and frame["mean_ci_low"].dtype == np.float64
    for row, result in zip(frame.to_dict("records"), results):
        assert row["acrophase_h"] == result.acrophase_h


@pytest.mark.parametrize("fixture, arguments, options", [
    ("cli/bad.txt", ["--spacing", "60"], {"spacing": 60}),
    ("cli/short.txt", ["--spacing", "60"], {"spacing": 60}),
    ("cli/flat.txt", ["--spacing", "60"], {"spacing": 60}),
    ("cli/two_wraps.txt", ["--times"], {"times": True}),
    ("cli/no_such_file.txt", [], {}),
])
def test_data_error_carries_the_reason_the_cli_prints(cli, test_data, fixture, arguments, options):
    path = str(test_data / fixture)
    with pytest.raises(korvel.DataError) as raised:
        korvel.analyse_file(path, **options)
    assert isinstance(raised.value, ValueError)
    run = run_cli(cli, *arguments, path)
    assert run.returncode == 1
    assert str(raised.value) + "\n" == run.stderr


def test_values_refused_name_the_place_a_file_would():
    with pytest.raises(korvel.DataError, match=r"^line 3: field 1 \(field 3 of the file\): 'nan' is not a number$"):
        korvel.analyse([1.0, 2.0, math.nan, 4.0], spacing=60)
    with pytest.raises(korvel.DataError, match=r"^2 time marks for 3 values"):
        korvel.analyse([1, 2, 3], times=[0, 1])


@pytest.mark.parametrize("options, message", [
    ({"period": 0}, "period must be above 0, not 0"),
    ({"spacing": -6}, "spacing must be above 0, not -6"),
    ({"average": 0.5}, "average must be 1 or more, not 0.5"),
    ({"skip": -1}, "skip must be 0 or more, not -1"),
    ({"period": math.inf}, "period is not a finite number"),
    ({"times": [0, 1], "average": 2}, "This option is not available for files containing time units."),
])
def test_options_out_of_range_are_refused(options, message):
    with pytest.raises(ValueError) as raised:
        korvel.analyse([1, 2], **options)
    assert not isinstance(raised.value, korvel.DataError)
    assert str(raised.value) == message


def test_sequences_that_are_not_numbers_are_refused():
    for given in ("12", [1, "x"], [[1, 2], [3, 4]]):
        with pytest.raises(TypeError):
            korvel.analyse(given)


def test_the_limit_notice_is_a_warning_as_in_the_cli(cli, tmp_path):
    values = np.cos(np.arange(4801) * 2 * np.pi / 4801)
    path = tmp_path / "long.txt"
    path.write_text("".join(f"{v!r}\n" for v in values))
    arguments = ["--period", "480.1"]
    with pytest.warns(UserWarning, match="limit of 4800 data points") as caught:
        result = korvel.analyse_file(str(path), period=480.1)
    run = run_cli(cli, *arguments, str(path))
    assert run.stderr == "".join(f"{w.message}\n" for w in caught).replace(": This", ": warning: This")
    assert result.report == run.stdout
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(UserWarning):
            korvel.analyse(values, period=480.1)


def test_a_float64_array_is_read_where_it_lies():
    values = np.cos(np.arange(240) * 2 * np.pi / 240)
    before = values.copy()
    korvel.analyse(values)
    assert values.flags.writeable and np.array_equal(values, before)


def test_result_attributes_and_dict_agree(examples):
    result = korvel.analyse_file(str(examples / "heart_rate_6min.txt"))
    for name, value in result.to_dict().items():
        assert getattr(result, name) == value or (value is None and getattr(result, name) is None)
    with pytest.raises(AttributeError):
        result.no_such_figure
    assert "acrophase_h" in dir(result)


SUBJECTS = [f"cli/subject{i}.txt" for i in range(1, 5)]


def test_population_gives_the_cli_population_row_and_block(cli, test_data):
    paths = [str(test_data / s) for s in SUBJECTS]
    results = [korvel.analyse_file(p, spacing=60, cosinor=True) for p in paths]
    population = korvel.population_cosinor(results)
    rows = cli_rows(cli, ["--spacing", "60", "--population", *paths])
    assert [r["file"] for r in rows] == [*paths, "population"]
    for result, row in zip(results, rows):
        assert_same_figures(result.to_dict(), row)
    assert_same_figures(population.to_dict(), rows[-1])
    report = run_cli(cli, "--spacing", "60", "--population", *paths).stdout
    assert "\n".join([*(r.report for r in results), population.report]) == report
    frame = korvel.to_frame([*results, population])
    assert list(frame.columns) == list(korvel.columns(cosinor=True))
    assert frame["cosinor_percent_rhythm"].isna().tolist() == [False] * 4 + [True]


def test_cosinor_of_times_and_values_is_the_files_cosinor(cli, test_data):
    path = str(test_data / SUBJECTS[0])
    values = np.loadtxt(path)
    hours = 7.5 + np.arange(len(values))  # hourly from 7.5 h
    fit = korvel.cosinor(hours, values, period=24)
    (row,) = cli_rows(cli, ["--spacing", "60", "--first-point", "7.5", "--cosinor", path])
    expected = {name: text for name, text in row.items() if name.startswith("cosinor_")}
    assert_same_figures(fit.to_dict(), expected)
    report = run_cli(cli, "--spacing", "60", "--first-point", "7.5", "--cosinor", path).stdout
    assert fit.report == report[report.index("Least-squares cosinor"):]


def test_undetermined_cosinor_warns_and_population_of_too_few_is_refused():
    with pytest.warns(UserWarning, match="cosinor undetermined: fewer than 4 values"):
        fit = korvel.cosinor([0, 1, 2], [1, 2, 1])
    assert fit.cosinor_n == 3 and math.isnan(fit.cosinor_mesor)
    good = [korvel.cosinor([0, 6, 12, 18, 3], [1, 2, 3, 2, 1.5 + k]) for k in range(2)]
    with pytest.raises(korvel.DataError, match=r"fewer than 3 determined cosinors \(2 of 3 fits"):
        korvel.population_cosinor([*good, fit])
    with pytest.raises(ValueError, match="different periods"):
        korvel.population_cosinor([*good, korvel.cosinor([0, 3, 6, 9, 1], [1, 2, 3, 2, 1.5], period=12)])
    with pytest.raises(ValueError, match="without a cosinor"):
        korvel.population_cosinor([korvel.analyse([1, 2, 3, 2], spacing=360)])
    with pytest.raises(ValueError, match="4 times for 3 values"):
        korvel.cosinor([0, 1, 2, 3], [1, 2, 3])


TABLES = [
    ("temperature_week.csv", [], {}),
    ("temperature_week.csv", ["--average", "1"], {"average": 1}),
    ("activity_three_subjects.csv", ["--decimal-comma", "--threshold", "50"], {"decimal_comma": True, "threshold": 50}),
]


@pytest.mark.filterwarnings("ignore::UserWarning")
@pytest.mark.parametrize("name, arguments, options", TABLES)
def test_table_gives_the_rows_report_and_warnings_of_the_cli(cli, examples, name, arguments, options):
    path = str(examples / name)
    results = korvel.analyse_table(path, **options)
    rows = cli_rows(cli, ["--table", *arguments, path])
    assert len(results) == len(rows)
    for result, row in zip(results, rows):
        assert_same_figures(result.to_dict(), row)
    run = run_cli(cli, "--table", *arguments, path)
    assert "\n".join(r.report for r in results) == run.stdout
    warned = "".join(f"{path}:{r.series}: warning: {w}\n" for r in results for w in r.warnings)
    assert warned == run.stderr


def test_read_table_gives_each_series_with_its_times(cli, examples):
    path = str(examples / "activity_three_subjects.csv")
    series = korvel.read_table(path, delimiter=";", decimal_comma=True)
    assert [s["name"] for s in series] == ["Subject A", "Subject B", "Subject C"]
    assert [s["missing"] for s in series] == [0, 2, 1]
    assert [len(s["values"]) for s in series] == [192, 190, 191]
    first = series[0]
    assert first["times"][0] == 12.0 and first["times"][1] == 12.5 and first["values"][0] == 65.2
    assert first["times"].dtype == np.float64 and len(first["times"]) == len(first["values"])
    # Their cosinor is the table's (fitted there from running sums: equal to rounding).
    rows = cli_rows(cli, ["--table", "--decimal-comma", path])
    for one, row in zip(series, rows):
        fit = korvel.cosinor(one["times"], one["values"], period=24)
        for name in ("cosinor_mesor", "cosinor_amplitude", "cosinor_acrophase_h", "cosinor_f"):
            assert getattr(fit, name) == pytest.approx(float(row[name]), rel=1e-9), name
        assert fit.cosinor_n == float(row["cosinor_n"])


def test_refused_table_raises_the_reason_the_cli_prints(cli, tmp_path):
    path = tmp_path / "bad.csv"
    path.write_text("time,value\n00:00,1\n01:00,x\n")
    with pytest.raises(korvel.DataError) as raised:
        korvel.read_table(str(path))
    with pytest.raises(korvel.DataError) as analysed:
        korvel.analyse_table(str(path))
    run = run_cli(cli, "--table", str(path))
    assert str(raised.value) + "\n" == run.stderr
    assert str(analysed.value) + "\n" == run.stderr
    with pytest.raises(ValueError, match="delimiter must be"):
        korvel.read_table(str(path), delimiter="|")
    with pytest.raises(ValueError, match="decimal comma needs"):
        korvel.read_table(str(path), delimiter=",", decimal_comma=True)


def test_table_columns_left_out_are_warned_as_the_cli_names_them(cli, tmp_path):
    path = tmp_path / "notes.csv"
    path.write_text("time,note,v\n00:00,fever,1\n01:00,,N/A\n02:00,,3\n")
    run = run_cli(cli, "--table", str(path))
    left = [line.replace(": warning: ", ": ") for line in run.stderr.splitlines() if "left out" in line]
    assert left == [f"{path}:note: left out: line 2: 'fever' is not a number"]
    for read in (korvel.read_table, korvel.analyse_table):
        with pytest.warns(UserWarning) as warned:
            read(str(path))
        assert [str(w.message) for w in warned][: len(left)] == left


def test_population_of_table_series_is_the_clis(cli, examples):
    path = str(examples / "activity_three_subjects.csv")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        population = korvel.population_cosinor(korvel.analyse_table(path, decimal_comma=True))
    rows = cli_rows(cli, ["--table", "--decimal-comma", "--population", path])
    assert_same_figures(population.to_dict(), rows[-1])
    report = run_cli(cli, "--table", "--decimal-comma", "--population", path).stdout
    assert report.endswith("\n" + population.report)
