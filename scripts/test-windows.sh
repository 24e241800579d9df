#!/usr/bin/env bash
# Runs the Windows build of scripts/build-windows.sh under wine: every test
# program in build-windows/tests/, one wine process each, then o2t.exe on
# the example skin in a Japanese folder, a zip and an LHA archive, compared
# file by file with the Linux build's o2t (./test.sh builds it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# shellcheck source=scripts/common.sh
source scripts/common.sh

build_dir=build-windows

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
WINEPREFIX=$(build_wineprefix "$build_dir")
[[ -d $WINEPREFIX ]] || { echo "test-windows: no wine prefix '$WINEPREFIX'" >&2; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

# One server for the whole run, stopped however the run ends.
start_wineserver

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
# test_windows compares the project's readings with Windows's own functions
# (the profile functions, the code page 932 conversion). The profile
# functions read a file in the system code page, so it runs as on Japanese
# Windows, and a comparison it had to skip fails the run.
run_windows_comparison() {
  local log=$build_dir/test-windows-comparison.txt
  (cd "$(dirname "$1")" && LC_ALL=ja_JP.UTF-8 "$wine64" "./$(basename "$1")") >"$log" 2>&1
  local status=$?
  cat "$log"
  [[ $status -eq 0 ]] && ! grep -q 'SKIPPED' "$log"
}
for t in "${tests[@]}"; do
  if [[ $(basename "$t") == test_windows.exe ]]; then
    run "$(basename "$t")" run_windows_comparison "$t"
  else
    run "$(basename "$t")" run_test "$t"
  fi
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
# Image names written in the ways hand-edited skins write them: both
# programs must find the same images (ImageWidth is 0 for one not found).
# Windows drops a trailing dot from every folder of a path and the trailing
# dots and blanks of its last part; the Linux build follows.
make_name_skin() {
  python3 - "$out/names" <<'PY'
import os, struct, sys
root = sys.argv[1]
def bmp(path, width):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    row = (width * 3 + 3) // 4 * 4
    pixels = b"\x40\x80\xc0" * width + b"\0" * (row - width * 3)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + row * 2, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, 2, 1, 24, 0, row * 2, 2835, 2835, 0, 0))
        f.write(pixels * 2)
skin = os.path.join(root, "skin")
bmp(os.path.join(skin, "images", "play.bmp"), 11)
bmp(os.path.join(skin, "images", "青空.bmp"), 13)
bmp(os.path.join(skin, "Case", "Mixed.BMP"), 15)
bmp(os.path.join(skin, "sub", "deep", "d.bmp"), 17)
bmp(os.path.join(root, "sibling", "s.bmp"), 19)
ways = [
    "images\\play.bmp", "images/play.bmp", "images\\\\play.bmp", "images//play.bmp",
    "images\\.\\play.bmp", ".\\images\\play.bmp", "sub\\..\\images\\play.bmp",
    "nothere\\..\\images\\play.bmp", "images\\play.bmp\\..\\play.bmp", "IMAGES\\PLAY.BMP",
    "case\\mixed.bmp", "images\\青空.bmp", "images\\青空.BMP", "..\\sibling\\s.bmp",
    "sub\\deep\\d.bmp", "sub/deep/../deep/d.bmp", "images\\play.bmp.", "images.\\play.bmp",
    "images \\play.bmp", "images\\play.bmp . .", "images\\play.bmp ..", "images..\\play.bmp",
    "images\\play.bmp\\", "images\\play.bmp\\.", "images\\ play.bmp", "images\\play.bm?",
    "images\\*.bmp", "images\\play.bmp\\x", "sub.\\deep.\\d.bmp.", "images\\青空.bmp. ",
    "..\\sibling.\\s.bmp", "Images.\\Play.Bmp .",
]
lines = ["[Window]", "Image=images\\play.bmp"]
for i, way in enumerate(ways):
    lines += ["[e%02d]" % i, "Image=" + way]
with open(os.path.join(skin, "names.ini"), "wb") as f:
    f.write("\r\n".join(lines).encode("cp932") + b"\r\n")
PY
}
same_images() {
  make_name_skin || return 1
  "$linux_o2t" inspect "$out/names/skin/names.ini" | grep '"ImageWidth"' >"$out/linux/names.txt" &&
    "$wine64" "$o2t" inspect "$out/names/skin/names.ini" | tr -d '\r' | grep '"ImageWidth"' >"$out/windows/names.txt" &&
    echo "$(grep -vc ': 0,' "$out/linux/names.txt") of $(wc -l <"$out/linux/names.txt") images found" &&
    diff "$out/linux/names.txt" "$out/windows/names.txt"
}
run "image names find the same images" same_images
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
# A skin in a folder whose path is longer than 260 characters opens,
# converts and saves (the manifest says the program can take such paths;
# Windows itself also needs long paths enabled, wine does not).
long_paths() {
  local deep=$out/windows/long i
  for i in $(seq 1 12); do deep+=/a-folder-with-a-long-name-$i; done
  mkdir -p "$deep" && cp -R examples/skins/Aozora "$deep/" &&
    "$linux_o2t" convert "$deep/Aozora/Aozora.ini" -o "$deep/linux/Aozora.ssf" >/dev/null &&
    "$wine64" "$o2t" convert "$deep/Aozora/Aozora.ini" -o "$deep/out/Aozora.ssf" >/dev/null &&
    (($(windows_path_length "$deep/out/Aozora-img/main-pressed.png") > 260)) &&
    diff -r "$deep/linux" "$deep/out"
}
# The length of a file's path as Windows spells it (wine's Z: drive is /);
# winepath itself stops at 260 characters.
windows_path_length() { local p; p=$(realpath -m "$1"); echo $((${#p} + 2)); }
run "convert a skin in a folder past 260 characters" long_paths
# Both programs tell Windows which systems they are written for and that
# they take long paths.
has_manifest() { grep -aq '<longPathAware' "$1" && grep -aq '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$1"; }
run "o2t.exe carries its manifest" has_manifest "$o2t"
# The version from the one the build has, as on Linux.
windows_version() {
  "$wine64" "$o2t" --version | tr -d '\r' >"$out/windows/version.txt" &&
    "$linux_o2t" --version | diff - "$out/windows/version.txt"
}
run "o2t.exe --version" windows_version
# The zip carries the project's licence.
windows_zip_licence() {
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
  python3 -c 'import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
sys.exit(0 if any(n.endswith("/LICENSE.txt") for n in names) else 1)' "dist/ombrix-to-tavrin-$version-windows-x64.zip"
}
run "the zip carries LICENSE.txt" windows_zip_licence

# --- gui: OmbrixToTavrin.exe under wine, on a virtual display ---------------
# Where the build has the desktop program (scripts/windows-gui-check.sh says
# what is checked). wine's desktop takes the display of its server's first
# program, and this one was started without one: the check runs its own.
gui_exe=$build_dir/src/app/OmbrixToTavrin.exe
if [[ -f $gui_exe ]]; then
  gui_manifest() { has_manifest "$gui_exe" && grep -aq '>PerMonitorV2<' "$gui_exe"; }
  run "OmbrixToTavrin.exe carries its manifest" gui_manifest
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  run "OmbrixToTavrin.exe under wine" \
    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/windows-gui-check.sh
fi
# --- end gui ----------------------------------------------------------------

[[ ${#failed[@]} -eq 0 ]] || printf 'failed: %s\n' "${failed[@]}"
echo "${passed} passed, ${#failed[@]} failed"
[[ ${#failed[@]} -eq 0 ]]
