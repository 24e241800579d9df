#!/usr/bin/env bash
# Measures the preview and the conversion of the generated stress skin side by
# side, in one run, and prints the figures and their ratios against the goals:
#
#   - Google Benchmark (o2t_bench): OpenSkin cold, the warm recomposition
#     after a display toggle and the bare drawing work of the same
#     compositions (their repetitions interleaved), the save in process, and
#     the written images encoded by the tool's PNG encoder (libdeflate) and by
#     the libpng writer it replaced, with the floor below taken with that
#     writer too;
#   - whole processes, timed with `date +%s%N` in alternating rounds (each
#     round runs every command once, so that a change in the other load of
#     the shared machine falls on all of them alike): `o2t compose` and
#     ImageMagick's composition of the same three states (one `convert` per
#     state); `o2t convert`, the floor of its work (each source image decoded
#     once and each written image encoded once by the tool's encoder, on one
#     thread: o2t_bench's Convert/Floor) and ImageMagick writing the same
#     three main images with one command at zlib level 6; `o2t batch` over 20
#     copies of the skin with -j 1 and -j 2;
#   - the peak resident memory of `o2t convert` (/usr/bin/time), three runs.
#
# Run it under `taskset -c 2,3` to pin every process to two cores.
#
# Builds build-bench (Release) first; the skin and every output go below
# build-bench/. O2T_BENCH_RUNS sets the rounds of whole processes (default
# 10), O2T_BENCH_BATCH_RUNS those of the batches (default a third as many, at
# least 3), O2T_BENCH_REPS the repetitions of each Google Benchmark case
# (default 10). Every figure is
# given as the best run (the one least disturbed by other work) and the
# median.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
runs="${O2T_BENCH_RUNS:-10}"
reps="${O2T_BENCH_REPS:-10}"
batchRuns="${O2T_BENCH_BATCH_RUNS:-$((runs / 3 > 3 ? runs / 3 : 3))}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DO2T_BUILD_BENCH=ON -DO2T_BUILD_GUI=OFF \
  >/dev/null
ninja -j2 -C "$build" o2t o2t_bench

out="$build/bench-all"
stress="$build/stress"
rm -rf "$out"
mkdir -p "$out/compose" "$out/convert" "$out/magick"
echo "Writing the stress skin to $stress"
python3 "$root/bench/make-stress-skin.py" "$stress"
export O2T_STRESS_SKIN="$stress/Stress.ini"
o2t="$build/src/cli/o2t"

# ImageMagick itself (version 7's magick or version 6's convert), not a
# wrapper of the same name earlier in PATH.
magick="${MAGICK:-}"
if [ -z "$magick" ]; then
  for candidate in "$(command -v magick || true)" /usr/bin/convert "$(command -v convert || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then magick="$candidate"; break; fi
  done
fi
# Runs ImageMagick on an argument file of bench/make-stress-skin.py.
cat >"$out/magick.sh" <<EOF
#!/usr/bin/env bash
for file in "\$@"; do mapfile -t args <"\$file"; "$magick" "\${args[@]}"; done
EOF

# 20 copies of the skin for the batches.
for i in $(seq -w 1 20); do
  mkdir -p "$out/batch-in/skin$i"
  cp -r "$stress/Stress.ini" "$stress/images" "$out/batch-in/skin$i/"
done

echo
echo "== Google Benchmark ($reps repetitions each)"
"$build/bench/o2t_bench" --benchmark_filter='^(Preview/|Convert/WriteTargetSkin|Convert/FloorLibpng|Encode/)' \
  --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
  --benchmark_out="$out/gbench.json" --benchmark_out_format=json

# run_once NAME RECORD COMMAND [PREPARE]: runs PREPARE, then COMMAND, and
# with RECORD 1 adds its wall time in seconds to $out/NAME.times.
run_once() {
  local name="$1" record="$2" command="$3" prepare="${4:-true}" start end
  bash -c "$prepare"
  start=$(date +%s%N)
  bash -c "$command" >/dev/null 2>&1 || { echo "failed: $command" >&2; exit 1; }
  end=$(date +%s%N)
  if [ "$record" = 1 ]; then echo "$start $end" | awk '{ printf "%.6f\n", ($2 - $1) / 1e9 }' >>"$out/$name.times"; fi
}

# The floor, one repetition per process; its own time, without the set-up.
floor_once() {
  local record="$1"
  "$build/bench/o2t_bench" --benchmark_filter='^Convert/Floor(/|$)' --benchmark_min_time=0 \
    --benchmark_out="$out/floor.json" --benchmark_out_format=json >/dev/null 2>&1
  if [ "$record" = 1 ]; then
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["benchmarks"][0]; print(r["real_time"] / 1000)' \
      "$out/floor.json" >>"$out/floor.times"
  fi
}

echo
echo "== Whole processes: $runs rounds after one to warm up"
for round in $(seq 0 "$runs"); do
  record=$((round > 0 ? 1 : 0))
  run_once compose "$record" "$o2t compose $stress/Stress.ini -o $out/compose"
  run_once convert "$record" "$o2t convert $stress/Stress.ini -o $out/convert/Stress.ssf"
  floor_once "$record"
  if [ -n "$magick" ]; then
    run_once magick-compose "$record" \
      "bash $out/magick.sh $stress/magick/normal.args $stress/magick/pressed.args $stress/magick/inactive.args"
    run_once magick-main "$record" "bash $out/magick.sh $stress/magick/main.args"
  fi
  echo "round $round of $runs done"
done
[ -n "$magick" ] || echo "ImageMagick is not installed: its comparisons are left out" >&2

echo
echo "== Peak memory of o2t convert: 3 runs"
for i in 1 2 3; do
  /usr/bin/time -f %M -o "$out/rss.last" "$o2t" convert "$stress/Stress.ini" -o "$out/convert/Stress.ssf" >/dev/null 2>&1
  cat "$out/rss.last" >>"$out/convert.rss"
done

echo
echo "== o2t batch over 20 skins, -j 1 and -j 2: $batchRuns rounds after one to warm up"
for round in $(seq 0 "$batchRuns"); do
  record=$((round > 0 ? 1 : 0))
  run_once batch-j1 "$record" "$o2t batch $out/batch-in -o $out/batch-out -j 1" "rm -rf $out/batch-out"
  run_once batch-j2 "$record" "$o2t batch $out/batch-in -o $out/batch-out -j 2" "rm -rf $out/batch-out"
  echo "round $round of $batchRuns done"
done

echo
python3 "$root/bench/summary.py" "$out"
