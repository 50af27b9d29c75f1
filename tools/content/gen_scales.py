#!/usr/bin/env python3
"""Builds data/resources/scales.json, the compiled-in scale-type catalogue.

Formulas, parent scales and degrees are computed from the ten families in
scale_types_table.py: mode d of a family is its degree-1 semitones rotated to
start on the family's d-th tone. Seven-tone modes are spelled by position
against the major scale (tone i takes degree digit i + 1 and the accidentals
that separate it from the major scale's tone i); five- and six-tone modes use
one fixed token per semitone. Everything else comes from the hand-written table.

The document is written the way juce::JSON::toString lays out a var (two-space
indent, CR LF line ends, ASCII with \\u escapes), so the file reads the same as
anything the plug-in itself would write. Running the script twice gives the same
bytes; every fact the loader and the theory code rely on is checked before the
file is written, and the script stops with a message when one does not hold.

Usage: python3 tools/content/gen_scales.py [--check]
  --check  build and verify, compare with the committed file, write nothing.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scale_types_table import FAMILIES, SCALE_TYPES  # noqa: E402

from content_io import read_committed, write_atomically, write_juce_json

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUTPUT = os.path.join(REPO, "data", "resources", "scales.json")

# Formula token -> semitones above the root (the theory model's table, scale part).
SEMITONES_BY_SPELLING = {
    "1": 0, "b2": 1, "2": 2, "#2": 3, "bb3": 2, "b3": 3, "3": 4, "#3": 5,
    "b4": 4, "4": 5, "#4": 6, "b5": 6, "5": 7, "#5": 8, "bb6": 7, "b6": 8,
    "6": 9, "#6": 10, "bb7": 9, "b7": 10, "7": 11,
}

MAJOR_SEMITONES = [0, 2, 4, 5, 7, 9, 11]

# Spelling of five- and six-tone modes, which have no one-letter-per-degree reading.
DEFAULT_TOKEN = {
    0: "1", 1: "b2", 2: "2", 3: "b3", 4: "3", 5: "4",
    6: "b5", 7: "5", 8: "b6", 9: "6", 10: "b7", 11: "7",
}

FIELD_ORDER = ["name", "style", "formula", "alt names", "priority",
               "parent scale", "modDisplayName", "degree", "uuid"]

NEWLINE = "\r\n"
INDENT = 2


class CatalogueError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CatalogueError(message)


# ---------------------------------------------------------------------------
# Building


def semitones_of(formula):
    return [SEMITONES_BY_SPELLING[t] for t in formula]


def spell_by_position(semitones):
    tokens = []
    for i, s in enumerate(semitones):
        offset = s - MAJOR_SEMITONES[i]
        check(-2 <= offset <= 2, "no spelling for semitone %d at position %d" % (s, i))
        accidental = "b" * -offset if offset < 0 else "#" * offset
        tokens.append(accidental + str(i + 1))
    return tokens


def mode_semitones(family_semitones, degree):
    start = family_semitones[degree - 1]
    rotated = family_semitones[degree - 1:] + family_semitones[:degree - 1]
    return [(s - start) % 12 for s in rotated]


def spell(semitones):
    if len(semitones) == 7:
        return spell_by_position(semitones)
    return [DEFAULT_TOKEN[s] for s in semitones]


def build_entries():
    """Returns the catalogue as a list of (member key, ordered field dict)."""
    computed = []
    for parent, degree_one, count in FAMILIES:
        family = semitones_of(degree_one.split())
        check(len(family) == count, "family %s has %d tones, not %d" % (parent, len(family), count))
        for degree in range(1, count + 1):
            computed.append((parent, degree, spell(mode_semitones(family, degree))))

    check(len(computed) == len(SCALE_TYPES),
          "families give %d modes but the table has %d rows" % (len(computed), len(SCALE_TYPES)))

    entries = []
    for (parent, degree, formula), row in zip(computed, SCALE_TYPES):
        fields = {
            "name": row["name"],
            "style": row["style"],
            "formula": formula,
            "alt names": list(row["alt"]),
            "priority": row["priority"],
            "parent scale": parent,
            "modDisplayName": row["mode"],
            "degree": degree,
            "uuid": row["uuid"],
        }
        entries.append((row["key"] or row["name"], {k: fields[k] for k in FIELD_ORDER}))
    return entries


# ---------------------------------------------------------------------------
# Writing, laid out like juce::JSON::toString (var, false)


def json_string(text):
    out = ['"']
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append('\\"')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ch in "\a\b\f":
            out.append({"\a": "\\a", "\b": "\\b", "\f": "\\f"}[ch])
        elif 32 <= code < 127:
            out.append(ch)
        else:
            check(code < 0x10000, "character outside the basic plane: %r" % ch)
            out.append("\\u%04x" % code)
    out.append('"')
    return "".join(out)


def write_value(value, level):
    try:
        return write_juce_json(value, json_string, level, INDENT, NEWLINE)
    except TypeError as e:
        raise CatalogueError(str(e))


def render(entries):
    members = {}
    for key, fields in entries:
        check(key not in members, "duplicate member key %r" % key)
        members[key] = fields
    return write_value(members, 0).encode("ascii")


# ---------------------------------------------------------------------------
# Facts the catalogue must hold

EXPECTED_NAMES = [
    "Major scale", "Dorian mode", "Phrygian mode", "Lydian mode", "Mixolydian mode", "Minor scale",
    "Locrian mode", "Harmonic Major scale", "Dorian b5 scale", "Phrygian b4 scale", "Lydian b3 scale",
    "Mixolydian b2 scale", "Lydian Augmented #2 scale", "Locrian Diminished scale", "Harmonic Minor scale",
    "Locrian nat. 6 scale", "Ionian Augmented scale", "Ukrainian Dorian scale", "Phrygian Dominant scale",
    "Lydian #2 scale", "Super-Locrian Diminished scale", "Melodic Minor scale (asc)", "Dorian b2 scale",
    "Lydian Augmented scale", "Acoustic scale", "Mixolydian b6 scale", "Half Diminished scale",
    "Altered scale", "Neapolitan Major scale", "Lydian Augmented #6 scale", "Lydian Augmented Dominant scale",
    "Lydian b6 Dominant scale", "Major Locrian scale", "Super-Locrian nat. 2 scale", "Super-Locrian bb3 scale",
    "Neapolitan Minor scale", "Lydian #6 scale", "Mixolydian Augmented scale", "Hungarian Gypsy scale",
    "Locrian nat. 3 scale", "Ionian #2 scale", "Super-Locrian Diminished bb3 scale",
    "Double Harmonic Major scale", "Lydian #2 #6 scale", "Ultraphrygian scale", "Hungarian Minor scale",
    "Oriental scale", "Ionian Augmented #2 scale", "Locrian Diminished bb3 scale", "Persian scale",
    "Persian mode 2", "Persian mode 3", "Persian mode 4", "Persian mode 5", "Persian mode 6",
    "Persian mode 7", "Major Pentatonic scale", "Egyptian Pentatonic scale", "Man Gong Pentatonic scale",
    "Ritsusen Pentatonic scale", "Minor Pentatonic scale", "Major Blues Hexatonic Scale",
    "Major Blues Hexatonic mode 2", "Major Blues Hexatonic mode 3", "Major Blues Hexatonic mode 4",
    "Major Blues Hexatonic mode 5", "Minor Blues Hexatonic Scale",
]

EXPECTED_FAMILIES = [
    ("MAJOR", 7, "1 2 3 4 5 6 7"), ("HARMONIC MAJOR", 7, "1 2 3 4 5 b6 7"),
    ("HARMONIC MINOR", 7, "1 2 b3 4 5 b6 7"), ("MELODIC MINOR", 7, "1 2 b3 4 5 6 7"),
    ("NEAPOLITAN MAJOR", 7, "1 b2 b3 4 5 6 7"), ("NEAPOLITAN MINOR", 7, "1 b2 b3 4 5 b6 7"),
    ("DOUBLE HARMONIC MAJOR", 7, "1 b2 3 4 5 b6 7"), ("PERSIAN SCALE", 7, "1 b2 3 4 b5 b6 7"),
    ("MAJOR PENTATONIC", 5, "1 2 3 5 6"), ("MAJOR BLUES HEXATONIC", 6, "1 2 b3 3 5 6"),
]

# name: (parent, degree, formula, priority, alt names or their count)
TELLING_ROWS = {
    "Major scale": ("MAJOR", 1, "1 2 3 4 5 6 7", 100, ["Ionian mode"]),
    "Minor scale": ("MAJOR", 6, "1 2 b3 4 5 b6 b7", 100, ["Natural Minor scale", "Aeolian mode"]),
    "Harmonic Minor scale": ("HARMONIC MINOR", 1, "1 2 b3 4 5 b6 7", 75, 3),
    "Major Pentatonic scale": ("MAJOR PENTATONIC", 1, "1 2 3 5 6", 60, []),
    "Minor Blues Hexatonic Scale": ("MAJOR BLUES HEXATONIC", 6, "1 b3 4 b5 5 b7", 50, []),
}

# Formulas the theory code and its tests quote.
QUOTED_FORMULAS = {
    "Dorian mode": "1 2 b3 4 5 6 b7",
    "Major Blues Hexatonic Scale": "1 2 b3 3 5 6",
    "Minor Pentatonic scale": "1 b3 4 5 b7",
}

# Token an entry must use for a semitone (the document's own spelling choices).
QUOTED_TOKENS = {"Lydian mode": "#4", "Locrian mode": "b5", "Locrian Diminished scale": "bb7"}

PRIORITY_COUNTS = {100: 2, 75: 2, 70: 1, 60: 2, 50: 7, 40: 11, 30: 42}
TOKEN_LENGTH_COUNTS = {7: 56, 6: 6, 5: 5}
DOCUMENT_BYTES = 35670
LINE_BREAK_MODE_NAMES = 12

MAJOR_UUID = "92345c1c-9f70-49c7-b65f-bd1f80e30451"

# The twelve notes: (pitch class, name, flat spelling, sharp spelling, uuid).
NOTES = [
    (0, "C", "Dbb", "B#", "ad72b5cb-571e-401b-a882-a686c8bdaec6"),
    (1, "C#/Db", "Db", "C#", "d7e9a48f-e82d-4e19-93a4-5123578431ca"),
    (2, "D", "Ebb", "C##", "cea7d06c-355e-4089-8945-b2b5091824f8"),
    (3, "D#/Eb", "Eb", "D#", "43540aa4-26e7-4d4d-81e6-43405d2e4b28"),
    (4, "E", "Fb", "D##", "e9e30a0e-2d8b-43f0-8801-f8ac9e202093"),
    (5, "F", "Gbb", "E#", "2a1ee224-8319-4723-8f15-4e83eb21f3c4"),
    (6, "F#/Gb", "Gb", "F#", "992a4689-fcbe-4823-bc03-b011f4734aa9"),
    (7, "G", "Abb", "F##", "2e88c13b-77fd-4677-a5aa-ab3b891467ed"),
    (8, "G#/Ab", "Ab", "G#", "44ecbf63-c6de-405c-8386-b33b8eb6a115"),
    (9, "A", "Bbb", "G##", "86cbd097-5128-43eb-b077-6bb6bcc9c99d"),
    (10, "A#/Bb", "Bb", "A#", "3fc5a065-7e11-4800-ae45-124b141bccac"),
    (11, "B", "Cb", "A##", "dfd64d32-7927-44aa-8da1-f2a3858a3a1d"),
]
SILENT_NOTE_UUID = "cb717a24-bd0f-4c20-bbdd-aabf81e8be24"
BLACK_KEYS = {1, 3, 6, 8, 10}
NOTE_LETTERS = ["C", "D", "E", "F", "G", "A", "B"]
ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII"]


def degree_digit(token):
    return int(token[-1] if len(token) >= 2 else token)


def note_name_index():
    index = {}
    for pc, name, flat, sharp, _ in NOTES:
        for text in (name, flat, sharp):
            index[text] = pc
    return index


def spell_from_letter(formula, root_pc, letter):
    """Spelled note names of a scale from a root letter, as the theory code spells them."""
    index = note_name_index()
    k = NOTE_LETTERS.index(letter)
    letters = [letter]
    for c in range(2, 8):
        for token in formula:
            if str(c) in token:
                letters.append(NOTE_LETTERS[(k + c - 1) % 7])
    names = []
    for s, l in zip(semitones_of(formula), letters):
        d = (root_pc + s) % 12 - index[l]
        acc, n = ("b", -d) if d < 0 else ("#", d)
        if n > 6:
            acc, n = ("#" if acc == "b" else "b"), 12 - n
        names.append(l + acc * n)
    return names


def mode_text(parent_lower, degree):
    suffix = "th" if 10 <= degree % 100 <= 19 else {1: "st", 2: "nd", 3: "rd"}.get(degree % 10, "th")
    return parent_lower[:1].upper() + parent_lower[1:] + "  " + str(degree) + suffix


def is_minor(formula):
    for token in formula:
        if "3" in token:
            return token == "b3"
    return False


def verify(entries, data):
    names = [fields["name"] for _, fields in entries]
    by_name = {fields["name"]: fields for _, fields in entries}

    # Entries, ids and keys.
    check(len(entries) == 67, "%d scale types, not 67" % len(entries))
    check(names == EXPECTED_NAMES, "names or their order differ from the catalogue list")
    check(len(set(names)) == 67, "scale-type names are not unique")
    check(names[0] == "Major scale" and names[5] == "Minor scale", "ids 0 and 5 are not Major and Minor")
    keys = [key for key, _ in entries]
    odd_keys = [(k, n) for k, n in zip(keys, names) if k != n]
    check(odd_keys == [("Natural Minor scale", "Minor scale")], "member keys other than the minor scale's differ: %r" % odd_keys)
    check("Natural Minor scale" not in by_name, "the key Natural Minor scale must not be a name")

    # Families in file order, modes in degree order.
    runs = []
    for _, fields in entries:
        parent = fields["parent scale"]
        if not runs or runs[-1][0] != parent:
            runs.append([parent, []])
        runs[-1][1].append(fields)
    check([(p, len(f)) for p, f in runs] == [(p, n) for p, n, _ in EXPECTED_FAMILIES],
          "families or their sizes differ: %r" % [(p, len(f)) for p, f in runs])
    for (parent, modes), (_, _, degree_one) in zip(runs, EXPECTED_FAMILIES):
        check(parent == parent.upper(), "parent scale %r is not upper case" % parent)
        check([m["degree"] for m in modes] == list(range(1, len(modes) + 1)), "%s is not in degree order" % parent)
        check(" ".join(modes[0]["formula"]) == degree_one, "%s degree 1 is not %s" % (parent, degree_one))
        base = semitones_of(degree_one.split())
        for m in modes:
            want = mode_semitones(base, m["degree"])
            check(semitones_of(m["formula"]) == want, "%s is not mode %d of %s" % (m["name"], m["degree"], parent))

    # Formulas.
    lengths = {}
    used = set()
    for _, fields in entries:
        formula = fields["formula"]
        check(formula[0] == "1", "%s does not begin with 1" % fields["name"])
        check(all(t in SEMITONES_BY_SPELLING for t in formula), "%s has an unknown token" % fields["name"])
        s = semitones_of(formula)
        check(s == sorted(set(s)), "%s is not strictly ascending" % fields["name"])
        check(all(1 <= degree_digit(t) <= 7 for t in formula), "%s has a degree digit outside 1..7" % fields["name"])
        if len(formula) == 7:
            check([degree_digit(t) for t in formula] == list(range(1, 8)),
                  "%s is not spelled one token per degree" % fields["name"])
        lengths[len(formula)] = lengths.get(len(formula), 0) + 1
        used.update(formula)
    check(lengths == TOKEN_LENGTH_COUNTS, "formula lengths %r" % lengths)
    check(used == set(SEMITONES_BY_SPELLING), "tokens never used: %r" % sorted(set(SEMITONES_BY_SPELLING) - used))

    for name, (parent, degree, formula, priority, alt) in TELLING_ROWS.items():
        f = by_name[name]
        check((f["parent scale"], f["degree"]) == (parent, degree), "%s is not %s %d" % (name, parent, degree))
        check(" ".join(f["formula"]) == formula, "%s formula is %r" % (name, " ".join(f["formula"])))
        check(f["priority"] == priority, "%s priority is %d" % (name, f["priority"]))
        if isinstance(alt, int):
            check(len(f["alt names"]) == alt, "%s has %d alternative names" % (name, len(f["alt names"])))
        else:
            check(f["alt names"] == alt, "%s alternative names are %r" % (name, f["alt names"]))
    for name, formula in QUOTED_FORMULAS.items():
        check(" ".join(by_name[name]["formula"]) == formula, "%s formula is not %s" % (name, formula))
    for name, token in QUOTED_TOKENS.items():
        check(token in by_name[name]["formula"], "%s does not use %s" % (name, token))

    # Priorities, styles, alternative names, mode names.
    counts = {}
    for _, fields in entries:
        counts[fields["priority"]] = counts.get(fields["priority"], 0) + 1
    check(counts == PRIORITY_COUNTS, "priority counts %r" % counts)
    for _, fields in entries:
        style = fields["style"]
        check(style and style != "TBD", "%s has no style" % fields["name"])
        check(all(w and w == w.strip() for w in style.split(", ")), "%s style is not joined by ', '" % fields["name"])
        check(all(isinstance(a, str) and a for a in fields["alt names"]), "%s has an empty alternative name" % fields["name"])
        check(fields["name"] not in fields["alt names"], "%s lists itself as an alternative" % fields["name"])
    broken = [f["modDisplayName"] for _, f in entries if "\n" in f["modDisplayName"]]
    check(len(broken) == LINE_BREAK_MODE_NAMES, "%d mode names hold a line break" % len(broken))
    for _, fields in entries:
        words = fields["modDisplayName"].split("\n")
        check(len(words) <= 2 and all(w and " " not in w for w in words),
              "mode name %r is not one word or two words split by a line break" % fields["modDisplayName"])

    # Uuids.
    uuids = [fields["uuid"] for _, fields in entries]
    check(uuids[0] == MAJOR_UUID, "the Major scale uuid changed")
    for u in uuids:
        check(len(u) == 36 and u == u.lower() and [len(p) for p in u.split("-")] == [8, 4, 4, 4, 12]
              and all(c in "0123456789abcdef" for c in u.replace("-", "")), "malformed uuid %r" % u)
        check(u.replace("-", "") != "0" * 32, "all-zero uuid")
    check(len(set(uuids)) == 67, "uuids are not unique")
    check(not set(uuids) & ({n[4] for n in NOTES} | {SILENT_NOTE_UUID}), "a scale uuid equals a note uuid")
    c_major_id = NOTES[0][4].replace("-", "") + "," + MAJOR_UUID.replace("-", "")
    check(c_major_id == "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451", "C Major scale id")

    # Tables built from the document.
    modes_by_parent = {}
    for _, fields in entries:
        modes_by_parent.setdefault(fields["parent scale"].lower(), {})[fields["degree"]] = fields["name"]
    check(sorted(modes_by_parent["harmonic minor"]) == list(range(1, 8)), "harmonic minor modes")
    check(sorted(modes_by_parent["major pentatonic"]) == list(range(1, 6)), "major pentatonic modes")
    check(sorted(modes_by_parent["major"]) == list(range(1, 8)), "major modes")
    check("HARMONIC MINOR" not in modes_by_parent, "family keys must be lower case")
    f = by_name["Melodic Minor scale (asc)"]["parent scale"].lower()
    check(f[:1].upper() + f[1:] == "Melodic minor", "family text of the melodic minor scale")
    check(mode_text("harmonic minor", 5) == "Harmonic minor  5th", "mode text")
    check(mode_text("major", 2) == "Major  2nd", "mode text")

    index = note_name_index()
    check(len(index) == 36, "note-name index holds %d keys" % len(index))
    scale_names = set()
    for pc, name, flat, sharp, _ in NOTES:
        for n in names:
            scale_names.add(name + " " + n)
            if pc in BLACK_KEYS:
                scale_names.add(flat + " " + n)
                scale_names.add(sharp + " " + n)
    check(12 * len(entries) == 804, "all scales")
    check(len(scale_names) == 1474, "scales by name holds %d keys" % len(scale_names))

    # Behaviour of the theory code that rests on the spelling.
    check(is_minor(by_name["Minor scale"]["formula"]) and is_minor(by_name["Major Blues Hexatonic Scale"]["formula"]),
          "minor scales must read as minor")
    check(not is_minor(by_name["Super-Locrian bb3 scale"]["formula"]), "Super-Locrian bb3 scale must not read as minor")
    check(not is_minor(by_name["Egyptian Pentatonic scale"]["formula"]), "Egyptian Pentatonic scale must not read as minor")
    check(not any("3" in t for t in by_name["Egyptian Pentatonic scale"]["formula"]), "Egyptian Pentatonic has a 3")
    major = by_name["Major scale"]["formula"]
    check(" ".join(spell_from_letter(major, 1, "C")) == "C# D# E# F# G# A# B#", "C#/Db major from C")
    check(" ".join(spell_from_letter(major, 1, "D")) == "Db Eb F Gb Ab Bb C", "C#/Db major from D")
    check(" ".join(spell_from_letter(major, 6, "G")) == "Gb Ab Bb Cb Db Eb F", "F#/Gb major from G")
    check(len("".join(spell_from_letter(major, 6, "F"))) == 13, "F#/Gb major from F")
    minor = by_name["Minor scale"]["formula"]
    check(" ".join(spell_from_letter(minor, 8, "G")) == "G# A# B C# D# E F#", "G#/Ab minor from G")
    check(len("".join(spell_from_letter(minor, 8, "A"))) == 14, "G#/Ab minor from A")
    blues = by_name["Major Blues Hexatonic Scale"]["formula"]
    check(" ".join(spell_from_letter(blues, 0, "C")) == "C D Eb E G A", "C major blues hexatonic")
    check(" ".join(spell_from_letter(blues, 1, "D")) == "Db Eb Fb F Ab Bb", "C#/Db major blues hexatonic")
    check([ROMAN[(degree_digit(t) - 1) % 7] for t in blues] == ["I", "II", "III", "III", "V", "VI"], "blues numerals")
    check("#4" in by_name["Lydian mode"]["formula"], "C Lydian IV must be F#")
    check(not any(degree_digit(t) == 4 for t in by_name["Major Pentatonic scale"]["formula"]), "major pentatonic has a IV")
    pent = by_name["Minor Pentatonic scale"]["formula"]
    check([69] + [69 + s for s in semitones_of(pent)[1:]] + [81] == [69, 72, 74, 76, 79, 81], "A minor pentatonic pitches")
    check([60] + [60 + s for s in semitones_of(major)[1:]] + [72] == [60, 62, 64, 65, 67, 69, 71, 72], "C major pitches")

    # The document itself.
    check(len(data) == DOCUMENT_BYTES, "document is %d bytes, not %d" % (len(data), DOCUMENT_BYTES))
    check(b"\n" not in data.replace(b"\r\n", b""), "line ends other than CR LF")
    check(b"\r" not in data.replace(b"\r\n", b""), "line ends other than CR LF")
    parsed = json.loads(data.decode("utf-8"))
    check(list(parsed) == keys, "member order does not survive a read")
    check([v for v in parsed.values()] == [fields for _, fields in entries], "document does not read back as built")
    for value in parsed.values():
        check(list(value) == FIELD_ORDER, "fields of %s" % value["name"])
        check(all(isinstance(value[k], str) for k in ("name", "style", "parent scale", "modDisplayName", "uuid")), "text fields")
        check(all(isinstance(value[k], int) and not isinstance(value[k], bool) for k in ("priority", "degree")), "integer fields")
        check(all(isinstance(value[k], list) for k in ("formula", "alt names")), "array fields")


def main(argv):
    check_only = "--check" in argv[1:]
    entries = build_entries()
    data = render(entries)
    verify(entries, data)
    if check_only:
        check(read_committed(OUTPUT) == data, "%s is out of date; run %s" % (OUTPUT, argv[0]))
        print("scales.json is up to date (%d bytes)" % len(data))
        return 0
    write_atomically(OUTPUT, data)
    print("wrote %s (%d bytes, %d scale types)" % (os.path.relpath(OUTPUT, REPO), len(data), len(entries)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except CatalogueError as e:
        sys.stderr.write("gen_scales: %s\n" % e)
        sys.exit(1)
