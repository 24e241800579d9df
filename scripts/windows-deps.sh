#!/usr/bin/env bash
# Builds, once per machine, the static 64-bit Windows libraries the cross
# build links (x86_64-w64-mingw32, posix threads): zlib, libpng, FreeType,
# libarchive and GoogleTest, plus the CLI11 headers, and a wine prefix to run
# the results in. Prints the install prefix on stdout; all else goes to stderr.
#
# Everything lives outside the checkout, in
#   ${XDG_CACHE_HOME:-~/.cache}/ombrix-to-tavrin/windows-<key>/
#     prefix/     what the toolchain file's O2T_WINDOWS_DEPS names
#     wine/       the wine prefix (the toolchain finds it beside prefix/)
#     stamps/     one file per step built, holding its cold time
# where <key> hashes the toolchain file and the versions of the Debian
# packages used as installed, so every clone (CI's too) shares one build.
# Each step is stamped with a hash of its own code and pin: a changed step
# (or a new one) is built again, the others are kept.
#
# Needs the packages scripts/build-windows.sh installs. O2T_JOBS sets the
# parallel jobs (default 2: the machine is shared with other builds).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD
toolchain=$repo/cmake/mingw-w64-x86_64.cmake

# Source packages, exact versions from the release suite: the security
# suite's newest source is not always served. When a point release replaces
# one of these, apt-get source fails here: move the pin to the new version.
suite=bookworm
libpng_source=libpng1.6=1.6.39-2+deb12u5
freetype_source=freetype=2.12.1+dfsg-5+deb12u4
libarchive_source=libarchive=3.6.2-1+deb12u4
libdeflate_source=libdeflate=1.14-1
# Used as installed (compiler and runtime, zlib, the GoogleTest sources, the
# CLI11 headers): their versions go into the cache key instead.
system_packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  libz-mingw-w64-dev googletest libcli11-dev wine64
)
mingw_root=/usr/x86_64-w64-mingw32

jobs=${O2T_JOBS:-2}

# shellcheck source=scripts/windows-common.sh
source "$repo/scripts/windows-common.sh"
require_packages "${system_packages[@]}"
for tool in cmake ninja apt-get dpkg-source flock sha256sum; do
  command -v "$tool" >/dev/null || die "$tool is missing: scripts/build-windows.sh installs it"
done

key=$({
  cat "$toolchain"
  dpkg-query -W -f='${Package} ${Version}\n' "${system_packages[@]}"
} | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ombrix-to-tavrin/windows-$key
prefix=$cache/prefix
stamps=$cache/stamps
mkdir -p "$prefix" "$stamps"

# Two clones building at once would share half-built trees: one at a time.
exec 9>"$cache/lock"
flock 9

# cmake_build NAME SOURCE TARGET [CMAKE ARGS...]: configures with the
# project's own toolchain file against the prefix, and builds TARGET.
cmake_build() {
  local name=$1 source=$2 target=$3
  shift 3
  local build=$cache/build/$name
  rm -rf "$build"
  nice -n 19 cmake -S "$source" -B "$build" -G Ninja --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DO2T_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  nice -n 19 cmake --build "$build" -j "$jobs" --target "$target" >&2
}

# --- one function per step -------------------------------------------------

# Debian's build, static archive only: with an import library beside it the
# find modules would pick the DLL.
build_zlib() {
  install -d "$prefix/include" "$prefix/lib"
  install -m 644 "$mingw_root/include/zlib.h" "$mingw_root/include/zconf.h" "$prefix/include/"
  install -m 644 "$mingw_root/lib/libz.a" "$prefix/lib/"
}

build_libpng() {
  fetch_source libpng "$libpng_source"
  cmake_build libpng "$src" all -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF
  cmake --install "$cache/build/libpng" >&2
}

# No optional library. Its gzip module (for .pcf.gz fonts, which Windows
# never has) would bring FreeType's own copy of zlib, whose symbols this
# target cannot hide and which then clash with libz.a: ftoption.h, FreeType's
# place for such choices, turns the module into a stub.
# Its own makefile knows mingw, and names the static library as Visual C++
# would; it is installed under the name the linker looks for. The header
# declares nothing dllimport unless LIBDEFLATE_DLL is defined.
build_libdeflate() {
  fetch_source libdeflate "$libdeflate_source"
  nice -n 19 make -C "$src" -j "$jobs" CC=x86_64-w64-mingw32-gcc-posix \
    AR=x86_64-w64-mingw32-ar CFLAGS=-O2 libdeflatestatic.lib >&2
  install -d "$prefix/include" "$prefix/lib"
  install -m 644 "$src/libdeflate.h" "$prefix/include/"
  install -m 644 "$src/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
}

build_freetype() {
  fetch_source freetype "$freetype_source"
  local options=$src/include/freetype/config/ftoption.h
  sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* & */|' "$options"
  grep -q '^/\* #define FT_CONFIG_OPTION_USE_ZLIB \*/$' "$options" || die "cannot turn off zlib in $options"
  cmake_build freetype "$src" all -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --install "$cache/build/freetype" >&2
}

# zlib only. Without POSIX_REGEX_LIB=NONE configure stops ("libgcc not
# found"). Its install target would build the DLL and the programs too, so
# only the static library is built, and installed by hand under the name
# FindLibArchive looks for.
build_libarchive() {
  fetch_source libarchive "$libarchive_source"
  local off=() feature
  for feature in MBEDTLS NETTLE OPENSSL LIBB2 LZ4 LZO LZMA ZSTD BZip2 LIBXML2 EXPAT PCREPOSIX \
    LIBGCC CNG TAR CPIO CAT XATTR ACL ICONV TEST INSTALL WERROR; do
    off+=("-DENABLE_$feature=OFF")
  done
  cmake_build libarchive "$src" archive_static -DENABLE_ZLIB=ON "${off[@]}" \
    -DPOSIX_REGEX_LIB=NONE -DBUILD_TESTING=OFF
  install -m 644 "$src/libarchive/archive.h" "$src/libarchive/archive_entry.h" "$prefix/include/"
  install -m 644 "$cache/build/libarchive/libarchive/libarchive_static.a" "$prefix/lib/libarchive.a"
}

build_googletest() {
  cmake_build googletest /usr/src/googletest all -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --install "$cache/build/googletest" >&2
}

# Header-only; the package's config file finds the headers relative to
# itself, so both are copied as they lie.
build_cli11() {
  install -d "$prefix/include" "$prefix/share/cmake"
  cp -R /usr/include/CLI "$prefix/include/"
  cp -R /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}

# The licences of what the Windows programs link, for the zip: each
# library's own files from its source with Debian's record of it, and
# Debian's record of the rest (zlib, CLI11, the mingw-w64 runtime and GCC's
# runtime, all linked statically).
build_licences() {
  local dir=$prefix/share/licenses
  rm -rf "$dir"
  copy_licence() { # NAME FILE...: from the source fetched last
    local name=$1 file
    shift
    for file in "$@" debian/copyright; do
      install -D -m 644 "$src/$file" "$dir/$name/$(basename "$file")"
    done
  }
  fetch_source libpng "$libpng_source"
  copy_licence libpng LICENSE
  fetch_source libdeflate "$libdeflate_source"
  copy_licence libdeflate COPYING
  fetch_source freetype "$freetype_source"
  copy_licence freetype LICENSE.TXT docs/FTL.TXT
  fetch_source libarchive "$libarchive_source"
  copy_licence libarchive COPYING
  local pair
  for pair in zlib:libz-mingw-w64-dev CLI11:libcli11-dev mingw-w64:mingw-w64-x86-64-dev \
    gcc-runtime:gcc-mingw-w64-x86-64-posix-runtime; do
    install -D -m 644 "/usr/share/doc/${pair#*:}/copyright" "$dir/${pair%%:*}/copyright"
  done
}

# A wine prefix of our own. Skins name Japanese Windows fonts, for which
# wine's GDI would hand out a Latin face: map them to the IPA fonts. The faces
# of wine's menus and dialogs in a Latin locale (Tahoma and the dialog
# aliases), which Debian's wine does not bring, would fall back to a serif
# one: they get the proportional IPA face too. regedit reads a version-5 file
# as UTF-16LE, which the Japanese names need.
build_wine() {
  local wp=$cache/wine
  rm -rf "$wp"
  local -x WINEPREFIX=$wp WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  "$wine64" wineboot --init >&2
  local reg=$cache/font-replacements.reg
  {
    printf '\xef\xbb\xbf'
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"MS Gothic"="IPAGothic"' '"MS PGothic"="IPAPGothic"' '"MS UI Gothic"="IPAPGothic"' \
      '"ＭＳ ゴシック"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' \
      '"Tahoma"="IPAPGothic"' '"MS Shell Dlg"="IPAPGothic"' '"MS Shell Dlg 2"="IPAPGothic"' \
      '"Microsoft Sans Serif"="IPAPGothic"' ''
  } | iconv -f UTF-8 -t UTF-16LE >"$reg"
  "$wine64" regedit /S "$(winepath_of "$reg")" >&2
  # The registry reaches the disk only when the server exits.
  "$wineserver" -w
  grep -q 'IPAPGothic' "$wp/user.reg" || die "the font replacements did not reach $wp/user.reg"
}

winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

# step NAME: runs build_NAME unless its stamp (the step's name, and a hash of
# its code and its pin) is there, and writes its cold time into the stamp.
# Only the report of `time` goes to the file: the step's own output goes to
# stderr through fd 3.
step() {
  local name=$1 pin=${1}_source
  local stamp
  stamp=$name-$({ declare -f "build_$name"; printf '%s\n' "${!pin:-}"; } | sha256sum | cut -c1-16)
  [[ -e $stamps/$stamp ]] && return 0
  log "== windows-deps: $name"
  local TIMEFORMAT="$name %R s (user %U s, sys %S s)"
  { time "build_$name" 2>&3; } 3>&2 2>"$cache/time.tmp"
  log "== windows-deps: $(cat "$cache/time.tmp")"
  rm -rf "$cache/src/$name" "$cache/build/$name"
  rm -f "$stamps/$name"-*
  mv "$cache/time.tmp" "$stamps/$stamp"
  built=1
}

# zlib first: the others link it.
built=
for name in zlib libpng libdeflate freetype libarchive googletest cli11 licences wine; do
  step "$name"
done
# Sources and private apt lists are only needed while building.
rm -rf "$cache/apt" "$cache/src" "$cache/build"
if [[ -n $built ]]; then
  log "== windows-deps: all steps, cold: $(cat "$stamps"/* | awk '{ t += $2 } END { printf "%.1f s", t }')"
fi

printf '%s\n' "$prefix"
