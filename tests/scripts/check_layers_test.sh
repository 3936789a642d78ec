#!/usr/bin/env bash
# The layer check on small trees: a clean one passes; an upward include, an upward link, a
# private platform header seen by a program and a cycle each fail with the file named.
set -u
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

make_tree() {  # a tree with three layers: shell/core < shell/menu < shell/main
    rm -rf "$work/t"
    mkdir -p "$work/t/scripts" "$work/t/shell/core" "$work/t/shell/menu" "$work/t/shell/main" \
        "$work/t/platform/kernel" "$work/t/platform/include/win16"
    printf 'platform/kernel:\nshell/core:\nshell/menu: shell/core\nshell/main: shell/menu shell/core\n' \
        > "$work/t/scripts/layers.txt"
    echo '#pragma once' > "$work/t/platform/include/win16/windows.h"
    echo '#pragma once' > "$work/t/platform/kernel/task.h"
    echo '#pragma once' > "$work/t/shell/core/text.h"
    echo '#include "shell/core/text.h"' > "$work/t/shell/menu/items.h"
    printf '#include "win16/windows.h"\n#include "shell/menu/items.h"\n' > "$work/t/shell/main/main.cpp"
    echo 'vantrell_library(core DELIVERABLE)' > "$work/t/shell/core/CMakeLists.txt"
    echo 'vantrell_library(menu DELIVERABLE DEPS core)' > "$work/t/shell/menu/CMakeLists.txt"
    echo 'vantrell_library(main DELIVERABLE DEPS menu core)' > "$work/t/shell/main/CMakeLists.txt"
}

expect() {  # expect pass|fail "what" "text the output must hold"
    local want=$1 what=$2 text=${3:-}
    output=$(python3 "$checker" "$work/t" 2>&1)
    status=$?
    if { [ "$want" = pass ] && [ $status -ne 0 ]; } || { [ "$want" = fail ] && [ $status -eq 0 ]; } ||
        { [ -n "$text" ] && ! grep -qF -- "$text" <<< "$output"; }; then
        echo "FAILED: $what (exit $status): $output"
        failures=$((failures + 1))
    fi
}

make_tree
expect pass "a clean tree"
make_tree; echo '#include "shell/main/main.h"' >> "$work/t/shell/core/text.h"; touch "$work/t/shell/main/main.h"
expect fail "an include pointing up" "shell/core/text.h: includes"
make_tree; echo 'vantrell_library(core DELIVERABLE DEPS menu)' > "$work/t/shell/core/CMakeLists.txt"
expect fail "a link pointing up" "target core (shell/core) links menu"
make_tree; echo '#include "platform/kernel/task.h"' >> "$work/t/shell/menu/items.h"
expect fail "a program seeing a private platform header" "shell/menu/items.h"
make_tree; printf 'shell/core: shell/menu\nshell/menu: shell/core\nshell/main: shell/menu\nplatform/kernel:\n' > "$work/t/scripts/layers.txt"
expect fail "a cycle in the layer order" "cycle"
make_tree; mkdir -p "$work/t/shell/stray"; touch "$work/t/shell/stray/x.cpp"
expect fail "a folder without a layer" "shell/stray/x.cpp"

if [ $failures -eq 0 ]; then echo "6 passed, 0 failed"; exit 0; fi
echo "$((6 - failures)) passed, $failures failed"; exit 1
