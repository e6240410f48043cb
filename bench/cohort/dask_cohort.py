"""korvel.dask on a LocalCluster of one single-threaded worker process per core against
korvel-cli on as many threads, interleaved round by round (the cluster started and warmed
first, outside the timings), and the peak resident memory of each worker after a quarter
of the list and after all of it.

    python3 dask_cohort.py LIST ROUNDS CORES KORVEL-CLI OPTION...
Prints: dask_median_s cli_median_s worker_peak_quarter_MB worker_peak_all_MB workers
"""

import statistics
import subprocess
import sys
import time

import distributed
import korvel
import korvel.dask


def options_of(arguments):
    keywords, i = {}, 0
    while i < len(arguments):
        name = arguments[i].lstrip("-").replace("-", "_")
        if name == "cosinor":
            keywords[name] = True
            i += 1
        else:
            keywords[name] = float(arguments[i + 1])
            i += 2
    return keywords


def peak_megabytes():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def main(listing, rounds, cores, cli, *options):
    with open(listing) as f:
        paths = [line.rstrip("\n") for line in f if line.strip()]
    keywords = options_of(options)
    command = [cli, "--format", "csv", "--quiet", *options, "--files-from", listing]
    with distributed.LocalCluster(n_workers=cores, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        korvel.dask.csv_bytes(paths[: 4 * cores], client, **keywords)  # warm the workers
        korvel.dask.csv_bytes(paths[: len(paths) // 4], client, **keywords)
        quarter = max(client.run(peak_megabytes).values())
        expected = subprocess.run(command, capture_output=True, check=False).stdout
        dask_times, cli_times = [], []
        for _ in range(rounds):
            start = time.perf_counter()
            made = korvel.dask.csv_bytes(paths, client, **keywords)
            dask_times.append(time.perf_counter() - start)
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
            cli_times.append(time.perf_counter() - start)
        if made != expected:
            print("dask_cohort: the Dask CSV differs from korvel-cli's", file=sys.stderr)
        whole = max(client.run(peak_megabytes).values())
        print(statistics.median(dask_times), statistics.median(cli_times), quarter, whole, len(client.nthreads()))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], *sys.argv[5:])
