#!/usr/bin/env bash
# The window front-end at rest: starts `vantrell` in its window on a private Xvfb display, lets
# the session become idle, then prints the share of one core it used over a few seconds and its
# thread count. Skipped (exit 0 with a note) where Xvfb is missing or no X server can start.
# Usage: window_idle.sh VANTRELL [SECONDS]
set -euo pipefail
source "$(dirname "$0")/../../tests/unit/host/xvfb_display.sh"
vantrell="$1" seconds="${2:-5}"
command -v Xvfb > /dev/null || { echo "window_idle: skipped, no Xvfb"; exit 0; }
work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2> /dev/null || true
  stop_xvfb
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work/xvfb.log" || { echo "window_idle: skipped, Xvfb did not start"; exit 0; }

"$vantrell" --root "$work/session" > "$work/vantrell.log" 2>&1 &
app=$!
sleep 3  # start-up, and the session becoming idle
kill -0 "$app" 2> /dev/null || { echo "window_idle: vantrell ended:"; cat "$work/vantrell.log"; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
threads=$(awk '/^Threads:/ {print $2}' "/proc/$app/status")
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v th="$threads" \
  'BEGIN { printf "window_idle: %.2f %% of a core over %d s, %d threads\n", 100 * t / hz / s, s, th }'
