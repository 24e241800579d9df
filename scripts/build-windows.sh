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
#   O2T_JOBS  parallel jobs (default: the machine's cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

build_dir=build-windows

packages=(
  cmake ninja-build pkg-config
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  # GoogleTest's sources and the CLI11 headers are used as Debian ships them.
  googletest libcli11-dev
  # apt-get source unpacks with dpkg-source, xz the tarballs.
  dpkg-dev xz-utils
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

install_missing "${packages[@]}"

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

# Test discovery runs each test program under wine while building, and reads
# its output to the end: one server kept up, its background services started
# apart (start_wineserver), makes each start a fraction of a second.
WINEPREFIX=$(build_wineprefix "$build_dir")
export WINEPREFIX
start_wineserver

nice -n 19 cmake --build "$build_dir" -j "$jobs" -- -k 0

# --- the zip ----------------------------------------------------------------

# CPack packs what the build's install rules put in the zip
# (cmake/WindowsPackage.cmake), under the name and version CMake knows.
packages_dir=$build_dir/package
rm -rf "$packages_dir"
nice -n 19 cpack --config "$build_dir/CPackConfig.cmake" -B "$PWD/$packages_dir" >&2
zips=("$packages_dir"/*.zip)
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || { echo "cpack made no zip in $packages_dir" >&2; exit 1; }
mkdir -p dist
zip_path=$PWD/dist/$(basename "${zips[0]}")
mv -f "${zips[0]}" "$zip_path"
echo "$zip_path"
