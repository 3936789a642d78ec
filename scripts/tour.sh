#!/usr/bin/env bash
# The headless tour: starts a session without a display, shows the demo program, drags a
# window by its caption, minimizes and restores one, opens Vantrell's system menu, its About box
# and its Help, and leaves the screenshots in a folder it names.
# Usage: tour.sh VANTRELL [OUTPUT_DIR]   (--update-docs as the last argument also refreshes
# docs/screenshot.png)
set -euo pipefail
bin="$(realpath "$1")"
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${2:-$here/build/tour}"
[ "$out" = "--update-docs" ] && out="$here/build/tour"
mkdir -p "$out"
out="$(realpath "$out")"
rm -rf "$out/root" "$out"/*.png "$out/windows.json"

cd "$out"
"$bin" --headless --root "$out/root" --script - <<'SCRIPT'
# The session as it starts: Program Manager with its groups, Vantrell's icon; then the demo
# program's two overlapping windows.
shot 1-start.png
start demo
expect window class=DemoWindow title="Demo - First Window" visible
expect window class=DemoWindow title="Demo - Second Window" visible
shot 2-demo.png
dump windows.json
# Dragging the first window by its caption brings it forward and moves it.
press left 150 52
move 180 67
move 210 82
release left 210 82
expect window title="Demo - First Window" restored at=100,70
shot 3-dragged.png
# The second window's minimize box turns it into an icon; its system menu's Restore restores it.
click left 489 172
expect window title="Demo - Second Window" minimized
shot 4-minimized.png
click left 96 434
expect window class=#32768 visible
click left 120 284
expect window title="Demo - Second Window" restored at=200,160
shot 5-restored.png
# Vantrell's icon: its system menu, the About box, and Help showing README.TXT in Notepad with
# the caption icon and clock in Notepad's title bar.
click left 32 434
expect window class=#32768 visible
shot 6-vantrell-menu.png
click left 60 293
expect window title="About Vantrell" visible
shot 7-about.png
key enter
click left 32 434
click left 60 311
expect window title="Notepad - README.TXT" maximized
wait 2500
shot 8-help.png
SCRIPT

echo "The tour's screenshots are in $out:"
ls -1 "$out"/*.png | sed 's/^/  /'
echo "Window list: $out/windows.json"
if [ "${*: -1}" = "--update-docs" ]; then
    cp "$out/2-demo.png" "$here/docs/screenshot.png"
    echo "Updated docs/screenshot.png"
fi
