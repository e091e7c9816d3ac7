#!/usr/bin/env bash
# Installs what is missing, builds Morvena (Release) and starts it on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVENA_BUILD_TESTS=OFF -DMORVENA_BUILD_BENCH=OFF
cmake --build build/release --target morvena all
exec build/release/bin/morvena "$@"
