#!/usr/bin/env bash
# The symbol check on a small build tree: two libraries of different folders each defining a
# function of one name fail with both objects named; the same names kept file-local, or inline,
# pass.
set -u
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_symbols.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

library() {  # library FOLDER NAME SOURCE: compiles SOURCE into build/FOLDER/libNAME.a
    mkdir -p "$work/build/$1"
    printf '%s\n' "$3" > "$work/$2.cpp"
    c++ -c "$work/$2.cpp" -o "$work/$2.cpp.o" && ar rcs "$work/build/$1/lib$2.a" "$work/$2.cpp.o"
}

expect() {  # expect pass|fail "what" "text the output must hold"
    local want=$1 what=$2 text=${3:-}
    output=$(python3 "$checker" "$work/build" 2>&1)
    status=$?
    if { [ "$want" = pass ] && [ $status -ne 0 ]; } || { [ "$want" = fail ] && [ $status -eq 0 ]; } ||
        ! grep -qF -- "$text" <<<"$output"; then
        echo "FAIL: $what: status $status, output: $output"
        failures=$((failures + 1))
    fi
}

library shell/editor editor 'void UpdateButtons() {} int editorData = 1;'
library shell/filer filer 'void UpdateButtons() {} int filerData = 2;'
expect fail "one function in two folders" "UpdateButtons(): defined in $work/build/shell/editor/libeditor.a:editor.cpp.o and in $work/build/shell/filer/libfiler.a:filer.cpp.o"

rm -rf "$work/build"
library shell/editor editor 'namespace { void UpdateButtons() {} } void (*editorHook)() = UpdateButtons;'
library shell/filer filer 'inline int Shared() { return 1; } static void UpdateButtons() {} int f() { UpdateButtons(); return Shared(); }'
library install install 'int Shared2() { return 2; }'
expect pass "file-local and inline names" "each defined once"

[ $failures -eq 0 ] && echo "symbol check: all cases behave" || exit 1
