#!/usr/bin/env python3
"""The source layout's rules, read from the #include lines of the tracked sources.

Folders stand in layers, lowest first; a folder includes only its own layer and those below it
(engine and finance use each other and share one layer). The core (no Qt) is every folder before
resources/gui. The window's files include each other without a circle (a header and its source
count as one), and the window names its command and text ids.

Usage: check.py REPOSITORY   (prints each fault; exit status 1 when there is one)
"""
import os
import re
import subprocess
import sys

LAYERS = [
    ["resources"],
    ["engine", "finance"],
    ["storage"],
    ["dialogs"],
    ["cli"],
    # Qt from here on.
    ["resources/gui"],
    ["platform", "platform/sound"],
    ["widgets"],
    ["dialogs/gui", "finance/gui"],
    ["window"],
]
CORE_END = next(i for i, layer in enumerate(LAYERS) if "resources/gui" in layer)
# Narrower than the layers: what a folder may include beyond its own files.
ONLY = {"storage": ("engine/", "resources/strings.h")}
# Pictures and cursors the sources include as data belong to resources.
DATA = re.compile(r"^resources/(bitmaps|icons|cursors)/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT = re.compile(r"^Q[A-Za-z]")


def tracked(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "*.cpp", "*.h"], capture_output=True, text=True)
    if out.returncode == 0 and out.stdout.strip():
        return out.stdout.split()
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
        found += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith((".cpp", ".h"))]
    return found


def layer_of(folder):
    for i, layer in enumerate(LAYERS):
        if folder in layer:
            return i
    return None


def folder_of(path):
    return "resources" if DATA.match(path) else os.path.dirname(path)


def faults(root):
    found = []
    window_edges = {}
    for path in tracked(root):
        here = os.path.dirname(path)
        level = layer_of(here)
        if level is None:
            continue  # tests, benchmarks, fuzz: they may use every folder
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = f"{path}:{number}: {name}"
            if kind == "<":
                if level < CORE_END and QT.match(name):
                    found.append(f"{where}: Qt in the core")
                continue
            there = folder_of(name)
            if there == here:
                pass
            elif here in ONLY and not name.startswith(ONLY[here]):
                found.append(f"{where}: {here}/ includes only {' and '.join(ONLY[here])}")
            elif layer_of(there) is None:
                found.append(f"{where}: not a folder of the layout")
            elif layer_of(there) > level:
                found.append(f"{where}: {here}/ reaches up to {there}/")
            if here == "window" and there == "window":
                unit = os.path.splitext(os.path.basename(path))[0]
                target = os.path.splitext(os.path.basename(name))[0]
                if unit != target:
                    window_edges.setdefault(unit, set()).add(target)
        if here == "window":
            for number, line in enumerate(text.splitlines(), 1):
                if re.search(r"\b(uiText|loadText)\(\s*\d", line) or re.search(r"\b(case|action\()\s*\d{4}\b", line):
                    found.append(f"{path}:{number}: a bare id: {line.strip()}")
    found += circles(window_edges)
    return found


def circles(edges):
    """Each circle of includes among the window's files, once."""
    found, done, path = [], set(), []

    def visit(unit):
        if unit in path:
            found.append("window/ includes in a circle: " + " -> ".join(path[path.index(unit):] + [unit]))
            return
        if unit in done:
            return
        path.append(unit)
        for target in sorted(edges.get(unit, ())):
            visit(target)
        path.pop()
        done.add(unit)

    for unit in sorted(edges):
        visit(unit)
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = faults(sys.argv[1])
    for fault in found:
        print(fault)
    if not found:
        print("the includes follow the layout")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
