#!/usr/bin/env bash
# Measures start-up of the real program (Release) as the user gets it: the time from launching the
# process until the browser has painted its first sūtra, and the process's peak memory. The program
# starts as always: it loads and shows its intro over the desktop, and the browser paints its first
# sūtra behind it. Beside it, in the same run and measured the same way, the yardstick: a bare Qt
# main window with a text pane. Data sets: the shipped sample data (the whole Aṣṭādhyāyī, 3,983
# sūtras) and a full-size generated corpus (4,500 sūtras). Screens: offscreen, and under an X server
# (Xvfb, 1920 × 1080, with a window manager when one is installed) when Xvfb is installed.
# Each figure is the minimum, median and maximum of the measured runs; the runs of the programs
# alternate, so that a busy moment of the machine falls on all of them alike. At the end, the median
# time of each start-up step of the program (what it reports with MORVENA_STARTUP_PROBE=1).
# Targets on the shipped file: at most twice the bare window, at most 70 MB.
#   scripts/measure-startup.sh [runs]   (default 15 measured runs per program and screen, after one warm-up)
#   MORVENA_MEASURE_SCREENS="offscreen xcb" chooses the screens; JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVENA_BUILD_TESTS=OFF -DMORVENA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target morvena morvena-bare-window morvena-mkdata sample_data

# The program finds its data beside the executable: the full-size corpus gets its own copy.
full="$build/startup-full"
if [ ! -f "$full/sutra.pni" ] || [ "$build/bin/morvena-mkdata" -nt "$full/sutra.pni" ]; then
  rm -rf "$full"
  "$build/bin/morvena-mkdata" --synthetic 4500 "$full" >/dev/null
fi
cp -f "$build/bin/morvena" "$full/morvena"

# Settings go to folders of this run, never to the user's.
scratch=$(mktemp -d)
xpids=()
# shellcheck source=scripts/private-x.sh
source scripts/private-x.sh
trap 'stop_private_x "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
export MORVENA_STARTUP_PROBE=1

# One run: prints "<ms from launch to first sūtra> <peak MB>" and keeps the program's steps line.
measure() {
  local program=$1 start line peak
  start=$(date +%s%N)
  # Each program keeps its own settings from run to run, as a user's program does.
  if ! XDG_CONFIG_HOME="$scratch/config.$2" /usr/bin/time -v "$program" > "$scratch/out" 2> "$scratch/err"; then
    echo "start-up failed:" >&2
    cat "$scratch/out" "$scratch/err" >&2
    return 1
  fi
  line=$(grep '^startup-probe ' "$scratch/out") || { echo "no probe line from $program" >&2; cat "$scratch/err" >&2; return 1; }
  grep '^startup-steps ' "$scratch/out" >> "$scratch/steps.$2" || true
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/err")
  awk -v line="$line" -v start="$start" -v peak="$peak" 'BEGIN {
    n = split(line, f, /[ =]/)
    for (i = 2; i < n; i += 2) v[f[i]] = f[i + 1]
    printf "%.0f %.1f\n", (v["epoch_ns"] - start) / 1e6, peak / 1024
  }'
}

# "min / median / max" of numbers, one a line.
stats() { sort -n | awk '{a[NR] = $1} END {printf "%s / %s / %s", a[1], a[int((NR + 1) / 2)], a[NR]}'; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

names=("bare window" "shipped file" "full size")
programs=("$build/bin/morvena-bare-window" "$build/bin/morvena" "$full/morvena")

# All three programs on one screen, their runs interleaved.
measure_screen() {
  local screen=$1 i k t m
  rm -f "$scratch"/ms.* "$scratch"/mb.* "$scratch"/steps.*
  for k in 0 1 2; do measure "${programs[$k]}" "$k" >/dev/null; done # warm-up: page cache, font cache
  rm -f "$scratch"/steps.*
  for ((i = 0; i < runs; i++)); do
    for k in 0 1 2; do
      read -r t m < <(measure "${programs[$k]}" "$k")
      [ -n "${t:-}" ] || exit 1
      echo "$t" >> "$scratch/ms.$k"
      echo "$m" >> "$scratch/mb.$k"
    done
  done
  echo
  echo "Start-up to the first sūtra painted, $screen, $runs runs each (min / median / max), load average $(cut -d' ' -f1-3 /proc/loadavg)"
  for k in 0 1 2; do
    printf '  %-13s %-22s ms   peak %-20s MB\n' "${names[$k]}" "$(stats < "$scratch/ms.$k")" "$(stats < "$scratch/mb.$k")"
  done
  local bare shipped fullsize mb
  bare=$(median < "$scratch/ms.0")
  shipped=$(median < "$scratch/ms.1")
  fullsize=$(median < "$scratch/ms.2")
  mb=$(sort -n "$scratch/mb.1" | tail -1)
  echo "  shipped file: $(ratio "$shipped" "$bare") × the bare window (median; target at most 2), peak ${mb} MB (target at most 70)"
  echo "  full size:    $(ratio "$fullsize" "$bare") × the bare window"
  # The program's own account of its steps (shipped file), each the median over the runs.
  if [ -s "$scratch/steps.1" ]; then
    echo "  steps of the shipped file's start-up, median ms:"
    awk '{ for (i = 2; i <= NF; i++) { split($i, kv, "="); if (!(kv[1] in seen)) { seen[kv[1]] = 1; order[++n] = kv[1] }
                                        v[kv[1], ++c[kv[1]]] = kv[2] } }
         END { for (j = 1; j <= n; j++) { k = order[j]; m = c[k]
                 for (a = 1; a <= m; a++) s[a] = v[k, a]
                 for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (s[b] < s[a]) { x = s[a]; s[a] = s[b]; s[b] = x }
                 med = s[int((m + 1) / 2)]
                 if (med >= 0.5) printf "    %-22s %7.1f\n", k, med } }' "$scratch/steps.1"
  fi
}

echo "shipped file: $(stat -c %s "$build/bin/sutra.pni") bytes; full size: 4,500 sūtras, $(stat -c %s "$full/sutra.pni") bytes"
screens=${MORVENA_MEASURE_SCREENS:-offscreen xcb}
for screen in $screens; do
  if [ "$screen" = offscreen ]; then
    QT_QPA_PLATFORM=offscreen measure_screen "offscreen"
  elif [ "$screen" = xcb ]; then
    if ! command -v Xvfb >/dev/null 2>&1; then
      echo
      echo "Under an X server: not measured (Xvfb is not installed)"
      continue
    fi
    start_private_x 1920x1080x24 "$scratch"
    display=$x_display
    wm=$x_wm
    DISPLAY=$display QT_QPA_PLATFORM=xcb measure_screen "under an X server (Xvfb 1920 × 1080, window manager: $wm)"
  fi
done
