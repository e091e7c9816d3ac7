#!/usr/bin/env bash
# Walks the whole user interface under Xvfb with openbox, at 1600x1000 and at 1024x768: every
# window, every menu opened, every menu item and toolbar button triggered, every dialog it opens,
# first in Roman and then with every window in Devanagari, each step grabbed to a PNG file.
#
#     scripts/walk-ui.sh [build-folder] [out-folder]
#
# build-folder defaults to build/test (it must hold bin/morvena-walk), out-folder to build/walk.
# The PNG files land in <out-folder>/<width>x<height>/, the walk's log beside them (walk.log) and
# whatever the program wrote to stderr (stderr.log). Fails when the program wrote any line to
# stderr or the walk did not end. Displays :38 and :39 are used; WALK_DISPLAYS and WALK_SIZES
# change them (WALK_SIZES=1024x768 WALK_DISPLAYS=:39 walks one size).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
out=${2:-build/walk}
# A relative out-folder is taken from the checkout's top; the fresh home below needs a whole path.
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
walker="$build/bin/morvena-walk"
[ -x "$walker" ] || { echo "walk-ui: $walker not built (cmake --build $build --target morvena-walk)" >&2; exit 2; }
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "walk-ui: $tool missing (apt-get install xvfb openbox)" >&2; exit 2; }
done
read -r -a displays <<<"${WALK_DISPLAYS:-:38 :39}"
read -r -a sizes <<<"${WALK_SIZES:-1600x1000 1024x768}"
status=0
for i in "${!sizes[@]}"; do
  size=${sizes[$i]}
  display=${displays[$i]}
  dir="$out/$size"
  rm -rf "$dir"
  mkdir -p "$dir/home" && chmod 700 "$dir/home"
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  # A fresh home: the walk adds examples and changes settings, none of which may stay.
  env -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_DATA_HOME="$dir/home/.local/share" XDG_RUNTIME_DIR="$dir/home" \
    timeout 1200 "$walker" "$dir" >"$dir/walk.log" 2>"$dir/stderr.log"
  rc=$?
  kill "$wm" "$xvfb" 2>/dev/null
  wait "$wm" "$xvfb" 2>/dev/null
  grabs=$(ls "$dir"/*.png 2>/dev/null | wc -l)
  warnings=$(wc -l <"$dir/stderr.log")
  echo "walk-ui $size: exit $rc, $grabs grabs, $warnings lines on stderr ($dir)"
  if [ "$warnings" -gt 0 ]; then
    sed 's/^/  stderr: /' "$dir/stderr.log" | sort | uniq -c | sort -rn | head -20
    status=1
  fi
  grep -c '^dialog ' "$dir/walk.log" | sed 's/^/  dialogs: /'
  grep ': greyed$' "$dir/walk.log" | sed 's/^/  /'
  [ "$rc" -eq 0 ] || status=1
done
exit $status
