# shellcheck shell=bash
# Sourced by the project's scripts: the Debian packages they install when
# missing, the project's version, and wine's programs and server for the
# Windows build's checks.

# The checkout, however the script was started and wherever it goes next.
o2t_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The parallel jobs of the builds: O2T_JOBS, else every core of the machine.
jobs=${O2T_JOBS:-$(nproc)}

# install_missing PACKAGE...: installs those that are not installed yet, in
# one apt-get run (through sudo when not root). It speaks on the standard
# error: the dependency scripts answer on the standard output.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  [[ ${#missing[@]} -gt 0 ]] || return 0
  echo "Installing: ${missing[*]}" >&2
  local as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q >&2
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# project_version: the version written once, in project() of CMakeLists.txt.
project_version() {
  sed -n 's/^project(OmbrixToTavrin VERSION \([0-9.]*\).*/\1/p' "$o2t_root/CMakeLists.txt"
}

# program_title: what the windows' titles begin with, the name (written once,
# in CMakeLists.txt) and the version, as kProgramTitle has it.
program_title() {
  local name
  name=$(sed -n 's/^set(O2T_PROGRAM_NAME "\(.*\)")$/\1/p' "$o2t_root/CMakeLists.txt")
  printf '%s %s\n' "$name" "$(project_version)"
}

# Debian installs these outside PATH.
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# build_wineprefix BUILD_DIR: the private wine prefix the Windows build in
# BUILD_DIR runs its programs in.
build_wineprefix() {
  sed -n 's/^O2T_WINEPREFIX:PATH=//p' "$1/CMakeCache.txt"
}

# start_wineserver: keeps one wine server up until the script ends (without
# one each wine start costs half a second or more). Its first client starts
# wine's background services, which would hold that client's output open for
# as long as the server lives: they start here, on /dev/null. wine's desktop
# takes the display of this first program.
# A server already up for the prefix (another build or test run of this
# machine) is used as it is, and left for its owner to stop.
start_wineserver() {
  if "$wineserver" -p 2>/dev/null; then
    trap '"$wineserver" -k 2>/dev/null || true' EXIT
  fi
  "$wine64" wineboot </dev/null >/dev/null 2>&1
}
