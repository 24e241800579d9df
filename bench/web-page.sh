#!/usr/bin/env bash
# The web page's figures beside the Linux build's, in one run: the page in
# headless Chromium (bench/web/measure-page.js) and `o2t convert` / `o2t batch
# -j 1`, in alternating rounds, on
#   - the example skin and the stress skin (bench/make-stress-skin.py), each
#     as a zip: Convert, press to zip;
#   - an archive of 30 stress skins (about 100 MB): a skin switch, choice to
#     picture (the archive extracted once, at the pick);
#   - an archive of 72 skins (36 copies of the example's two): Convert all.
# Needs scripts/build-web.sh's dist/ and a Linux build (default build/, as
# ./test.sh makes it; O2T_LINUX_BUILD names another). Prints each case's
# best and median in ms, and the page's best as a multiple of the native best.
#
#   O2T_BENCH_ROUNDS  rounds per case (default 5)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

rounds=${O2T_BENCH_ROUNDS:-5}
stage=$(find dist -maxdepth 1 -type d -name 'ombrix-to-tavrin-*-web' | sort | tail -n 1)
o2t=$PWD/${O2T_LINUX_BUILD:-build}/src/cli/o2t
[[ -n $stage && -x $o2t ]] || { echo "web-page: needs dist/ (scripts/build-web.sh) and $o2t" >&2; exit 1; }
tools=$(find "${XDG_CACHE_HOME:-$HOME/.cache}/ombrix-to-tavrin" -maxdepth 1 -name 'web-tools-*' | sort | tail -n 1)
[[ -n $tools ]] || { echo "web-page: run scripts/test-web.sh once first (it installs playwright-core)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
server=
mkdir -p "$work/example" "$work/stress" "$work/thirty" "$work/many/many"
cp -R examples/skins/Aozora "$work/example/"
python3 bench/make-stress-skin.py "$work/stress/Stress" >/dev/null
for i in $(seq -w 1 30); do cp -R "$work/stress/Stress" "$work/thirty/$i"; done
for i in $(seq -w 1 36); do cp -R examples/skins/Aozora "$work/many/many/$i"; done
(cd "$work/example" && zip -q -r -X ../example.zip Aozora)
(cd "$work/stress" && zip -q -r -X ../stress.zip Stress -x 'Stress/magick/*')
(cd "$work/thirty" && zip -q -r -X ../thirty.zip . -x '*/magick/*')
(cd "$work/many" && zip -q -r -X ../many.zip many)
stress_skin=$(cd "$work/stress" && find Stress -name '*.ini' | head -n 1)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$stage" "$port" >/dev/null 2>&1 &
server=$!
sleep 1

cat >"$work/cases.json" <<JSON
[
  {"name": "example", "kind": "convert", "paths": ["$work/example.zip"]},
  {"name": "stress", "kind": "convert", "paths": ["$work/stress.zip"]},
  {"name": "switch30", "kind": "switch", "paths": ["$work/thirty.zip"]},
  {"name": "batch72", "kind": "batch", "paths": ["$work/many.zip"]}
]
JSON

native() { # NAME: one native round, in ms
  local start end
  rm -rf "$work/out" && mkdir -p "$work/out"
  start=$(date +%s%N)
  case $1 in
    example) "$o2t" convert "$work/example.zip" --skin Aozora/Aozora.ini -o "$work/out/Aozora.ssf" >/dev/null ;;
    stress) "$o2t" convert "$work/stress.zip" --skin "$stress_skin" -o "$work/out/s.ssf" >/dev/null ;;
    batch72) "$o2t" batch "$work/many.zip" -o "$work/out" -j 1 >/dev/null ;;
    switch30) "$o2t" compose "$work/thirty/07" -o "$work/out" >/dev/null ;;
  esac
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

: >"$work/rounds"
for round in $(seq "$rounds"); do
  for name in example stress switch30 batch72; do
    echo "{\"name\": \"native-$name\", \"round\": $round, \"ms\": $(native "$name")}" >>"$work/rounds"
  done
  node bench/web/measure-page.js "$tools/node_modules/playwright-core" "http://127.0.0.1:$port/" "$work/cases.json" 1 \
    >>"$work/rounds"
done

python3 - "$work/rounds" <<'PY'
import json, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    r = json.loads(line)
    rows.setdefault(r["name"], []).append(r["ms"])
labels = {"example": "Convert, example skin", "stress": "Convert, stress skin",
          "switch30": "skin switch, 30-skin archive", "batch72": "Convert all, 72 skins"}
print(f"{'case':32} {'native best/median':>20} {'page best/median':>18} {'page/native':>12}")
for name, label in labels.items():
    page, nat = rows.get(name, []), rows.get("native-" + name, [])
    ratio = min(page) / max(min(nat), 1) if page and nat else float("nan")
    print(f"{label:32} {min(nat):9.0f} {statistics.median(nat):8.0f} {min(page):9.0f} {statistics.median(page):8.0f} {ratio:11.2f}x")
PY
