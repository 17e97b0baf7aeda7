#!/usr/bin/env python3
"""Stops the build when the folders of a library include one another in a circle.

Usage: check_layers.py ROOT

ROOT is a folder such as platform/, whose subfolders are its layers. An include of "ROOT-NAME/FOLDER/..." or of a file
beside the including one counts; every other include is outside the check. A folder may include another only when that
one does not include it back, however many folders lie between.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def arrows(root):
    found = defaultdict(dict)
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == root:
            continue
        folder = path.relative_to(root).parts[0]
        for name in INCLUDE.findall(path.read_text()):
            parts = Path(name).parts
            if len(parts) > 2 and parts[0] == root.name:
                target = parts[1]
            elif len(parts) == 1 and (path.parent / name).exists():
                target = folder
            else:
                continue
            if target != folder:
                found[folder].setdefault(target, f"{path.relative_to(root.parent)} includes {name}")
    return found


def circle(found, start):
    """A way back to `start` from the folders it includes, or nothing."""
    ways, seen = [[start]], {start}
    while ways:
        way = ways.pop()
        for target in found.get(way[-1], {}):
            if target == start:
                return way + [start]
            if target not in seen:
                seen.add(target)
                ways.append(way + [target])
    return None


def main(root):
    found = arrows(Path(root))
    for folder in sorted(found):
        if way := circle(found, folder):
            lines = [found[a][b] for a, b in zip(way, way[1:])]
            sys.exit("These includes run in a circle:\n  " + "\n  ".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
