#!/usr/bin/env bash
# Runs the Windows build of scripts/build-windows.sh under wine: every test
# program in build-windows/tests/, one wine process each, then o2t.exe on
# the example skin in a Japanese folder, a zip and an LHA archive, compared
# file by file with the Linux build's o2t (./test.sh builds it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build-windows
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

# --- o2t.exe against the Linux build ----------------------------------------
#
# The same skins through both programs must give the same files, byte for
# byte: a skin in a Japanese folder (wide arguments), a zip made on Japanese
# Windows (code page 932 names) and an LHA archive.
linux_o2t=${O2T_LINUX_BUILD:-build}/src/cli/o2t
if [[ ! -x $linux_o2t ]]; then
  echo "test-windows: no Linux build of o2t at $linux_o2t to compare with: run ./test.sh first" >&2
  exit 1
fi
out=$build_dir/test-output
rm -rf "$out"
# shellcheck source=scripts/test-skins.sh
source scripts/test-skins.sh
make_test_skins "$out"

# same NAME ARGS...: runs "o2t ARGS" on both systems, each writing below its
# own folder (the word OUT in ARGS), and compares what they wrote and said.
same() {
  local name=$1 arg
  shift
  local linux_args=() windows_args=()
  for arg in "$@"; do
    linux_args+=("${arg//OUT/$out/linux/$name}")
    windows_args+=("${arg//OUT/$out/windows/$name}")
  done
  mkdir -p "$out/linux/$name" "$out/windows/$name"
  "$linux_o2t" "${linux_args[@]}" >"$out/linux/$name.txt" || return 1
  "$wine64" "$o2t" "${windows_args[@]}" >"$out/windows/$name.txt" || return 1
  diff -r "$out/linux/$name" "$out/windows/$name"
}
# The written files' list names Windows paths there: compare the texts only
# where they hold no path.
same_text() { diff "$out/linux/$1.txt" "$out/windows/$1.txt"; }

run "convert a skin in a Japanese folder" same convert-ini convert "$out/skins/青空/青空.ini" -o OUT/青空.ssf
run "convert a zip with code page 932 names" same convert-zip convert "$out/skins/青空.zip" -o OUT/zip.ssf
run "convert an LHA archive" same convert-lzh convert "$out/skins/夕焼け.lzh" -o OUT/lha.ssf
run "compose" same compose compose "$out/skins/青空/青空.ini" -o OUT
run "batch" same batch batch "$out/skins" -o OUT -j 2
run "check" same check check "$out/skins/青空/青空.ini"
run "check says the same" same_text check
# Into a folder that does not exist yet; the files written are listed as
# whole Windows paths.
windows_paths() {
  "$wine64" "$o2t" convert "$out/skins/青空.zip" -o "$out/windows/新しい/zip.ssf" >"$out/windows/paths.txt" &&
    grep -qx 'Z:\\.*\\windows\\新しい\\zip\.ssf' "$out/windows/paths.txt"
}
run "convert names what it wrote as Windows does" windows_paths
# The element table names each image by its whole Windows path.
windows_inspect() {
  "$wine64" "$o2t" inspect "$out/skins/青空/青空.ini" >"$out/windows/inspect.json" &&
    grep -q '"ImagePath": "Z:\\\\.*\\\\青空\\\\images\\\\window.png"' "$out/windows/inspect.json"
}
run "inspect" windows_inspect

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
