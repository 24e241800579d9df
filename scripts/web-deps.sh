#!/usr/bin/env bash
# Builds, once per machine, the static WebAssembly libraries the web build
# links (Debian's emscripten, no threads): zlib, libpng, libdeflate, FreeType
# and libarchive from Debian's sources, plus the CLI11 headers and the
# licences. Prints the install prefix on stdout; all else goes to stderr.
#
# Everything lives outside the checkout, in
#   ${XDG_CACHE_HOME:-~/.cache}/ombrix-to-tavrin/web-<key>/
#     prefix/     what the toolchain file's O2T_WEB_DEPS names
#     stamps/     one file per step built, holding its cold time
# where <key> hashes the toolchain file and the versions of the Debian
# packages used as installed, so every clone (CI's too) shares one build.
# Each step is stamped with a hash of its own code and pin: a changed step
# (or a new one) is built again, the others are kept.
#
# libarchive's configure runs every check through the compiler, which under
# emscripten takes a quarter of an hour on 2 cores. Its answers for this
# target are given in scripts/web/libarchive-checks.cmake (written by
# O2T_WEB_RECHECK=1, which runs the checks and keeps what they found).
#
# Needs the packages scripts/build-web.sh installs. O2T_JOBS sets the
# parallel jobs (default: the machine's cores). The source versions are
# pinned in scripts/dependency-pins.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD
toolchain=$repo/cmake/emscripten-wasm.cmake
checks=$repo/scripts/web/libarchive-checks.cmake

# Used as installed: their versions go into the cache key instead.
system_packages=(emscripten libcli11-dev)

recheck=${O2T_WEB_RECHECK:-0}
[[ -f $checks ]] || recheck=1
# emscripten's tools run under Debian's node, whose modules lie outside
# node's own search path.
export NODE_PATH=/usr/share/nodejs

installer=scripts/build-web.sh
# shellcheck source=scripts/deps-common.sh
source "$repo/scripts/deps-common.sh"
use_pins zlib libpng freetype libarchive libdeflate
require_packages "${system_packages[@]}"
require_tools cmake ninja apt-get dpkg-source flock sha256sum emcc emar

# Each clone (CI's too) shares one build per key.
prefix_variable=O2T_WEB_DEPS
open_cache web < <(
  cat "$toolchain"
  dpkg-query -W -f='${Package} ${Version}\n' "${system_packages[@]}"
)

# --- one function per step -------------------------------------------------

# Its own build scripts would make a shared library too, which this target
# has not: the static library's sources, compiled as they are.
build_zlib() {
  fetch_source zlib "$zlib_source"
  local obj=$cache/build/zlib f
  mkdir -p "$obj"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    nice -n 19 emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$obj/$f.o" >&2
  done
  install -d "$prefix/include" "$prefix/lib"
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o >&2
  install -m 644 "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

# Without hardware optimisations: this target calls itself x86, and the SSE
# filters do not build for it.
build_libpng() {
  fetch_source libpng "$libpng_source"
  cmake_build libpng "$src" all -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  cmake --install "$cache/build/libpng" >&2
}

build_libdeflate() {
  fetch_source libdeflate "$libdeflate_source"
  nice -n 19 make -C "$src" -j "$jobs" CC=emcc AR=emar CFLAGS=-O2 libdeflate.a >&2
  install -d "$prefix/include" "$prefix/lib"
  install -m 644 "$src/libdeflate.h" "$prefix/include/"
  install -m 644 "$src/libdeflate.a" "$prefix/lib/libdeflate.a"
}


# zlib only, no iconv: entry names are read as bytes and converted by the
# core. The shared target is a static library here too, and both would be
# named libarchive.a: the static one keeps its own name and is installed
# under the name FindLibArchive looks for. The answers of configure's checks
# come from $checks unless O2T_WEB_RECHECK=1 asks for the checks to run.
build_libarchive() {
  fetch_source libarchive "$libarchive_source"
  local lists=$src/libarchive/CMakeLists.txt
  sed -i '/SET_TARGET_PROPERTIES(archive_static PROPERTIES OUTPUT_NAME archive)/d' "$lists"
  grep -q 'OUTPUT_NAME archive)' "$lists" && die "cannot rename the static library in $lists"
  local off=() feature given=()
  for feature in MBEDTLS NETTLE OPENSSL LIBB2 LZ4 LZO LZMA ZSTD BZip2 LIBXML2 EXPAT PCREPOSIX \
    LIBGCC CNG TAR CPIO CAT XATTR ACL ICONV TEST INSTALL WERROR; do
    off+=("-DENABLE_$feature=OFF")
  done
  [[ $recheck == 1 ]] || given=(-C "$checks")
  cmake_build libarchive "$src" archive_static "${given[@]}" -DENABLE_ZLIB=ON "${off[@]}" \
    -DPOSIX_REGEX_LIB=NONE -DBUILD_TESTING=OFF
  if [[ $recheck == 1 ]]; then
    mkdir -p "$(dirname "$checks")"
    write_checks "$cache/build/libarchive/CMakeCache.txt" >"$checks"
    log "== web-deps: wrote $checks"
  fi
  install -m 644 "$src/libarchive/archive.h" "$src/libarchive/archive_entry.h" "$prefix/include/"
  install -m 644 "$cache/build/libarchive/libarchive/libarchive_static.a" "$prefix/lib/libarchive.a"
}

# write_checks CACHE: the results of configure's checks in a cache, as an
# initial cache for cmake -C.
write_checks() {
  printf '%s\n' "# What libarchive's configure finds for Debian's emscripten (no threads)," \
    "# so that a cold build need not ask the compiler again. Written by" \
    "# O2T_WEB_RECHECK=1 scripts/web-deps.sh."
  sed -n -E 's/^((HAVE|SIZEOF|HAS|ICONV|SYSTEM|LIBC|LSTAT|MAJOR|STRERROR|ARCHIVE|CMAKE_HAVE|SIZE_OF|LIBMD|SAFE_TO|TIME_WITH)[A-Za-z0-9_]*):INTERNAL=(.*)$/set(\1 "\3" CACHE INTERNAL "")/p' "$1" |
    sort
}


# The licences of what the page links: each library's own files from its
# source with Debian's record of it, and Debian's record of the rest.
build_licences() {
  rm -rf "$prefix/share/licenses"
  fetch_source zlib "$zlib_source"
  copy_licence zlib
  fetch_source libpng "$libpng_source"
  copy_licence libpng LICENSE
  fetch_source libdeflate "$libdeflate_source"
  copy_licence libdeflate COPYING
  fetch_source freetype "$freetype_source"
  copy_licence freetype LICENSE.TXT docs/FTL.TXT
  fetch_source libarchive "$libarchive_source"
  copy_licence libarchive COPYING
  copy_debian_record CLI11:libcli11-dev emscripten:emscripten
}

# The answers of libarchive's checks count as its code.
stamp_extra() { [[ $1 != libarchive || ! -f $checks ]] || cat "$checks"; }
forced_steps=()
[[ $recheck != 1 ]] || forced_steps=(libarchive)

# zlib first: the others link it.
run_steps zlib libpng libdeflate freetype libarchive cli11 licences

printf '%s\n' "$prefix"
