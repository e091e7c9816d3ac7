#!/usr/bin/env bash
# Installs what is missing, builds Morvena with its tests and runs every test.
# MORVENA_TEST_SANITIZE=1 also runs the whole suite under AddressSanitizer and UBSan;
# MORVENA_TEST_FUZZ_SECONDS=N also runs each fuzz target for N seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

if [ "${MORVENA_TEST_SANITIZE:-0}" = "1" ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVENA_SANITIZE=ON -DMORVENA_BUILD_BENCH=OFF
  cmake --build build/asan -j "$jobs"
  # Leaks fail a test too; scripts/lsan.supp lists what third-party libraries keep on purpose.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
fi

if [ -n "${MORVENA_TEST_FUZZ_SECONDS:-}" ]; then
  bash scripts/fuzz.sh "$MORVENA_TEST_FUZZ_SECONDS"
fi
