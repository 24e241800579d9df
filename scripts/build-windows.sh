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

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

deps=$(O2T_JOBS=$jobs scripts/windows-deps.sh)

# A new dependency build lives under a new key, and the cache of a build
# folder configured against the old one still names the old libraries: then
# start it afresh. The prefix each configure ran against is noted beside it.
marker=$build_dir/windows-deps-prefix
fresh=()
if [[ -f $build_dir/CMakeCache.txt && "$(cat "$marker" 2>/dev/null)" != "$deps" ]]; then
  fresh=(--fresh)
fi
mkdir -p "$build_dir"
printf '%s\n' "$deps" >"$marker"

# The toolchain file must be named by an absolute path: CMake resolves a
# relative one against the build folder.
nice -n 19 cmake "${fresh[@]}" -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DO2T_WINDOWS_DEPS="$deps" \
  -DO2T_BUILD_GUI=OFF -DO2T_BUILD_TESTS=ON "$@"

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

# One top folder holding the program, its side files (as the build put them
# beside it), the read-me and the licences of everything linked in.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
name=ombrix-to-tavrin-$version-windows-x64
stage=$build_dir/dist/$name
rm -rf "$stage"
mkdir -p "$stage" dist
x86_64-w64-mingw32-strip -o "$stage/o2t.exe" "$build_dir/src/cli/o2t.exe"
cp "$build_dir"/src/cli/*.dat "$stage/"
# Windows's own editor wants CRLF; the version comes from the build.
sed "s/@VERSION@/$version/; s/\$/\r/" packaging/windows/README.txt >"$stage/README.txt"
cp -R "$deps/share/licenses" "$stage/licenses"
zip_path=$PWD/dist/$name.zip
rm -f "$zip_path"
(cd "$build_dir/dist" && zip -q -r -X "$zip_path" "$name")
echo "$zip_path"
