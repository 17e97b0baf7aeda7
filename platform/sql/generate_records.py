#!/usr/bin/env python3
"""Writes the C++ record of every table and view that the schema marks with "-- record: PREFIX[, PREFIX]", and the
version of the schema, which the program asks of a database before it signs in.

Usage: generate_records.py OUTPUT_FOLDER SCHEMA_FILE...

The schema's text is read rather than a live catalogue, because only the text keeps the letter case of the names. It
must have one column a line: "    Name type ..." in a table, "...::type as Name" in a view. A view names its key with
"-- key: Column, Column". A table whose rows are written under the lock of their document names that with
"-- header: Table".
"""
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

TYPE = r"(?:DBA\.)?(\w+)(?:\((\d+)(?:, *(\d+))?\))?"
CONSTRAINT = re.compile(r"(primary key|foreign key|unique|check|constraint|exclude|like)\b", re.I)
FIELD = {"Text": "std::string {};", "Integer": "int {} = 0;", "Decimal": "korva::Decimal {};",
         "Date": "korva::Date {};", "Time": "korva::Time {};"}


@dataclass
class Column:
    name: str
    type: str
    size: int
    places: int
    nullable: bool


@dataclass
class Record:
    prefixes: list
    name: str = ""
    header: str = ""
    key: list = field(default_factory=list)
    columns: list = field(default_factory=list)


def names(text):
    return [name.strip() for name in text.split(",")]


def column(name, definition, domains):
    base, size, places = re.match(TYPE, definition, re.I).groups()
    base, size, places = base.lower(), int(size or 0), int(places or 0)
    if base in domains:
        return column(name, f"{domains[base]} {definition}", domains)
    # A whole number gets as many digits as always fit its type.
    kinds = {"varchar": ("Text", size), "text": ("Text", 0), "citext": ("Text", 0), "smallint": ("Integer", 4),
             "integer": ("Integer", 9), "numeric": ("Decimal", size - places), "date": ("Date", 0), "time": ("Time", 0)}
    if base not in kinds:
        sys.exit(f"Column {name}: a record cannot hold the type {base}")
    nullable = not re.search(r"not null|primary key", definition, re.I)
    return Column(name, *kinds[base], min(places, 4), nullable)


def read_table_line(record, line, domains):
    if key := re.match(r" {4}(?:constraint \w+ )?primary key \((.*?)\)", line, re.I):
        record.key = names(key[1])
    elif (found := re.match(r" {4}(\w+) +(\S.*)", line)) and not CONSTRAINT.match(line.strip()):
        record.columns.append(column(found[1], found[2], domains))


def read_view_line(record, line, domains):
    if found := re.search(rf"::({TYPE}) +as +(\w+),?$", line, re.I):
        record.columns.append(column(found[5], found[1], domains))


def read_schema(text):
    domains = {name.lower(): rest for name, rest in re.findall(r"^create domain (?:DBA\.)?(\w+) as (.*)", text, re.M | re.I)}
    records, record, read_line = [], None, None
    for line in text.splitlines():
        if marker := re.match(r"-- record: (.*)", line):
            record, read_line = Record(names(marker[1])), None
        elif not record:
            continue
        elif marker := re.match(r"-- key: (.*)", line):
            record.key = names(marker[1])
        elif marker := re.match(r"-- header: (\w+)", line):
            record.header = marker[1]
        elif start := re.match(r"create (table|view) DBA\.(\w+)", line, re.I):
            record.name = start[2]
            read_line = read_table_line if start[1].lower() == "table" else read_view_line
        elif re.match(r"\)|from\b", line, re.I):
            records.append(record)
            record = None
        elif read_line:
            read_line(record, line.split("--")[0].rstrip(), domains)
    return records


def key_indexes(record):
    lowered = [each.name.lower() for each in record.columns]
    return [lowered.index(name.lower()) for name in record.key]


def schema_version(text):
    """What DBA.SchemaVersion() returns, so that the number is written in the schema alone."""
    found = re.search(r"^create function DBA\.SchemaVersion\(\)[^;]*?^return (\d+);", text, re.M | re.S | re.I)
    if not found:
        sys.exit("The schema has no DBA.SchemaVersion() that returns a number")
    return int(found[1])


def header(records, buffers, version):
    out = ["// Generated from database/schema. Do not edit.", "#pragma once", "",
           '#include "platform/sql/file_manager.h"', "", "namespace korva {", "",
           "/// What DBA.SchemaVersion() answers in the database that this program was built for.",
           f"inline constexpr int kSchemaVersion = {version};", "", "namespace record {"]
    for record in records:
        out += ["", f"struct {record.name} {{"]
        out += ["    " + FIELD[each.type].format(each.name) for each in record.columns] + ["};"]
    out += ["", "} // namespace record", "", "/// One thread's record buffers, each under its prefix.", "struct Tables {",
            "    explicit Tables(Connection& db);", "    ~Tables();", "    std::vector<FileManager*> all();", ""]
    out += [f"    Table<record::{name}> {prefix};" for name, prefix in buffers]
    out += ["};", "", "/// The same buffers by reference, so that a window can name them by their prefixes alone.",
            "struct Buffers {", "    explicit Buffers(Tables& tables);", ""]
    out += [f"    Table<record::{name}>& {prefix};" for name, prefix in buffers]
    return out + ["};", "", "} // namespace korva"]


def source(records, buffers):
    out = ["// Generated from database/schema. Do not edit.", '#include "records.h"', "", "#include <cstddef>", "",
           "namespace korva {", "namespace {"]
    for record in records:
        name, key = record.name, key_indexes(record)
        out += ["", f"constexpr ColumnInfo {name}_columns[] = {{"]
        out += [f'    {{"{each.name}", Type::{each.type}, {each.size}, {each.places}, '
                f"{str(each.nullable and index not in key).lower()}, offsetof(record::{name}, {each.name})}},"
                for index, each in enumerate(record.columns)] + ["};"]
        if key:
            out += [f"constexpr int {name}_key[] = {{{', '.join(map(str, key))}}};"]
        out += [f'constexpr TableInfo {name}_info{{"{name}", {name}_columns, {name + "_key" if key else "{}"}, '
                f'"{record.header}"}};']
    prefixes = [prefix for _, prefix in buffers]
    out += ["", "} // namespace", "", "Tables::Tables(Connection& db)",
            "    : " + ",\n      ".join(f'{prefix}(db, {name}_info, "{prefix}")' for name, prefix in buffers) + " {}", "",
            "Tables::~Tables() = default;", "", "std::vector<FileManager*> Tables::all() {",
            "    return {" + ", ".join("&" + prefix for prefix in prefixes) + "};", "}", "",
            "Buffers::Buffers(Tables& tables)",
            "    : " + ",\n      ".join(f"{prefix}(tables.{prefix})" for prefix in prefixes) + " {}"]
    return out + ["", "} // namespace korva"]


def write_if_changed(path, lines):
    """A new index or check in the schema then recompiles nothing."""
    text = "\n".join(lines) + "\n"
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main(folder, *schema):
    text = "\n".join(Path(name).read_text() for name in sorted(schema))
    records = read_schema(text)
    buffers = [(record.name, prefix) for record in records for prefix in record.prefixes]
    Path(folder).mkdir(parents=True, exist_ok=True)
    write_if_changed(Path(folder, "records.h"), header(records, buffers, schema_version(text)))
    write_if_changed(Path(folder, "records.cpp"), source(records, buffers))


if __name__ == "__main__":
    main(*sys.argv[1:])
