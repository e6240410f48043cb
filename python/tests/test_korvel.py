"""The module against korvel-cli: every figure and the report text must be the same,
bit for bit (the CSV's shortest round-trip numbers read back to the very doubles)."""

import array
import copy
import csv
import io
import math
import multiprocessing
import os
import pathlib
import pickle
import re
import subprocess
import sys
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
        elif korvel.column_kinds(cosinor=True, table=True)[name] == "number":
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
    # One value per row, NaN where missing; the columns share the table's one times array.
    assert [len(s["values"]) for s in series] == [192, 192, 192]
    assert [int(np.isnan(s["values"]).sum()) for s in series] == [0, 2, 1]
    assert series[1]["times"] is series[0]["times"] and series[2]["times"] is series[0]["times"]
    assert not series[0]["times"].flags.writeable
    # On several threads the same, to the bit.
    threaded = korvel.read_table(path, delimiter=";", decimal_comma=True, threads=3)
    for one, other in zip(series, threaded):
        assert one["times"].tobytes() == other["times"].tobytes()
        assert one["values"].tobytes() == other["values"].tobytes()
    with pytest.raises(ValueError, match="threads must be 1 or more"):
        korvel.read_table(path, threads=0)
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


def test_population_of_table_series_is_the_clis(cli, examples, tmp_path):
    # korvel-cli pools one variable: three tables of one subject each, the column named alike.
    lines = (examples / "activity_three_subjects.csv").read_text().splitlines()
    paths = []
    for subject in range(3):
        path = tmp_path / f"subject{subject}.csv"
        rows = [";".join(line.split(";")[:2] + [line.split(";")[2 + subject]]) for line in lines[1:]]
        path.write_text("\n".join(["Date;Time;activity", *rows]) + "\n")
        paths.append(str(path))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        fits = [fit for path in paths for fit in korvel.analyse_table(path, decimal_comma=True)]
        population = korvel.population_cosinor(fits)
    rows = cli_rows(cli, ["--table", "--decimal-comma", "--population", *paths])
    assert_same_figures(population.to_dict(), rows[-1])
    report = run_cli(cli, "--table", "--decimal-comma", "--population", *paths).stdout
    assert report.endswith("\n" + population.report)


def run_cli_bytes(cli, *arguments):
    """korvel-cli's output as a UTF-8 terminal shows it: bytes that are not UTF-8 as U+FFFD."""
    run = subprocess.run([cli, *arguments], capture_output=True, check=False)
    return run.stdout.decode("utf-8", "replace"), run.stderr.decode("utf-8", "replace")


def cli_rows_bytes(cli, arguments):
    return list(csv.DictReader(io.StringIO(run_cli_bytes(cli, "--format", "csv", *arguments)[0])))


def test_paths_of_every_kind_open_the_file_and_name_it_as_the_cli(cli, examples, tmp_path):
    raw = os.fsencode(tmp_path) + b"/d\xe9j\xe0 vu.txt"  # Latin-1: not UTF-8
    with open(raw, "wb") as copied:
        copied.write((examples / "temperature_hourly.txt").read_bytes())
    stdout, stderr = run_cli_bytes(cli, "--spacing", "60", raw)
    (row,) = cli_rows_bytes(cli, ["--spacing", "60", raw])
    as_str = os.fsdecode(raw)
    for given in (as_str, raw, pathlib.Path(as_str)):
        result = korvel.analyse_file(given, spacing=60)
        assert result.file == as_str and os.path.exists(result.file)
        assert_same_figures({**result.to_dict(), "file": row["file"]}, row)
        assert result.report == stdout and "\ufffd" in result.report
    assert "\ufffd" in row["file"] and stderr == ""
    # A name given to values held in memory is a path too.
    named = korvel.analyse(np.loadtxt(examples / "temperature_hourly.txt"), spacing=60,
                           name=pathlib.Path(os.path.basename(as_str)))
    assert named.report == stdout and named.file == os.path.basename(as_str)

    missing = raw.replace(b".txt", b".absent")
    with pytest.raises(korvel.DataError) as raised:
        korvel.analyse_file(os.fsdecode(missing))
    assert str(raised.value) + "\n" == run_cli_bytes(cli, missing)[1]
    for given in (3, None, "a\0b"):
        with pytest.raises((TypeError, ValueError)):
            korvel.analyse_file(given)


LATIN1_TABLE = ("time,Temp\xe9rature,Sch\xfctz\n"
                + "".join(f"{h:02d}:00,{36 + h / 10},{60 + h}\n" for h in range(6))).encode("latin-1")


def test_a_table_header_that_is_not_utf8_gives_what_the_cli_shows(cli, tmp_path):
    path = tmp_path / "latin1.csv"
    path.write_bytes(LATIN1_TABLE)
    names = ["Temp\ufffdrature", "Sch\ufffdtz"]
    assert [s["name"] for s in korvel.read_table(path)] == names
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("default")
        results = korvel.analyse_table(path)
    rows = cli_rows_bytes(cli, ["--table", str(path)])
    for result, row in zip(results, rows, strict=True):
        assert_same_figures(result.to_dict(), row)
    stdout, stderr = run_cli_bytes(cli, "--table", str(path))
    assert "\n".join(r.report for r in results) == stdout
    assert [r.series for r in results] == names
    # Both series warn the same at one place: each warning begins with its series, so
    # that the filter that shows a warning once for each place shows both.
    assert [str(w.message) for w in caught] == stderr.replace(": warning: ", ": ").splitlines()
    assert len(caught) == 2
    with pytest.raises(korvel.DataError) as raised:
        korvel.read_table(path, value_columns=["nowhere"])
    assert str(raised.value) + "\n" == run_cli_bytes(cli, "--table", "--value-column", "nowhere", str(path))[1]


def test_warnings_of_values_in_memory_begin_with_their_name():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("default")
        for subject in ("s1", "s2"):
            korvel.cosinor([0, 1, 2], [1, 2, 1], name=subject)
        korvel.cosinor([0, 1, 2], [1, 2, 1])
        korvel.analyse(np.cos(np.arange(4801) * 2 * np.pi / 4801), period=480.1, name="long")
    assert [str(w.message) for w in caught][:3] == [
        "s1: cosinor undetermined: fewer than 4 values", "s2: cosinor undetermined: fewer than 4 values",
        "y: cosinor undetermined: fewer than 4 values"]
    assert str(caught[3].message).startswith("long: This program has a limit of 4800 data points")


def test_cosinor_leaves_nan_values_out_and_counts_them_as_the_table_reader(examples):
    series = korvel.read_table(examples / "activity_three_subjects.csv", decimal_comma=True)
    subject_b = series[1]
    assert subject_b["missing"] == 2
    # Subject B on every row of the table, NaN where the table has no value.
    values = subject_b["values"]
    present = ~np.isnan(values)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        fit = korvel.cosinor(subject_b["times"], values, name="Subject B")
    read = korvel.cosinor(subject_b["times"][present], values[present])
    assert fit.missing == subject_b["missing"] and read.missing == 0
    assert repr(fit.to_dict()) == repr(read.to_dict()) and fit.report == read.report
    assert fit.cosinor_n == present.sum() and fit.file == "Subject B"
    # A time that is not a number is not a missing value: the fit says why it cannot be made.
    with pytest.warns(UserWarning, match="not a finite number"):
        assert korvel.cosinor([0, 6, 12, math.nan, 3], [1, 2, 3, 2, 1]).missing == 0


@pytest.mark.parametrize("given, named", [
    (bytearray(b"\x01\x02\x03\x04"), "not bytearray"),
    (b"\x01\x02\x03\x04", "not bytes"),
    (memoryview(b"\x01\x02\x03\x04"), "not memoryview of bytes"),
    (memoryview(bytearray(4))[1:], "not memoryview of bytearray"),
    (np.array(3.0), "not a 0-d numpy.ndarray"),
    (np.float64(3.0), "not a 0-d numpy.float64"),
    ("1234", "not str"),
    ([1, "x"], "not list"),
    ([[1, 2], [3, 4]], "not list"),
    ({1: 2}, "not dict"),
    (3.0, "not float"),
])
def test_only_sequences_of_numbers_are_read(given, named):
    with pytest.raises(TypeError, match=f"^values must be a sequence of numbers, {named}$"):
        korvel.analyse(given)
    with pytest.raises(TypeError, match=f"^y must be a sequence of numbers, {named}$"):
        korvel.cosinor([0, 1, 2, 3], given)


def test_population_of_anything_but_results_is_a_type_error():
    fit = korvel.cosinor([0, 6, 12, 18, 3], [1, 2, 3, 2, 1.5])
    for given, named in (([1, 2], "int"), ("abc", "str"), ([fit, fit.to_dict()], "dict")):
        with pytest.raises(TypeError, match=f"^population_cosinor takes Results, not {named}$"):
            korvel.population_cosinor(given)
    with pytest.raises(TypeError):
        korvel.population_cosinor(3)


def fields(result):
    return repr(result.to_dict()), result.report, result.warnings, result.file, result.missing


def analysed_subject(path):
    return korvel.analyse_file(path, spacing=60, cosinor=True)


@pytest.mark.filterwarnings("ignore::UserWarning")
def test_results_pickle_and_copy_with_every_field(examples, test_data):
    paths = [str(test_data / s) for s in SUBJECTS]
    subjects = [analysed_subject(p) for p in paths]
    results = [*subjects, korvel.population_cosinor(subjects),
               *korvel.analyse_table(examples / "activity_three_subjects.csv", decimal_comma=True),
               korvel.cosinor([0, 6, 12, 18, 3, 9], [1, 2, 3, 2, 1.5, math.nan], name="s"),
               korvel.cosinor([0, 1, 2], [1, 2, 1]), korvel.analyse([1, 2, 3, 2], spacing=360)]
    for result in results:
        for copied in (pickle.loads(pickle.dumps(result)), pickle.loads(pickle.dumps(result, protocol=0)),
                       copy.copy(result), copy.deepcopy(result)):
            assert type(copied) is korvel.Result and fields(copied) == fields(result)
    # Worker processes return them (as multiprocessing and Dask do), and they pool as the originals.
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        returned = pool.map(analysed_subject, paths)
    assert [fields(r) for r in returned] == [fields(r) for r in subjects]
    assert fields(korvel.population_cosinor(returned)) == fields(results[4])


def test_every_result_has_its_file(examples, test_data):
    path = str(examples / "temperature_week.csv")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        table = korvel.analyse_table(path)
        fit = korvel.cosinor([0, 6, 12, 18, 3], [1, 2, 3, 2, 1.5])
    assert [r.file for r in table] == [path] * len(table)
    assert fit.file is None and fit.missing == 0
    subjects = [analysed_subject(str(test_data / s)) for s in SUBJECTS]
    assert korvel.population_cosinor(subjects).file == "population"
    assert korvel.analyse([1, 2, 3, 2], spacing=360).file is None
    assert korvel.analyse([1, 2, 3, 2], spacing=360, name="a.txt").file == "a.txt"
    assert "file" in dir(fit) and "missing" in dir(fit)


# Every function's first call from many threads at once, on an interpreter that has not
# imported numpy yet: none may wait for ever.
THREADS_SCRIPT = """
import sys, threading
assert "numpy" not in sys.modules
import korvel
examples, subject = sys.argv[1], sys.argv[2]
calls = [
    lambda: korvel.read_table(examples + "/temperature_week.csv"),
    lambda: korvel.analyse_table(examples + "/activity_three_subjects.csv", decimal_comma=True),
    lambda: korvel.analyse_file(subject, spacing=60, cosinor=True),
    lambda: korvel.analyse([1.0, 2.0, 3.0, 2.0], spacing=360, name="a"),
    lambda: korvel.cosinor([0, 6, 12, 18, 3], [1, 2, 3, 2, 1.5]),
]
count = 16
start = threading.Barrier(count)
done = []
def call(k):
    start.wait()
    (calls[0] if k % 2 == 0 else calls[k % len(calls)])()
    done.append(k)
threads = [threading.Thread(target=call, args=(k,)) for k in range(count)]
for t in threads:
    t.start()
for t in threads:
    t.join()
assert len(done) == count
"""


def test_first_calls_from_many_threads_finish(examples, test_data):
    for _ in range(4):
        run = subprocess.run([sys.executable, "-W", "ignore", "-c", THREADS_SCRIPT, str(examples),
                              str(test_data / SUBJECTS[0])], capture_output=True, text=True, timeout=30,
                             check=False)
        assert run.returncode == 0, run.stderr


def test_without_numpy_only_read_table_is_refused(test_data):
    script = """
import sys
sys.modules["numpy"] = None  # import numpy raises ImportError
import korvel
assert korvel.analyse_file(sys.argv[1], spacing=60).report
try:
    korvel.read_table(sys.argv[1])
except ImportError as error:
    assert str(error) == "korvel.read_table needs numpy"
else:
    raise AssertionError("read_table without numpy")
"""
    run = subprocess.run([sys.executable, "-c", script, str(test_data / SUBJECTS[0])], capture_output=True,
                         text=True, timeout=30, check=False)
    assert run.returncode == 0, run.stderr


def _study(times, clock):
    """Two subjects of a long table, the second's rows first, a rhythm on the local clock,
    one value missing."""
    pandas = pytest.importorskip("pandas")
    parts = []
    for subject, group, acrophase in (("s2", "treated", 16.0), ("s1", "control", 14.0)):
        wave = 50 + 20 * np.cos(2 * np.pi * (clock - acrophase) / 24) + (np.arange(len(clock)) % 7) / 10
        parts.append(pandas.DataFrame({"subject": subject, "group": group, "time": times, "activity": wave}))
    study = pandas.concat(parts, ignore_index=True)
    study.loc[29, "activity"] = np.nan
    return study


def _frame_cases():
    pandas = pytest.importorskip("pandas")
    berlin = pandas.date_range("2024-10-25", periods=120, freq="h", tz="Europe/Berlin")
    naive = pandas.date_range("2024-03-01 06:30", periods=96, freq="30min")
    hours = np.arange(96) * 0.5 + 6.5
    return [
        # across the autumn change: the lab's export has local times and --timezone
        ("aware", berlin, np.asarray(berlin.hour + berlin.minute / 60), lambda t: t.dt.strftime("%Y-%m-%d %H:%M:%S"),
         ["--timezone", "Europe/Berlin"]),
        ("naive", naive, np.asarray(naive.hour + naive.minute / 60), lambda t: t.dt.strftime("%Y-%m-%d %H:%M:%S"), []),
        ("hours", hours, hours % 24, lambda t: t.map(repr), []),
    ]


@pytest.mark.parametrize("case", range(3), ids=["aware", "naive", "hours"])
def test_a_pandas_frame_gives_the_clis_figures_for_its_table(cli, tmp_path, case):
    _, times, clock, written, arguments = _frame_cases()[case]
    study = _study(times, clock)
    path = tmp_path / "study.csv"
    export = study.copy()
    export["time"] = written(study["time"])
    export["activity"] = study["activity"].map(repr)  # to the last bit
    export.to_csv(path, index=False)
    rows = cli_rows(cli, ["--table", "--subject-column", "subject", "--group-column", "group", *arguments,
                          str(path)])
    # The command line compares the groups after the series (--group-column): the series' rows,
    # and of their columns those of a table's series (the comparison's are its own).
    rows = [row for row in rows if row["file"] not in ("population", "comparison")]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        results = korvel.analyse_frame(study, "time", "activity", "subject", "group", name="study")
    assert [r.to_dict()["group"] for r in results] == ["treated", "control"]
    assert [r.to_dict()["missing"] for r in results] == [1, 0]
    for result, row in zip(results, rows, strict=True):
        row["file"] = "study"
        figures = result.to_dict()
        assert set(figures) <= set(row)
        assert_same_figures(figures, {name: row[name] for name in figures})
        assert result.report.startswith("File: STUDY:")


def test_a_pandas_frames_figures_carry_its_name_not_its_files():
    _, times, clock, _, _ = _frame_cases()[1]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        results = korvel.analyse_frame(_study(times, clock), "time", "activity", "subject", name="study",
                                       figures=True)
    titles = [re.findall(r"<title>([^<]*)</title>", korvel.figure(r))[0] for r in results]
    assert titles == ["study:s2:activity", "study:s1:activity"]


def test_a_pandas_frame_with_a_missing_time_is_refused_with_its_row():
    _, times, clock, _, _ = _frame_cases()[0]
    study = _study(times, clock)
    study.loc[3, "time"] = None
    with pytest.raises(korvel.DataError, match="row 3 has no time"):
        korvel.analyse_frame(study, "time", "activity", "subject")
    with pytest.raises(TypeError, match="datetime64 or hours"):
        korvel.analyse_frame(study.assign(time="noon"), "time", "activity")


def test_a_device_export_reads_its_activity_masked_as_korvel_cli(cli, test_data):
    path = str(test_data / "tables" / "devices" / "actiware_epochs.csv")
    (series,) = korvel.read_table(path)
    assert (series["name"], series["device"], series["missing"]) == ("Activity", "actiware", 40)
    assert series["metadata"]["Identity"] == "S01"
    (masked,) = korvel.read_table(path, device="actiware", mask_column="Sleep/Wake")
    assert masked["missing"] > 40
    (fit,) = korvel.analyse_table(path)
    assert_same_figures(fit.to_dict(), cli_rows(cli, ["--table", path])[0])
    with pytest.raises(ValueError, match="device must be one of"):
        korvel.read_table(path, device="fitbit")
