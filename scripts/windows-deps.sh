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
# parallel jobs (default: the machine's cores). The source versions are
# pinned in scripts/dependency-pins.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD
toolchain=$repo/cmake/mingw-w64-x86_64.cmake

# Used as installed (compiler and runtime, zlib, the GoogleTest sources, the
# CLI11 headers): their versions go into the cache key instead.
system_packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  libz-mingw-w64-dev googletest libcli11-dev wine64
)
mingw_root=/usr/x86_64-w64-mingw32

# shellcheck source=scripts/deps-common.sh
source "$repo/scripts/deps-common.sh"
# Built from Debian's sources (zlib is the cross compiler's own).
use_pins libpng freetype libarchive libdeflate
require_packages "${system_packages[@]}"
require_tools cmake ninja apt-get dpkg-source flock sha256sum

# Each clone (CI's too) shares one build per key.
prefix_variable=O2T_WINDOWS_DEPS
open_cache windows < <(
  cat "$toolchain"
  dpkg-query -W -f='${Package} ${Version}\n' "${system_packages[@]}"
)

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

# The licences of what the Windows programs link, for the zip: each
# library's own files from its source with Debian's record of it, and
# Debian's record of the rest (zlib, CLI11, the mingw-w64 runtime and GCC's
# runtime, all linked statically).
build_licences() {
  rm -rf "$prefix/share/licenses"
  fetch_source libpng "$libpng_source"
  copy_licence libpng LICENSE
  fetch_source libdeflate "$libdeflate_source"
  copy_licence libdeflate COPYING
  fetch_source freetype "$freetype_source"
  copy_licence freetype LICENSE.TXT docs/FTL.TXT
  fetch_source libarchive "$libarchive_source"
  copy_licence libarchive COPYING
  copy_debian_record zlib:libz-mingw-w64-dev CLI11:libcli11-dev mingw-w64:mingw-w64-x86-64-dev \
    gcc-runtime:gcc-mingw-w64-x86-64-posix-runtime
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

# zlib first: the others link it.
run_steps zlib libpng libdeflate freetype libarchive googletest cli11 licences wine

printf '%s\n' "$prefix"
