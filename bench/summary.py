#!/usr/bin/env python3
"""Prints the figures of bench/run-all.sh and their ratios against the goals.

    python3 bench/summary.py OUTPUT-FOLDER

Reads OUTPUT-FOLDER/gbench.json (Google Benchmark, every repetition) and
OUTPUT-FOLDER/NAME.times (wall seconds of a whole process, or of the floor,
one run a line) and OUTPUT-FOLDER/convert.rss (the peak resident memory of
o2t convert in kilobytes, one run a line).
Each figure is the best run (the one least disturbed by other work on the
machine) and the median; each ratio is formed from the best runs, and again
from the medians.
"""

import json
import os
import statistics
import sys


def gbench_ms(path):
    """Wall milliseconds per unit of work for each benchmark: per iteration,
    or per composition where the benchmark counts several."""
    runs = {}
    for r in json.load(open(path))["benchmarks"]:
        if r.get("run_type") == "aggregate" or "error_occurred" in r:
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
        per = r.get("compositions", 1) or 1
        name = r.get("run_name", r["name"]).removesuffix("/real_time")
        runs.setdefault(name, []).append(r["real_time"] * scale / per)
    return runs


def times_ms(folder, name):
    path = os.path.join(folder, name + ".times")
    if not os.path.exists(path):
        return None
    values = [float(line) * 1e3 for line in open(path) if line.strip()]
    return values or None


class Figure:
    def __init__(self, label, values):
        self.label, self.values = label, values

    @property
    def best(self):
        return min(self.values)

    @property
    def median(self):
        return statistics.median(self.values)


def main():
    folder = sys.argv[1]
    g = gbench_ms(os.path.join(folder, "gbench.json"))
    figures = {}

    def add(key, label, values):
        if values:
            figures[key] = Figure(label, values)

    add("open", "OpenSkin, cold (decode cache cleared)", g.get("Preview/OpenSkinCold"))
    add("open-new", "OpenSkin, new session", g.get("Preview/OpenSkinNewSession"))
    add("recompose", "Recomposition after a toggle, warm (per composition)", g.get("Preview/RecomposeWarm"))
    add("bare", "Bare drawing work (per composition)", g.get("Preview/BareDrawing"))
    add("compose", "o2t compose, whole process", times_ms(folder, "compose"))
    add("magick-compose", "ImageMagick, three states (3 commands)", times_ms(folder, "magick-compose"))
    add("encode", "Encode the written images, libdeflate", g.get("Encode/WrittenImages/Libdeflate"))
    add("encode-libpng", "Encode the written images, libpng (reference)", g.get("Encode/WrittenImages/Libpng"))
    add("floor", "Floor: decode once + encode once, 1 thread", times_ms(folder, "floor") or g.get("Convert/Floor"))
    add("floor-libpng", "Floor with the libpng writer (reference)", g.get("Convert/FloorLibpng"))
    add("save", "WriteTargetSkin in process, skin open", g.get("Convert/WriteTargetSkinWarm"))
    add("convert", "o2t convert, whole process", times_ms(folder, "convert"))
    add("magick-main", "ImageMagick, three main images (1 command)", times_ms(folder, "magick-main"))
    add("batch-j1", "o2t batch, 20 skins, -j 1", times_ms(folder, "batch-j1"))
    add("batch-j2", "o2t batch, 20 skins, -j 2", times_ms(folder, "batch-j2"))

    print(f"{'figure':56} {'best ms':>10} {'median ms':>10}")
    for f in figures.values():
        print(f"{f.label:56} {f.best:10.1f} {f.median:10.1f}")

    # (label, numerator, denominator, goal as text, goal test on the ratio)
    checks = [
        ("warm recomposition, ms (goal < 16, aim 5)", "recompose", None, "< 16", lambda v: v < 16),
        ("warm recomposition / bare drawing work", "recompose", "bare", "< 1.2", lambda v: v < 1.2),
        ("ImageMagick three states / o2t compose", "magick-compose", "compose", "(faster: > 1)", lambda v: v > 1),
        ("libpng encode / libdeflate encode", "encode-libpng", "encode", "(faster: > 1)", lambda v: v > 1),
        ("o2t convert / floor", "convert", "floor", "<= 1.0", lambda v: v <= 1.0),
        ("ImageMagick main images / o2t convert", "magick-main", "convert", ">= 3", lambda v: v >= 3),
        ("batch -j 1 / batch -j 2", "batch-j1", "batch-j2", ">= 1.8", lambda v: v >= 1.8),
    ]
    print()
    print(f"{'ratio':48} {'best':>8} {'median':>8}  {'goal':>13}  verdict (best, median)")
    for label, num, den, goal, ok in checks:
        if num not in figures or (den and den not in figures):
            continue
        n = figures[num]
        best = n.best / figures[den].best if den else n.best
        median = n.median / figures[den].median if den else n.median
        verdict = ", ".join("met" if ok(v) else "missed" for v in (best, median))
        print(f"{label:48} {best:8.2f} {median:8.2f}  {goal:>13}  {verdict}")

    rss_path = os.path.join(folder, "convert.rss")
    if os.path.exists(rss_path):
        rss = [float(line) / 1024 for line in open(rss_path) if line.strip()]
        if rss:
            highest = max(rss)
            verdict = "met" if highest <= 35 else "missed"
            print(f"{'o2t convert, peak memory MB (the highest run)':48} {highest:8.1f} {'':>8}  {'<= 35':>13}  {verdict}")


if __name__ == "__main__":
    main()
