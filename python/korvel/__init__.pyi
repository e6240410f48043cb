"""Type hints of the korvel module. Times in hours, spacings in minutes."""

from collections.abc import Iterable, Mapping, Sequence
from os import PathLike
from typing import Any, Literal, TypedDict

import numpy
import pandas

Figure = float | str | bool | None
Path = str | bytes | PathLike[str] | PathLike[bytes]

class DataError(ValueError):
    """Data that cannot be analysed; the message is the reason korvel-cli prints."""

class Result:
    """The figures of one analysis by korvel-cli's CSV column names, and its report."""

    @property
    def report(self) -> str:
        """The report exactly as korvel-cli prints it, ending with a newline."""
    @property
    def warnings(self) -> list[str]: ...
    @property
    def file(self) -> str | None:
        """The file as given (as os.fsdecode makes it), the name given, or None."""
    @property
    def missing(self) -> int | None:
        """cosinor: the NaN values left out; None for the other results."""
    def to_dict(self) -> dict[str, Figure]: ...
    rows: list[dict[str, Figure]]
    """The rows korvel-cli writes after this one: components, cycles; compare_groups' populations."""
    def _repr_svg_(self) -> str | None:
        """The profile (Jupyter shows it); None without figures=True or when none can be drawn."""
    points: float
    mean: float
    mean_ci_low: float | None
    mean_ci_high: float | None
    amplitude: float
    amplitude_ci_low: float | None
    amplitude_ci_high: float | None
    acrophase_h: float
    """Clock time of the peak, hours."""
    acrophase_ci_low_h: float
    acrophase_ci_high_h: float
    fit_index: float
    """0 (best) to 1 (worst)."""
    p_class: str
    significant: bool
    threshold_h: float | None
    """Clock time of the threshold of rise, hours; None unless asked, nan when undetermined."""
    error: str | None
    period_h: float
    spacing_min: float
    first_point_h: float | None
    cycles: float
    skip: float
    values_used: float
    series: str | None
    cosinor_n: float
    cosinor_mesor: float
    cosinor_amplitude: float
    cosinor_acrophase_h: float
    """Clock time of the cosinor's peak, hours."""
    cosinor_acrophase_deg: float
    cosinor_p: float
    def __getattr__(self, name: str) -> Figure: ...

def analyse(
    values: Sequence[float] | Any,
    *,
    period: float | Literal["auto"] = 24,
    spacing: float = 6,
    first_point: float = 0,
    times: Sequence[float] | Any | None = None,
    average: float | None = None,
    skip: float = 0,
    threshold: float | None = None,
    cosinor: bool = False,
    name: Path | None = None,
    figures: bool = False,
    harmonics: int | None = None,
    components: Sequence[float] | None = None,
    per_cycle: bool = False,
    periodogram: bool = False,
    period_range: tuple[float, float] | None = None,
    rest_activity: bool = False,
    bin: float = 60,
) -> Result:
    """Analyse values held in memory (period hours > 0, spacing minutes > 0, first_point
    hours, times hours 0 to 24, average >= 1, skip >= 0, threshold percent)."""

def analyse_file(
    path: Path,
    *,
    period: float | Literal["auto"] = 24,
    spacing: float = 6,
    first_point: float = 0,
    times: bool = False,
    average: float | None = None,
    skip: float = 0,
    threshold: float | None = None,
    cosinor: bool = False,
    figures: bool = False,
    harmonics: int | None = None,
    components: Sequence[float] | None = None,
    per_cycle: bool = False,
    periodogram: bool = False,
    period_range: tuple[float, float] | None = None,
    rest_activity: bool = False,
    bin: float = 60,
) -> Result:
    """Analyse a data file as korvel-cli does; figures=True keeps the series korvel.figure draws."""

class TableSeries(TypedDict):
    name: str
    times: numpy.ndarray
    """Hours: the clock time of the first row plus the elapsed hours; one read-only array
    shared by the columns of a table (of a subject)."""
    values: numpy.ndarray
    """One per row, NaN where missing."""
    missing: int

def read_table(
    path: Path,
    *,
    delimiter: str | None = None,
    decimal_comma: bool = False,
    header: bool = True,
    time_column: str | int | None = None,
    date_column: str | int | None = None,
    value_columns: Sequence[str | int] | None = None,
    date_order: Literal["dmy", "mdy"] | None = None,
    threads: int | None = None,
) -> list[TableSeries]:
    """Each value column of a date-time table with its times (hours) and values."""

def analyse_table(
    path: Path,
    *,
    period: float | Literal["auto"] = 24,
    average: float | None = None,
    skip: float = 0,
    threshold: float | None = None,
    delimiter: str | None = None,
    decimal_comma: bool = False,
    header: bool = True,
    time_column: str | int | None = None,
    date_column: str | int | None = None,
    value_columns: Sequence[str | int] | None = None,
    date_order: Literal["dmy", "mdy"] | None = None,
    figures: bool = False,
    harmonics: int | None = None,
    components: Sequence[float] | None = None,
    per_cycle: bool = False,
    periodogram: bool = False,
    period_range: tuple[float, float] | None = None,
    rest_activity: bool = False,
    bin: float = 60,
    threads: int | None = None,
) -> list[Result]:
    """One Result per value column, as korvel-cli --table."""

def cosinor(
    t: Sequence[float] | Any, y: Sequence[float] | Any, period: float = 24, *, name: Path | None = None
) -> Result:
    """Least-squares cosinor of y at times t (hours), period in hours above 0; NaN values
    are left out and counted in missing."""

def population_cosinor(fits: Iterable[Result]) -> Result:
    """Population-mean cosinor of fits holding a cosinor, all with one period."""

def figure(
    of: Result | Iterable[Result],
    kind: Literal["actogram", "periodogram", "profile", "clock", "acrophases"] = "profile",
    *,
    size: Literal["column", "page"] = "column",
    single_plotted: bool = False,
    groups: Mapping[str, str] | Sequence[str] | None = None,
) -> str:
    """The SVG text korvel-cli --svg writes: of one Result (figures=True) its profile,
    actogram or periodogram; of several the group profiles, clock or acrophases, grouped by
    a mapping of series to group (as --groups), one group per Result, or their own groups."""

def compare_groups(
    results: Mapping[str, Iterable[Result]] | Iterable[Result], groups: Mapping[Path, str] | None = None
) -> Result:
    """Groups compared as korvel-cli --groups: the comparison row; rows: each group's population."""

def compare_series(
    t1: Sequence[float] | Any,
    y1: Sequence[float] | Any,
    t2: Sequence[float] | Any,
    y2: Sequence[float] | Any,
    period: float = 24,
    *,
    names: tuple[str, str] | None = None,
) -> Result:
    """Two series compared on their observations, as korvel-cli compare."""

def columns(*, cosinor: bool = False, table: bool = False, groups: bool = False, period: float | Literal["auto"] = 24,
            harmonics: int | None = None,
            components: Sequence[float] | None = None,
            per_cycle: bool = False,
            periodogram: bool = False,
            period_range: tuple[float, float] | None = None,
            rest_activity: bool = False,
            bin: float = 60,
            ) -> tuple[str, ...]: ...
def column_kinds(*, cosinor: bool = False, table: bool = False, groups: bool = False, period: float | Literal["auto"] = 24,
            harmonics: int | None = None,
            components: Sequence[float] | None = None,
            per_cycle: bool = False,
            periodogram: bool = False,
            period_range: tuple[float, float] | None = None,
            rest_activity: bool = False,
            bin: float = 60,
            ) -> dict[str, Literal["number", "text", "flag"]]: ...
def to_frame(results: Iterable[Result | Mapping[str, Figure]]) -> pandas.DataFrame: ...
