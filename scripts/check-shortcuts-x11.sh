#!/usr/bin/env bash
# Presses the window's tab shortcuts through a real X server, as a person
# does: Xvfb with openbox, keys typed by xdotool, so that each press goes
# through the X keymap (an offscreen test never does: there Ctrl+Shift+Tab
# is the key the test names, under X11 it arrives as Ctrl+Shift+Backtab).
# Opens the example skin, then:
#   Ctrl+Tab        the Pressed tab (the preview differs from the start);
#   Ctrl+Shift+Tab  back to the Normal tab (the preview as at the start);
#   Ctrl+Shift+Tab  the Inactive tab (differs again);
#   Ctrl+Tab        Normal again.
# Fails when a press does nothing or Qt reports a shortcut claimed twice.
# Run it by hand after changing a shortcut:
#
#   scripts/check-shortcuts-x11.sh
#
# O2T_BUILD_DIR names the build folder (default: build); the pictures it
# compares and the program's output stay in a temporary folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."

gui="${O2T_BUILD_DIR:-build}/src/app/OmbrixToTavrin"
skin=examples/skins/Aozora/Aozora.ini

fail() { echo "check-shortcuts-x11: $*" >&2; exit 1; }
[[ -x $gui ]] || fail "no desktop program at $gui: build it first"
for tool in Xvfb openbox xdotool import compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install xvfb openbox xdotool imagemagick)"
done

out="$(mktemp -d -t o2t-shortcuts-XXXXXX)"
mkdir -p "$out/config"
display=":$((90 + RANDOM % 100))"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$out/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

# A settings folder of its own, so that no earlier run's choices apply.
XDG_CONFIG_HOME=$out/config QT_QPA_PLATFORM=xcb LANGUAGE=en LANG=C.UTF-8 \
  "$gui" "$skin" >"$out/program.log" 2>&1 &
pids+=($!)

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name "\[$(basename "$skin")\]" 2>/dev/null | head -1 || true)"
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "the window did not open (see $out/program.log)"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
sleep 0.5

shot() { import -window "$window" "$out/$1.png"; }
differs() { [[ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)" != 0 ]]; }
press() {
  xdotool key --window "$window" --clearmodifiers "$1"
  sleep 0.4
}

shot start
press ctrl+Tab
shot next
press ctrl+shift+Tab
shot back
press ctrl+shift+Tab
shot previous
press ctrl+Tab
shot again

differs start next || fail "Ctrl+Tab did not change the tab"
! differs start back || fail "Ctrl+Shift+Tab did not go back to the first tab"
differs start previous || fail "Ctrl+Shift+Tab from the first tab did not go to the last"
! differs start again || fail "Ctrl+Tab from the last tab did not go round to the first"
if grep -i "ambiguous" "$out/program.log"; then fail "Qt found a shortcut claimed twice"; fi
echo "check-shortcuts-x11: Ctrl+Tab and Ctrl+Shift+Tab switch the tabs under X11 (pictures in $out)"
