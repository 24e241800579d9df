#!/usr/bin/env bash
# Measures the preview and the conversion of the generated stress skin side by
# side, in one run, and prints the figures and their ratios against the goals:
#
#   - Google Benchmark (o2t_bench): OpenSkin cold, the warm recomposition
#     after a display toggle, the bare drawing work of the same compositions,
#     and the floor of a conversion (each source image decoded once, each
#     written image encoded once, one thread);
#   - whole processes, with hyperfine where it is installed (otherwise a
#     loop over `date +%s%N`): `o2t compose` and ImageMagick's composition of
#     the same three states (one `convert` per state), `o2t convert` and
#     ImageMagick writing the same three main images with one command at zlib
#     level 6, `o2t batch` over 20 copies of the skin with -j 1 and -j 2.
#
# Builds build-bench (Release) first; the skin and every output go below
# build-bench/. O2T_BENCH_RUNS sets the number of runs of each whole process
# (default 10; the batches run a third as often, at least 3), O2T_BENCH_REPS
# the repetitions of each Google Benchmark case (default 10). The machine is
# shared and noisy: every figure is given as the best run and the median.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
runs="${O2T_BENCH_RUNS:-10}"
reps="${O2T_BENCH_REPS:-10}"
batchRuns=$((runs / 3 > 3 ? runs / 3 : 3))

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
"$build/bench/o2t_bench" --benchmark_filter='^(Preview|Convert)/' --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
  --benchmark_out="$out/gbench.json" --benchmark_out_format=json

# time_command NAME RUNS COMMAND [PREPARE]: the command's wall times in
# seconds into $out/NAME.times; PREPARE runs untimed before each run.
time_command() {
  local name="$1" count="$2" command="$3" prepare="${4:-true}"
  echo
  echo "== $name: $command"
  if command -v hyperfine >/dev/null; then
    hyperfine --warmup 1 --runs "$count" --prepare "$prepare" --export-json "$out/$name.json" "$command"
    python3 -c 'import json,sys; print("\n".join(str(t) for t in json.load(open(sys.argv[1]))["results"][0]["times"]))' \
      "$out/$name.json" >"$out/$name.times"
  else
    bash -c "$prepare" && bash -c "$command" >/dev/null
    : >"$out/$name.times"
    for _ in $(seq "$count"); do
      local start end
      bash -c "$prepare"
      start=$(date +%s%N)
      bash -c "$command" >/dev/null
      end=$(date +%s%N)
      echo "$start $end" | awk '{ printf "%.6f\n", ($2 - $1) / 1e9 }' >>"$out/$name.times"
    done
  fi
}

time_command compose "$runs" "$o2t compose $stress/Stress.ini -o $out/compose"
time_command convert "$runs" "$o2t convert $stress/Stress.ini -o $out/convert/Stress.ssf"
if [ -n "$magick" ]; then
  time_command magick-compose "$runs" \
    "bash $out/magick.sh $stress/magick/normal.args $stress/magick/pressed.args $stress/magick/inactive.args"
  time_command magick-main "$runs" "bash $out/magick.sh $stress/magick/main.args"
else
  echo "ImageMagick is not installed: its comparisons are left out" >&2
fi
time_command batch-j1 "$batchRuns" "$o2t batch $out/batch-in -o $out/batch-out -j 1" "rm -rf $out/batch-out"
time_command batch-j2 "$batchRuns" "$o2t batch $out/batch-in -o $out/batch-out -j 2" "rm -rf $out/batch-out"

echo
python3 "$root/bench/summary.py" "$out"
