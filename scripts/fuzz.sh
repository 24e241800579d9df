#!/usr/bin/env bash
# Runs one libFuzzer target for a while over its committed corpus (and the
# conformance suites for the image readers).
#
#   scripts/fuzz.sh TARGET [SECONDS]     TARGET: bmp png text ini openskin archive
#
# Builds build-fuzz (clang, ASan + UBSan + libFuzzer) when needed. New
# interesting inputs go to build-fuzz/scratch/TARGET, never into the committed
# corpus: minimise and commit by hand only what pins a fixed bug or covers a
# case worth keeping. Crashes, leaks and timeouts land in
# build-fuzz/findings/TARGET. Extra arguments after SECONDS go to libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))

case "$target" in
  bmp) max_len=65536 ;;
  png) max_len=65536 ;;
  text) max_len=16384 ;;
  ini) max_len=16384 ;;
  openskin) max_len=8192 ;;
  archive) max_len=65536 ;;
  *) echo "unknown target: $target (bmp png text ini openskin archive)" >&2; exit 2 ;;
esac

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DO2T_BUILD_FUZZ=ON -DO2T_BUILD_GUI=OFF -DO2T_BUILD_TESTS=OFF
fi
cmake --build "$build" -j 2 --target "fuzz_$target"

scratch="$build/scratch/$target"
findings="$build/findings/$target"
mkdir -p "$scratch" "$findings"

seeds=("fuzz/corpus/$target")
conformance=tests/conformance
if [ "$target" = bmp ]; then
  for sub in g q b x; do
    [ -d "$conformance/bmpsuite/$sub" ] && seeds+=("$conformance/bmpsuite/$sub")
  done
elif [ "$target" = png ] && [ -d "$conformance/pngsuite/png" ]; then
  seeds+=("$conformance/pngsuite/png")
fi

dict=()
[ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")

log="$findings/last-run.log"
set +e
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/fuzz_$target" "$scratch" "${seeds[@]}" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$findings/" -print_final_stats=1 "${dict[@]}" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
echo "fuzz_$target: ${runs:-?} inputs executed in ${seconds}s, exit status $status"
exit "$status"
