#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorlin developers
"""Reads quorlin's CSV and JSON exports back with Python's own parsers and checks them against the
tab-separated export of the same notes: the same rows, cell for cell, in the same order.

usage: export_readback.py QUORLIN EXAMPLES_FOLDER
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

HEADINGS = ["Version", "Type", "Misc", "Feedback", "Case/Topic", "Note"]


def run(quorlin, args):
    done = subprocess.run([quorlin, "--export"] + args, capture_output=True, check=False)
    if done.returncode != 0:
        sys.exit(f"quorlin {' '.join(args)} exited with {done.returncode}: {done.stderr.decode()}")
    return done.stdout


def unescape_tsv_cell(cell):
    out, i = [], 0
    while i < len(cell):
        c = cell[i]
        if c == "\\" and i + 1 < len(cell):
            out.append({"\\": "\\", "n": "\n", "r": "\r", "t": "\t"}[cell[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tsv_rows(data):
    lines = data.decode("utf-8").split("\n")
    assert lines[-1] == "", "the last line ends with a line feed"
    return [[unescape_tsv_cell(c) for c in line.split("\t")] for line in lines[:-1]]


def check(condition, message):
    if not condition:
        sys.exit("FAIL: " + message)


def main():
    quorlin, examples = sys.argv[1], sys.argv[2]
    files = sorted(os.path.join(examples, n) for n in os.listdir(examples))
    # A note with every character that needs quoting or escaping, beside the examples.
    handle, extra = tempfile.mkstemp(suffix=".txt", prefix="quorlin-readback-")
    with os.fdopen(handle, "w", encoding="utf-8") as f:
        f.write('[Fix][All] Quoting: a "quoted", comma | pipe \\ back\ttab äß\n\n     second paragraph\n')
    try:
        for options in ([], ["--show-dupes"], ["--since", "2008r2", "--filter", "listbox -mac"]):
            args = options + files + [extra]
            expected = tsv_rows(run(quorlin, args))
            check(expected[0] == HEADINGS, f"headings {expected[0]}")
            check(len(expected) > 1, f"notes exported with {options}")

            as_csv = list(csv.reader(io.StringIO(run(quorlin, ["--format", "csv"] + args).decode("utf-8"),
                                                 newline="")))
            check(as_csv == expected, f"CSV read back as the tab-separated rows with {options}")

            as_json = json.loads(run(quorlin, ["--format", "json"] + args).decode("utf-8"))
            check(isinstance(as_json, list), "JSON is an array")
            check([list(o.keys()) == HEADINGS for o in as_json] == [True] * len(as_json), "JSON keys")
            check([[o[h] for h in HEADINGS] for o in as_json] == expected[1:],
                  f"JSON read back as the tab-separated rows with {options}")

        # What the range and the exclusion promise, read from the CSV.
        rows = list(csv.DictReader(io.StringIO(
            run(quorlin, ["--since", "2008r2", "--filter", "listbox -mac", "--format", "csv"] + files)
            .decode("utf-8"), newline="")))
        check(len(rows) > 0, "notes since 2008r2 about the listbox")
        for row in rows:
            text = "\t".join(row[h] for h in HEADINGS).lower()
            check(row["Version"] in ("2008r2", "2008r2.1", "2008r3b2", "2008r4"), f"version {row['Version']}")
            check("listbox" in text and "mac" not in text, f"words of {row}")
    finally:
        os.unlink(extra)
    print("PASS")


if __name__ == "__main__":
    main()
