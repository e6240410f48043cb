#!/usr/bin/env python3
"""The study report of the two-group example opens in headless Chromium with no console
error, its tables and every figure in the DOM; a screenshot at 1280 px is left for a look.
Usage: html_report_test.py KORVEL_CLI SOURCE_DIR OUT_DIR (skipped, status 77, without chromium)."""
import os, re, shutil, subprocess, sys, tempfile

cli, source, out = sys.argv[1:4]
chromium = shutil.which("chromium") or shutil.which("chromium-browser")
if not chromium:
    print("chromium not installed: skipped")
    sys.exit(77)
os.makedirs(out, exist_ok=True)
study = os.path.join(source, "examples", "study")
subjects = sorted(os.path.join(study, f) for f in os.listdir(study) if f.startswith("s") and f.endswith(".csv"))
html = os.path.join(out, "study.html")
svg = os.path.join(out, "svg")
os.makedirs(svg, exist_ok=True)
subprocess.run([cli, "--table", "--groups", os.path.join(study, "groups.csv"), "--svg", svg, "--html", html]
               + subjects, check=True, stdout=subprocess.DEVNULL)

def run_chromium(*extra):
    profile = tempfile.mkdtemp(prefix="korvel-chromium-")
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
             "--enable-logging=stderr", "--v=0"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    try:
        return subprocess.run([chromium] + flags + list(extra) + ["file://" + os.path.abspath(html)],
                              capture_output=True, text=True, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)

dom = run_chromium("--dump-dom")
faults = []
# Console messages are logged as "CONSOLE(line)" or ":CONSOLE"; an uncaught error says "Uncaught".
for line in dom.stderr.splitlines():
    if "CONSOLE" in line or "Uncaught" in line:
        faults.append("console: " + line)
text = dom.stdout
svgs = len(re.findall(r"<svg[ >]", text))
expected = 3 + len(subjects)  # the study's three figures and a profile per subject
if svgs != expected:
    faults.append(f"{svgs} figures in the DOM, expected {expected}")
for heading in ("What was run", "Methods", "Groups", "Comparison of the groups", "Series", "Figures", "Warnings"):
    if heading not in text:
        faults.append("no " + heading)
if text.count('class="sortable"') != 1 or "Hotelling" not in text or "Nelson" not in text:
    faults.append("sortable series table or methods missing")
if len(re.findall(r"<code>[0-9a-f]{64}</code>", text)) != len(subjects):
    faults.append("a checksum is missing")
shot = os.path.join(out, "study-1280.png")
run_chromium("--screenshot=" + shot, "--window-size=1280,2000", "--hide-scrollbars")
if not os.path.exists(shot) or os.path.getsize(shot) < 10000:
    faults.append("no screenshot")
for fault in faults:
    print(fault)
print("screenshot:", shot)
sys.exit(1 if faults else 0)
