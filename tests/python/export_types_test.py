#!/usr/bin/env python3
"""The match exports read by a program: every field of the CSV and JSON
exports of the test fixtures has the type the guide's table of fields gives.

Usage: export_types_test.py RANK_TOOL GUIDE FIXTURES_FOLDER
"""
import csv
import io
import json
import re
import subprocess
import sys


def fields_of_guide(path):
    """The table after the guide's "fields" comment: name, CSV type, JSON type."""
    with open(path, encoding="utf-8") as guide:
        text = guide.read()
    start = text.index("<!-- fields:")
    rows = []
    for line in text[start:].splitlines()[1:]:
        line = line.strip()
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        match = re.fullmatch(r"`(\w+)`", cells[0])
        if match:
            rows.append((match.group(1), cells[1], cells[2]))
    return rows


def csv_fits(kind, value):
    """Whether a CSV field's text is of the kind the guide names."""
    if kind == "integer":
        return re.fullmatch(r"-?\d+", value) is not None
    if kind == "number":
        return value != "" and float(value) == float(value)
    if kind == "number or missing":
        return value == "" or csv_fits("number", value)
    if kind == "codes":
        return re.fullmatch(r"[01]*", value) is not None
    if kind == "word":
        return value in ("exact", "uncertain")
    if kind == "yes/no or missing":
        return value in ("yes", "no", "")
    if kind == "text":
        return True
    raise ValueError("a kind the test does not know: " + kind)


def json_fits(kind, value):
    """Whether a JSON value is of the kind the guide names."""
    number = isinstance(value, (int, float)) and not isinstance(value, bool)
    if kind == "integer":
        return isinstance(value, int) and not isinstance(value, bool)
    if kind == "number":
        return number
    if kind == "number or null":
        return value is None or number
    if kind in ("codes", "word", "text"):
        return isinstance(value, str) and csv_fits(kind, value)
    if kind == "text or null":
        return value is None or (isinstance(value, str) and value != "")
    if kind == "boolean or null":
        return value is None or isinstance(value, bool)
    if kind == "list":
        return isinstance(value, list)
    raise ValueError("a kind the test does not know: " + kind)


def export(tool, fixtures, option):
    run = subprocess.run(
        [tool, fixtures + "/world-cup.json", fixtures + "/euro.json",
         fixtures + "/goalscorers.csv", "--results", fixtures + "/results.csv",
         option, "-"],
        capture_output=True, check=True)
    return run.stdout.decode("utf-8")


def main():
    tool, guide, fixtures = sys.argv[1:4]
    fields = fields_of_guide(guide)
    faults = []
    if len(fields) < 20:
        faults.append("the guide's table lists %d fields" % len(fields))

    rows = list(csv.reader(io.StringIO(export(tool, fixtures, "--csv"), newline="")))
    header = rows[0]
    if header != [name for name, _, _ in fields]:
        faults.append("CSV header %s is not the guide's %s" % (header, fields))
    if len(rows) < 10:
        faults.append("too few CSV rows to judge: %d" % len(rows))
    seen = {}
    for row in rows[1:]:
        for (name, kind, _), value in zip(fields, row):
            if not csv_fits(kind, value):
                faults.append("CSV %s: %r is no %s" % (name, value, kind))
            seen.setdefault(name, set()).add(value == "")

    matches = json.loads(export(tool, fixtures, "--json"))["matches"]
    for match in matches:
        if list(match) != [name for name, _, _ in fields]:
            faults.append("JSON fields %s are not the guide's" % list(match))
            break
        for name, _, kind in fields:
            if not json_fits(kind, match[name]):
                faults.append("JSON %s: %r is no %s" % (name, match[name], kind))
    for match in matches:
        minutes = match["minutes"]
        for minute in minutes:
            if not (minute is None or isinstance(minute, int) or
                    (isinstance(minute, str) and "+" in minute)):
                faults.append("JSON minute %r is no number nor added time" % minute)
        if len(minutes) != len(match["goals"]):
            faults.append("JSON minutes %r for goals %s" % (minutes, match["goals"]))

    # The fixtures hold the missing values the table allows, so that they are checked.
    for name in ("suspense", "extra_time", "neutral", "stage"):
        if True not in seen.get(name, set()):
            faults.append("no empty %s among the fixtures' rows" % name)
    for fault in faults:
        print(fault)
    print("%d CSV rows, %d JSON matches, %d fields" % (len(rows) - 1, len(matches), len(fields)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
