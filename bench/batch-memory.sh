#!/usr/bin/env bash
# The memory of a batch: `o2t batch -j 2` over 1, 60 and 120 copies of the
# stress skin, each in a folder of its own, and over one folder holding four
# faces of the stress skin (each the next face of the one before) that share
# its pictures. Every batch runs as a process under /usr/bin/time, which
# gives its peak memory (maximum resident set), its wall time and its
# processor time (user and system), each time divided by its skins. Peak
# memory does not depend on the other load of the machine; the times do, the
# wall time most, so the load average is printed with them.
#
# Goals: 120 copies peak under 150 MB; the four faces take no longer a skin
# than with O2T_BENCH_BASELINE, another build of o2t (e.g. one of the commit
# before), which then runs every batch too, in the same rounds; without it,
# no longer a skin than the copies, which share nothing.
#
# Builds build-bench (Release) first; the skins and outputs go below
# build-bench/batch-memory. O2T_BENCH_BATCH_RUNS sets the rounds (default 3;
# the faces, which are quick, run three times a round): peak memory is the
# highest of the runs, each time the best and the median.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
runs="${O2T_BENCH_BATCH_RUNS:-3}"
baseline="${O2T_BENCH_BASELINE:-}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DO2T_BUILD_BENCH=ON -DO2T_BUILD_GUI=OFF \
  >/dev/null
ninja -j2 -C "$build" o2t

out="$build/batch-memory"
rm -rf "$out"
mkdir -p "$out"
python3 "$root/bench/make-stress-skin.py" "$out/stress" >/dev/null

# copies N: N copies of the skin, a folder each.
for n in 1 60 120; do
  for i in $(seq -w 1 "$n"); do
    mkdir -p "$out/copies-$n/skin$i"
    cp "$out/stress/Stress.ini" "$out/copies-$n/skin$i/"
    ln -s "$out/stress/images" "$out/copies-$n/skin$i/images"
  done
done
# Four faces in one folder, over the same pictures.
mkdir -p "$out/faces"
cp -r "$out/stress/images" "$out/faces/"
for i in 1 2 3 4; do
  { cat "$out/stress/Stress.ini"; printf '\r\n[Preference]\r\nNextFace=Face%d.ini\r\n' $((i % 4 + 1)); } \
    >"$out/faces/Face$i.ini"
done

# run_once LABEL O2T INPUT SKINS: one batch; adds "wall-seconds-a-skin peak-kB
# processor-seconds-a-skin" to $out/LABEL.runs.
run_once() {
  local label="$1" o2t="$2" input="$3" skins="$4"
  rm -rf "$out/batch-out"
  /usr/bin/time -f '%e %M %U %S' -o "$out/time.txt" "$o2t" batch "$input" -o "$out/batch-out" -j 2 >/dev/null 2>&1 ||
    { echo "failed: $o2t batch $input" >&2; exit 1; }
  awk -v n="$skins" '{ printf "%.4f %d %.4f\n", $1 / n, $2, ($3 + $4) / n }' "$out/time.txt" >>"$out/$label.runs"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 1 "$runs"); do
  for tool in o2t ${baseline:+baseline}; do
    bin="$build/src/cli/o2t"
    [ "$tool" = baseline ] && bin="$baseline"
    run_once "$tool-1" "$bin" "$out/copies-1" 1
    run_once "$tool-60" "$bin" "$out/copies-60" 60
    run_once "$tool-120" "$bin" "$out/copies-120" 120
    for _ in 1 2 3; do run_once "$tool-faces" "$bin" "$out/faces" 4; done
  done
  echo "round $round of $runs done (load average $(cut -d' ' -f1-3 /proc/loadavg))"
done
echo

python3 - "$out" "${baseline:+baseline}" <<'PY'
import statistics, sys

folder, baseline = sys.argv[1], sys.argv[2]
tools = ["o2t"] + ([baseline] if baseline else [])


def runs(tool, case):
    return [tuple(map(float, line.split())) for line in open(f"{folder}/{tool}-{case}.runs")]


figures = {}
print(f"{'o2t batch -j 2':36} {'peak MB':>8} {'s/skin: best':>13} {'median':>7} {'CPU s/skin: best':>17} {'median':>7}")
for tool in tools:
    for case, label in (("1", "1 skin"), ("60", "60 skins"), ("120", "120 skins"), ("faces", "4 faces, one folder")):
        r = runs(tool, case)
        peak = max(kb for _, kb, _ in r) / 1000
        wall = [t for t, _, _ in r]
        cpu = [c for _, _, c in r]
        figures[tool, case] = (peak, min(wall), statistics.median(wall))
        name = label if tool == "o2t" else f"{label} (baseline)"
        print(f"{name:36} {peak:8.1f} {min(wall):13.3f} {statistics.median(wall):7.3f} "
              f"{min(cpu):17.3f} {statistics.median(cpu):7.3f}")

print()
checks = [("peak MB, 120 skins", figures["o2t", "120"][0], "< 150", figures["o2t", "120"][0] < 150)]
ref = (baseline, "faces") if baseline else ("o2t", "120")
for i, which in ((1, "best"), (2, "median")):
    ratio = figures["o2t", "faces"][i] / figures[ref][i]
    against = "the baseline's faces" if baseline else "120 copies"
    checks.append((f"faces s/skin / {against}, {which}", ratio, "<= 1", ratio <= 1))
for label, value, goal, ok in checks:
    print(f"{label:48} {value:8.2f}  {goal:>6}  {'met' if ok else 'missed'}")
PY
