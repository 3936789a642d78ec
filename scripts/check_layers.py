#!/usr/bin/env python3
"""Fails when an include or a target link points up or sideways against scripts/layers.txt, or
when the folders' actual dependencies form a cycle. Checks the tree it is in, or the one named
as its argument."""
import os
import re
import sys

# The tree to check: the one this script is in, or the one named on the command line.
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
API = "platform/include"
# The libraries behind the API headers: any folder may link them.
API_LIBRARIES = {"platform/kernel", "platform/dos", "platform/gdi", "platform/user"}
SOURCE_DIRS = ("platform", "shell", "hooklib", "install")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r"vantrell_library\(\s*(\w+)([^)]*)\)", re.S)
LINK = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)


def read_layers():
    allowed = {}
    with open(os.path.join(ROOT, "scripts", "layers.txt")) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" not in line:
                sys.exit(f"layers.txt:{number}: expected 'folder: folders below it'")
            folder, below = line.split(":", 1)
            allowed[folder.strip()] = set(below.split())
    return allowed


def layer_of(path, layers):
    """The longest layer folder that holds path (a path relative to the root), or None."""
    best = None
    for folder in layers:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def resolve_include(source, name, layers):
    """The file an include names, as the build's include paths would find it."""
    here = os.path.dirname(source)
    candidates = [os.path.join(here, name), name, os.path.join("platform", name), os.path.join(API, name)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def source_files():
    for top in SOURCE_DIRS:
        for base, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


def include_edges(layers, problems):
    edges = set()
    for source in source_files():
        if source.startswith(API + "/"):
            continue
        own = layer_of(source, layers)
        if own is None:
            problems.append(f"{source}: its folder is not in scripts/layers.txt")
            continue
        with open(os.path.join(ROOT, source), errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            target = resolve_include(source, name, layers)
            if target is None or target.startswith(API + "/"):
                continue
            other = layer_of(target, layers)
            if other is None or other == own:
                continue
            edges.add((own, other))
            if other not in layers[own]:
                problems.append(f'{source}: includes "{name}" of {other}, which {own} may not use')
    return edges


def cmake_targets():
    """Each project library's folder, and the links each one asks for."""
    folders, links = {}, {}
    for top in SOURCE_DIRS:
        for base, _, files in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" not in files:
                continue
            folder = os.path.relpath(base, ROOT)
            with open(os.path.join(base, "CMakeLists.txt")) as f:
                text = re.sub(r"#.*", "", f.read())
            for name, args in LIBRARY.findall(text):
                folders[name] = folder
                words = args.split()
                if "DEPS" in words:
                    links.setdefault(name, set()).update(words[words.index("DEPS") + 1 :])
            for name, args in LINK.findall(text):
                links.setdefault(name, set()).update(args.split())
            for name in re.findall(r"add_library\(\s*(\w+)", text):
                folders.setdefault(name, folder)
    return folders, links


def link_edges(layers, problems):
    edges = set()
    folders, links = cmake_targets()
    for name, deps in links.items():
        own = layer_of(folders.get(name, ""), layers)
        if own is None:
            continue
        for dep in deps:
            other = layer_of(folders.get(dep.strip('"'), ""), layers)
            if other is None or other == own or (other in API_LIBRARIES and own not in API_LIBRARIES):
                continue
            edges.add((own, other))
            if other not in layers[own]:
                problems.append(f"target {name} ({own}) links {dep} of {other}, which it may not use")
    return edges


def find_cycle(nodes, edges):
    graph = {n: sorted(b for a, b in edges if a == n) for n in nodes}
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt) :] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(nodes):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    layers = read_layers()
    problems = []
    declared = {(a, b) for a, below in layers.items() for b in below}
    for a, b in declared:
        if b not in layers:
            problems.append(f"layers.txt: {a} names {b}, which has no line of its own")
    cycle = find_cycle(layers, declared)
    if cycle:
        problems.append("layers.txt has a cycle: " + " -> ".join(cycle))
    actual = include_edges(layers, problems) | link_edges(layers, problems)
    cycle = find_cycle(layers, actual)
    if cycle:
        problems.append("the folders depend on each other in a cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} layer problem(s)", file=sys.stderr)
        return 1
    print("layers: every include and link points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
