#!/usr/bin/env bash
# Runs the Windows build of scripts/build-windows.sh under wine: every test
# program in build-windows/tests/, one wine process each, then a conversion
# of the example skin by o2t.exe, as a user would run it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build-windows
skin=examples/skins/Aozora/Aozora.ini
# Debian installs these outside PATH.
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

shopt -s nullglob
tests=("$build_dir"/tests/*.exe)
o2t=$build_dir/src/cli/o2t.exe
if [[ ${#tests[@]} -eq 0 || ! -f $o2t ]]; then
  echo "test-windows: no Windows build in $build_dir: run scripts/build-windows.sh" >&2
  exit 1
fi

# The private wine prefix the build itself runs its programs in (test
# discovery), its Japanese font names mapped.
export WINEPREFIX
WINEPREFIX=$(sed -n 's/^O2T_WINEPREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
[[ -d $WINEPREFIX ]] || { echo "test-windows: no wine prefix '$WINEPREFIX'" >&2; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

# Without a running server each wine start costs half a second or more:
# keep one up for the whole run, and stop it however the run ends. Its first
# client starts wine's background services, which would hold that client's
# output open until the end: they start here, on /dev/null.
"$wineserver" -p
trap '"$wineserver" -k || true' EXIT
"$wine64" wineboot </dev/null >/dev/null 2>&1

passed=0
failed=()
run() { # run NAME COMMAND...: counts the command's exit status
  echo "== $1"
  if "${@:2}"; then
    passed=$((passed + 1))
  else
    failed+=("$1")
  fi
}

# In the test's own folder, as ctest runs it: its side files lie there.
run_test() { (cd "$(dirname "$1")" && "$wine64" "./$(basename "$1")"); }
for t in "${tests[@]}"; do
  run "$(basename "$t")" run_test "$t"
done

out=$build_dir/test-output
rm -rf "$out"
mkdir -p "$out"
convert_example() {
  "$wine64" "$o2t" convert "$skin" -o "$out/Aozora.ssf" &&
    [[ -s $out/Aozora.ssf && -s $out/Aozora-img/main.png ]]
}
run "o2t.exe convert $skin" convert_example

# --- gui: OmbrixToTavrin.exe under wine, on a virtual display ---------------
# Where the build has the desktop program (scripts/windows-gui-check.sh says
# what is checked). wine's desktop takes the display of its server's first
# program, and this one was started without one: the check runs its own.
gui_exe=$build_dir/src/app/OmbrixToTavrin.exe
if [[ -f $gui_exe ]]; then
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  run "OmbrixToTavrin.exe under wine" \
    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/windows-gui-check.sh
fi
# --- end gui ----------------------------------------------------------------

[[ ${#failed[@]} -eq 0 ]] || printf 'failed: %s\n' "${failed[@]}"
echo "${passed} passed, ${#failed[@]} failed"
[[ ${#failed[@]} -eq 0 ]]
