#!/usr/bin/env bash
# Checks that this build writes the same bytes as another: every file that
# o2t convert (PNG and BMP, with each display option), o2t compose and o2t
# batch (-j 1 and -j 2) write for the example skins and the stress skin,
# compared with diff -r.
#
#   bench/same-bytes.sh BASELINE_O2T [O2T]
#
# O2T defaults to build-bench/src/cli/o2t; BASELINE_O2T is another build's
# o2t with its side files beside it. Everything goes below a temporary
# folder, removed at the end; exits 1 at the first difference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
baseline="$1"
o2t="${2:-$root/build-bench/src/cli/o2t}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$root/bench/make-stress-skin.py" "$work/stress" >/dev/null
mkdir -p "$work/batch-in"
cp -r "$root/examples/skins/Aozora" "$work/batch-in/"
cp -r "$work/stress" "$work/batch-in/stress"
skins=("$root"/examples/skins/*/*.ini "$work/stress/Stress.ini")
options=("" "--bmp" "--show-bars" "--show-analyzer" "--all-captions" "--no-alpha-priority"
  "--bmp --show-bars --show-analyzer --all-captions --no-alpha-priority")

# run NAME COMMAND...: runs the command with both builds (@O2T@ stands for
# the program, @SIDE@ for the build's own folder), and compares the folders.
compared=0
run() {
  local name="$1"
  shift
  for side in base this; do
    local program="$baseline"
    [ "$side" = this ] && program="$o2t"
    local out="$work/$side/$name"
    mkdir -p "$out"
    local args=("${@//@O2T@/$program}")
    "${args[@]//@SIDE@/$side}" >/dev/null 2>&1 || true
  done
  if ! diff -r "$work/base/$name" "$work/this/$name"; then
    echo "differs: $name" >&2
    exit 1
  fi
  compared=$((compared + $(find "$work/this/$name" -type f | wc -l)))
}

for skin in "${skins[@]}"; do
  base="$(basename "$skin" .ini)"
  for i in "${!options[@]}"; do
    # shellcheck disable=SC2086
    run "convert-$base-$i" @O2T@ convert ${options[$i]} "$skin" -o "$work/@SIDE@/convert-$base-$i/$base.ssf"
    # shellcheck disable=SC2086
    [ "$i" = 1 ] || run "compose-$base-$i" @O2T@ compose ${options[$i]} "$skin" -o "$work/@SIDE@/compose-$base-$i"
  done
done
for jobs in 1 2; do
  run "batch-j$jobs" @O2T@ batch "$work/batch-in" -o "$work/@SIDE@/batch-j$jobs" -j "$jobs"
done
echo "the same bytes: $compared files"
