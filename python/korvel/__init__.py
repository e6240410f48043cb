"""Acrophase of circadian rhythms, from Python.

The analysis of korvel-cli, called in the same process: the figures (names as the
columns of korvel-cli's CSV) and the report text are those korvel-cli gives, to the
last bit. Times are in hours, spacings in minutes, thresholds in percent of the range.
"""

from . import _korvel
from ._korvel import DataError, Result

__all__ = ["DataError", "Result", "analyse", "analyse_file", "analyse_table", "read_table", "cosinor",
           "population_cosinor", "columns", "column_kinds", "to_frame"]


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
    names = [name for name in columns(cosinor=True) if any(name in row for row in rows)]
    frame = pandas.DataFrame.from_records(rows, columns=names)
    for name, kind in column_kinds(cosinor=True).items():
        if name not in frame:
            continue
        if kind == "number":
            frame[name] = frame[name].astype("float64")
        elif kind == "flag" and frame[name].notna().all():
            frame[name] = frame[name].astype(bool)
    return frame
