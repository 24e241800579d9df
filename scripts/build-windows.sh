#!/usr/bin/env bash
# Cross-builds the core, the o2t command line and their tests for 64-bit
# Windows into build-windows/, with Debian's mingw-w64, to run under wine
# (scripts/test-windows.sh). Installs what is missing, builds the static
# dependencies once per machine (scripts/windows-deps.sh, cached outside the
# checkout), configures and builds, then packs the zip a Windows user
# unpacks: its path is the last line of the output.
#
# The build keeps going past errors (ninja -k 0) so that one run shows every
# file that does not build for Windows. Arguments go to the configure step
# (e.g. -DCMAKE_BUILD_TYPE=Debug).
#
#   O2T_JOBS  parallel jobs (default 2: the machine is shared with other builds)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=${O2T_JOBS:-2}
build_dir=build-windows

packages=(
  cmake ninja-build pkg-config
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  # GoogleTest's sources and the CLI11 headers are used as Debian ships them.
  googletest libcli11-dev
  # apt-get source unpacks with dpkg-source, xz the tarballs; zip packs
  # Windows builds.
  dpkg-dev xz-utils zip
  # wine runs the tests; the IPA fonts stand in for the Japanese Windows fonts.
  wine64 fonts-ipafont-gothic
)

# --- gui: OmbrixToTavrin.exe ---------------------------------------------
# The desktop program links a static Qt for Windows that scripts/windows-qt.sh
# builds once per machine (half an hour and more cold, on 2 cores) from the
# source of the build machine's own Qt, whose tools (moc, rcc, uic, lrelease)
# the cross build runs. O2T_WINDOWS_GUI=0 leaves the program out;
# O2T_WINDOWS_QT names another Qt for Windows to link instead.
gui=${O2T_WINDOWS_GUI:-1}
if [[ $gui != 0 ]]; then
  packages+=(
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
    # Qt's own Japanese texts, which the program carries in its resources.
    qt6-translations-l10n
    # scripts/test-windows.sh starts the program on a virtual display, reads
    # its title and keeps a picture of the screen (ImageMagick's import); wine
    # speaks Japanese from a locale it makes (locales has the sources).
    xvfb xauth x11-utils imagemagick locales
  )
fi
gui_args=()
# build_gui_config DEPS-PREFIX: builds or finds the Windows Qt, and sets the
# configure arguments that build the program against it; a build folder
# configured against another Qt starts afresh.
build_gui_config() {
  [[ $gui != 0 ]] || return 0
  local qt=${O2T_WINDOWS_QT:-}
  [[ -n $qt ]] || qt=$(O2T_JOBS=$jobs scripts/windows-qt.sh "$1")
  gui_args=(-DO2T_BUILD_GUI=ON -DO2T_WINDOWS_QT="$qt")
  if [[ -f $build_dir/CMakeCache.txt &&
    "$(sed -n 's/^O2T_WINDOWS_QT:[A-Z]*=//p' "$build_dir/CMakeCache.txt")" != "$qt" ]]; then
    fresh=(--fresh)
  fi
}
# --- end gui ----------------------------------------------------------------

# shellcheck source=scripts/windows-common.sh
source scripts/windows-common.sh
install_packages "${packages[@]}"

deps=$(O2T_JOBS=$jobs scripts/windows-deps.sh)

# A new dependency build lives under a new key, and the cache of a build
# folder configured against the old one still names the old libraries: then
# start it afresh. The prefix each configure ran against is noted beside it.
marker=$build_dir/windows-deps-prefix
fresh=()
if [[ -f $build_dir/CMakeCache.txt && "$(cat "$marker" 2>/dev/null)" != "$deps" ]]; then
  fresh=(--fresh)
fi
build_gui_config "$deps"
mkdir -p "$build_dir"
printf '%s\n' "$deps" >"$marker"

# The toolchain file must be named by an absolute path: CMake resolves a
# relative one against the build folder.
nice -n 19 cmake "${fresh[@]}" -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DO2T_WINDOWS_DEPS="$deps" \
  -DO2T_BUILD_GUI=OFF -DO2T_BUILD_TESTS=ON "${gui_args[@]}" "$@"

# Test discovery runs each test program under wine while building. Kept up,
# one server makes each start a fraction of a second, not seconds. Its first
# client starts wine's background services, which keep that client's output
# open for as long as the server lives, and discovery reads its program's
# output to the end: so they are started here, on /dev/null.
WINEPREFIX=$(sed -n 's/^O2T_WINEPREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
export WINEPREFIX
/usr/lib/wine/wineserver -p
trap '/usr/lib/wine/wineserver -k || true' EXIT
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1

nice -n 19 cmake --build "$build_dir" -j "$jobs" -- -k 0

# --- the zip ----------------------------------------------------------------

# One top folder holding the programs, their side files (as the build put
# them beside o2t.exe), the read-me and the licences of everything linked in.
# With the desktop program come Qt's licence, how to relink it with another
# Qt, and the source that relinking needs, so no promise of it is left open.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
name=ombrix-to-tavrin-$version-windows-x64
stage=$build_dir/dist/$name
rm -rf "$stage"
mkdir -p "$stage" dist
x86_64-w64-mingw32-strip -o "$stage/o2t.exe" "$build_dir/src/cli/o2t.exe"
cp "$build_dir"/src/cli/*.dat "$stage/"
# Windows's own editor wants CRLF; the version comes from the build.
crlf() { sed "s/@VERSION@/$version/; s/\$/\r/" "$1" >"$2"; }
crlf packaging/windows/README.txt "$stage/README.txt"
cp -R "$deps/share/licenses" "$stage/licenses"
if [[ $gui != 0 ]]; then
  x86_64-w64-mingw32-strip -o "$stage/OmbrixToTavrin.exe" "$build_dir/src/app/OmbrixToTavrin.exe"
  mkdir -p "$stage/licenses/qt" "$stage/source"
  for f in QT-LGPL-NOTICE.txt LGPL-3.0.txt GPL-3.0.txt QT-THIRD-PARTY.txt; do
    crlf "packaging/windows/$f" "$stage/licenses/qt/$f"
  done
  source_tar=$stage/source/ombrix-to-tavrin-$version-source.tar.gz
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # The tree as built: committed files with their uncommitted changes.
    tree=$(git stash create)
    git archive --format=tar.gz --prefix="ombrix-to-tavrin-$version/" -o "$source_tar" "${tree:-HEAD}"
  else
    tar -czf "$source_tar" --exclude-vcs --exclude='./build*' --exclude=./dist \
      --transform="s,^\.,ombrix-to-tavrin-$version," .
  fi
fi
zip_path=$PWD/dist/$name.zip
rm -f "$zip_path"
(cd "$build_dir/dist" && zip -q -r -X "$zip_path" "$name")
echo "$zip_path"
