"""Where the tests find korvel-cli, the example files and the test fixtures (set by
ctest; the defaults fit a build in build/ of this checkout)."""

import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def cli():
    return os.environ.get("KORVEL_CLI", str(ROOT / "build/src/cli/korvel-cli"))


@pytest.fixture(scope="session")
def examples():
    return pathlib.Path(os.environ.get("KORVEL_EXAMPLES", ROOT / "examples"))


@pytest.fixture(scope="session")
def test_data():
    return pathlib.Path(os.environ.get("KORVEL_TEST_DATA", ROOT / "tests/data"))
