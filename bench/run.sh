#!/usr/bin/env bash
# Builds the benchmarks in build-bench (Release) and runs them; extra
# arguments go to o2t_bench (e.g. --benchmark_filter=Blend, which replaces
# the filter to the pixel kernels). Afterwards each
# benchmark's rate is listed, the best of the repetitions (the run least
# disturbed by other work on the machine) and their median, and a pixel
# kernel's best rate as a share of memcpy of the same pixels: a name with
# "/32bit" or "/24bit" is set against "Memcpy/32bit" or "Memcpy/24bit".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DO2T_BUILD_BENCH=ON -DO2T_BUILD_GUI=OFF \
  >/dev/null
ninja -j2 -C "$build" o2t_bench

out="$build/bench.json"
# The pixel kernels only; the stress skin's cases are bench/run-all.sh's.
"$build/bench/o2t_bench" --benchmark_filter='^(Memcpy|Blend|AlphaDraw|KeyCopy|TransparentCopy)/' \
  --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json "$@"

python3 - "$out" <<'PY'
import json, statistics, sys

runs = {}
for r in json.load(open(sys.argv[1]))["benchmarks"]:
    if r.get("run_type") == "aggregate" or "items_per_second" not in r:
        continue
    runs.setdefault(r.get("run_name", r["name"]), []).append(r["items_per_second"])

best = {name: max(rates) for name, rates in runs.items()}
print()
print(f"{'benchmark':40} {'best Gpx/s':>10} {'median':>8} {'of memcpy':>10}")
for name, rates in sorted(runs.items()):
    size = next((s for s in ("32bit", "24bit") if "/" + s in name), None)
    ref = best.get(f"Memcpy/{size}") if size else None
    share = f"{100 * best[name] / ref:9.0f}%" if ref else ""
    print(f"{name:40} {best[name] / 1e9:10.2f} {statistics.median(rates) / 1e9:8.2f} {share:>10}")
PY
