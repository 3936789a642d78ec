#!/usr/bin/env bash
# Runs one scenario script in a fresh session root: run_scenario.sh VANTRELL ROOT SCRIPT.
set -euo pipefail
vantrell="$1" root="$2" script="$3"
rm -rf "$root"
exec "$vantrell" --headless --root "$root" --script "$script"
