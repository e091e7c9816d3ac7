#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) and runs each one for a fixed time,
# seeded with the sample data and fuzz/seeds. Any crash, hang, leak or out-of-memory makes the
# script fail.
#   scripts/fuzz.sh [seconds-per-target] [target...]   (default 30 s, every target)
# MORVENA_FUZZ_JOBS sets how many targets run at once (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
bash scripts/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVENA_FUZZ=ON -DMORVENA_BUILD_TESTS=OFF -DMORVENA_BUILD_BENCH=OFF >/dev/null
if [ $# -gt 0 ]; then
  targets="$*"
else
  targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake --build "$build" -j "$(nproc)" --target sample_data $targets

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=${MORVENA_FUZZ_JOBS:-$(nproc)}

# Seeds: the sample data files and the inputs kept under fuzz/seeds.
seed() {
  local t=$1 corpus=$2 f
  case "$t" in
    fuzz_sutra_file | fuzz_ui_sutra_detail) cp -f "$build/bin/sutra.pni" "$corpus/" 2>/dev/null || true ;;
    fuzz_word_index) cp -f "$build/bin/rurire.idx" "$corpus/" 2>/dev/null || true ;;
    fuzz_text_search)
      # Topic byte, word length, word, then the sūtra file.
      if [ -f "$build/bin/sutra.pni" ]; then
        local i=0 w
        for w in a dhi "i " ka; do
          { printf "\\$(printf '%03o' "$i")\\$(printf '%03o' "${#w}")%s" "$w"; cat "$build/bin/sutra.pni"; } \
            > "$corpus/seed-$i"
          i=$((i + 1))
        done
      fi ;;
    fuzz_ui_rtf_reader) for f in fuzz/seeds/rtf/*; do [ -f "$f" ] && cp -f "$f" "$corpus/"; done ;;
    *) for f in fuzz/seeds/"${t#fuzz_}"/*; do [ -f "$f" ] && cp -f "$f" "$corpus/"; done ;;
  esac
  return 0
}

run_one() {
  local t=$1 corpus="$build/fuzz-corpus/$1"
  mkdir -p "$corpus"
  seed "$t" "$corpus"
  # Inputs up to 80 KiB: room for the sample sūtra file (63 KB) while runs stay quick.
  if "$build/bin/$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=81920 -print_final_stats=1 -artifact_prefix="$build/$t-" > "$build/$t.log" 2>&1; then
    echo "== $t: ${seconds}s, $(grep -E '^stat::number_of_executed_units' "$build/$t.log" | awk '{print $2}') runs," \
      "$(grep -E '^stat::average_exec_per_sec' "$build/$t.log" | awk '{print $2}') exec/s"
  else
    echo "FAILED: $t (see $build/$t.log)"
    tail -40 "$build/$t.log"
    return 1
  fi
}

status=0
running=0
for t in $targets; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
