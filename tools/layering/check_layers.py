#!/usr/bin/env python3
"""Fails when the source folders include each other in a circle.

CMake links static libraries that depend on each other in a circle without a word,
so the folder graph is checked here: an edge A -> B for every `#include "B/..."` in a
file of folder A. Tests, benchmarks, fuzz targets and tools sit above every layer
and are not part of the graph.
"""
import os
import re
import sys

OUTSIDE_THE_LAYERS = {"tests", "bench", "fuzz", "tools", "build", "docs", "help", "drv_base", "packaging",
                      "translations", "scripts", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def folders(root):
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if os.path.isdir(path) and not name.startswith(".") and not name.startswith("build") \
                and name not in OUTSIDE_THE_LAYERS:
            yield name


def edges(root, folder, known):
    found = {}
    for base, _, files in os.walk(os.path.join(root, folder)):
        for file in files:
            if not file.endswith((".h", ".hpp", ".cpp")):
                continue
            path = os.path.join(base, file)
            with open(path, encoding="utf-8", errors="replace") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if match and match.group(1) in known and match.group(1) != folder:
                        found.setdefault(match.group(1), os.path.relpath(path, root))
    return found


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(graph[node]):
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                cycle = visit(target)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    known = set(folders(root))
    graph = {folder: edges(root, folder, known) for folder in known}
    cycle = find_cycle(graph)
    if cycle:
        steps = [f"{a} -> {b} ({graph[a][b]})" for a, b in zip(cycle, cycle[1:])]
        print("folders include each other in a circle:\n  " + "\n  ".join(steps))
        return 1
    print("no circle between " + ", ".join(sorted(known)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
