#!/usr/bin/env bash
# Starts the desktop program under Xvfb on a skin (the bundled example by
# default) and saves pictures of the main window, one per state tab, of the
# report window, of the batch window (the skins of the skin's folder listed,
# then converted into a temporary folder: batch.png, batch-summary.png) and
# of the About box; then the same again on screens that scale the window by
# 1.5 and 2, into OUT_DIR/scale-1.5 and OUT_DIR/scale-2.
#
#   scripts/screenshot.sh [OUT_DIR] [SKIN.ini]
#
# O2T_BUILD_DIR names the build folder (default: build); O2T_SELECT_ROW the
# row of the element list selected first (default 3, the example's title,
# so that the field panel shows a caption and its colours); O2T_LANG the
# language of the windows (default ja, the captions as designed; en for
# English); O2T_SCALES the further screen scales (default "1.5 2"; empty
# for none).
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots}"
skin="${2:-examples/skins/Aozora/Aozora.ini}"
gui="${O2T_BUILD_DIR:-build}/src/app/OmbrixToTavrin"
row="${O2T_SELECT_ROW:-3}"
lang="${O2T_LANG:-ja}"
scales="${O2T_SCALES-1.5 2}"

if [ ! -x "$gui" ]; then
  echo "No desktop program at $gui: build it first (./run.sh or cmake --build build)." >&2
  exit 1
fi
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: scripts/install-deps.sh installs it." >&2
  exit 1
fi

# The scaled screens first, each into a folder of its own; a screen large
# enough for the window at twice its size. Qt scales the whole window by
# QT_SCALE_FACTOR, as a desktop set to 150 % or 200 % does.
case "$lang" in
  ja) scaled_locale=ja_JP.UTF-8 ;;
  *) scaled_locale=en_US.UTF-8 ;;
esac
for scale in $scales; do
  mkdir -p "$out/scale-$scale"
  QT_SCALE_FACTOR="$scale" LANGUAGE="$lang" LANG="$scaled_locale" xvfb-run -a -s "-screen 0 2560x2048x24" \
    "$gui" --screenshot "$out/scale-$scale" --select "$row" "$skin"
  ls -1 "$out/scale-$scale"/*.png
done

mkdir -p "$out"
# The program's own --screenshot option grabs the window after the open,
# once per tab, and then quits.
case "$lang" in
  ja) locale=ja_JP.UTF-8 ;;
  *) locale=en_US.UTF-8 ;;
esac
LANGUAGE="$lang" LANG="$locale" xvfb-run -a -s "-screen 0 1280x1024x24" "$gui" --screenshot "$out" --select "$row" "$skin"
ls -1 "$out"/*.png
