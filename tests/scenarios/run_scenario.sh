#!/usr/bin/env bash
# Runs one scenario script in a fresh session root: run_scenario.sh VANTRELL ROOT SCRIPT
# [OPTION...], the options passed on to vantrell. The session's clock starts at one fixed moment,
# so that the caption clock and every date shown are the same in each run and the reference
# screenshots hold.
set -euo pipefail
vantrell="$1" root="$2" script="$3"
shift 3
rm -rf "$root"
exec "$vantrell" --headless --root "$root" --clock 1992-04-06T09:30 --script "$script" "$@"
