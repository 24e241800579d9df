#!/usr/bin/env bash
# Builds the converter as a static web page over the same core: the GUI-free
# core and o2t compiled to WebAssembly with Debian's emscripten (build-web/),
# then the folder any static web server can serve, as the build's install
# rules lay it out (web/CMakeLists.txt lists it),
#   dist/ombrix-to-tavrin-<version>-web/
# and its zip by CPack, whose path is the last line of the output. Installs
# what is missing and builds the dependencies once per machine
# (scripts/web-deps.sh, cached outside the checkout). Arguments go to the
# configure step.
#
#   O2T_JOBS  parallel jobs (default: the machine's cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build-web

packages=(
  cmake ninja-build emscripten libcli11-dev
  # apt-get source unpacks with dpkg-source, xz the tarballs.
  dpkg-dev xz-utils
  # The page carries these fonts; scripts/test-web.sh drives it in Chromium
  # and Firefox ESR, makes its fixtures with zip and unpacks the page's
  # zips with unzip and bsdtar.
  fonts-ipafont-gothic chromium firefox-esr zip unzip libarchive-tools
)
# shellcheck source=scripts/deps-common.sh
source scripts/deps-common.sh
install_missing "${packages[@]}"

deps=$(O2T_JOBS=$jobs scripts/web-deps.sh)
# emscripten's tools run under Debian's node, whose modules lie outside
# node's own search path.
export NODE_PATH=/usr/share/nodejs

# A build folder configured against another dependency build starts afresh.
marker=$build_dir/web-deps-prefix
fresh=()
if [[ -f $build_dir/CMakeCache.txt && "$(cat "$marker" 2>/dev/null)" != "$deps" ]]; then
  fresh=(--fresh)
fi
mkdir -p "$build_dir"
printf '%s\n' "$deps" >"$marker"

nice -n 19 cmake "${fresh[@]}" -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/emscripten-wasm.cmake" -DO2T_WEB_DEPS="$deps" \
  -DO2T_BUILD_GUI=OFF -DO2T_BUILD_TESTS=OFF "$@"
nice -n 19 cmake --build "$build_dir" -j "$jobs"

# --- the folder and its zip -------------------------------------------------

root=$PWD
mkdir -p dist
# CPack names the zip from the project's version; the folder beside it
# takes the same name.
zip_path=$(cd "$build_dir" && cpack -G ZIP -B "$root/dist/.cpack" | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[[ -f $zip_path ]] || { echo "build-web: cpack made no zip" >&2; exit 1; }
name=$(basename "$zip_path" .zip)
mv -f "$zip_path" "dist/$name.zip"
rm -rf "dist/.cpack" "dist/$name"
cmake --install "$build_dir" --prefix "$root/dist/$name" >/dev/null
echo "$PWD/dist/$name.zip"
