"""Writes a gzip'd accelerometer export in the UK Biobank timeSeries.csv.gz form: 5-second
epochs in London time with their offset, an acceleration and an imputed flag (a run of
40 imputed epochs every 5000), for DAYS days from 7 May 2014 (the clocks go back on 26
October). Usage: ukb_timeseries.py OUT.csv.gz DAYS"""
import datetime
import gzip
import random
import sys
import zoneinfo

out_path, days = sys.argv[1], int(sys.argv[2])
random.seed(1)
london = zoneinfo.ZoneInfo("Europe/London")
t = datetime.datetime(2014, 5, 7, 12, 0, tzinfo=datetime.timezone.utc)
step = datetime.timedelta(seconds=5)
with gzip.open(out_path, "wt", compresslevel=6, newline="\n") as out:
    out.write("time,acc,imputed\n")
    lines = []
    for i in range(days * 17280):
        local = t.astimezone(london)
        lines.append(f"{local.strftime('%Y-%m-%d %H:%M:%S')}.000{local.strftime('%z')} [Europe/London],"
                     f"{random.random() * 80:.1f},{1 if i % 5000 < 40 else 0}\n")
        t += step
        if len(lines) == 100000:
            out.write("".join(lines))
            lines = []
    out.write("".join(lines))
