#!/usr/bin/env python3
"""Writes the C++ lists of rights that the windows offer, from the rights map in the database's routines.

Usage: generate_rights.py OUTPUT_FOLDER RIGHTS_FILE

The map is read as data: each row of the insert into DBA.AccessRight names a key and its rights in the order of their
bits, "|" between them. A window names the key's constant, so a key that the map lacks does not compile, and the rights
editor and the routines that ask the map see the same names as the window.
"""
import re
import sys
from pathlib import Path

LITERAL = r"'(?:[^']|'')*'"
ROW = re.compile(rf"\(\s*({LITERAL})\s*,\s*((?:{LITERAL}\s*)+)\)")


def text(literal):
    return literal[1:-1].replace("''", "'")


def read_map(sql):
    found = re.search(r"^insert into DBA\.AccessRight\b(.*?)\)\s*k\s*\(AccessKey,\s*Rights\)", sql, re.S | re.M | re.I)
    if not found:
        sys.exit("The rights map has no insert into DBA.AccessRight ... k (AccessKey, Rights)")
    values = "\n".join(line.split("--")[0] for line in found[1].splitlines())
    keys = [(text(key), "".join(text(part) for part in re.findall(LITERAL, rights))) for key, rights in ROW.findall(values)]
    if not keys:
        sys.exit("The rights map names no key")
    return keys


def identifier(key):
    name = re.sub(r"\W", "", key)
    if not name or name[0].isdigit():
        sys.exit(f"The key {key!r} makes no C++ name")
    return name


def header(keys):
    out = ["// Generated from database/routines/06_rights.sql. Do not edit.", "#pragma once", "",
           "#include <string_view>", "", "namespace korva {", "",
           "/// A key of the rights map and its rights in the order of their bits, \"|\" between them.",
           "struct RightsKey {", "    std::string_view key;", "    std::string_view list;", "};", "",
           "namespace rights {", ""]
    names = set()
    for key, rights in keys:
        name = identifier(key)
        if name in names:
            sys.exit(f"Two keys of the rights map make the C++ name {name}")
        names.add(name)
        out.append(f'inline constexpr RightsKey {name}{{"{key}", "{rights}"}};')
    return out + ["", "} // namespace rights", "} // namespace korva"]


def main(folder, rights_file):
    lines = header(read_map(Path(rights_file).read_text()))
    Path(folder).mkdir(parents=True, exist_ok=True)
    path = Path(folder, "rights_lists.h")
    content = "\n".join(lines) + "\n"
    if not path.exists() or path.read_text() != content:
        path.write_text(content)


if __name__ == "__main__":
    main(*sys.argv[1:])
