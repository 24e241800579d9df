#!/usr/bin/env bash
# Tests the web build (scripts/build-web.sh makes it) against the Linux
# build's o2t (./test.sh builds it): the same skins must give the same files,
# byte for byte,
#   - through o2t.js under node, and
#   - through the page itself, served on a loopback port and driven in
#     Debian's headless Chromium and Firefox ESR as a user would: a zip, an
#     LHA archive, a folder and the loose files of a skin converted, Convert
#     all against `o2t batch` with its progress seen while it runs, a cancel,
#     a broken archive beside a good one and after one, markup in every text
#     a skin carries; the zips unpacked by unzip, bsdtar and python.
#
# Chromium is driven with playwright-core, Firefox with puppeteer-core over
# WebDriver BiDi (libraries only, no browser of their own), installed once
# per machine outside the checkout.
#
#   O2T_LINUX_BUILD     the Linux build folder (default build)
#   O2T_WEB_BROWSERS    the browsers to drive (default "chromium firefox")
#   O2T_WEB_SCREENSHOT  also keep pictures of the page (Chromium): PREFIX-wide-ja.png,
#                       PREFIX-phone-en.png and so on
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

playwright_version=1.66.0
puppeteer_version=26.3.0
browsers=${O2T_WEB_BROWSERS:-chromium firefox}

stage=$(find dist -maxdepth 1 -type d -name 'ombrix-to-tavrin-*-web' | sort | tail -n 1)
if [[ -z $stage || ! -f $stage/o2t.js ]]; then
  echo "test-web: no web build in dist/: run scripts/build-web.sh first" >&2
  exit 1
fi
linux_o2t=${O2T_LINUX_BUILD:-build}/src/cli/o2t
if [[ ! -x $linux_o2t ]]; then
  echo "test-web: no Linux build of o2t at $linux_o2t to compare with: run ./test.sh first" >&2
  exit 1
fi
tools=${XDG_CACHE_HOME:-$HOME/.cache}/ombrix-to-tavrin/web-tools-$playwright_version-$puppeteer_version
if [[ ! -f $tools/node_modules/playwright-core/package.json || ! -f $tools/node_modules/puppeteer-core/package.json ]]; then
  mkdir -p "$tools"
  # No browser comes with these packages; the machine's own are driven.
  npm install --no-audit --no-fund --prefix "$tools" "playwright-core@$playwright_version" \
    "puppeteer-core@$puppeteer_version" >&2
fi

passed=0
failed=()
run() { # run NAME COMMAND...: counts the command's exit status
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed+=("$name")
  fi
}

out=build-web/test-output
rm -rf "$out"
# shellcheck source=scripts/test-skins.sh
source scripts/test-skins.sh
make_test_skins "$out"
# Not an archive at all, though named as one.
head -c 300 examples/skins/Aozora/Aozora.ini >"$out/skins/broken.zip"
skins=$PWD/$out/skins

# Each case as the page converts it: the first skin listed, saved beside
# the archive (or the skin file) under its own name, as the window saves by
# default. Each program converts its own copy of the source (the second
# field) in a folder of the case (OUT in the arguments).
cases=(
  "zip|青空.zip|OUT/青空.zip --skin 青空/Aozora.ini -o OUT/Aozora.ssf"
  "lzh|夕焼け.lzh|OUT/夕焼け.lzh --skin 青空/Yuuyake.ini -o OUT/Yuuyake.ssf"
  "ini|青空|OUT --skin 青空/Yuuyake.ini -o OUT/青空/Yuuyake.ssf"
)
# convert_case NAME DIR PROGRAM...: copies the case's source into DIR and
# converts it there.
convert_case() {
  local name=$1 dir=$2 c
  shift 2
  for c in "${cases[@]}"; do
    [[ ${c%%|*} == "$name" ]] || continue
    local rest=${c#*|}
    mkdir -p "$dir"
    cp -R "$skins/${rest%%|*}" "$dir/"
    local args
    read -r -a args <<<"${rest#*|}"
    args=("${args[@]//OUT/$dir}")
    "$@" convert "${args[@]}" >/dev/null
  done
}
# same_output NAME LINUX-DIR OTHER: what the Linux build wrote for the case
# against OTHER, which holds what the page gave, and nothing else.
same_output() {
  case $1 in
    zip) diff -r -x 青空.zip "$2" "$3" ;;
    lzh) diff -r -x 夕焼け.lzh "$2" "$3" ;;
    ini) diff -r -x '*.ini' -x images "$2/青空" "$3" ;;
  esac
}
for name in zip lzh ini; do
  convert_case "$name" "$PWD/$out/linux/$name" "$linux_o2t"
done

# --- o2t.js under node ------------------------------------------------------

node_same() { # NAME: the same source copied and converted beside it
  convert_case "$1" "$PWD/$out/node/$1" node --no-experimental-fetch "$stage/o2t.js" &&
    diff -r "$out/linux/$1" "$out/node/$1"
}
# "表" ends in the byte of "\\", which the LHA reader turns into "/" in a
# level 0 header: the names must still read as on Linux.
mkdir -p "$out/backslash/表"
cp -R examples/skins/Aozora/. "$out/backslash/表/"
scripts/make-lzh.py "$out/backslash/表" "$out/backslash/表.lzh"
same_list() {
  "$linux_o2t" list "$out/backslash/表.lzh" >"$out/backslash/linux.json" &&
    node --no-experimental-fetch "$stage/o2t.js" list "$out/backslash/表.lzh" >"$out/backslash/node.json" &&
    grep -q '"表/Aozora.ini"' "$out/backslash/linux.json" &&
    diff "$out/backslash/linux.json" "$out/backslash/node.json"
}
run "o2t.js reads LHA names whose second byte is a backslash's" same_list
run "o2t.js converts a skin folder" node_same ini
run "o2t.js converts a zip with code page 932 names" node_same zip
run "o2t.js converts an LHA archive" node_same lzh

# --- the page in Chromium ---------------------------------------------------
# A node run must leave nothing in the served folder.
run "o2t.js writes its tmp outside its own folder" test ! -e "$stage/tmp"

# --- the page in the browsers -------------------------------------------------

# The loose files of a skin, as a file picker gives them: the skin files and
# their images, bare names; the one converted has a Japanese face name.
loose_files=("$skins"/青空/*.ini "$skins"/青空/images/*)
mkdir -p "$out/linux/loose"
cp -R "$skins/青空" "$out/linux/loose/"
"$linux_o2t" convert "$out/linux/loose/青空" --skin 青空.ini -o "$out/linux/loose/青空/青空.ssf" >/dev/null

# Many skins for Convert all (24) and for a cancel (80): copies of the
# example's two skins, zipped (Firefox's driver hands a page files only, not
# folders).
for i in $(seq -w 1 40); do
  mkdir -p "$out/many/many/$i"
  cp -R examples/skins/Aozora/. "$out/many/many/$i/"
done
mkdir -p "$out/batch" "$out/cancel"
(cd "$out/many" && zip -q -r -X ../batch/many.zip many/0* many/1[0-2] && zip -q -r -X ../cancel/more.zip many)
"$linux_o2t" batch "$out/batch" -o "$out/linux/batch" -j 1 >/dev/null

# Markup in every text a skin carries: its file and folder names, section
# names, values, captions and tips.
hostile='<img src=x onerror=window.__hostile=1>'
mkdir -p "$out/hostile/$hostile"
cp -R examples/skins/Aozora/images "$out/hostile/$hostile/"
{
  cat examples/skins/Aozora/Aozora.ini
  printf '\r\n[<script>window.__hostile=1</script>]\r\nImage=images\\<svg onload=window.__hostile=1>.png\r\n'
  printf 'Caption=<b onmouseover=window.__hostile=1>x</b>\r\nTipHint=<iframe src=javascript:window.__hostile=1>\r\n'
} >"$out/hostile/$hostile/$hostile.ini"
(cd "$out/hostile" && zip -q -r -X hostile.zip "$hostile")

# A skin whose name Shift-JIS cannot hold: saved under one it can.
mkdir -p "$out/renamed/Café"
cp -R examples/skins/Aozora/images "$out/renamed/Café/"
cp examples/skins/Aozora/Aozora.ini "$out/renamed/Café/Café.ini"
(cd "$out/renamed" && zip -q -r -X cafe.zip Café)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$stage" "$port" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

json_paths() { python3 -c 'import json, sys; print(json.dumps(sys.argv[1:], ensure_ascii=False))' "$@"; }
cat >"$out/scenarios.json" <<EOF
{
  "convert": [
    {"name": "zip", "input": "#files", "paths": ["$skins/青空.zip"]},
    {"name": "lzh", "input": "#files", "paths": ["$skins/夕焼け.lzh"]},
    {"name": "ini", "input": "#folder", "paths": ["$skins/青空"], "folder": true},
    {"name": "loose", "input": "#files", "paths": $(json_paths "${loose_files[@]}"), "skin": "青空.ini",
     "zipName": "青空.zip"},
    {"name": "renamed", "input": "#files", "paths": ["$PWD/$out/renamed/cafe.zip"], "zipName": "Caf_.zip",
     "message": "Caf_"}
  ],
  "broken": "$skins/broken.zip",
  "good": "$skins/青空.zip",
  "hostile": {"input": "#files", "paths": ["$PWD/$out/hostile/hostile.zip"]},
  "batch": {"paths": ["$PWD/$out/batch/many.zip"]},
  "cancel": {"paths": ["$PWD/$out/cancel/more.zip"]},
  "screenshots": {"paths": $(json_paths "${loose_files[@]}")}
}
EOF

page_same() { # BROWSER NAME: every file of the page's zip, and no other
  local dir=$out/page-$1
  rm -rf "${dir:?}/$2"
  python3 -m zipfile -e "$dir/$2.zip" "$dir/$2" && case $2 in
    zip) diff -r -x 青空.zip "$out/linux/zip" "$dir/zip" ;;
    lzh) diff -r -x 夕焼け.lzh "$out/linux/lzh" "$dir/lzh" ;;
    ini) diff -r -x '*.ini' -x images "$out/linux/ini/青空" "$dir/ini" ;;
    loose) diff -r -x '*.ini' -x images "$out/linux/loose/青空" "$dir/loose" ;;
    batch) diff -r "$out/linux/batch" "$dir/batch" ;;
  esac
}
# The same files whichever unpacker: unzip (which reads the names in an
# MS-DOS code page unless the zip says it was made on Unix), bsdtar and
# python.
unpackers_agree() { # BROWSER
  local dir=$out/page-$1/unpacked
  rm -rf "$dir" && mkdir -p "$dir/unzip" "$dir/bsdtar" "$dir/python" &&
    unzip -q "$out/page-$1/loose.zip" -d "$dir/unzip" &&
    bsdtar -xf "$out/page-$1/loose.zip" -C "$dir/bsdtar" &&
    python3 -m zipfile -e "$out/page-$1/loose.zip" "$dir/python" &&
    [[ -f $dir/unzip/青空.ssf && -d $dir/unzip/青空-img ]] &&
    diff -r "$dir/unzip" "$dir/bsdtar" && diff -r "$dir/unzip" "$dir/python" &&
    diff -r -x '*.ini' -x images "$out/linux/loose/青空" "$dir/unzip"
}
page_check() { # BROWSER CHECK: what the driver saw
  python3 -c 'import json, sys; sys.exit(0 if json.load(open(sys.argv[1])).get(sys.argv[2], {}).get("ok") else 1)' \
    "$out/page-$1/checks.json" "$2"
}
broken_message() { # BROWSER
  grep -q '書庫 "broken.zip" は壊れているか、読めない形式です' "$out/page-$1/broken.error"
}

for browser in $browsers; do
  case $browser in
    chromium) library=$tools/node_modules/playwright-core program=chromium ;;
    firefox) library=$tools/node_modules/puppeteer-core program=firefox-esr ;;
    *) echo "test-web: no driver for $browser" >&2; exit 1 ;;
  esac
  if ! command -v "$program" >/dev/null; then
    echo "FAILED: $browser: $program is missing (scripts/build-web.sh installs it)"
    failed+=("$browser")
    continue
  fi
  mkdir -p "$out/page-$browser"
  shots=
  [[ -n ${O2T_WEB_SCREENSHOT:-} && $browser == chromium ]] && shots=$O2T_WEB_SCREENSHOT
  run "$browser: the page is driven to the end" \
    node scripts/web/drive-page.js "$browser" "$library" "http://127.0.0.1:$port/" "$PWD/$out/page-$browser" \
    "$out/scenarios.json" "$shots"
  names=(zip lzh ini loose)
  # Firefox's driver cannot hand a page a folder (WebDriver BiDi's
  # input.setFiles takes files only).
  [[ $browser == firefox ]] && names=(zip lzh loose)
  for name in "${names[@]}"; do
    run "$browser: the page converts ($name) as o2t convert does" page_same "$browser" "$name"
  done
  run "$browser: the loose files of a skin, its images where the skin file names them" \
    page_check "$browser" "convert loose"
  run "$browser: a name Shift-JIS cannot hold is saved under one it can, and the page says so" \
    page_check "$browser" "convert renamed"
  run "$browser: unzip, bsdtar and python unpack the same files, Japanese names and all" unpackers_agree "$browser"
  run "$browser: Convert all gives what o2t batch writes" page_same "$browser" batch
  run "$browser: Convert all shows its progress while it runs" page_check "$browser" "batch progress"
  run "$browser: cancel ends Convert all, and the same pick converts after" page_check "$browser" cancel
  run "$browser: a broken archive's error stays beside a good one's picture" page_check "$browser" "broken beside good"
  run "$browser: the page shows a broken archive's own message" broken_message "$browser"
  run "$browser: a broken skin after a good one leaves nothing of the good one" page_check "$browser" "good then broken"
  run "$browser: markup in a skin's texts leaves no element but the page's own" page_check "$browser" hostile
  run "$browser: no request beyond the page's own files" page_check "$browser" "own files only"
done

[[ ${#failed[@]} -eq 0 ]] || printf 'failed: %s\n' "${failed[@]}"
echo "${passed} passed, ${#failed[@]} failed"
[[ ${#failed[@]} -eq 0 ]]
