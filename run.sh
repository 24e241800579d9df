#!/usr/bin/env bash
# Installs what is missing, builds, and opens the converter on the bundled
# example skin (or the skin given). Without a display it converts headless.
set -euo pipefail
cd "$(dirname "$0")"

skin="${1:-examples/skins/Aozora/Aozora.ini}"

scripts/install-deps.sh
# The desktop program is what this opens: build it even where an earlier
# configuration of build/ left it out.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DO2T_BUILD_GUI=ON >/dev/null
cmake --build build -j "$(nproc)"

gui=build/src/app/OmbrixToTavrin
if [ -x "$gui" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$gui" "$skin"
fi

out="build/run-output"
mkdir -p "$out"
base="$(basename "${skin%.*}")"
echo "No display: converting $skin headless into $out/$base.ssf"
build/src/cli/o2t convert "$skin" -o "$out/$base.ssf"
