# shellcheck shell=bash
# Sourced by the scripts that build the Windows dependencies once per machine
# (scripts/windows-deps.sh, scripts/windows-qt.sh): what scripts/common.sh
# gives, messages, the check of the packages they use, and Debian's source
# packages. The source functions expect $cache (the script's cache folder)
# and $suite (the Debian release the pins name).

# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

me=$(basename "$0" .sh)
log() { printf '%s\n' "$*" >&2; }
die() { log "$me: $*"; exit 1; }

# require_packages PACKAGE...: stops unless each is installed.
require_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
      die "package $p is missing: scripts/build-windows.sh installs it"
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
