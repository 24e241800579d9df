#!/usr/bin/env bash
# Builds the converter as a static web page over the same core: the GUI-free
# core and o2t compiled to WebAssembly with Debian's emscripten (build-web/),
# then the folder any static web server can serve,
#   dist/ombrix-to-tavrin-<version>-web/
#     index.html app.js worker.js zip.js   the page and its worker
#     o2t-web.js o2t-web.wasm              o2t for the worker, on files in memory
#     o2t.js o2t.wasm                      o2t for node, on the machine's files
#     *.dat                                the side files
#     fonts/                               the IPA Gothic fonts captions are drawn with
#     licenses/                            the licences of all of the above
# and a zip of it, whose path is the last line of the output. Installs what
# is missing and builds the dependencies once per machine
# (scripts/web-deps.sh, cached outside the checkout). Arguments go to the
# configure step.
#
#   O2T_JOBS  parallel jobs (default: the machine's cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=build-web

packages=(
  cmake ninja-build emscripten libcli11-dev
  # apt-get source unpacks with dpkg-source, xz the tarballs; zip packs.
  dpkg-dev xz-utils zip
  # The page carries these fonts; scripts/test-web.sh drives it in Chromium.
  fonts-ipafont-gothic chromium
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
nice -n 19 cmake --build "$build_dir" -j "$jobs" --target o2t o2t_web

# --- the folder and its zip -------------------------------------------------

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
name=ombrix-to-tavrin-$version-web
stage=dist/$name
rm -rf "$stage"
mkdir -p "$stage/fonts" "$stage/licenses"
cp web/index.html web/app.js web/worker.js web/zip.js "$stage/"
cp "$build_dir"/src/cli/o2t-web.js "$build_dir"/src/cli/o2t-web.wasm \
  "$build_dir"/src/cli/o2t.js "$build_dir"/src/cli/o2t.wasm "$build_dir"/src/cli/*.dat "$stage/"
fonts=/usr/share/fonts/opentype/ipafont-gothic
cp "$fonts/ipag.ttf" "$fonts/ipagp.ttf" "$stage/fonts/"
cp -R "$deps/share/licenses/." "$stage/licenses/"
install -D -m 644 /usr/share/doc/fonts-ipafont-gothic/copyright "$stage/licenses/ipafont/copyright"
# A static server need not list folders: the page links to this list.
{
  echo '<!DOCTYPE html><meta charset="utf-8"><title>Licences</title><ul>'
  (cd "$stage/licenses" && find . -type f ! -name index.html | sort | sed 's|^\./||') |
    sed 's|.*|<li><a href="&">&</a></li>|'
  echo '</ul>'
} >"$stage/licenses/index.html"

zip_path=$PWD/dist/$name.zip
rm -f "$zip_path"
(cd dist && zip -q -r -X "$zip_path" "$name")
echo "$zip_path"
