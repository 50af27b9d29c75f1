#!/usr/bin/env python3
"""Builds data/resources/tunings.json, the guitar tunings of the fretboard view.

One JSON array of 34 tunings in menu order. Each entry holds "name",
"category", "uuid" (always empty: the loader makes a fresh uuid at every load),
"id" (the table key; families sit in id ranges that the tuning menu groups by)
and "openStringMIDIPitchs": six MIDI pitches from the sixth string to the
first, -1 where the instrument has no string. Four-space indent with each
pitch list on one line, CR LF line ends, ASCII.

Usage: python3 tools/content/gen_tunings.py [--check]
  --check  build and verify, compare with the committed file, write nothing.
"""

import json
import os
import sys

from content_io import read_committed, write_atomically

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUTPUT = os.path.join(REPO, "data", "resources", "tunings.json")

# id, name, category, open strings from the sixth to the first.
TUNINGS = [
    (10, "Standard", "Standard", "40 45 50 55 59 64"),
    (100, "Open C", "Custom", "36 43 48 55 60 64"),
    (200, "Open D", "Custom", "38 45 50 54 57 62"),
    (300, "Open D Minor", "Custom", "38 45 50 53 57 62"),
    (400, "Open G", "Custom", "38 43 50 55 59 62"),
    (500, "Open G Minor", "Custom", "38 43 50 55 58 62"),
    (600, "Open A", "Custom", "40 45 49 52 57 64"),
    (700, "Modal D", "Custom", "38 45 50 55 57 62"),
    (800, "Modal G", "Custom", "38 43 50 55 60 62"),
    (850, "Drop C", "Custom", "36 43 48 53 57 62"),
    (900, "Drop D", "Custom", "38 45 50 55 59 64"),
    (1000, "Eb", "Baritone", "39 44 49 54 58 63"),
    (2000, "D", "Baritone", "38 43 48 53 57 62"),
    (3000, "Celtic", "Baritone", "36 43 50 55 57 62"),
    (12000, "Minor Third", "Regular", "48 51 54 57 60 63"),
    (13000, "Major Third", "Regular", "48 52 56 60 64 68"),
    (14000, "All Fourths", "Regular", "40 45 50 55 60 65"),
    (15000, "All Fifths", "Regular", "36 43 50 57 64 71"),
    (16000, "Augmented Fourths", "Regular", "36 42 48 54 60 66"),
    (17000, "Minor Sixth", "Regular", "36 44 52 60 68 76"),
    (18000, "Major Sixth", "Regular", "36 45 54 63 72 81"),
    (50000, "Standard 4 strings", "Bass", "-1 28 33 38 43 -1"),
    (51000, "Tenor 4 strings", "Bass", "-1 -1 33 38 43 48"),
    (52000, "Standard 5 strings", "Bass", "23 28 33 38 43 -1"),
    (53000, "Tenor 5 strings", "Bass", "-1 28 33 38 43 48"),
    (54000, "Standard 6 strings", "Bass", "23 28 33 38 43 48"),
    (60000, "Standard (B)", "Baritone", "35 40 45 50 54 59"),
    (61000, "Drop A", "Baritone", "33 40 45 50 54 59"),
    (62000, "Double Drop A", "Baritone", "33 40 45 50 54 57"),
    (63000, "A", "Baritone", "33 38 43 48 52 57"),
    (64000, "Baritone DADGAD", "Baritone", "33 40 45 50 52 57"),
    (65000, "Celtic", "Baritone", "31 38 45 50 52 57"),
    (100000, "Banjo", "Other", "-1 67 50 55 59 62"),
    (110000, "Ukulele", "Other", "-1 -1 67 60 64 69"),
]

FIELD_ORDER = ["name", "category", "uuid", "id", "openStringMIDIPitchs"]
# Id ranges of the tuning menu's families.
ID_RANGES = [(10, 10), (100, 900), (1000, 3000), (12000, 18000), (50000, 54000), (60000, 65000),
             (100000, 110000)]
NEWLINE = "\r\n"


class TuningError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TuningError(message)


def build_entries():
    entries = []
    for tid, name, category, strings in TUNINGS:
        entries.append({"name": name, "category": category, "uuid": "", "id": tid,
                        "openStringMIDIPitchs": [int(s) for s in strings.split()]})
    return entries


def render(entries):
    objects = []
    for e in entries:
        fields = []
        for k in FIELD_ORDER:
            v = e[k]
            if isinstance(v, list):
                text = "[" + ", ".join(str(x) for x in v) + "]"
            else:
                text = json.dumps(v, ensure_ascii=True)
            fields.append("        " + json.dumps(k) + ": " + text)
        objects.append("    {" + NEWLINE + ("," + NEWLINE).join(fields) + NEWLINE + "    }")
    return ("[" + NEWLINE + ("," + NEWLINE).join(objects) + NEWLINE + "]" + NEWLINE).encode("ascii")


def verify(entries, data):
    check(len(entries) == 34, "%d tunings, not 34" % len(entries))
    ids = [e["id"] for e in entries]
    check(len(set(ids)) == 34, "tuning ids repeat")
    check(ids == sorted(ids), "tunings are not in ascending id order")
    for e in entries:
        check(any(lo <= e["id"] <= hi for lo, hi in ID_RANGES), "%s: id %d outside the menu ranges"
              % (e["name"], e["id"]))
        strings = e["openStringMIDIPitchs"]
        check(len(strings) == 6, "%s: %d strings" % (e["name"], len(strings)))
        check(all(s == -1 or 0 <= s <= 127 for s in strings), "%s: pitch outside MIDI" % e["name"])
        check(any(s >= 0 for s in strings), "%s: no string at all" % e["name"])
        check(e["uuid"] == "", "%s: uuid must be empty" % e["name"])
    by_id = {e["id"]: e for e in entries}
    check(by_id[10]["name"] == "Standard" and by_id[10]["openStringMIDIPitchs"] == [40, 45, 50, 55, 59, 64],
          "id 10 is not Standard 40 45 50 55 59 64")
    check(by_id[110000]["name"] == "Ukulele" and by_id[110000]["openStringMIDIPitchs"] == [-1, -1, 67, 60, 64, 69],
          "id 110000 is not the Ukulele with two missing strings")
    celtic = [e["id"] for e in entries if e["name"] == "Celtic"]
    check(celtic == [3000, 65000], "the two Celtic tunings are %s" % celtic)
    categories = {}
    for e in entries:
        categories[e["category"]] = categories.get(e["category"], 0) + 1
    check(categories == {"Standard": 1, "Custom": 10, "Baritone": 9, "Regular": 7, "Bass": 5, "Other": 2},
          "category counts %s" % categories)

    check(b"\n" not in data.replace(b"\r\n", b"") and b"\r" not in data.replace(b"\r\n", b""),
          "line ends other than CR LF")
    parsed = json.loads(data.decode("ascii"))
    check(isinstance(parsed, list) and parsed == entries, "document does not read back as built")
    check(all(list(p) == FIELD_ORDER for p in parsed), "field order")


def main(argv):
    check_only = "--check" in argv[1:]
    entries = build_entries()
    data = render(entries)
    verify(entries, data)
    if check_only:
        current = read_committed(OUTPUT)
        check(current is not None, "cannot read %s" % OUTPUT)
        check(current == data, "%s is out of date; run %s" % (OUTPUT, argv[0]))
        print("tunings.json is up to date (%d bytes)" % len(data))
        return 0
    write_atomically(OUTPUT, data)
    print("wrote %s (%d bytes, %d tunings)" % (os.path.relpath(OUTPUT, REPO), len(data), len(entries)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except TuningError as e:
        sys.stderr.write("gen_tunings: %s\n" % e)
        sys.exit(1)
