#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) and runs each one for a fixed time,
# seeded with the sample data. Any crash, hang, leak or out-of-memory makes the script fail.
#   scripts/fuzz.sh [seconds-per-target]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bash scripts/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVENA_FUZZ=ON -DMORVENA_BUILD_TESTS=OFF -DMORVENA_BUILD_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
cmake --build "$build" -j "$(nproc)" --target sample_data $targets

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in $targets; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  # Seeds: the sample data files and the fixtures the tests keep.
  case "$t" in
    fuzz_sutra_file) cp -f "$build/bin/sutra.pni" "$corpus/" 2>/dev/null || true ;;
    fuzz_word_index) cp -f "$build/bin/rurire.idx" "$corpus/" 2>/dev/null || true ;;
    fuzz_ui_rtf_reader) for f in fuzz/seeds/rtf/*; do [ -f "$f" ] && cp -f "$f" "$corpus/"; done ;;
    *) for f in fuzz/seeds/"${t#fuzz_}"/*; do [ -f "$f" ] && cp -f "$f" "$corpus/"; done ;;
  esac
  echo "== $t: ${seconds}s"
  if ! "$build/bin/$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=262144 -print_final_stats=0 -artifact_prefix="$build/$t-" 2> "$build/$t.log"; then
    echo "FAILED: $t (see $build/$t.log)"
    tail -40 "$build/$t.log"
    status=1
  else
    grep -E '^(#[0-9]+|Done)' "$build/$t.log" | tail -1 || true
  fi
done
exit $status
