"""Acrophase of circadian rhythms, from Python.

The analysis of korvel-cli, called in the same process: the figures (names as the
columns of korvel-cli's CSV) and the report text are those korvel-cli gives, to the
last bit. Times are in hours, spacings in minutes, thresholds in percent of the range.
"""

from . import _korvel
from ._korvel import DataError, Result

__all__ = ["DataError", "Result", "analyse", "analyse_file", "analyse_table", "read_table", "cosinor",
           "population_cosinor", "compare_groups", "compare_series", "figure", "columns", "column_kinds",
           "to_frame", "analyse_frame"]


def _by_reference(function):
    """The extension's function behind a Python function of this module, so that pickle
    (and so Dask's client.map, multiprocessing, joblib) can send it by its name: a pybind11
    function pickles as an attribute of its internal capsule, which does not pickle."""

    def call(*args, **kwargs):
        return function(*args, **kwargs)

    call.__name__ = call.__qualname__ = function.__name__
    call.__module__ = __name__
    call.__doc__ = function.__doc__
    return call


analyse = _by_reference(_korvel.analyse)
analyse_file = _by_reference(_korvel.analyse_file)
analyse_table = _by_reference(_korvel.analyse_table)
read_table = _by_reference(_korvel.read_table)
cosinor = _by_reference(_korvel.cosinor)
population_cosinor = _by_reference(_korvel.population_cosinor)
compare_groups = _by_reference(_korvel.compare_groups)
compare_series = _by_reference(_korvel.compare_series)
figure = _by_reference(_korvel.figure)
columns = _by_reference(_korvel.columns)
column_kinds = _by_reference(_korvel.column_kinds)


def to_frame(results):
    """A pandas DataFrame of Results (or of their to_dict()), one row each, with the
    columns of korvel-cli's CSV that they hold, in its order: number columns float (NaN
    where the CSV is empty or NA), significant bool, text columns str or None. Needs
    pandas."""
    try:
        import pandas
    except ImportError as error:
        raise ImportError("korvel.to_frame needs pandas") from error
    rows = [r if isinstance(r, dict) else r.to_dict() for r in results]
    names = [name for name in columns(cosinor=True, table=True) if any(name in row for row in rows)]
    frame = pandas.DataFrame.from_records(rows, columns=names)
    for name, kind in column_kinds(cosinor=True, table=True).items():
        if name not in frame:
            continue
        if kind == "number":
            frame[name] = frame[name].astype("float64")
        elif kind == "flag" and frame[name].notna().all():
            frame[name] = frame[name].astype(bool)
    return frame


def _zone_name(zone):
    """The IANA name of a pandas time zone (zoneinfo, pytz or UTC), or None for a fixed
    offset, whose times keep the clock they are written on."""
    for attribute in ("key", "zone"):
        name = getattr(zone, attribute, None)
        if isinstance(name, str) and name:
            return name
    return "UTC" if str(zone) == "UTC" else None


def _time_text(column, name):
    """A frame's time column as the table reader reads it: datetime64 (with or without a
    zone) as ISO date-times, with their offset where they have a zone; numbers as hours."""
    import pandas

    if pandas.api.types.is_datetime64_any_dtype(column):
        missing = column.isna().to_numpy().nonzero()[0]
        if len(missing):
            raise DataError(f"time column {name!r}: row {missing[0]} has no time (NaT)")
        return column.dt.strftime("%Y-%m-%dT%H:%M:%S.%f%z"), _zone_name(column.dt.tz)
    if pandas.api.types.is_numeric_dtype(column) and not pandas.api.types.is_bool_dtype(column):
        return column.astype("float64").map(repr), None
    raise TypeError(f"time column {name!r} must be datetime64 or hours as numbers, not {column.dtype}")


def analyse_frame(frame, time, value, subject=None, group=None, *, name="frame", **options):
    """Analyse a pandas DataFrame as korvel-cli --table analyses the same table.

    time: the column of times: datetime64 without a zone (local times as written; give
    timezone= to read them in a zone), with a zone (brought to that zone's local clock,
    its name given as timezone unless timezone= says another), or hours as numbers.
    value: a column name or a list of them (NaN is missing: left out and counted).
    subject, group: a long table's subject and group columns (one series per subject
    and value column). name: what the results, reports and warnings call the frame.
    options: those of analyse_table (period, average, skip, threshold, timezone, clock).

    The frame is written as a table to a file of its own in a private temporary folder,
    read there and removed, so that the figures are those korvel-cli gives for it."""
    import os
    import tempfile

    import pandas

    values = [value] if isinstance(value, str) or not hasattr(value, "__iter__") else list(value)
    times, zone = _time_text(frame[time], time)
    table = pandas.DataFrame({time: times})
    for column in values:
        table[column] = pandas.to_numeric(frame[column], errors="raise").astype("float64").map(repr)
    keywords = dict(time_column=time, value_columns=values, delimiter=",")
    for column, keyword in ((subject, "subject_column"), (group, "group_column")):
        if column is not None:
            table[column] = frame[column].astype(str)
            keywords[keyword] = column
    if zone is not None:
        keywords["timezone"] = zone
    keywords.update(options)
    with tempfile.TemporaryDirectory(prefix="korvel-frame-") as folder:
        path = os.path.join(folder, "frame.csv")
        part = path + ".part"
        table.to_csv(part, index=False, encoding="utf-8")
        os.replace(part, path)
        return analyse_table(path, name=name, **keywords)
