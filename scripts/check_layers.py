#!/usr/bin/env python3
"""Holds the source tree to the floors of docs/architecture.md.

Every `#include "folder/file.h"` of src/ must point into the same folder, a
folder on a lower floor, or another folder on the same floor without the folders
including each other in a circle. Portable files (names without "_win") include
neither windows.h nor any "_win" header. A source file and its header together
stay within 400 lines. Prints every breach and exits 1 when there is one.
"""
import pathlib
import re
import sys

MAX_LINES = 400
FLOOR_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`src/([a-z_]+)/`\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_floors(doc):
    floors = {}
    for line in doc.read_text(encoding="utf-8").splitlines():
        m = FLOOR_ROW.match(line)
        if m:
            floors[m.group(2)] = int(m.group(1))
    return floors


def find_cycle(edges):
    """A list of folders that include each other in a circle, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    src = root / "src"
    floors = read_floors(root / "docs" / "architecture.md")
    problems = []
    edges = {}
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        rel = path.relative_to(src)
        folder = rel.parts[0]
        if folder not in floors:
            problems.append(f"{rel}: the folder src/{folder}/ has no floor in docs/architecture.md")
            continue
        portable = not path.stem.endswith("_win")
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, target = m.group(1) == '"', m.group(2)
            if portable and (target.lower() == "windows.h" or pathlib.PurePath(target).stem.endswith("_win")):
                problems.append(f"{rel}:{number}: a portable file includes {target}")
            if not quoted or "/" not in target:
                continue  # system headers and the generated version.h and links.h
            to = target.split("/")[0]
            if to not in floors:
                problems.append(f"{rel}:{number}: {target} is in no folder of docs/architecture.md")
                continue
            if to == folder:
                continue
            if floors[to] > floors[folder]:
                problems.append(f"{rel}:{number}: includes {target}, floor {floors[to]} above its own {floors[folder]}")
            edges.setdefault(folder, set()).add(to)

    cycle = find_cycle(edges)
    if cycle:
        problems.append("folders include each other in a circle: " + " -> ".join(cycle))

    for path in files:
        if path.suffix != ".cpp":
            continue
        header = path.with_suffix(".h")
        lines = sum(len(p.read_text(encoding="utf-8").splitlines()) for p in (path, header) if p.exists())
        if lines > MAX_LINES:
            problems.append(f"{path.relative_to(src)}: {lines} lines with its header, more than {MAX_LINES}")

    for p in problems:
        print(p)
    print(f"{len(files)} files in {len(floors)} folders, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
