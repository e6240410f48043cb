"""A cluster job array run here: N shard processes of one file list, one of them killed
with SIGKILL and resumed as a requeued task is, merged, and compared byte for byte with
one run over the whole list; then one run killed at random points and resumed until it
completes. Usage: cohort_array_test.py KORVEL_CLI"""

import math
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

CLI = sys.argv[1]
OPTIONS = ["--format", "csv", "--cosinor", "--quiet"]


def make_cohort(folder, count):
    """Files of three days at 6 minutes, a failing one and a name that needs quoting."""
    rng = random.Random(7)
    paths = []
    for i in range(count):
        name = f"subject,{i:04d}.txt" if i % 97 == 5 else f"subject{i:04d}.txt"
        path = os.path.join(folder, name)
        phase = rng.uniform(0, 24)
        with open(path, "w") as f:
            for k in range(720):
                f.write(f"{10 + 3 * math.cos(2 * math.pi * (k * 0.1 - phase) / 24) + rng.gauss(0, 1):.3f}\n")
        paths.append(path)
    bad = os.path.join(folder, "broken.txt")
    with open(bad, "w") as f:
        f.write("1\nx\n")
    paths.insert(count // 2, bad)
    listing = os.path.join(folder, "list.txt")
    with open(listing, "w") as f:
        f.write("\n".join(paths) + "\n")
    return listing


def run(arguments):
    return subprocess.run([CLI, *OPTIONS, *arguments], capture_output=True).returncode


def kill_when_grown(process, partial, grown):
    """Kills the process once its partial output holds `grown` more bytes than it did
    (or at once when it has finished); True when it was killed running."""
    start = os.path.getsize(partial) if os.path.exists(partial) else 0
    while process.poll() is None:
        if os.path.exists(partial) and os.path.getsize(partial) >= start + grown:
            process.send_signal(signal.SIGKILL)
            process.wait()
            return True
        time.sleep(0.001)
    return False


def killed_then_resumed(arguments, output, sizes):
    """Starts the run, kills it once it has written each size more, resumes, and lets the
    last one finish."""
    kills = 0
    for grown in sizes:
        if os.path.exists(output):
            break  # a resume finished the run before it could be killed (a busy machine)
        process = subprocess.Popen([CLI, *OPTIONS, *arguments, "--output", output, "--resume"])
        if kill_when_grown(process, output + ".partial", grown):
            kills += 1
    status = run([*arguments, "--output", output, "--resume"])
    return status, kills


def main():
    with tempfile.TemporaryDirectory() as folder:
        listing = make_cohort(folder, 600)
        whole = os.path.join(folder, "whole.csv")
        assert run(["--files-from", listing, "--output", whole]) == 1  # broken.txt fails
        expected = open(whole, "rb").read()

        # The array: 4 tasks of --jobs 2 at once; task 3 is killed and requeued.
        n = 4
        outputs = [os.path.join(folder, f"shard{i}.csv") for i in range(1, n + 1)]
        tasks = [subprocess.Popen([CLI, *OPTIONS, "--jobs", "2", "--files-from", listing, "--shard", f"{i}/{n}",
                                   "--output", outputs[i - 1], "--resume"]) for i in range(1, n + 1)]
        # On a busy machine the shard may finish before the test sees its output grow: it is
        # then started again alone and killed sooner, until a kill lands while it runs.
        task3 = ["--jobs", "2", "--files-from", listing, "--shard", f"3/{n}", "--output", outputs[2], "--resume"]
        grown = len(expected) // (3 * n)
        killed = kill_when_grown(tasks[2], outputs[2] + ".partial", grown)
        for _ in range(10):
            if killed:
                break
            os.remove(outputs[2])
            grown = max(1, grown // 2)
            killed = kill_when_grown(subprocess.Popen([CLI, *OPTIONS, *task3]), outputs[2] + ".partial", grown)
        assert killed, "the shard always finished before it was killed"
        for task in tasks:
            task.wait()
        assert not os.path.exists(outputs[2]) and os.path.exists(outputs[2] + ".partial")
        status = run(["--jobs", "2", "--files-from", listing, "--shard", f"3/{n}", "--output", outputs[2], "--resume"])
        assert status in (0, 1)
        merged = os.path.join(folder, "merged.csv")
        assert subprocess.run([CLI, "merge", merged, *outputs]).returncode == 0
        assert open(merged, "rb").read() == expected, "the merged shards differ from one run"
        # The shards out of order are refused.
        refused = subprocess.run([CLI, "merge", merged + "2", outputs[3], *outputs[:3]], capture_output=True)
        assert refused.returncode == 1 and b"not the shards" in refused.stderr

        # One run killed at random points, each resume going on from where the last stopped.
        rng = random.Random(11)
        resumed = os.path.join(folder, "resumed.csv")
        status, kills = killed_then_resumed(["--jobs", "1", "--files-from", listing], resumed,
                                            [rng.randint(1, len(expected) // 6) for _ in range(8)])
        assert status == 1 and kills >= 1, (status, kills)
        assert open(resumed, "rb").read() == expected, "the resumed run differs from one run"
        # Resumed once more, the complete output is left as it is.
        assert run(["--files-from", listing, "--output", resumed, "--resume"]) == 1
        assert open(resumed, "rb").read() == expected
        # A partial of another list is refused, not appended to.
        with open(resumed + ".partial", "wb") as f:
            f.write(expected[: len(expected) // 3])
        other = os.path.join(folder, "other.txt")
        with open(other, "w") as f:
            f.write("\n".join(reversed(open(listing).read().split())) + "\n")
        assert run(["--files-from", other, "--output", resumed, "--resume"]) == 1
        assert open(resumed + ".partial", "rb").read() == expected[: len(expected) // 3]
    print(f"array of {n} shards and {kills} kills resumed: the bytes of one run")


main()
