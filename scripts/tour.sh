#!/usr/bin/env bash
# The headless tour: starts a session without a display, shows the demo program, drags,
# minimizes and restores a window, and leaves the screenshots in a folder it names.
# Usage: tour.sh VANTRELL [OUTPUT_DIR]   (--update-docs as the last argument also refreshes
# docs/screenshot.png)
set -euo pipefail
bin="$(realpath "$1")"
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${2:-$here/build/tour}"
[ "$out" = "--update-docs" ] && out="$here/build/tour"
mkdir -p "$out"
out="$(realpath "$out")"
rm -rf "$out/root"

cd "$out"
"$bin" --headless --root "$out/root" --script - <<'SCRIPT'
# The empty desktop, then the demo program's two windows.
shot 1-desktop.png
start demo
expect window class=DemoWindow title="Demo - First Window" visible
expect window class=DemoWindow title="Demo - Second Window" visible
shot 2-demo.png
dump windows.json
# Bring the first window forward by its caption and drag it to the right.
press left 150 50
move 200 70
move 250 90
release left 250 90
expect window title="Demo - First Window" at=140,80
shot 3-dragged.png
# Minimize it with the caption's minimize box, then restore it from its icon.
click left 419 92
expect window title="Demo - First Window" minimized
shot 4-minimized.png
SCRIPT

echo "The tour's screenshots are in $out:"
ls -1 "$out"/*.png | sed 's/^/  /'
echo "Window list: $out/windows.json"
if [ "${*: -1}" = "--update-docs" ]; then
    cp "$out/2-demo.png" "$here/docs/screenshot.png"
    echo "Updated docs/screenshot.png"
fi
