#!/usr/bin/env bash
# Starts Vantrell in its window when there is a display, otherwise runs the headless tour.
# The demo program starts with the window until the session starts programs of its own.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" --demo
fi
exec "$(dirname "$0")/tour.sh" "$bin"
