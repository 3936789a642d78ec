#!/usr/bin/env bash
# Starts Vantrell in its window when there is a display, otherwise runs the headless tour.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
exec "$(dirname "$0")/tour.sh" "$bin"
