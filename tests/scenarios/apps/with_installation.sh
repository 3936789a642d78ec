#!/usr/bin/env bash
# Runs a scenario script in a fresh session whose C:\WINDOWS holds the PROGMAN.INI, WIN.INI and
# group files of a real Windows installation: with_installation.sh VANTRELL ROOT SCRIPT FOLDER.
set -euo pipefail
vantrell="$1" root="$2" script="$3" installation="$4"
rm -rf "$root"
"$vantrell" --headless --root "$root" --screenshot "$root.first.png" >/dev/null
cp "$installation"/* "$root/drives/C/WINDOWS/"
chmod u+w "$root/drives/C/WINDOWS/"*
exec "$vantrell" --headless --root "$root" --script "$script"
