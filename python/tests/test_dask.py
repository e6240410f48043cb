"""korvel.dask on a LocalCluster: the frame and the CSV bytes of korvel-cli over the same
list, a failed file as a row with its error."""

import math
import random
import subprocess

import pytest

distributed = pytest.importorskip("distributed")
pandas = pytest.importorskip("pandas")

import korvel.dask  # noqa: E402


@pytest.fixture(scope="module")
def cohort(tmp_path_factory):
    folder = tmp_path_factory.mktemp("cohort")
    rng = random.Random(3)
    paths = []
    for i in range(2000):
        path = folder / (f"s,{i:04d}.txt" if i % 500 == 7 else f"s{i:04d}.txt")
        phase = rng.uniform(0, 24)
        path.write_text("".join(f"{10 + 3 * math.cos(2 * math.pi * (k - phase) / 24) + rng.gauss(0, 1):.3f}\n"
                                for k in range(0, 24 * 3)))
        paths.append(str(path))
    broken = folder / "broken.txt"
    broken.write_text("1\nx\n")
    paths.insert(1000, str(broken))
    paths.insert(5, str(folder / "missing.txt"))
    return paths


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_the_frame_is_the_clis_csv_over_the_same_list(cli, cohort, client, tmp_path):
    listing = tmp_path / "list.txt"
    listing.write_text("\n".join(cohort) + "\n")
    options = ["--spacing", "60", "--cosinor", "--threshold", "50"]
    run = subprocess.run([cli, "--format", "csv", "--quiet", *options, "--files-from", str(listing)],
                         capture_output=True)
    assert run.returncode == 1  # the broken and the missing file
    keywords = dict(spacing=60, cosinor=True, threshold=50)
    assert korvel.dask.csv_bytes(cohort, client, **keywords) == run.stdout
    frame = korvel.dask.analyse_files(cohort, client, **keywords)
    pandas.testing.assert_frame_equal(frame, korvel.dask.read_csv(run.stdout, cosinor=True))
    assert list(frame.columns) == list(korvel.columns(cosinor=True))
    assert frame["error"].notna().sum() == 2 and "not a number" in frame["error"][1001]
    assert frame["file"].tolist() == cohort


def test_faulty_options_raise_in_the_caller(client):
    with pytest.raises(ValueError):
        korvel.dask.analyse_files([], client, period=-1)


def test_users_own_map_gets_results_that_pickle(examples, client):
    path = str(examples / "heart_rate_6min.txt")
    expected = korvel.analyse_file(path, cosinor=True).to_dict()
    # The module's functions go by name, as Python functions of korvel, plain or wrapped.
    [plain] = client.gather(client.map(korvel.analyse_file, [path], cosinor=True, pure=False))
    [wrapped] = client.gather(client.map(lambda p: korvel.analyse_file(p, cosinor=True), [path]))
    assert plain.to_dict() == wrapped.to_dict() == expected


def test_the_modules_functions_pickle_by_name():
    import pickle

    for name in ("analyse", "analyse_file", "analyse_table", "read_table", "cosinor", "population_cosinor",
                 "columns", "column_kinds"):
        function = getattr(korvel, name)
        assert pickle.loads(pickle.dumps(function)) is function, name
    assert korvel.columns() == korvel._korvel.columns() and "analyse_file(" in korvel.analyse_file.__doc__
