#!/usr/bin/env bash
# Types 1,000 mixed-case characters into Notepad in the real window through xdotool on a
# private Xvfb display, saves with the File menu's hot key followed at once by its item, and
# compares the saved file: Shift kept right through fast typing, and keys after a hot key
# reaching the menu it opened. Exit 77 (skipped) without Xvfb or xdotool or an X server.
# Usage: window_typing_test.sh VANTRELL WORK_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_display.sh"
vantrell="$1" work="$2"
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "skipped: no Xvfb or xdotool"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
# The session and Xvfb are asked to end, and made to after three seconds: the test never waits
# on them.
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2> /dev/null || true
  stop_xvfb
  for _ in $(seq 30); do [ -n "$(jobs -pr)" ] || break; sleep 0.1; done
  jobs -pr | xargs -r kill -9 2> /dev/null || true
}
trap cleanup EXIT
start_xvfb "$work/xvfb.log" || { echo "skipped: Xvfb did not start"; exit 77; }

# A default session whose WIN.INI starts Notepad on an empty file.
root="$work/session"
"$vantrell" --headless --root "$root" > /dev/null
windows="$root/drives/C/WINDOWS"
sed -i 's/^run=.*$/run=C:\\WINDOWS\\NOTEPAD.EXE C:\\DOCS\\TYPED.TXT\r/' "$windows/WIN.INI"
: > "$root/drives/C/DOCS/TYPED.TXT"

# 20 lines of 50 letters, upper and lower case mixed in no pattern a keyboard would help.
text=$(awk 'BEGIN { srand(31); for (l = 0; l < 20; l++) { s = ""; for (i = 0; i < 50; i++) {
  c = int(rand() * 52); s = s sprintf("%c", c < 26 ? 65 + c : 97 + c - 26) } print s } }')

"$vantrell" --root "$root" > "$work/vantrell.log" 2>&1 &
app=$!
window=$(timeout 10 xdotool search --sync --name '^Vantrell$' | head -1 || true)
[ -n "$window" ] || { echo "the session's window did not appear"; cat "$work/vantrell.log"; exit 1; }
sleep 1  # Notepad opening
# Without a window manager the focus may never be confirmed: then the typing cannot be tried.
timeout 10 xdotool windowfocus --sync "$window" || { echo "skipped: the window took no focus"; exit 77; }
# A line at a time: xdotool types a newline as a key no keyboard has.
while IFS= read -r line; do
  timeout 30 xdotool type --delay 1 "$line"
  timeout 10 xdotool key --delay 1 Return
done <<< "$text"
timeout 10 xdotool key --delay 1 alt+f s

# Notepad writes the file with CR LF line ends.
expected="$work/expected.txt"
printf '%s\n' "$text" | sed 's/$/\r/' > "$expected"
saved="$root/drives/C/DOCS/TYPED.TXT"
for _ in $(seq 100); do
  [ -s "$saved" ] && cmp -s "$saved" "$expected" && { echo "typed text saved intact"; exit 0; }
  sleep 0.1
done
echo "the saved text differs from what was typed:"
cmp "$saved" "$expected" || true
echo "upper-cased: $(cmp -l "$saved" "$expected" 2> /dev/null | wc -l) of $(wc -c < "$expected") bytes differ"
exit 1
