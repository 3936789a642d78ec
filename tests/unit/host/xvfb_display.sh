# Sourced by the scripts that need a private X display: start_xvfb LOG starts Xvfb on the first
# free display from :90 on, sets DISPLAY and `xvfb` (its process id), and answers false when it
# did not come up. stop_xvfb ends it.
start_xvfb() {
  local display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp > "$1" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$display" ] || return 1
  export DISPLAY=":$display"
}

stop_xvfb() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null || true
}
