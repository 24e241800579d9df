#!/usr/bin/env bash
# Runs the Windows build's desktop program under wine, as a user would, on
# the X display it is given (scripts/test-windows.sh starts it under
# xvfb-run, with the wine prefix in WINEPREFIX and no wine server running):
#   1. opens the example skin from the command line, waits for the window's
#      title and keeps a picture of the screen;
#   2. saves pictures of the windows (the program's own --screenshot);
#   3. saves the skin through File > Save (--save-as) and compares what it
#      wrote with what o2t.exe convert writes from the same skin: the same
#      .ssf bytes and the same images.
# The windows speak Japanese, as designed: wine takes the Windows locale and
# UI language from LANG, for which a private ja_JP.UTF-8 is made.
# Everything it writes goes to build-windows/gui-check/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

build_dir=build-windows
exe=$build_dir/src/app/OmbrixToTavrin.exe
o2t=$build_dir/src/cli/o2t.exe
skin=examples/skins/Aozora/Aozora.ini
out=$build_dir/gui-check
title="$(program_title) [$(basename "$skin")]"

fail() { echo "windows-gui-check: $*" >&2; exit 1; }
[[ -n ${DISPLAY:-} ]] || fail "no X display: run it under xvfb-run"
[[ -f $exe && -f $o2t ]] || fail "no $exe or $o2t: run scripts/build-windows.sh"
[[ -d ${WINEPREFIX:-} ]] || fail "WINEPREFIX names no wine prefix"

rm -rf "$out"
mkdir -p "$out/locale" "$out/window" "$out/saved" "$out/converted"
localedef -i ja_JP -f UTF-8 "$out/locale/ja_JP.UTF-8"
export LOCPATH=$PWD/$out/locale
# This shell started before the locale was there and only warns that it
# cannot take it; the programs it starts can.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

# wine's desktop takes the display of the server's first program: this
# server is started here, on this display, and ends with the check.
start_wineserver

# 1. The window, opened as from Explorer's "Open with".
start=$(date +%s%N)
"$wine64" "$exe" "$skin" >"$out/window/output.txt" 2>&1 &
pid=$!
shown=
for _ in $(seq 600); do
  if xwininfo -root -tree 2>/dev/null | grep -aqF "\"$title\""; then
    shown=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[[ -n $shown ]] || fail "no window titled '$title' within 60 s"
echo "window titled \"$title\" after $((($(date +%s%N) - start) / 1000000)) ms"
sleep 1 # the first paint
import -window root "$out/window/screen.png"
# Closed as a user closes it: taskkill asks the window to close.
"$wine64" taskkill /im OmbrixToTavrin.exe >/dev/null 2>&1 || true
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the window did not close when asked"
fi
wait "$pid" || fail "the program ended with status $?"

# 2. The program's own pictures of its windows, the title row selected.
"$wine64" "$exe" --screenshot "$out/window" --select 3 "$skin" || fail "--screenshot failed"
for f in main-normal main-pressed main-inactive report about; do
  [[ -s $out/window/$f.png ]] || fail "--screenshot wrote no $f.png"
done

# 3. File > Save against o2t.exe convert, into folders of the same depth
# (the .ssf names its image folder relative to itself).
"$wine64" "$exe" --save-as "$out/saved/Aozora.ssf" "$skin" || fail "--save-as failed"
"$wine64" "$o2t" convert "$skin" -o "$out/converted/Aozora.ssf" >/dev/null || fail "o2t.exe convert failed"
diff -r "$out/saved" "$out/converted" || fail "File > Save wrote other files than o2t.exe convert"
images=$(find "$out/saved" -type f ! -name '*.ssf' | wc -l)
((images > 0)) || fail "the save wrote no image"
echo "File > Save wrote the .ssf and $images images as o2t.exe convert does"
