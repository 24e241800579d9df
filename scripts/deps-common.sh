# shellcheck shell=bash
# Sourced by the scripts that build the Windows and WebAssembly dependencies
# once per machine (scripts/windows-deps.sh, scripts/windows-qt.sh,
# scripts/web-deps.sh) and by the builds that run them: messages, the check
# of the packages they use, the pins (scripts/dependency-pins), Debian's
# source packages, the cache folder and its stamped steps. The source
# functions expect $cache (the script's cache folder) and $suite (the Debian
# release the pins name).
# What scripts/common.sh gives comes with it ($jobs among it).

# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

me=$(basename "$0" .sh)
log() { printf '%s\n' "$*" >&2; }
die() { log "$me: $*"; exit 1; }
# The script that installs the packages these steps use.
installer=${installer:-scripts/build-windows.sh}

# require_tools TOOL...: stops unless each is on the PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || die "$tool is missing: $installer installs it"
  done
}

# require_packages PACKAGE...: stops unless each is installed.
require_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
      die "package $p is missing: $installer installs it"
  done
}

# use_pins NAME...: sets $suite and, for each NAME, NAME_source (the source
# package and version to fetch) from scripts/dependency-pins.
use_pins() {
  local pins=$o2t_root/scripts/dependency-pins name want
  suite=$(awk '$1 == "suite" { print $2 }' "$pins")
  [[ -n $suite ]] || die "no suite in $pins"
  for want in "$@"; do
    name=$(awk -v n="$want" '$1 == n { print $2 }' "$pins")
    [[ -n $name ]] || die "no pin for $want in $pins"
    printf -v "${want}_source" '%s' "$name"
  done
}

# apt-get source with a private configuration: a deb-src entry of our own and
# private lists and caches, so the system's apt setup stays as it is. The
# mirror is the one this machine's apt already uses for the suite.
apt_opts=()

apt_update_once() {
  [[ ${#apt_opts[@]} -eq 0 ]] || return 0
  local apt_dir=$cache/apt
  local mirror=${O2T_DEBIAN_MIRROR:-}
  if [[ -z $mirror ]]; then
    # shellcheck disable=SC2016 # apt expands these, not the shell
    mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
      awk -v s="$suite" '$2 == s { print $1; exit }')
  fi
  [[ -n $mirror ]] || die "no apt source serves '$suite'; set O2T_DEBIAN_MIRROR to a Debian mirror URI"
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$apt_dir/sources.list"
  apt_opts=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o Acquire::Languages=none
  )
  # As root apt downloads as _apt, which cannot write into our folders.
  [[ $(id -u) -eq 0 ]] && apt_opts+=(-o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" -q update >&2
}

# fetch_source NAME PACKAGE=VERSION: unpacks the Debian source, its patches
# applied, into $cache/src/NAME and sets $src to the tree.
fetch_source() {
  local dir=$cache/src/$1
  apt_update_once
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && apt-get "${apt_opts[@]}" -q source --only-source "$2") >&2
  src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d)
  [[ -n $src ]] || die "nothing unpacked from the source of $2"
}

# copy_licence NAME FILE...: a library's licence files, from the source
# fetched last, with Debian's record of it, into $prefix/share/licenses/NAME.
copy_licence() {
  local name=$1 file
  shift
  for file in "$@" debian/copyright; do
    install -D -m 644 "$src/$file" "$prefix/share/licenses/$name/$(basename "$file")"
  done
}

# copy_debian_record NAME:PACKAGE...: Debian's record of an installed
# package's licence, into $prefix/share/licenses/NAME.
copy_debian_record() {
  local pair
  for pair in "$@"; do
    install -D -m 644 "/usr/share/doc/${pair#*:}/copyright" "$prefix/share/licenses/${pair%%:*}/copyright"
  done
}

# open_cache KIND [PREFIX] < KEY-INPUT: hashes what stdin holds into a key,
# sets $cache, $prefix and $stamps to
# ${XDG_CACHE_HOME:-~/.cache}/ombrix-to-tavrin/KIND-<key>/ and its folders
# (the prefix named PREFIX, default "prefix"), and holds the folder's lock
# until the script ends: two clones building at once would share half-built
# trees.
open_cache() {
  local key
  key=$(sha256sum | cut -c1-16)
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/ombrix-to-tavrin/$1-$key
  prefix=$cache/${2:-prefix}
  stamps=$cache/stamps
  mkdir -p "$prefix" "$stamps"
  exec 9>"$cache/lock"
  flock 9
}

# cmake_build NAME SOURCE TARGET [CMAKE ARGS...]: configures with the
# project's own toolchain file ($toolchain) against the prefix, which it
# names as $prefix_variable, and builds TARGET with $jobs jobs.
cmake_build() {
  local name=$1 source=$2 target=$3
  shift 3
  local build=$cache/build/$name
  rm -rf "$build"
  nice -n 19 cmake -S "$source" -B "$build" -G Ninja --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -D"$prefix_variable"="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  nice -n 19 cmake --build "$build" -j "$jobs" --target "$target" >&2
}

# stamp_of NAME: the step's name, and a hash of its code (build_NAME), its
# pin (NAME_source) and what stamp_extra NAME prints, where the script has
# such a function.
stamp_of() {
  local name=$1 pin=${1}_source
  printf '%s-' "$name"
  {
    declare -f "build_$name"
    printf '%s\n' "${!pin:-}"
    if declare -F stamp_extra >/dev/null; then stamp_extra "$name"; fi
  } | sha256sum | cut -c1-16
}

# run_steps NAME...: runs build_NAME for each step whose stamp is missing
# (or that forced_steps names), writing its cold time into the stamp; then
# drops the sources and private apt lists, which only building needs. Only
# the report of `time` goes to the stamp: the step's own output goes to
# stderr through fd 3.
run_steps() {
  local name built=
  for name in "$@"; do
    if [[ -e $stamps/$(stamp_of "$name") && " ${forced_steps[*]:-} " != *" $name "* ]]; then
      continue
    fi
    log "== $me: $name"
    local TIMEFORMAT="$name %R s (user %U s, sys %S s)"
    { time "build_$name" 2>&3; } 3>&2 2>"$cache/time.tmp"
    log "== $me: $(cat "$cache/time.tmp")"
    rm -rf "$cache/src/$name" "$cache/build/$name"
    rm -f "$stamps/$name"-*
    mv "$cache/time.tmp" "$stamps/$(stamp_of "$name")"
    built=1
  done
  rm -rf "$cache/apt" "$cache/src" "$cache/build"
  if [[ -n $built ]]; then
    log "== $me: all steps, cold: $(cat "$stamps"/* | awk '{ t += $2 } END { printf "%.1f s", t }')"
  fi
}

# --- steps both dependency builds take as they are -------------------------

# No optional library. Its gzip module (for .pcf.gz fonts, which neither
# target has) would bring FreeType's own copy of zlib, whose symbols these
# targets cannot hide and which then clash with libz.a: ftoption.h,
# FreeType's place for such choices, turns the module into a stub.
build_freetype() {
  fetch_source freetype "$freetype_source"
  local options=$src/include/freetype/config/ftoption.h
  sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* & */|' "$options"
  grep -q '^/\* #define FT_CONFIG_OPTION_USE_ZLIB \*/$' "$options" || die "cannot turn off zlib in $options"
  cmake_build freetype "$src" all -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --install "$cache/build/freetype" >&2
}

# Header-only; the package's config file finds the headers relative to
# itself, so both are copied as they lie.
build_cli11() {
  install -d "$prefix/include" "$prefix/share/cmake"
  cp -R /usr/include/CLI "$prefix/include/"
  cp -R /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}
