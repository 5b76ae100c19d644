#!/usr/bin/env python3
"""Runs the benchmarks that set the program against its floors and writes
their figures into docs/development.md, between the lines
<!-- bench figures begin --> and <!-- bench figures end -->.

    cmake --build build --target batch_bench process_bench page_bench
    tools/bench_figures.py build docs/development.md

Each figure is the median of the benchmark's repetitions, real time, as a
multiple of its floor's median in the same run, beside its target."""
import datetime
import json
import os
import subprocess
import sys
import tempfile

BEGIN = "<!-- bench figures begin -->"
END = "<!-- bench figures end -->"

# (program, benchmark, floor, what it is, target)
FIGURES = [
    ("batch_bench", "bm_batch_csv", "bm_floor_csv",
     "batch CSV, 1,000,000 lines, against its floor", 1.3),
    ("batch_bench", "bm_batch_json_lines", "bm_floor_json_lines",
     "batch JSON Lines, 100,000 lines, against its floor", 1.5),
    ("process_bench", "bm_kontur_calc_text", "bm_bin_true",
     "one `kontur-calc` run (text report) against `/bin/true`", 1.3),
    ("process_bench", "bm_kontur_calc_json", "bm_bin_true",
     "one `kontur-calc` run (JSON report) against `/bin/true`", 1.3),
    ("page_bench", "bm_first_page", "bm_memset_frame",
     "first result page against a `memset` of the frame", 12),
]


def medians(build, program):
    """The median real time in microseconds of each benchmark of a program."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, program), "--benchmark_out=" + out.name,
                        "--benchmark_out_format=json"], cwd=build, check=True,
                       stdout=subprocess.DEVNULL)
        runs = json.load(open(out.name))["benchmarks"]
    found = {}
    for run in runs:
        if run.get("aggregate_name") != "median" or run.get("error_occurred"):
            continue
        name = run["run_name"].split("/")[0]
        scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
        found[name] = run["real_time"] * scale
    return found


def time_text(us):
    if us >= 1e6:
        return "%.2f s" % (us / 1e6)
    if us >= 1e3:
        return "%.1f ms" % (us / 1e3)
    return "%.1f µs" % us


def table(build):
    results = {}
    for program in sorted({f[0] for f in FIGURES}):
        results[program] = medians(build, program)
    load = os.getloadavg()[0]
    lines = [
        "Written by `tools/bench_figures.py` on %s, on a machine of %d cores with a load"
        % (datetime.date.today().isoformat(), os.cpu_count()),
        "average of %.1f at the start (medians of the repetitions, real time; a loaded machine"
        % load,
        "slows the floors too, so the multiple is the steadier figure):",
        "",
        "| figure | median | its floor | multiple | target |",
        "|---|---|---|---|---|",
    ]
    for program, name, floor, what, target in FIGURES:
        got, base = results[program].get(name), results[program].get(floor)
        if got is None or base is None:
            lines.append("| %s | not measured | | | ≤ %s × |" % (what, target))
            continue
        lines.append("| %s | %s | %s | %.2f × | ≤ %s × |" % (
            what, time_text(got), time_text(base), got / base, target))
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: bench_figures.py BUILD_DIR DOC")
    build, doc = os.path.abspath(sys.argv[1]), sys.argv[2]
    text = open(doc, encoding="utf-8").read()
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        sys.exit("%s has no %s ... %s block" % (doc, BEGIN, END))
    text = text[:start + len(BEGIN)] + "\n" + table(build) + "\n" + text[end:]
    open(doc, "w", encoding="utf-8").write(text)


if __name__ == "__main__":
    main()
