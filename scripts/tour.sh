#!/usr/bin/env bash
# The headless tour: starts a session without a display and shows Vantrell as a user meets it
# (its launch menu with the imported Program Manager groups, a directory's files, the Tasks and
# Options menus, the Run, Preferences and Association dialogs, the caption icon and clock, the
# About box, the Quick Filer with a search, the configuration editor), then the installer in a
# session where Vantrell is not yet installed. It prints one line per screenshot saying what it
# shows.
# Usage: tour.sh VANTRELL [OUTPUT_DIR]   (--update-docs as the last argument also refreshes
# the pictures in docs/)
set -euo pipefail
bin="$(realpath "$1")"
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${2:-$here/build/tour}"
[ "$out" = "--update-docs" ] && out="$here/build/tour"
mkdir -p "$out"
out="$(realpath "$out")"
rm -rf "$out/root" "$out/fresh" "$out"/*.png

cd "$out"
"$bin" --headless --root "$out/root" --clock 1992-04-06T09:30 --script - <<'SCRIPT'
shot 01-start.png
key ctrl+alt+s
expect window class=LMENU visible
key a
key enter
wait 200
shot 02-menu-accessories.png
key esc
key d
key enter
wait 200
shot 03-drive-listing.png
key esc
key esc
key ctrl+alt+t
expect window class=LMENU visible
shot 04-tasks.png
key esc
key ctrl+alt+s
key o
key enter
wait 200
shot 05-options.png
key esc
key esc
key ctrl+alt+r
expect window title="Vantrell: Run" visible
type "notepad c:\\docs\\todo.txt"
shot 06-run.png
key enter
expect window title="Notepad - TODO.TXT"
wait 2500
shot 07-caption-icon-clock.png
click left 30 432
click left 60 260
expect window title="Vantrell: Preferences" visible
shot 08-preferences.png
key esc
key ctrl+alt+a
expect window title="Vantrell: Association" visible
shot 09-association.png
key esc
click left 30 432
click left 60 293
expect window title="About Vantrell" visible
shot 10-about.png
key enter
key ctrl+alt+q
expect window title="Quick Filer" visible
key alt+s
expect window title="Search" visible
type "*.txt"
click left 180 304
key enter
wait 1000
shot 11-quick-filer-search.png
key esc
key ctrl+alt+c
expect window title="Vantrell: Configuration" visible
shot 12-configuration.png
key esc
SCRIPT

"$bin" --headless --root "$out/fresh" --fresh-install --clock 1992-04-06T09:30 --script - <<'SCRIPT'
start A:\INSTALL.EXE
expect window title="Vantrell Installer" visible
shot 13-installer.png
key enter
shot 14-installer-directory.png
key enter
shot 15-installer-done.png
key n
shot 16-installer-group.png
SCRIPT

descriptions=(
  "01-start.png: the session at start: Program Manager with its groups and the Vantrell icon"
  "02-menu-accessories.png: the launch menu (Ctrl+Alt+S) with the imported Accessories group open"
  "03-drive-listing.png: the files of drive C: cascading out of the Drive C: item"
  "04-tasks.png: the Tasks menu (Ctrl+Alt+T) listing the open windows"
  "05-options.png: the Options menu with its time, date, memory and resources lines"
  "06-run.png: the Run dialog (Ctrl+Alt+R) with a typed command"
  "07-caption-icon-clock.png: Notepad started from it, with Vantrell's caption icon and clock"
  "08-preferences.png: the Preferences dialog from the icon's system menu"
  "09-association.png: the Association dialog (Ctrl+Alt+A)"
  "10-about.png: the About box"
  "11-quick-filer-search.png: the Quick Filer (Ctrl+Alt+Q) in two panes, the .TXT files of drive C: found by its Search"
  "12-configuration.png: the configuration editor (Ctrl+Alt+C) with the menu's top level beside the file pane"
  "13-installer.png: A:\\INSTALL.EXE in a session without Vantrell: its title dialog"
  "14-installer-directory.png: the installer's destination directory"
  "15-installer-done.png: the files copied, the installer offers to start Vantrell"
  "16-installer-group.png: the new Vantrell group in Program Manager"
)
echo "The tour's screenshots are in $out:"
for d in "${descriptions[@]}"; do echo "  $d"; done

if [ "${*: -1}" = "--update-docs" ]; then
  cp "$out/02-menu-accessories.png" "$here/docs/vantrell.png"
  cp "$out/11-quick-filer-search.png" "$here/docs/quick-filer.png"
  cp "$out/12-configuration.png" "$here/docs/configuration.png"
  cp "$out/15-installer-done.png" "$here/docs/installer.png"
  echo "Updated docs/vantrell.png, docs/quick-filer.png, docs/configuration.png and docs/installer.png"
fi
