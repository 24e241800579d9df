#!/usr/bin/env bash
# Installs what is missing, checks that the C++ files are formatted, builds,
# and runs every test; then builds the GUI-free part once more under
# AddressSanitizer and UBSan and runs its tests.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Formatting first: it takes seconds, the builds take minutes.
scripts/check-format.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DO2T_SANITIZE=ON -DO2T_BUILD_GUI=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "All tests passed."
