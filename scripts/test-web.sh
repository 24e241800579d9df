#!/usr/bin/env bash
# Tests the web build (scripts/build-web.sh makes it) against the Linux
# build's o2t (./test.sh builds it): the same skins must give the same files,
# byte for byte,
#   - through o2t.js under node, and
#   - through the page itself, served on a loopback port and driven in
#     Debian's headless Chromium: a zip, an LHA archive and a folder handed
#     to it, Convert pressed, every file of the zip it gives compared;
# and a broken archive must show the program's own message on the page.
#
# The page is driven with playwright-core (a library only, no browser of
# its own), installed once per machine outside the checkout.
#
#   O2T_LINUX_BUILD   the Linux build folder (default build)
#   O2T_WEB_SCREENSHOT  also keep a picture of the page there
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

playwright_version=1.66.0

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
command -v chromium >/dev/null || { echo "test-web: chromium is missing: scripts/build-web.sh installs it" >&2; exit 1; }

tools=${XDG_CACHE_HOME:-$HOME/.cache}/ombrix-to-tavrin/web-tools-$playwright_version
if [[ ! -f $tools/node_modules/playwright-core/package.json ]]; then
  mkdir -p "$tools"
  # No browser comes with this package; the machine's Chromium is used.
  npm install --no-audit --no-fund --prefix "$tools" "playwright-core@$playwright_version" >&2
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

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$stage" "$port" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

mkdir -p "$out/page"
cat >"$out/cases.json" <<EOF
[
  {"name": "broken", "input": "#files", "paths": ["$skins/broken.zip"], "expect": "error"},
  {"name": "zip", "input": "#files", "paths": ["$skins/青空.zip"], "expect": "zip"},
  {"name": "lzh", "input": "#files", "paths": ["$skins/夕焼け.lzh"], "expect": "zip"},
  {"name": "ini", "input": "#folder", "paths": ["$skins/青空"], "expect": "zip"}
]
EOF
drive() {
  node scripts/web/drive-page.js "$tools/node_modules/playwright-core" "http://127.0.0.1:$port/" \
    "$PWD/$out/page" "$out/cases.json" "${O2T_WEB_SCREENSHOT:-}"
}
run "the page converts in Chromium, asking only for its own files" drive

page_same() { # NAME: every file of the page's zip, and no other
  python3 -m zipfile -e "$out/page/$1.zip" "$out/page/$1" && same_output "$1" "$out/linux/$1" "$out/page/$1"
}
run "the page converts a zip with code page 932 names" page_same zip
run "the page converts an LHA archive" page_same lzh
run "the page converts a skin folder" page_same ini
broken_message() {
  grep -q '書庫 "/in/broken.zip" は壊れているか、読めない形式です' "$out/page/broken.error"
}
run "the page shows a broken archive's message" broken_message

[[ ${#failed[@]} -eq 0 ]] || printf 'failed: %s\n' "${failed[@]}"
echo "${passed} passed, ${#failed[@]} failed"
[[ ${#failed[@]} -eq 0 ]]
