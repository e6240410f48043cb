"""korvel.figure draws the bytes korvel-cli --svg writes for the same data and options."""

import subprocess
import warnings

import pytest

import korvel

GROUPS = {f"s0{i}": "control" if i <= 4 else "shift" for i in range(1, 9)}


@pytest.fixture(scope="module")
def study(cli, examples, tmp_path_factory):
    """The two-group study through korvel-cli (page size, single-plotted) and through Python."""
    out = tmp_path_factory.mktemp("svg")
    files = sorted((examples / "study").glob("s0*.csv"))
    subprocess.run([cli, "--table", "--svg", str(out), "--single-plotted", "--periodogram", "--figure-size",
                    "page", "--groups", str(examples / "study/groups.csv"), *map(str, files)],
                   check=True, capture_output=True)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        results = [r for f in files for r in korvel.analyse_table(f, figures=True)]
    return out, files, results


def test_series_and_study_figures_equal_the_cli_files(study):
    out, files, results = study
    for file, result in zip(files, results):
        stem = f"{file.stem}_activity"
        assert korvel.figure(result, size="page") == (out / f"{stem}.svg").read_text(encoding="utf-8")
        assert korvel.figure(result, "actogram", size="page", single_plotted=True) == (
            out / f"{stem}.actogram.svg").read_text(encoding="utf-8")
        assert korvel.figure(result, "periodogram", size="page") == (
            out / f"{stem}.periodogram.svg").read_text(encoding="utf-8")
    by_list = ["control"] * 4 + ["shift"] * 4
    for kind, name in [("profile", "profiles"), ("clock", "clock"), ("acrophases", "acrophases")]:
        expected = (out / f"study.{name}.svg").read_text(encoding="utf-8")
        assert korvel.figure(results, kind, size="page", groups=GROUPS) == expected
        assert korvel.figure(results, kind, size="page", groups=by_list) == expected


def test_plain_file_profile_and_repr(cli, examples, tmp_path):
    path = examples / "heart_rate_6min.txt"
    subprocess.run([cli, "--svg", str(tmp_path), str(path)], check=True, capture_output=True)
    expected = (tmp_path / "heart_rate_6min.svg").read_text(encoding="utf-8")
    result = korvel.analyse_file(path, figures=True)
    assert korvel.figure(result) == expected
    assert result._repr_svg_() == expected
    assert korvel.analyse_file(path)._repr_svg_() is None


def test_refusals(examples, study):
    _, _, results = study
    plain = korvel.analyse_file(examples / "heart_rate_6min.txt", figures=True)
    with pytest.raises(korvel.DataError, match="no actogram: it needs an evenly spaced date-time table"):
        korvel.figure(plain, "actogram")
    with pytest.raises(ValueError, match="figures=True"):
        korvel.figure(korvel.analyse_file(examples / "heart_rate_6min.txt"))
    with pytest.raises(korvel.DataError, match="two series or more"):
        korvel.figure(results[:1], "clock")
    with pytest.raises(ValueError, match="of several Results"):
        korvel.figure(plain, "clock")
    with pytest.raises(ValueError, match="of one Result"):
        korvel.figure(results, "actogram")
    with pytest.raises(ValueError, match="kind must be"):
        korvel.figure(plain, "pie")
    with pytest.raises(ValueError, match="size must be"):
        korvel.figure(plain, size="a4")
    with pytest.raises(ValueError, match="3 groups for 8 results"):
        korvel.figure(results, "clock", groups=["a", "b", "c"])
