#!/usr/bin/env bash
# Measures start-up of the real program (Release, offscreen, no intro): the time from launching the
# process until the browser has painted its first sūtra, and the process's peak memory, beside a bare
# Qt window with a text pane measured the same way in the same run: on the shipped sample data (the
# whole Aṣṭādhyāyī, 3,983 sūtras) and on a full-size generated corpus (4,500 sūtras). Targets on the
# shipped file: at most twice the bare window, at most 200 ms on a quiet machine, at most 70 MB.
#   scripts/measure-startup.sh [runs]   (default 5 measured runs per data set, after one warm-up)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVENA_BUILD_TESTS=OFF -DMORVENA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target morvena morvena-bare-window morvena-mkdata sample_data

# The program finds its data beside the executable: the full-size corpus gets its own copy.
full="$build/startup-full"
if [ ! -f "$full/sutra.pni" ] || [ "$build/bin/morvena-mkdata" -nt "$full/sutra.pni" ]; then
  rm -rf "$full"
  "$build/bin/morvena-mkdata" --synthetic 4500 "$full" >/dev/null
fi
cp -f "$build/bin/morvena" "$full/morvena"

# Settings go to a folder of this run, never to the user's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
export MORVENA_STARTUP_PROBE=1

# One run: prints "<ms from launch to first sūtra> <peak MB> <ms the program counts from its start>".
measure() {
  local program=$1 start line peak
  start=$(date +%s%N)
  if ! /usr/bin/time -v "$program" > "$scratch/out" 2> "$scratch/err"; then
    echo "start-up failed:" >&2
    cat "$scratch/out" "$scratch/err" >&2
    return 1
  fi
  line=$(grep '^startup-probe ' "$scratch/out") || { echo "no probe line from $program" >&2; cat "$scratch/err" >&2; return 1; }
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/err")
  awk -v line="$line" -v start="$start" -v peak="$peak" 'BEGIN {
    n = split(line, f, /[ =]/)
    for (i = 2; i < n; i += 2) v[f[i]] = f[i + 1]
    printf "%.0f %.1f %.0f\n", (v["epoch_ns"] - start) / 1e6, peak / 1024, v["first_sutra_ms"]
  }'
}

report() {
  local name=$1 program=$2 i
  local -a ms=() mb=()
  measure "$program" >/dev/null # warm-up: files in the page cache, fonts cached
  for ((i = 0; i < runs; i++)); do
    read -r t m own < <(measure "$program")
    [ -n "${t:-}" ] || exit 1
    ms+=("$t")
    mb+=("$m")
  done
  local best_ms # median_ms and max_mb stay set for the summary
  median_ms=$(printf '%s\n' "${ms[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  best_ms=$(printf '%s\n' "${ms[@]}" | sort -n | head -1)
  max_mb=$(printf '%s\n' "${mb[@]}" | sort -n | tail -1)
  printf '%-13s median %5s ms, best %5s ms, peak %6s MB   (runs: %s ms)\n' "$name" "$median_ms" "$best_ms" "$max_mb" "${ms[*]}"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "Start-up to the first sūtra shown, offscreen, ${runs} runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "shipped file: $(stat -c %s "$build/bin/sutra.pni") bytes; full size: 4,500 sūtras, $(stat -c %s "$full/sutra.pni") bytes"
report "bare window" "$build/bin/morvena-bare-window"
bare=$median_ms
report "shipped file" "$build/bin/morvena"
shipped=$median_ms shipped_mb=$max_mb
report "full size" "$full/morvena"
full=$median_ms
echo "shipped file: $(ratio "$shipped" "$bare") × the bare window (target at most 2), ${shipped} ms (target at most 200 on a quiet machine), ${shipped_mb} MB (target at most 70)"
echo "full size:    $(ratio "$full" "$bare") × the bare window"
