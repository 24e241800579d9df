#!/usr/bin/env bash
# Installs every Debian package that building, testing (Chromium opens the
# batch's page of pictures), running the GUI, the benchmarks, the fuzzers and
# the Debian package need. Packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libpng-dev zlib1g-dev libdeflate-dev libfreetype-dev libfontconfig-dev libarchive-dev
  libcli11-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev
  fontconfig fonts-ipafont-gothic fonts-dejavu-core
  clang libclang-rt-14-dev
  xvfb xauth imagemagick
  chromium dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
