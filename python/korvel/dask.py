"""korvel on a Dask cluster: one task per batch of files, a pandas DataFrame back.

Needs dask.distributed and pandas (Debian: python3-distributed, python3-pandas).

    from dask.distributed import Client
    import korvel.dask
    frame = korvel.dask.analyse_files(paths, client=Client(), cosinor=True)

The frame has the columns of `korvel-cli --format csv` with the same options, one row per
file (per series with table=True) in the order of `paths`, and is the frame
`read_csv` gives of that CSV: a file that cannot be analysed is a row with its error, and
no task fails for it. Each task analyses a batch of files, sized by their bytes, in one
call that holds the GIL only to take the paths and hand back the CSV rows (the report
text is not made): per-file tasks cost the scheduler more than the analysis of a small
file takes.
"""

import ctypes
import functools
import io
import os
import platform

import pandas
from dask.distributed import get_client

from . import _korvel, column_kinds

__all__ = ["analyse_files", "csv_bytes", "read_csv"]

# Tasks of equal bytes, two for each worker thread: one runs while the next waits on the
# worker, so no thread idles for the scheduler's reply, and a thread on a slower core
# holds up the end by half its share at most. Finer batches measured slower on a cohort
# of 10 000 (the scheduler's cost per task outweighs the better balance). A task holds
# at most _BATCH_BYTES, so that a large cohort on few workers still comes back in steps.
_BATCH_BYTES = 64 << 20
_BATCHES_PER_THREAD = 2


def _header(cosinor, table):
    return ",".join(column_kinds(cosinor=cosinor, table=table)).encode()


def read_csv(source, cosinor=False, table=False):
    """The frame of a CSV korvel-cli wrote (a path, bytes or a file object): number columns
    float64 (NaN where empty or NA), text columns str or NaN, significant as pandas reads
    TRUE and FALSE (bool, or object when a row has none)."""
    if isinstance(source, bytes):
        source = io.BytesIO(source)
    kinds = column_kinds(cosinor=cosinor, table=table)
    dtypes = {name: ("float64" if kind == "number" else object) for name, kind in kinds.items() if kind != "flag"}
    return pandas.read_csv(source, dtype=dtypes, keep_default_na=False, na_values=["", "NA"],
                           encoding="utf-8", encoding_errors="surrogateescape")


@functools.cache
def _keep_heap_top():
    """Has glibc keep a megabyte above the heap's top in this worker, as korvel-cli does:
    each file's buffers are freed and made again for the next, and would otherwise be
    handed back and faulted in anew every time (a third of the time of a week-long
    recording)."""
    if platform.libc_ver()[0] == "glibc":
        try:
            ctypes.CDLL(None).mallopt(-2, 1 << 20)  # M_TOP_PAD
        except (OSError, AttributeError):
            pass


def _rows(batch, options):
    """The CSV rows of a batch, its paths joined by NUL (see csv_bytes)."""
    _keep_heap_top()
    return _korvel._csv_rows(batch.split(b"\0"), **options)


def csv_bytes(paths, client=None, **options):
    """The bytes korvel-cli --format csv writes for the files with these options, made by
    the tasks of analyse_files."""
    paths = [os.fspath(path) for path in paths]
    _korvel._csv_rows([], **options)  # faulty options raise here, not in the tasks
    client = client if client is not None else get_client()
    threads = sum(client.nthreads().values()) or 1
    # Each batch goes as one string of its paths joined by NUL, which no path holds: the
    # scheduler sends one string faster than a list of many.
    batches = _korvel._path_batches(paths, threads * _BATCHES_PER_THREAD, _BATCH_BYTES)
    rows = client.gather(client.map(_rows, batches, options=options, pure=False))
    return _header(_cosinor(options), bool(options.get("table"))) + b"\n" + b"".join(rows)


def _cosinor(options):
    return bool(options.get("cosinor") or options.get("table"))


def analyse_files(paths, client=None, **options):
    """Analyses the files on the Dask client (default: the current one) and returns the
    frame of korvel-cli's CSV for them. options: period, spacing, first_point, times,
    average, skip, threshold, cosinor, table (as korvel.analyse_file; table=True reads
    each file as korvel-cli --table does, with the reader's default options)."""
    return read_csv(csv_bytes(paths, client, **options), _cosinor(options), bool(options.get("table")))
