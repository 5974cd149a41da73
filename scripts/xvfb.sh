# Sourced: private virtual display for test runs.
#   start_private_display  starts Xvfb on a free display number and sets DISPLAY.
#   stop_private_display   stops it again.
# With NETDISK_SHARED_DISPLAY=1 all runs on this machine share display :95,
# which is started once and left running. All processes of one wineserver
# must use the same X display: Wine's X11 driver aborts with BadWindow when
# a window made through one display is handled through another.
start_private_display() {
  if [ "${NETDISK_SHARED_DISPLAY:-0}" = 1 ]; then
    export DISPLAY=:95
    xdpyinfo >/dev/null 2>&1 && return 0
    (setsid Xvfb :95 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &)
    for _ in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "xvfb: shared display :95 did not start" >&2
    return 1
  fi
  local n
  for n in $(seq 91 140); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      kill "$xvfb_pid" 2>/dev/null || true
    fi
  done
  echo "xvfb: no free display" >&2
  return 1
}
stop_private_display() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
