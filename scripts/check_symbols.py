#!/usr/bin/env python3
"""Fails when two object files of the session's libraries define the same global symbol. The
programs are linked from static libraries, and the linker takes the first definition it meets
without a word, so a second function of the same name would silently call the first one."""
import os
import subprocess
import sys

# The build tree to check, and the folders of it whose libraries go into the session.
BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
FOLDERS = ("platform", "shell", "hooklib", "install")
# Types of nm for a strong definition: code, data, zero-filled and read-only data.
STRONG = set("TDBR")


def libraries():
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(BUILD, folder)):
            for name in sorted(files):
                if name.startswith("lib") and name.endswith(".a"):
                    yield os.path.join(base, name)


def definitions(library):
    """(symbol, object) for every strong global definition in the library."""
    out = subprocess.run(["nm", "--defined-only", "-g", "-A", library], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        # "library:object:address type symbol"
        fields = line.split()
        if len(fields) == 3 and fields[1] in STRONG:
            yield fields[2], fields[0].rsplit(":", 1)[0]


def main():
    seen = {}
    clashes = []
    for library in libraries():
        for symbol, where in definitions(library):
            if symbol in seen and seen[symbol] != where:
                clashes.append((symbol, seen[symbol], where))
            seen.setdefault(symbol, where)
    for symbol, first, second in clashes:
        name = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
        print(f"{name}: defined in {first} and in {second}")
    if clashes:
        sys.exit(1)
    print(f"symbols: {len(seen)} global definitions, each defined once")


main()
