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

# --- The page of pictures of a batch (o2t batch --gallery) -----------------
# Converts the example skins and a broken one as a batch with --gallery and
# renders the page with headless Chromium into docs/gallery.png
# (O2T_GALLERY_PICTURE names another file). A block of its own: it needs
# o2t and chromium, not the desktop program.
(
  picture="$(realpath -m "${O2T_GALLERY_PICTURE:-docs/gallery.png}")"
  o2t_cli="${O2T_BUILD_DIR:-build}/src/cli/o2t"
  if [ ! -x "$o2t_cli" ] || ! command -v chromium >/dev/null; then
    echo "No o2t at $o2t_cli, or no chromium (scripts/install-deps.sh installs it): no picture of a page." >&2
    exit 1
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/in/Broken" "$work/profile"
  cp -r examples/skins/Aozora "$work/in/"
  printf '[Window]\r\nImage=\r\n[X]\r\nOption=CAPTION\r\n' >"$work/in/Broken/Broken.ini"
  # The broken skin fails on purpose, so the batch ends with status 1.
  "$o2t_cli" batch "$work/in" -o "$work/out" --gallery >/dev/null || [ -f "$work/out/index.html" ]
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
    --window-size="${O2T_GALLERY_SIZE:-1200,960}" --screenshot="$picture" "file://$work/out/index.html" 2>/dev/null
  echo "$picture"
)
