#!/usr/bin/env python3
"""Generate data/resources/chords.json, the compiled-in chord-type catalogue.

Every formula is derived from its chord name read as a chord symbol; the
checks below pin the catalogue so that an edit to the names or the reading
rules cannot slip through unnoticed.  Stdlib only; the output is
byte-identical on every run.

Usage: gen_chords.py [--check] [output path]
  --check  compare with the file on disk instead of writing it.
"""

import json
import os
import re
import sys

from content_io import read_committed, write_atomically

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_OUT = os.path.join(REPO, "data", "resources", "chords.json")

# Catalogue order is significant: an entry's position is its chord-type id.
NAMES = [
    "maj", "min", "dim", "aug", "sus2", "sus4", "sus4 b9 #11", "maj7", "maj7(sus2)", "maj7(sus4)",
    "maj7(sus4) b9", "maj7(sus2) 13", "maj7(sus4) #11", "maj7 b9", "maj7 #9", "maj7 #9 #11", "maj7(b5)",
    "maj7(b5) b9", "maj7(b5) #9 13", "min7", "min7(b5)", "min7 b9", "min7 11", "min7 13", "min7 11 13",
    "min7 #11", "min11(b9)", "min11(b9) b13", "7 b9 #9", "min7 b9 #11", "7 b9 #9 b13", "min7 b9 #11 b13",
    "min11 b13", "min7(b5) b9", "min11(b5 b9)", "7(b5) b9 #9", "min11(b5 b9) b13", "7(b5) b9 #9 b13",
    "min13(b5 b9)", "min11 maj7 b13", "min7 maj7 #11", "min maj7", "min maj9", "min maj7 b9",
    "min maj7 #11", "min maj7 b9 #11", "min maj7 b9 #11 b13", "min maj9 #11", "min maj11", "min maj11(b9)",
    "min maj13(#11)", "min maj9 #11 b13", "min maj13", "min maj13(b9)", "min maj11 b13",
    "min maj11(b9) b13", "7", "7(sus2)", "7(sus4)", "7(sus2 b5)", "7(sus2 b5) b9", "9(b5) b9",
    "9(b5) b9 b13", "7(sus2) #11", "7(b5)", "7(b5) 11", "7(b5) #11", "9 13", "dim7", "dim7 b9", "dim9",
    "dim7 b9 #11", "dim13(b9 #11)", "dim11", "dim7 b9 #11 b13", "dim13", "6(b5) b9 #9", "dim11(b9)",
    "dim13(b9)", "6(b5) b9 #9 b13", "dim11(b9) b13", "dim #5", "6", "6 #9", "min6", "min6 11", "min6 b9",
    "min6 b9 b11", "min6 b9 b11 b13", "maj9", "maj9(sus4)", "maj9(sus4) #11", "maj13(sus4) #11",
    "maj9(sus4) b7 #11", "maj add 9", "maj add 13", "maj b9", "6 9", "min9", "min add 9 11", "min add 9",
    "min(no5) add 9", "min b9", "min add 11", "min add 13", "min #11", "min6 9", "9(b5)", "min9(b5)",
    "9(b5) #9", "9(b5) #9 b13", "9", "maj b9 #9", "7 b9", "11(b9) b13", "7 b9 b11 b13", "7 #9", "7 #11",
    "7(b5) b9", "7(b5) #9", "7(#5) b9", "7(#5) #9", "9(#5)", "9 b11", "9(#5) #11", "9(#5) #11 #13",
    "13(#5)", "13(b5)", "13(b5 b9)", "13(b11)", "13(#5 #9)", "13(#5 #11)", "9(sus4)", "7(sus4) b9",
    "min9 #11", "min9 b11", "min9 b11 b13", "min9 #11 b13", "maj9 #11", "maj9 #11 b13", "maj9 b7 #11",
    "9 #11", "9 #11 b13", "11", "11(b5)", "11(#5)", "11(#5 #9)", "11(b5 b9)", "11(b9)", "11(b5) b13",
    "11(b5 b9) b13", "11(b5 b9) #13", "11 b13", "min11", "min11(b5)", "min11(b5) b13", "maj11",
    "maj add 11", "maj add 9 11", "maj #11", "maj13", "maj13(sus4)", "maj13(#11)", "maj13(#9 #11)",
    "maj11 b13", "min13", "min13(#11)", "min13(#9 #11)", "min13(b5)", "min13(b9)", "13", "13(b9)",
    "13(#9 #11)", "13(b9 #11)", "13(#9)", "13(#11)", "13(sus4)", "7 11", "7 13", "7 11 13", "7 maj7",
    "7 maj7 #11", "7 maj7 b9 #9", "maj #9", "maj #9 b13", "maj7 11", "maj7 13", "maj7 11 13", "maj7 #11",
    "maj7 #11 b13", "aug #9 #11", "7(#5)", "maj7(#5)", "7(#5) maj7 b9", "aug add 9", "aug add 11",
    "aug add 9 11", "aug add 13", "maj9(#5)", "maj11(#5)", "maj11(#5 #9)", "maj11(b5)", "maj11(b9)",
    "maj11(b9) b13", "maj11(b5 b9)", "maj11(b5 b9) b13", "maj11(#9)", "maj11(#9) b7", "maj11(#9) b13",
    "maj13(#5)", "maj13(#9)", "maj13(#5 #9)", "maj9(#5) #11", "maj9(#5) b7 #11", "maj9(#5) #11 b13",
    "maj13(#5 #11)", "maj7(#5) #9", "maj7(#5) #9 #11", "maj7(#5) #9 #11 #13", "maj13(#5 #9 #11)",
    "maj7 #9 #11 #13", "dim b9", "dim b9 11", "dim b9 11 b13", "dim add 9", "dim #9", "5", "5 #11",
    "7(no3)", "maj7(no3)", "maj7(no3 b5)", "maj7(no3 #5)", "maj(b5)", "maj(b5) b9", "maj(b5) #9",
    "maj(b5) 11", "maj(no5)", "min(no5)", "min(no5) maj7", "min #11 b13", "maj(no5) 9", "sus2(b5)",
    "6(sus4)", "6(sus2)", "6(sus2) b9", "6 9 b9", "6 9 b9 b13", "6(sus2 b5)", "6(sus2 b5) b9",
    "6(sus2 b5) b9 11", "6(sus2 b5) b9 11 b13", "6(b5) 9 b9", "6(b5) 9 b9 b13", "6(sus2) b5 b9 11",
]

# Tones that a voicing may leave out: name -> (expected formula, positions).
OPTIONAL = [
    ("maj7", "1 3 5 7", [2]),
    ("min7", "1 b3 5 b7", [2]),
    ("min7 b9", "1 b3 5 b7 b9", [2]),
    ("min7 13", "1 b3 5 b7 13", [2]),
    ("min11(b9)", "1 b3 5 b7 b9 11", [2]),
    ("min11(b9) b13", "1 b3 5 b7 b9 11 b13", [2]),
    ("min11 b13", "1 b3 5 b7 9 11 b13", [2]),
    ("7", "1 3 5 b7", [2]),
    ("9 13", "1 3 5 b7 9 13", [2]),
    ("6 #9", "1 3 5 6 #9", [2]),
    ("min6", "1 b3 5 6", [2]),
    ("min6 11", "1 b3 5 6 11", [2]),
    ("maj9", "1 3 5 7 9", [2]),
    ("min9", "1 b3 5 b7 9", [2]),
    ("min6 9", "1 b3 5 6 9", [2]),
    ("9", "1 3 5 b7 9", [2]),
    ("7 #9", "1 3 5 b7 #9", [2]),
    ("maj9 #11", "1 3 5 7 9 #11", [2]),
    ("11", "1 3 5 b7 9 11", [4]),
    ("min11", "1 b3 5 b7 9 11", [4]),
    ("maj11", "1 3 5 7 9 11", [4]),
    ("maj13", "1 3 5 7 9 11 13", [4, 5]),
    ("maj13(sus4)", "1 4 5 7 9 11 13", [4, 5]),
    ("maj11 b13", "1 3 5 7 9 11 b13", [4, 5]),
    ("min13", "1 b3 5 b7 9 11 13", [4, 5]),
    ("13", "1 3 5 b7 9 11 13", [4, 5]),
    ("13(sus4)", "1 4 5 b7 9 11 13", [5]),
    ("maj7 13", "1 3 5 7 13", [2]),
]

# Formulas quoted for single entries, beyond those of the optional table.
QUOTED_FORMULAS = {
    "maj": "1 3 5",
    "maj7(b5) #9 13": "1 3 b5 7 #9 13",
    "sus4 b9 #11": "1 4 5 b9 #11",
    "6 9": "1 3 5 6 9",
    "min11 b13": "1 b3 5 b7 9 11 b13",
    "9": "1 3 5 b7 9",
    "maj7": "1 3 5 7",
}

# Recognition shapes quoted for single entries (in the order the loader makes them).
QUOTED_VARIANTS = {
    "maj": [[0, 4, 7]],
    "maj7": [[0, 4, 7, 11], [0, 4, 11]],
    "9": [[0, 4, 7, 10, 14], [0, 4, 10, 14], [0, 2, 4, 7, 10], [0, 2, 4, 10]],
    "6 9": [[0, 4, 7, 9, 14], [0, 2, 4, 7, 9]],
    "sus4 b9 #11": [[0, 5, 7, 13, 18], [0, 1, 5, 7, 18], [0, 5, 6, 7, 13], [0, 1, 5, 6, 7]],
}

# Shapes that played notes must find, with the name of the type they belong to.
QUOTED_SHAPES = [
    ("0-4-7", "maj"), ("0-3-7", "min"), ("0-2-7", "sus2"), ("0-5-7", "sus4"), ("0-3-6-9", "dim7"),
    ("0-3-9", "min6"), ("0-3-6", "dim"), ("0-3-7-10", "min7"), ("0-4-7-9", "6"), ("0-4-7-9", "maj add 13"),
    ("0-4-7-11", "maj7"), ("0-7", "5"), ("0-4", "maj(no5)"), ("0-3-7-10-17", "min7 11"),
    ("0-3-7-10-17", "min11"),
]

TOKEN_COUNTS = {2: 3, 3: 16, 4: 41, 5: 60, 6: 54, 7: 79, 8: 1}
MINOR_COUNT = 82
OPTIONAL_SHAPE_COUNTS = {0: 226, 1: 23, 2: 5}
# Recognition keys over all types: with octave folding, and without it
# (full formulas and their optional-tone removals only).
DISTINCT_SHAPES = 1132
SHARED_SHAPES = 30
SHARED_UNFOLDED_SHAPES = 10

SEMITONES = {
    "1": 0, "b2": 1, "2": 2, "#2": 3, "bb3": 2, "b3": 3, "3": 4, "#3": 5, "b4": 4, "4": 5, "#4": 6,
    "b5": 6, "5": 7, "#5": 8, "bb6": 7, "b6": 8, "6": 9, "#6": 10, "bb7": 9, "b7": 10, "7": 11,
    "b9": 13, "9": 14, "#9": 15, "b11": 16, "11": 17, "#11": 18, "b13": 20, "13": 21, "#13": 22,
}
USED_TOKENS = {"1", "2", "b3", "3", "4", "b5", "5", "#5", "6", "bb7", "b7", "7", "b9", "9", "#9", "b11",
               "11", "#11", "b13", "13", "#13"}

# Chord heads: the tones a leading word stands for.
TRIADS = {"maj": ["1", "3", "5"], "min": ["1", "b3", "5"], "dim": ["1", "b3", "b5"],
          "aug": ["1", "3", "#5"], "sus2": ["1", "2", "5"], "sus4": ["1", "4", "5"], "5": ["1", "5"]}
SEVENTHS = {"": "b7", "maj": "7", "min": "b7", "dim": "bb7"}
THIRDS = {"": "3", "maj": "3", "min": "b3", "dim": "b3"}
EXTENSIONS = {"7": [], "9": ["9"], "11": ["9", "11"], "13": ["9", "11", "13"]}

SUPERSCRIPT_PREFIXES = [("maj", "M"), ("min", "m"), ("dim", "o"), ("aug", "+")]


class ChordNameError(Exception):
    pass


def degree(token):
    return int(re.sub(r"^[b#]+", "", token))


def tone_key(token):
    return (degree(token), SEMITONES[token])


def head_tones(word):
    """Tones of the leading word of a name (maj, min7, dim13, 6, min6 ...)."""
    if word in TRIADS:
        return list(TRIADS[word])
    m = re.fullmatch(r"(maj|min|dim)?(6|7|9|11|13)", word)
    if not m:
        raise ChordNameError("unknown head '%s'" % word)
    quality, number = m.group(1) or "", m.group(2)
    fifth = "b5" if quality == "dim" else "5"
    if number == "6":
        if quality not in ("", "min"):
            raise ChordNameError("unknown head '%s'" % word)
        return ["1", THIRDS[quality], fifth, "6"]
    return ["1", THIRDS[quality], fifth, SEVENTHS[quality]] + EXTENSIONS[number]


def tone_of_degree(tones, deg):
    found = [t for t in tones if degree(t) == deg]
    return found


def replace_degree(tones, deg, new_token, context):
    present = tone_of_degree(tones, deg)
    if len(present) != 1:
        raise ChordNameError("%s: cannot alter degree %d in %s" % (context, deg, tones))
    return [new_token if t == present[0] else t for t in tones]


def add_tone(tones, token, context):
    if token not in SEMITONES:
        raise ChordNameError("%s: unknown tone '%s'" % (context, token))
    if token in tones:
        raise ChordNameError("%s: tone '%s' given twice" % (context, token))
    return tones + [token]


def apply_modifier(tones, mod, name):
    """A modifier inside parentheses changes the chord built so far."""
    if mod in ("sus2", "sus4"):
        return replace_degree(tones, 3, mod[3], name)
    if mod in ("no3", "no5"):
        deg = int(mod[2])
        if not tone_of_degree(tones, deg):
            raise ChordNameError("%s: nothing to drop for %s" % (name, mod))
        return [t for t in tones if degree(t) != deg]
    if re.fullmatch(r"[b#](5|9|11|13)", mod):
        return replace_degree(tones, degree(mod), mod, name)
    raise ChordNameError("%s: unknown modifier '%s'" % (name, mod))


def apply_word(tones, word, name):
    """A later word adds tones: a major seventh (with its extensions) or one tension."""
    m = re.fullmatch(r"maj(7|9|11|13)", word)
    if m:
        tones = add_tone(tones, "7", name)
        for ext in EXTENSIONS[m.group(1)]:
            tones = add_tone(tones, ext, name)
        return tones
    if re.fullmatch(r"[b#](11|13)", word) and tone_of_degree(tones, degree(word)):
        # An altered 11th or 13th takes the place of the natural one the head
        # implies; fifths, sevenths and ninths are written to sound together
        # ("9(b5) b9", "maj9 b7 #11", "6(sus2) b5 b9 11").
        return replace_degree(tones, degree(word), word, name)
    if re.fullmatch(r"[b#]?(5|7|9|11|13)", word) and word in SEMITONES:
        return add_tone(tones, word, name)
    raise ChordNameError("%s: unknown word '%s'" % (name, word))


def parse_words(name):
    """Split a name into (word, [modifiers]) pairs: "min11(b5 b9) b13" ->
    [("min11", ["b5", "b9"]), ("b13", [])]."""
    pairs = []
    for m in re.finditer(r"([^\s()]+)(?:\(([^)]*)\))?|\S", name):
        if m.group(1) is None:
            raise ChordNameError("%s: stray '%s'" % (name, m.group(0)))
        mods = m.group(2).split() if m.group(2) is not None else []
        if m.group(2) is not None and not mods:
            raise ChordNameError("%s: empty parentheses" % name)
        pairs.append((m.group(1), mods))
    if not pairs:
        raise ChordNameError("empty name")
    rebuilt = " ".join(w + ("(" + " ".join(ms) + ")" if ms else "") for w, ms in pairs)
    if rebuilt != name:
        raise ChordNameError("'%s' is not in canonical spelling (read as '%s')" % (name, rebuilt))
    return pairs


def formula_of(name):
    pairs = parse_words(name)
    head, head_mods = pairs[0]
    tones = head_tones(head)
    for mod in head_mods:
        tones = apply_modifier(tones, mod, name)
    adding = False
    for word, mods in pairs[1:]:
        if word == "add":
            if mods:
                raise ChordNameError("%s: modifiers on 'add'" % name)
            adding = True
            continue
        if adding:
            if not re.fullmatch(r"9|11|13", word):
                raise ChordNameError("%s: 'add' takes 9, 11 or 13, not '%s'" % (name, word))
            tones = add_tone(tones, word, name)
        else:
            tones = apply_word(tones, word, name)
        for mod in mods:
            tones = apply_modifier(tones, mod, name)
    if adding and pairs[-1][0] == "add":
        raise ChordNameError("%s: 'add' without a tone" % name)
    tones = sorted(tones, key=tone_key)
    if tones[0] != "1":
        raise ChordNameError("%s: formula does not begin with the root" % name)
    return tones


def superscript_of(name):
    out = []
    for word in name.split(" "):
        for prefix, mark in SUPERSCRIPT_PREFIXES:
            if word.startswith(prefix):
                word = mark + word[len(prefix):]
                break
        out.append(word)
    return " ".join(out)


def is_minor(formula):
    return "b3" in formula and "3" not in formula


def variants_of(formula, optional, fold=True):
    """Recognition shapes as the chord-type loader builds them (checked here
    so that the quoted shapes pin the catalogue)."""
    semis = [SEMITONES[t] for t in formula]
    variants = [list(semis)]
    subsets = []
    for p in reversed(optional):
        before = list(subsets)
        for s in before:
            subsets.append([p] + s)
        subsets.append([p])
    for s in subsets:
        shape = [v for i, v in enumerate(semis) if i not in s]
        if shape not in variants:
            variants.append(shape)
    for t in semis:
        if fold and t > 12:
            for shape in list(variants):
                folded = sorted(v - 12 if v == t else v for v in shape)
                if folded not in variants:
                    variants.append(folded)
    return variants


def key_text(shape):
    return "-".join(str(v) for v in shape)


def build_entries():
    optional_by_name = {}
    for name, formula, positions in OPTIONAL:
        if name in optional_by_name:
            raise ChordNameError("optional tones of '%s' listed twice" % name)
        optional_by_name[name] = (formula.split(), positions)

    entries = []
    for name in NAMES:
        formula = formula_of(name)
        optional = []
        if name in optional_by_name:
            expected, optional = optional_by_name[name]
            if formula != expected:
                raise ChordNameError("%s: read as %s, listed as %s" % (name, formula, expected))
        entries.append({
            "name": name,
            "formula": formula,
            "optional": list(optional),
            "notation": {
                "isMinor": is_minor(formula),
                "subscript": "",
                "superscript": superscript_of(name),
            },
        })
    return entries


def fail(message):
    sys.stderr.write("gen_chords: check failed: %s\n" % message)
    sys.exit(1)


def check(entries):
    by_name = {}
    for e in entries:
        if e["name"] in by_name:
            fail("name '%s' occurs twice" % e["name"])
        by_name[e["name"]] = e

    if len(entries) != 254:
        fail("%d entries, expected 254" % len(entries))
    if entries[0]["name"] != "maj":
        fail("first entry is '%s'" % entries[0]["name"])

    for name, _, _ in OPTIONAL:
        if name not in by_name:
            fail("optional-tone entry '%s' is not in the catalogue" % name)

    counts = {}
    for e in entries:
        counts[len(e["formula"])] = counts.get(len(e["formula"]), 0) + 1
    if counts != TOKEN_COUNTS:
        fail("token counts %s, expected %s" % (sorted(counts.items()), sorted(TOKEN_COUNTS.items())))

    minor = sum(1 for e in entries if e["notation"]["isMinor"])
    if minor != MINOR_COUNT:
        fail("%d minor types, expected %d" % (minor, MINOR_COUNT))

    opt_counts = {}
    for e in entries:
        opt_counts[len(e["optional"])] = opt_counts.get(len(e["optional"]), 0) + 1
        for p in e["optional"]:
            if not 0 <= p < len(e["formula"]):
                fail("%s: optional position %d outside the formula" % (e["name"], p))
    if opt_counts != OPTIONAL_SHAPE_COUNTS:
        fail("optional-position counts %s, expected %s" % (sorted(opt_counts.items()),
                                                            sorted(OPTIONAL_SHAPE_COUNTS.items())))
    used_positions = sorted({p for e in entries for p in e["optional"]})
    if used_positions != [2, 4, 5]:
        fail("optional positions used: %s" % used_positions)

    used_tokens = {t for e in entries for t in e["formula"]}
    if used_tokens != USED_TOKENS:
        fail("formula tokens %s differ from %s" % (sorted(used_tokens), sorted(USED_TOKENS)))

    for e in entries:
        if e["notation"]["subscript"] != "":
            fail("%s: subscript is not empty" % e["name"])

    for name, formula in QUOTED_FORMULAS.items():
        if by_name[name]["formula"] != formula.split():
            fail("%s: formula %s, expected %s" % (name, by_name[name]["formula"], formula))

    for name, mark in [("maj", "M"), ("min", "m"), ("dim", "o"), ("aug", "+"), ("maj7", "M7"),
                       ("min7 b9", "m7 b9")]:
        got = by_name[name]["notation"]["superscript"]
        if got != mark:
            fail("%s: superscript '%s', expected '%s'" % (name, got, mark))

    variants = {e["name"]: variants_of(e["formula"], e["optional"]) for e in entries}
    for name, expected in QUOTED_VARIANTS.items():
        if variants[name] != expected:
            fail("%s: shapes %s, expected %s" % (name, variants[name], expected))
    if len(variants["min11 b13"]) != 16:
        fail("min11 b13: %d shapes, expected 16" % len(variants["min11 b13"]))

    keys = {}
    for e in entries:
        for shape in variants[e["name"]]:
            keys.setdefault(key_text(shape), []).append(e["name"])
    for key, name in QUOTED_SHAPES:
        if name not in keys.get(key, []):
            fail("shape %s does not come from '%s' (found %s)" % (key, name, keys.get(key)))

    shared = sum(1 for names in keys.values() if len(set(names)) > 1)
    if (len(keys), shared) != (DISTINCT_SHAPES, SHARED_SHAPES):
        fail("%d distinct shapes, %d of them shared; expected %d and %d"
             % (len(keys), shared, DISTINCT_SHAPES, SHARED_SHAPES))

    unfolded = {}
    for e in entries:
        for shape in variants_of(e["formula"], e["optional"], fold=False):
            unfolded.setdefault(key_text(shape), []).append(e["name"])
    shared_plain = sum(1 for names in unfolded.values() if len(set(names)) > 1)
    if len(unfolded) >= 300 or shared_plain != SHARED_UNFOLDED_SHAPES:
        fail("%d unfolded shapes, %d of them shared; expected under 300 and %d"
             % (len(unfolded), shared_plain, SHARED_UNFOLDED_SHAPES))
    return keys, unfolded


def render(entries):
    doc = {e["name"]: e for e in entries}
    text = json.dumps(doc, indent=4, ensure_ascii=False)
    return (text.replace("\n", "\r\n") + "\r\n").encode("utf-8")


def main(argv):
    args = argv[1:]
    check_only = "--check" in args
    args = [a for a in args if a != "--check"]
    out = args[0] if args else DEFAULT_OUT

    try:
        entries = build_entries()
    except ChordNameError as err:
        fail(str(err))
    keys, unfolded = check(entries)
    data = render(entries)

    shared = sum(1 for v in keys.values() if len(set(v)) > 1)
    shared_plain = sum(1 for v in unfolded.values() if len(v) > 1)
    summary = "%d entries, %d bytes, %d distinct shapes (%d shared), %d unfolded shapes (%d shared)" % (
        len(entries), len(data), len(keys), shared, len(unfolded), shared_plain)

    if check_only:
        current = read_committed(out)
        if current is None:
            fail("cannot read %s" % out)
        if current != data:
            fail("%s is out of date; run tools/content/gen_chords.py" % out)
        print("gen_chords: %s is up to date (%s)" % (out, summary))
        return 0

    write_atomically(out, data)
    print("gen_chords: wrote %s (%s)" % (out, summary))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
