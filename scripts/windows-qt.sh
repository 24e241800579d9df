#!/usr/bin/env bash
# Builds, once per machine, a static 64-bit Windows Qt (Core, Gui, Widgets and
# the windows platform plugin) for OmbrixToTavrin.exe, from Debian's source of
# the same Qt as the build machine's own tools (moc, rcc, uic, lrelease run
# from there). Prints the Qt prefix on stdout; all else goes to stderr.
#
#   scripts/windows-qt.sh [DEPS-PREFIX]
#
# DEPS-PREFIX is what scripts/windows-deps.sh prints (it is run when none is
# given): Qt links that prefix's libpng and zlib, so Qt and the core read
# images with one library. The build lives outside the checkout, in
#   ${XDG_CACHE_HOME:-~/.cache}/ombrix-to-tavrin/windows-qt-<key>/
#     qt/      the Qt prefix printed
#     stamps/  the step built, holding its cold time
# where <key> hashes the pinned Qt source (scripts/dependency-pins), the
# build function below, the toolchain file, the versions of the compiler and
# the host Qt, and the contents of the libpng and zlib it links: no other
# change rebuilds it. Its one step is stamped as the other dependency
# builds' steps are.
#
#   O2T_JOBS  parallel jobs (default: the machine's cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD
toolchain=$repo/cmake/mingw-w64-x86_64.cmake

system_packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  qt6-base-dev qt6-base-dev-tools
)

# shellcheck source=scripts/deps-common.sh
source "$repo/scripts/deps-common.sh"
use_pins qtbase
require_packages "${system_packages[@]}"
[[ $(dpkg-query -W -f='${Version}' qt6-base-dev) == "${qtbase_source#*=}" ]] ||
  die "the host's qt6-base-dev is not ${qtbase_source#*=}: move the pin to the host's version"

deps=${1:-$(scripts/windows-deps.sh)}
[[ -f $deps/lib/libpng.a && -f $deps/lib/libz.a ]] || die "no libpng and zlib in '$deps'"

# build_qt SOURCE BUILD PREFIX: everything that decides the build,
# so that it is hashed into the key whole.
build_qt() {
  local source=$1 build=$2 qt=$3
  local off=() feature
  # Modules and features the window does without. OpenGL goes through its
  # input, which also turns off its dynamic loading: left on, the Windows
  # plugin does not build. Debian's source leaves out the wintab headers
  # (tabletevent); without Direct2D the DirectWrite font database class is
  # left out too, so directwrite3 must be off to link. Qt's own FreeType
  # would clash with the core's at the link.
  for feature in sql network dbus printsupport xml concurrent testlib vulkan icu zstd jpeg \
    direct2d tabletevent directwrite3 freetype; do
    off+=("-DFEATURE_$feature=OFF")
  done
  rm -rf "$build"
  nice -n 19 cmake -S "$source" -B "$build" -G Ninja --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DO2T_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_system_png=ON -DFEATURE_system_zlib=ON "${off[@]}" >&2
  nice -n 19 cmake --build "$build" -j "$jobs" >&2
  cmake --install "$build" >&2
}

open_cache windows-qt qt < <(
  printf '%s\n' "$qtbase_source"
  declare -f build_qt
  cat "$toolchain"
  dpkg-query -W -f='${Package} ${Version}\n' "${system_packages[@]}"
  cat "$deps"/include/{png,pngconf,pnglibconf,zlib,zconf}.h "$deps"/lib/{libpng,libz}.a
)
qt=$prefix

# resume_qt BUILD: finishes a build that was cut off (a CI run's time
# limit, a stopped session): ninja knows what is done, and the key says the
# tree was configured by this very build_qt.
resume_qt() {
  nice -n 19 cmake --build "$1" -j "$jobs" >&2
  cmake --install "$1" >&2
}

# The one step: Qt from its source, or the rest of a build cut off.
build_qtbase() {
  rm -rf "$qt"
  if [[ -f $cache/build/build.ninja ]]; then
    log "== $me: going on with the build in $cache/build"
    resume_qt "$cache/build"
  else
    fetch_source qtbase "$qtbase_source"
    build_qt "$src" "$cache/build" "$qt"
  fi
}

# A Qt built before its step was stamped left its cold time in "stamp".
if [[ -e $cache/stamp ]] && ! compgen -G "$stamps/qtbase-*" >/dev/null; then
  cp "$cache/stamp" "$stamps/$(stamp_of qtbase)"
fi
run_steps qtbase

printf '%s\n' "$qt"
