# Sourced by the measuring scripts (bench.sh, measure-startup.sh). They measure under an X server of
# their own, never the user's: an Xvfb on a free display, with a window manager when one is installed.
#   start_private_x SIZE SCRATCH   e.g. start_private_x 1920x1080x24 "$scratch"
# sets x_display (":N") and x_wm (the window manager's name, or "none") and appends the processes it
# started to the caller's array xpids, which the caller's cleanup kills. Returns 1 when the server
# gives no display within five seconds.
start_private_x() {
  local size=$1 scratch=$2 candidate
  # -noreset: a server that starts over when its last client goes turns away a client that connects
  # meanwhile, as the next measured run may.
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3> "$scratch/display" 2>/dev/null &
  xpids+=($!)
  for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  if [ ! -s "$scratch/display" ]; then
    echo "Xvfb gave no display" >&2
    return 1
  fi
  x_display=":$(head -1 "$scratch/display")"
  x_wm=none
  for candidate in openbox xfwm4 metacity twm; do
    if command -v "$candidate" >/dev/null 2>&1; then
      DISPLAY=$x_display "$candidate" >/dev/null 2>&1 &
      xpids+=($!)
      x_wm=$candidate
      sleep 1 # the manager takes the screen before the first window maps
      break
    fi
  done
}

# Kills what start_private_x started and removes the scratch folder.
stop_private_x() {
  local p
  for p in "${xpids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$1"
}
