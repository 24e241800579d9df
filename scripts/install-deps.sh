#!/usr/bin/env bash
# Installs every Debian package that building, testing (Chromium opens the
# batch's page of pictures, man shows the manual pages, bash runs o2t's
# completion), running the GUI, the benchmarks, the fuzzers and the Debian
# package and its checks (lintian, desktop-file-validate, appstreamcli) need.
# Packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libpng-dev zlib1g-dev libdeflate-dev libfreetype-dev libfontconfig-dev libarchive-dev
  libcli11-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev
  fontconfig fonts-ipafont-gothic fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  xvfb xauth imagemagick
  chromium dpkg-dev
  man-db bash-completion lintian desktop-file-utils appstream
)

# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${packages[@]}"
