#!/usr/bin/env python3
"""Builds data/resources/chordsets.json, the built-in chord sets.

Four groups: "Voicings" (diatonic families in C), "Song Sets" (progressions
grouped by genre), "Artist Sets" (fictional artists) and "Community"
(fictional contributors). Progressions come from roman-numeral templates per
genre; a small voicing engine lays each chord out (close with light voice
leading, drop 2, spread, bass below, power). Titles are drawn from word lists
by a seeded generator that lives in this file, so the output does not depend
on the Python version.

Every voicing is read back the way the plug-in reads it: its pitch classes are
identified against the recognition shapes of data/resources/chords.json, and
the script stops when a voicing would not name the chord it was built as, or
when the answer would depend on which of two types shares a shape. Voicing
sets must give one clear best scale in the detection ranking.

Uuids live in chordset_uuids.tsv beside this script, keyed by group,
sub-folder and position. A committed uuid is never changed or reused; a new
set gets a fresh uuid4, appended to the file, only when --new-uuids is given.

Usage: python3 tools/content/gen_chordsets.py [--check] [--new-uuids]
  --check      build and verify, compare with the committed file, write nothing.
  --new-uuids  give sets that have none a fresh uuid.
"""

import json
import os
import re
import sys
import uuid

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gen_chords import SEMITONES, variants_of, key_text  # noqa: E402
from gen_scales import SEMITONES_BY_SPELLING  # noqa: E402

from content_io import read_committed, write_atomically

REPO = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(REPO, "data", "resources", "chordsets.json")
CHORDS_DOC = os.path.join(REPO, "data", "resources", "chords.json")
SCALES_DOC = os.path.join(REPO, "data", "resources", "scales.json")
UUID_FILE = os.path.join(HERE, "chordset_uuids.tsv")

NOTE_NAMES = ["C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"]
FIELD_ORDER = ["name", "type", "category", "source", "folder", "subfolder", "voicings", "uuid"]


class ContentError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise ContentError(message)


# ---------------------------------------------------------------------------
# Seeded generator (splitmix64): the same numbers on every Python version.

MASK = (1 << 64) - 1


class Rng:
    def __init__(self, text):
        h = 0xcbf29ce484222325
        for b in text.encode("utf-8"):
            h = ((h ^ b) * 0x100000001b3) & MASK
        self.state = h

    def next(self):
        self.state = (self.state + 0x9e3779b97f4a7c15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xbf58476d1ce4e5b9) & MASK
        z = ((z ^ (z >> 27)) * 0x94d049bb133111eb) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def choice(self, seq):
        return seq[self.below(len(seq))]


# ---------------------------------------------------------------------------
# Chord catalogue and identification, as the plug-in reads a voicing.


class Catalogue:
    def __init__(self):
        with open(CHORDS_DOC, "rb") as f:
            doc = json.loads(f.read().decode("utf-8"))
        check(len(doc) == 254, "chords.json holds %d types, not 254" % len(doc))
        self.formula = {}
        self.semis = {}
        self.shapes = {}
        for entry in doc.values():
            name = entry["name"]
            self.formula[name] = entry["formula"]
            self.semis[name] = sorted(SEMITONES[t] for t in entry["formula"])
            for shape in variants_of(entry["formula"], entry["optional"]):
                if all(0 <= v < 12 for v in shape):
                    names = self.shapes.setdefault(key_text(shape), [])
                    if name not in names:
                        names.append(name)

    def has(self, name):
        return name in self.formula

    def identify(self, pitches):
        """(root pc, type) that the plug-in names a chord-set voicing, or None.

        Raises when the answer depends on which type a shared shape keeps."""
        notes = []
        for p in pitches:
            if p % 12 not in notes:
                notes.append(p % 12)
        rotations = []
        current = list(notes)
        for _ in range(len(notes)):
            current = [current[-1]] + current[:-1]
            rotations.append(current)
        found = []
        for rot in rotations:
            root = rot[0]
            shape = sorted([0] + [(p - root) % 12 for p in rot[1:]])
            names = self.shapes.get(key_text(shape))
            if names:
                found.append((root, names))
        if not found:
            return None
        outcomes = set()
        for pick in self._picks(found):
            outcomes.add(self._choose(pick, notes))
        if len(outcomes) != 1:
            raise ContentError("pitches %s name %s depending on shared shapes" % (pitches, sorted(outcomes)))
        return outcomes.pop()

    @staticmethod
    def _picks(found):
        picks = [[]]
        for root, names in found:
            picks = [p + [(root, n)] for p in picks for n in names]
        return picks

    def _choose(self, chords, notes):
        if len(chords) == 1:
            return chords[0]
        kept = chords
        if len(notes) == 3:
            kept = [c for c in chords if len(self.formula[c[1]]) == 3] or chords
        bass = notes[0]
        best = kept[0]
        for c in kept[1:]:
            if abs(c[0] - bass) < abs(best[0] - bass):
                best = c
        return best


# ---------------------------------------------------------------------------
# Scale ranking of the detection, used to prove each voicing set's key.


def load_scales():
    with open(SCALES_DOC, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    types = [(e["name"], [SEMITONES_BY_SPELLING[t] for t in e["formula"]], e["priority"]) for e in doc.values()]
    check(len(types) == 67, "scales.json holds %d types" % len(types))
    scales = []
    for root in range(12):
        for name, semis, priority in types:
            scales.append({"name": NOTE_NAMES[root] + " " + name, "root": NOTE_NAMES[root],
                           "notes": [(root + s) % 12 for s in semis], "priority": priority})
    return scales


def rank_scales(scales, chords):
    """chords: list of (root pc, [distinct pcs]). Returns the results best first
    as (sort key, scale name)."""
    found = []
    for _, pcs in chords:
        for pc in pcs:
            if pc not in found:
                found.append(pc)
    results = []
    for s in scales:
        notes = s["notes"]
        matching = [n for n in found if n in notes]
        if not matching:
            continue
        tonic_chords = fifth_chords = in_scale = 0
        first_on_tonic = False
        for i, (root, pcs) in enumerate(chords):
            if all(pc in notes for pc in pcs):
                in_scale += 1
                if root == notes[0]:
                    tonic_chords += 1
                    first_on_tonic = first_on_tonic or i == 0
                if len(notes) >= 5 and root == notes[4]:
                    fifth_chords += 1
        tonic_found = sum(1 for n in found if n == notes[0])
        fifth_found = sum(1 for n in found if len(notes) >= 5 and n == notes[4])
        single = 1 if len(found) == 1 and notes[0] == found[0] else 0
        key = (-single, -len(matching), -in_scale, not first_on_tonic, -tonic_chords, -s["priority"],
               -tonic_found, -fifth_chords, -fifth_found)
        results.append((key, s["root"], s["name"]))
    results.sort(key=lambda r: (r[0], r[1]))
    return results


# ---------------------------------------------------------------------------
# Progression templates.
#
# A token is [b|#]NUMERAL[dim/aug mark][suffix][/BASS]: an upper-case numeral
# is major, lower case minor, "o" after it diminished, "+" augmented. The
# suffix picks the type (SUFFIXES, or ":" and a catalogue name). BASS is a
# numeral of the key for a slash chord. Numerals count from the key's tonic in
# major-scale steps; minor keys are written with flats (i bIII iv v bVI bVII).

DEGREES = {"I": 0, "II": 2, "III": 4, "IV": 5, "V": 7, "VI": 9, "VII": 11}
SUFFIXES = {
    # suffix: (major-quality type, minor-quality type)
    "": ("maj", "min"),
    "7": ("7", "min7"),
    "maj7": ("maj7", "min maj7"),
    "9": ("9", "min9"),
    "maj9": ("maj9", "min maj9"),
    "add9": ("maj add 9", "min add 9"),
    "sus2": ("sus2", "sus2"),
    "sus4": ("sus4", "sus4"),
    "7sus4": ("7(sus4)", "7(sus4)"),
    "9sus4": ("9(sus4)", "9(sus4)"),
    "69": ("6 9", "min6 9"),
    "5": ("5", "5"),
    "7b9": ("7 b9", "7 b9"),
    "7#9": ("7 #9", "7 #9"),
    "7#5": ("7(#5)", "7(#5)"),
    "m7b5": ("min7(b5)", "min7(b5)"),
    "maj7#11": ("maj7 #11", "maj7 #11"),
    "o7": ("dim7", "dim7"),
}
TOKEN = re.compile(r"^([b#]?)(VII|VI|IV|V|III|II|I|vii|vi|iv|v|iii|ii|i)(o|\+)?(:[^/]+|[^/:]*)(?:/([b#]?)"
                   r"(VII|VI|IV|V|III|II|I))?$")


def parse_token(token, catalogue):
    m = TOKEN.match(token)
    check(m, "cannot read chord token %r" % token)
    acc, numeral, mark, suffix, bass_acc, bass_numeral = m.groups()
    shift = {"": 0, "b": -1, "#": 1}
    degree = (DEGREES[numeral.upper()] + shift[acc]) % 12
    minor = numeral.islower()
    explicit = suffix.startswith(":")
    if explicit:
        type_name = suffix[1:].replace("_", " ")
    elif mark == "o":
        type_name = {"": "dim", "7": "dim7"}.get(suffix)
        check(type_name, "token %r: unknown diminished suffix" % token)
    elif mark == "+":
        type_name = {"": "aug", "7": "7(#5)", "maj7": "maj7(#5)"}.get(suffix)
        check(type_name, "token %r: unknown augmented suffix" % token)
    else:
        check(suffix in SUFFIXES, "token %r: unknown suffix %r" % (token, suffix))
        type_name = SUFFIXES[suffix][1 if minor else 0]
    check(catalogue.has(type_name), "token %r: %r is not a catalogue chord type" % (token, type_name))
    bass = None
    if bass_numeral:
        bass = (DEGREES[bass_numeral] + shift[bass_acc]) % 12
    plain = suffix == "" and not mark
    return {"degree": degree, "type": type_name, "bass": bass, "plain": plain, "minor": minor}


def colour(chord, level):
    """Richer types for plain triads: level 1 sevenths, 2 ninths, "sus" open colours."""
    if not chord["plain"] or level == 0 or chord["bass"] is not None:
        return chord
    c = dict(chord)
    dominant = c["degree"] in (7, 10)
    if level == "sus":
        c["type"] = "min add 9" if c["minor"] else ("sus2" if dominant else "maj add 9")
    elif c["minor"]:
        c["type"] = "min7" if level == 1 else "min9"
    elif dominant:
        c["type"] = "7" if level == 1 else "9"
    else:
        c["type"] = "maj7" if level == 1 else "maj9"
    return c


# ---------------------------------------------------------------------------
# Genres: (name, number of sets, tonic choices, voicing styles, colour levels,
# set lengths in turn, templates).

GENRES = [
    ("Pop", 9, [0, 7, 2, 9, 5, 4], ["close", "bass", "spread"], [0, 0, "sus", 1], [8, 8, 4, 8, 8, 8, 6, 8, 8], [
        "I V vi IV", "vi IV I V", "I vi IV V", "IV I V vi", "I V/VII vi IV", "I iii IV V", "I IV vi V",
        "vi V IV V"]),
    ("Rock", 9, [4, 9, 2, 7, 0], ["close", "power", "bass"], [0], [8, 8, 8, 4, 8, 8, 8, 12, 8], [
        "I bVII IV I", "I IV V IV", "I bIII IV I", "I V bVII IV", "vi IV V V", "I IV bVII IV"]),
    ("Metal", 8, [4, 9, 2, 7], ["power"], [0], [8, 8, 8, 6, 8, 8, 4, 8], [
        "i5 bVI5 bVII5 i5", "i5 bII5 i5 bVII5", "i5 bVII5 bVI5 bVII5", "i5 iv5 bVI5 v5", "i5 bIII5 bII5 i5",
        "bVI5 bVII5 i5 i5"]),
    ("Blues", 9, [4, 9, 7, 0, 2, 10], ["close", "bass"], [0], [12, 8, 12, 8, 12, 4, 12, 8, 8], [
        "I7 IV7 I7 I7 IV7 IV7 I7 I7 V7 IV7 I7 V7", "I7 I7 I7 I7 IV7 IV7 I7 I7 V7 IV7 I7 I7",
        "I7 IV7 I7 V7", "i7 iv7 i7 V7#9", "I9 IV9 I9 V9", "I7 IV7 #IVo7 I7"]),
    ("Jazz", 9, [0, 5, 10, 3, 7, 2], ["drop2", "close", "bass"], [0], [8, 16, 8, 26, 8, 8, 16, 8, 8], [
        "ii7 V7 Imaj7 Imaj7", "iii7 VI7 ii7 V7", "Imaj7 vi7 ii7 V7", "iim7b5 V7b9 i:min_maj7 i:min_maj7",
        "Imaj7 #Io7 ii7 V7", "Imaj7 IV7 iii7 VI7", "ii9 V7#5 Imaj9 VI7b9", "iv7 bVII7 Imaj7 Imaj7"]),
    ("Bossa Nova", 9, [0, 2, 5, 7, 9], ["drop2", "close"], [0], [8, 8, 8, 8, 6, 8, 8, 16, 8], [
        "Imaj7 II7 ii7 bII7", "Imaj9 vi9 ii9 V7b9", "i:min_maj7 iv9 bVII7 bIIImaj7", "ii7 bII7 Imaj7 Imaj7",
        "Imaj7 bIIIo7 ii7 V7sus4", "iii7 biii7 ii7 bII7"]),
    ("Soul", 8, [0, 5, 10, 3, 8], ["close", "bass", "drop2"], [1, 0], [8, 8, 8, 4, 8, 8, 8, 8], [
        "I vi ii V", "I IV I IV", "ii V I vi", "I iii IV iv", "IV V iii vi", "I I7 IV iv"]),
    ("R&B", 9, [1, 3, 6, 8, 10, 5], ["close", "drop2", "spread"], [2, 1], [8, 8, 8, 8, 6, 8, 8, 8, 8], [
        "Imaj9 iii7 vi9 IVmaj9", "vi9 ii9 V9sus4 Imaj9", "IVmaj7 V7 iii7 vi7", "ii9 V9 Imaj9 Imaj9",
        "IVmaj9 iii7 ii7 Imaj7", "i9 iv9 bVIImaj7 bIIImaj7"]),
    ("Neo Soul", 9, [3, 5, 8, 10, 1], ["drop2", "spread", "bass"], [2], [8, 8, 8, 8, 8, 8, 12, 8, 8], [
        "IVmaj9 iii7 vi9 ii9", "ii9 iii7 IVmaj9 V9sus4", "vi9 V9sus4 IVmaj9 iii7", "Imaj9 iii7 IVmaj9 iv9",
        "ii9 V7#9 iii7 VI7#9", "bVImaj9 bVII9 i9 i9"]),
    ("Funk", 8, [4, 9, 2, 7], ["close", "drop2"], [0], [8, 4, 8, 8, 8, 6, 8, 8], [
        "i7 IV9 i7 IV9", "I9 IV9 I9 V9", "i7 bIII bVII IV", "I7#9 I7#9 IV9 IV9", "i9 iv9 i9 V7#9",
        "ii7 V9 ii7 V9"]),
    ("Gospel", 9, [0, 5, 10, 3, 8], ["bass", "close", "drop2"], [1, 0], [8, 8, 8, 12, 8, 8, 8, 8, 8], [
        "I I/III IV #IVo7 I/V vi ii V", "I IV/I I V/VII vi V IV I", "IV V iii vi ii V I I",
        "I7 IV iv I", "vi ii V I", "bVII IV I I"]),
    ("Country", 8, [7, 2, 9, 4, 0], ["close", "bass"], [0], [8, 8, 8, 8, 4, 8, 8, 8], [
        "I IV I V", "I V IV I", "I vi ii V", "I IV V V", "IV I V I", "I I7 IV iv"]),
    ("Folk", 9, [2, 7, 9, 0, 4], ["close", "spread", "bass"], [0, "sus"], [8, 8, 8, 6, 8, 8, 8, 4, 8], [
        "I IV I V", "vi IV I V", "I V vi iii", "IV I IV V", "i bVII bVI bVII", "I bVII I IV"]),
    ("Reggae", 8, [0, 7, 2, 9], ["close"], [0, 1], [8, 8, 4, 8, 8, 8, 8, 8], [
        "I IV V IV", "i iv i iv", "I vi IV V", "ii V ii V", "I bVII IV IV", "i bVII bVI bVII"]),
    ("Latin", 9, [9, 4, 2, 7], ["close", "bass"], [0, 1], [8, 8, 8, 4, 8, 8, 8, 8, 8], [
        "i bVII bVI V", "i iv V7 i", "i iv bVII bIII", "ii7 V7 i i", "i bVI bVII i", "iv i V7 i"]),
    ("EDM", 9, [9, 5, 0, 7, 2], ["spread", "close"], [0, "sus"], [8, 8, 8, 8, 8, 4, 8, 8, 8], [
        "vi IV I V", "i bVI bIII bVII", "IV V vi vi", "i bVII bVI bVII", "I V vi IV", "bVI bVII i i"]),
    ("House", 9, [9, 2, 5, 0], ["close", "drop2"], [1, 2], [8, 8, 8, 8, 4, 8, 8, 8, 8], [
        "vi ii V I", "i iv i iv", "ii iii IV iii", "IV iii ii I", "i bVII bVI bVII", "vi IV ii V"]),
    ("Trance", 8, [9, 4, 2, 7, 11], ["spread", "close"], [0], [8, 8, 8, 8, 8, 8, 4, 8, 8], [
        "i bVI bIII bVII", "i bVII bVI bVII", "vi IV I V", "i bVI bVII i", "i iv bVI bVII", "bVI bVII i i"]),
    ("Synthwave", 8, [9, 4, 2, 0], ["spread", "bass", "close"], [0, 1], [8, 8, 8, 8, 6, 8, 8, 8, 8], [
        "i bVI bVII i", "i bVI bIII bVII", "vi IV V V", "i bVII bVI V", "IV V vi iii", "i iv bVI bVII"]),
    ("Lo-Fi", 9, [5, 0, 3, 10, 8], ["drop2", "close", "spread"], [2, 1], [8, 8, 4, 8, 8, 8, 8, 6, 8], [
        "IVmaj7 iii7 ii7 Imaj7", "ii9 V7b9 Imaj9 vi9", "Imaj7 vi7 iii7 IVmaj7", "vi9 IVmaj9 Imaj9 V9sus4",
        "ii7 bII7 Imaj7 vi7", "IVmaj9 ivm7b5 iii7 VI7b9"]),
    ("Hip Hop", 9, [9, 2, 7, 0, 5], ["close", "spread", "bass"], [1, 0], [8, 4, 8, 8, 8, 8, 3, 8, 8], [
        "i bVI iv V", "i iv i iv", "i bVI bVII i", "vi IV I V", "i bIII bVI bVII", "ii V iii vi"]),
    ("Trap", 8, [9, 4, 11, 6], ["spread", "close"], [0], [8, 8, 8, 4, 8, 8, 8, 8], [
        "i bII i V", "i iv bVI V", "i bVI iv i", "i i bII bII", "i bVI bVII V", "i iv bII V"]),
    ("Cinematic", 9, [2, 9, 0, 7, 4], ["spread", "bass", "close"], [0], [8, 8, 8, 8, 12, 8, 8, 8, 8], [
        "i bVI bIII bVII", "I III IV iv", "i bVI bII V", "I bVI bVII I", "i bIII iv bVI", "I VI IV iv"]),
    ("Ambient", 8, [2, 7, 4, 9], ["spread", "bass"], ["sus", 2], [8, 8, 8, 8, 6, 8, 8, 8], [
        "Imaj7 IVmaj7#11 Imaj7 IVmaj7#11", "vi IV I V", "I IV vi V", "I bVII IV I", "i bVI bIII bVII",
        "IV I V vi"]),
    ("Classical", 8, [0, 7, 2, 5, 9], ["close", "bass"], [0], [8, 8, 8, 8, 8, 4, 8, 8], [
        "I IV V I", "I vi IV V", "I V vi iii IV I IV V", "i iv V i", "I ii V7 I", "i iv bVII bIII bVI iio V i",
        "I IV viio iii vi ii V I"]),
    ("Indie", 9, [7, 2, 9, 4, 0], ["close", "spread", "bass"], [0, 1], [8, 8, 8, 8, 6, 8, 8, 8, 8], [
        "I iii vi IV", "IV I V vi", "I bVII IV I", "vi iii IV I", "I IV iv I", "ii IV I V"]),
    ("Acoustic", 9, [7, 2, 0, 9, 4], ["close", "bass", "spread"], [0, "sus"], [8, 8, 8, 8, 8, 8, 4, 8, 8], [
        "I V vi IV", "I Vsus4 V vi", "IV I V vi", "I vi IV V", "vi IV I Vsus4", "I IV/I I V"]),
]

# Fictional artists: (name, number of sets, genres, styles, colours, tonics).
ARTISTS = [
    ("Juniper Vale", 8, ["Pop", "Acoustic"], ["close", "bass"], [0, "sus"], [7, 2, 0]),
    ("Otto Marlowe Quartet", 8, ["Jazz", "Bossa Nova"], ["drop2"], [0, 2], [5, 10, 3]),
    ("The Glass Orchards", 8, ["Indie", "Folk"], ["spread", "close"], [0, 1], [2, 9, 4]),
    ("Sable & Finch", 8, ["Soul", "R&B"], ["close", "drop2"], [1, 2], [3, 8, 10]),
    ("Ines Calder", 8, ["Cinematic", "Ambient"], ["spread"], [0, "sus"], [2, 9, 0]),
    ("Lowtide Radio", 8, ["Synthwave", "EDM"], ["spread", "bass"], [0, 1], [9, 4, 2]),
    ("Kasimir Holt", 8, ["Classical", "Cinematic"], ["close", "bass"], [0], [0, 7, 2]),
    ("Velvet Meridian", 8, ["Neo Soul", "R&B"], ["drop2", "spread"], [2], [1, 3, 8]),
    ("Nora Quill", 8, ["Acoustic", "Folk"], ["close", "spread"], [0, "sus"], [7, 2, 9]),
    ("Brass Lantern Collective", 8, ["Funk", "Soul"], ["close", "drop2"], [0, 1], [4, 9, 2]),
    ("Dario Fenn", 8, ["Latin", "Bossa Nova"], ["close", "bass"], [0, 1], [9, 2, 4]),
    ("Halcyon Parade", 8, ["Pop", "Indie"], ["close", "spread"], [0, 1], [0, 5, 7]),
    ("Mirela Oakes", 8, ["Gospel", "Soul"], ["bass", "drop2"], [1, 2], [8, 3, 10]),
    ("Tomas Wrenfield", 8, ["Country", "Acoustic"], ["close", "bass"], [0], [7, 2, 9]),
    ("The Paper Comets", 8, ["Rock", "Indie"], ["close", "power"], [0], [4, 9, 2]),
    ("Cobalt Aviary", 8, ["Trance", "EDM"], ["spread"], [0, "sus"], [9, 11, 4]),
    ("Lisle and the Undertow", 8, ["Rock", "Blues"], ["close", "bass"], [0], [4, 9, 7]),
    ("Grey Heron Trio", 8, ["Jazz"], ["drop2", "bass"], [0, 2], [0, 5, 10]),
    ("Amara Quint", 8, ["R&B", "Hip Hop"], ["close", "spread"], [1, 2], [1, 6, 8]),
    ("Felix Arcadi", 8, ["Classical"], ["close", "bass"], [0, 1], [2, 7, 9]),
    ("Solenne Ray", 8, ["Ambient", "Lo-Fi"], ["spread", "drop2"], ["sus", 2], [4, 9, 2]),
    ("Hollow Pines", 8, ["Folk", "Indie"], ["spread", "close"], [0, "sus"], [2, 7, 4]),
    ("Rafe Castellan", 8, ["Metal", "Rock"], ["power"], [0], [4, 2, 9]),
    ("Marigold Static", 8, ["Synthwave", "Pop"], ["spread", "close"], [0, 1], [9, 0, 4]),
    ("Yusuf Tamar", 8, ["Lo-Fi", "Hip Hop"], ["drop2", "close"], [2, 1], [5, 10, 3]),
    ("The Winter Cartographers", 8, ["Cinematic", "Indie"], ["spread", "bass"], [0], [2, 9, 4]),
    ("Odile Brenner", 8, ["Jazz", "Neo Soul"], ["drop2", "spread"], [2], [3, 8, 1]),
    ("Kestrel Drive", 8, ["Rock", "Pop"], ["close", "power"], [0], [9, 4, 11]),
    ("Bramwell & Stone", 8, ["Blues", "Country"], ["close", "bass"], [0], [4, 9, 7]),
    ("Neon Tidewater", 8, ["House", "EDM"], ["close", "spread"], [1, 2], [9, 2, 5]),
    ("Priya Lindqvist", 8, ["Pop", "R&B"], ["close", "drop2"], [1, 0], [0, 5, 8]),
    ("Saltmarsh Choir", 7, ["Gospel", "Classical"], ["bass", "close"], [0, 1], [10, 3, 5]),
    ("Ezra Vantongeren", 7, ["Trap", "Hip Hop"], ["spread", "close"], [0], [9, 4, 11]),
    ("Lumen Parish", 7, ["Ambient", "Cinematic"], ["spread"], ["sus", 0], [2, 4, 7]),
]
ARTIST_LENGTHS = [8, 8, 8, 6, 8, 8, 4, 8, 8, 8, 12, 8, 8, 7, 8, 16]

# Fictional contributors: (name, genres, styles, colours, lengths of their six sets).
CONTRIBUTORS = [
    ("padwright", ["Ambient", "Cinematic"], ["spread"], ["sus", 2], [1, 8, 8, 4, 8, 8]),
    ("keysofkarel", ["Jazz", "Neo Soul"], ["drop2"], [2, 1], [8, 16, 8, 8, 8, 12]),
    ("lofi_lucia", ["Lo-Fi", "R&B"], ["drop2", "close"], [2], [8, 8, 2, 8, 8, 8]),
    ("modal_mateo", ["Latin", "Folk"], ["close", "bass"], [0, 1], [8, 8, 8, 6, 8, 8]),
    ("chordsmith_ana", ["Pop", "Gospel"], ["bass", "close"], [1, 0], [8, 3, 8, 8, 8, 10]),
]

# Long sets: (group, sub-folder, position) -> length, for the few suites that run past the usual loop.
LONG_SETS = {("Artist Sets", "Grey Heron Trio", 3): 31, ("Artist Sets", "Otto Marlowe Quartet", 5): 24,
             ("Artist Sets", "Kestrel Drive", 2): 3}

# ---------------------------------------------------------------------------
# Titles.

ADJECTIVES = [
    "Amber", "Borrowed", "Brittle", "Cedar", "Cinder", "Cobalt", "Copper", "Crooked", "Dappled", "Distant",
    "Drifting", "Dusky", "Ember", "Faded", "Feathered", "Folded", "Gilded", "Glass", "Hollow", "Hushed",
    "Idle", "Indigo", "Iron", "Ivory", "Jade", "Kindled", "Lantern", "Linen", "Low", "Lucid", "Marble",
    "Mellow", "Mossy", "Nimble", "Ochre", "Opal", "Paper", "Pewter", "Quiet", "Restless", "Russet",
    "Saffron", "Salted", "Scarlet", "Silver", "Slow", "Sodium", "Sunken", "Tangled", "Tidal", "Umber",
    "Velvet", "Violet", "Wandering", "Wicker", "Willow", "Winter", "Woven", "Young", "Zephyr",
]
NOUNS = [
    "Alleys", "Anchors", "Arches", "Atlas", "Balconies", "Beacons", "Bridges", "Canals", "Candles",
    "Canyons", "Carousel", "Cathedral", "Comets", "Compass", "Corridors", "Currents", "Dunes", "Embers",
    "Fields", "Fountains", "Gardens", "Harbour", "Highway", "Horizons", "Islands", "Kites", "Lanterns",
    "Letters", "Lighthouse", "Meadows", "Mirrors", "Orchard", "Parade", "Pavements", "Postcards",
    "Rafters", "Railways", "Ribbons", "Rooftops", "Satellites", "Shorelines", "Signals", "Skylines",
    "Sparrows", "Stairwells", "Streetlights", "Telegrams", "Terraces", "Thistles", "Tides", "Tramlines",
    "Valleys", "Verandas", "Voltage", "Waltzes", "Windmills", "Wires", "Workshops",
]
PLACES = [
    "Morning", "Midnight", "the Harbour", "the Attic", "the Rain", "Low Light", "the Valley", "Neon",
    "Winter", "the Tide", "Late August", "the Station", "the Orchard", "Paper Skies", "the Shoreline",
]


def make_title(rng, used):
    for attempt in range(200):
        pattern = rng.below(10)
        if pattern < 6:
            title = rng.choice(ADJECTIVES) + " " + rng.choice(NOUNS)
        elif pattern < 9:
            title = rng.choice(NOUNS) + " of " + rng.choice(PLACES)
        else:
            title = rng.choice(ADJECTIVES) + " " + rng.choice(NOUNS) + " in " + rng.choice(PLACES)
        if title not in used:
            used.add(title)
            return title
    raise ContentError("no free title")


# ---------------------------------------------------------------------------
# Voicing engine. Pitches are MIDI notes; a voicing's intervals are pitch - 60.

CENTRE = 62


def ordered(pitches, chord_pcs):
    """Lowest note first, then the rest by chord tone (root, third, ...) and pitch."""
    ps = sorted(pitches)
    rest = sorted(ps[1:], key=lambda p: (chord_pcs.index(p % 12), p))
    return [ps[0]] + rest


def close_shapes(semis):
    """Root position and, for up to four tones, the inversions (lowest tones raised an octave)."""
    shapes = [list(semis)]
    if len(semis) <= 4:
        for k in range(1, len(semis)):
            shapes.append(sorted(semis[k:] + [s + 12 for s in semis[:k]]))
    return shapes


def place(shape, root_pc, centre):
    """Put a shape on root_pc at the octave whose mean pitch is nearest to centre."""
    best = None
    for octave in range(1, 9):
        ps = [12 * octave + root_pc + s for s in shape]
        cost = abs(sum(ps) / len(ps) - centre)
        if best is None or cost < best[0]:
            best = (cost, ps)
    return best[1]


def movement(prev, ps):
    if not prev:
        return 0
    return sum(min(abs(p - q) for q in prev) for p in ps) / len(ps)


def drop2(ps):
    ps = sorted(ps)
    if len(ps) == 3:
        ps = ps + [ps[0] + 12]
    ps[-2] -= 12
    return sorted(ps)


def candidates(style, root_pc, semis, bass_pc):
    """Every layout a style offers for one chord, best-placed first within each shape."""
    out = []
    if bass_pc is not None and style in ("power", "spread"):
        style = "bass"
    if style == "power":
        for octave in (3, 4):
            r = 12 * octave + root_pc
            if 40 <= r <= 54:
                out.append([r, r + 7, r + 12])
        return out
    if style == "spread":
        for octave in (3, 4):
            r = 12 * octave + root_pc
            if not 41 <= r <= 52:
                continue
            ps = [r] + [r + s + (12 if s < 7 else 0) for s in semis[1:]]
            if len(semis) == 3:
                ps.append(r + 12)
            out.append(sorted(ps))
        return out
    for shape in close_shapes(semis):
        for centre in (CENTRE - 4, CENTRE, CENTRE + 4):
            ps = place(shape, root_pc, centre)
            if style == "drop2":
                ps = drop2(ps)
            if ps not in out:
                out.append(ps)
    if style == "bass" or bass_pc is not None:
        with_bass = []
        pc = root_pc if bass_pc is None else bass_pc
        for ps in out:
            b = 36 + pc
            while b + 12 < min(ps) - 2 and b + 12 <= 47:
                b += 12
            if b < min(ps):
                with_bass.append([b] + ps)
        out = with_bass
    return out


def voice_progression(chords, style, tonic, catalogue, rng):
    """Lay out chords (list of parsed tokens) in a key; returns lists of intervals."""
    voicings = []
    prev = None
    for chord in chords:
        chord_style = style
        if style == "power":
            if chord["plain"]:
                chord = dict(chord, type="5")  # rock plays plain triads as fifths
            elif chord["type"] != "5":
                chord_style = "close"
        root_pc = (tonic + chord["degree"]) % 12
        bass_pc = None if chord["bass"] is None else (tonic + chord["bass"]) % 12
        semis = catalogue.semis[chord["type"]]
        chord_pcs = []
        for s in semis:
            if (root_pc + s) % 12 not in chord_pcs:
                chord_pcs.append((root_pc + s) % 12)
        if bass_pc is not None:
            check(bass_pc in chord_pcs, "slash bass outside chord %s" % chord)
        chosen = None
        # A chord that its style cannot lay out so that it is named right falls
        # back to a close layout, then to one with the bass below.
        for tried in (chord_style, "close", "bass"):
            for ps in candidates(tried, root_pc, semis, bass_pc):
                out = ordered(ps, chord_pcs)
                if bass_pc is not None and out[0] % 12 != bass_pc:
                    continue
                try:
                    if catalogue.identify(out) != (root_pc, chord["type"]):
                        continue
                except ContentError:
                    continue  # would depend on which type a shared shape keeps
                cost = movement(prev, out) + abs(sum(out) / len(out) - CENTRE) * 0.5
                if chosen is None or cost < chosen[0] - 1e-9:
                    chosen = (cost, out)
            if chosen is not None:
                break
        check(chosen, "no layout names %s %s" % (NOTE_NAMES[root_pc], chord["type"]))
        prev = chosen[1]
        voicings.append([p - 60 for p in chosen[1]])
    return voicings


def build_progression(templates, length, level, rng, catalogue):
    fitting = [t for t in templates if len(t.split()) == length]
    first = rng.choice(fitting or templates)
    tokens = []
    t = first
    while len(tokens) < length:
        tokens += t.split()
        t = rng.choice(templates)
    chords = [colour(parse_token(tok, catalogue), level) for tok in tokens[:length]]
    return chords


# ---------------------------------------------------------------------------
# Voicing sets: diatonic families in C, the first chord on the tonic.

MAJOR_TRIADS = "I ii iii IV V vi viio"
MAJOR_SEVENTHS = "Imaj7 ii7 iii7 IVmaj7 V7 vi7 viim7b5"
VOICING_SETS = [
    # (name, tokens, style, expected best scale)
    ("C Major Triads", MAJOR_TRIADS, "close0", "C Major scale"),
    ("C Major Triads First Inversion", MAJOR_TRIADS, "close1", "C Major scale"),
    ("C Major Triads Second Inversion", MAJOR_TRIADS, "close2", "C Major scale"),
    ("C Major Triads Spread", MAJOR_TRIADS + " I", "spread", "C Major scale"),
    ("C Major Triads Bass Below", MAJOR_TRIADS + " I", "bass", "C Major scale"),
    ("C Major Seventh Chords", MAJOR_SEVENTHS, "close0", "C Major scale"),
    ("C Major Seventh Chords Drop 2", MAJOR_SEVENTHS, "drop2", "C Major scale"),
    ("C Major Seventh Chords Spread", MAJOR_SEVENTHS + " Imaj7", "spread", "C Major scale"),
    ("C Major Add Nine Chords", "Iadd9 iiadd9 iii:min_b9 IVadd9 Vadd9 viadd9 vii:dim_b9", "close0",
     "C Major scale"),
    ("C Major Ninth Chords", "Imaj9 ii9 iii:min7_b9 IVmaj9 V9 vi9 vii:min7(b5)_b9", "close0", "C Major scale"),
    ("C Minor Triads", "i iio bIII iv v bVI bVII", "close0", "C Minor scale"),
    ("C Minor Seventh Chords", "i7 iim7b5 bIIImaj7 iv7 v7 bVImaj7 bVII7", "close0", "C Minor scale"),
    ("C Harmonic Minor Seventh Chords", "imaj7 iim7b5 bIII+maj7 iv7 V7 bVImaj7 viio7", "close0",
     "C Harmonic Minor scale"),
    ("C Melodic Minor Seventh Chords", "imaj7 ii7 bIII+maj7 IV7 V7 vim7b5 viim7b5", "close0",
     "C Melodic Minor scale (asc)"),
]


def voicing_set_voicings(tokens, style, catalogue):
    chords = [parse_token(t, catalogue) for t in tokens.split()]
    out = []
    for i, chord in enumerate(chords):
        root_pc = chord["degree"]
        semis = catalogue.semis[chord["type"]]
        chord_pcs = []
        for s in semis:
            if (root_pc + s) % 12 not in chord_pcs:
                chord_pcs.append((root_pc + s) % 12)
        # Families climb the scale: each chord's root sits above the last one.
        root = 60 + root_pc + (12 if i == 7 else 0)
        if style.startswith("close"):
            k = int(style[5:])
            ps = sorted(semis[k:] + [s + 12 for s in semis[:k]])
            ps = [root + s for s in ps]
        elif style == "drop2":
            # Second inversion with its second voice from the top dropped: root in the bass.
            ps = drop2([root + s for s in sorted(semis[2:] + [s + 12 for s in semis[:2]])])
        elif style == "spread":
            r = root - 12
            ps = [r] + [r + s + (12 if s < 7 else 0) for s in semis[1:]]
            if len(semis) == 3:
                ps.append(r + 12)
        elif style == "bass":
            ps = [root - 12] + [root + s for s in semis]
        else:
            raise ContentError("unknown voicing-set style %s" % style)
        ps = ordered(ps, chord_pcs)
        check(catalogue.identify(ps) == (root_pc, chord["type"]),
              "voicing set chord %s %s is read as %s" % (NOTE_NAMES[root_pc], chord["type"], catalogue.identify(ps)))
        out.append([p - 60 for p in ps])
    return out


# One cinematic set ends on a full-orchestra C chord from G0 to C7.
TUTTI = [19, 24, 31, 36, 43, 48, 52, 55, 60, 64, 67, 72, 84, 96]
TUTTI_SET = ("Cinematic", 0)


# ---------------------------------------------------------------------------
# Building the document.


def new_set(name, kind, category, source, folder, subfolder, voicings):
    return {"name": name, "type": kind, "category": category, "source": source, "folder": folder,
            "subfolder": subfolder, "voicings": [{"intervals": v} for v in voicings], "uuid": None,
            "key": "%s/%s/%d" % (folder, subfolder, 0)}


def build(catalogue):
    groups = {"Voicings": [], "Song Sets": [], "Artist Sets": [], "Community": []}
    used_titles = set()

    for name, tokens, style, _ in VOICING_SETS:
        s = new_set(name, "voicing", "Default", "Harvex", "Voicings", "",
                    voicing_set_voicings(tokens, style, catalogue))
        used_titles.add(name)
        groups["Voicings"].append(s)

    genre_by_name = {g[0]: g for g in GENRES}
    for gname, count, tonics, styles, colours, lengths, templates in GENRES:
        for i in range(count):
            key = "Song Sets/%s/%d" % (gname, i)
            rng = Rng(key)
            length = lengths[i % len(lengths)]
            level = colours[i % len(colours)]
            style = styles[i % len(styles)]
            tonic = tonics[rng.below(len(tonics))]
            chords = build_progression(templates, length, level, rng, catalogue)
            voicings = voice_progression(chords, style, tonic, catalogue, rng)
            if (gname, i) == TUTTI_SET:
                # The last chord becomes the full-orchestra C major chord.
                tonic = 0
                chords = build_progression(templates, length - 1, level, Rng(key + "/tutti"), catalogue)
                voicings = voice_progression(chords, style, tonic, catalogue, rng)
                tutti = ordered(TUTTI, [0, 4, 7])
                check(catalogue.identify(tutti) == (0, "maj"), "the tutti chord is not read as C maj")
                voicings.append([p - 60 for p in tutti])
            s = new_set(make_title(rng, used_titles), "song", "Default", "Harvex", "Song Sets", gname, voicings)
            s["key"] = key
            groups["Song Sets"].append(s)

    for aname, count, genres, styles, colours, tonics in ARTISTS:
        for i in range(count):
            key = "Artist Sets/%s/%d" % (aname, i)
            rng = Rng(key)
            genre = genre_by_name[genres[i % len(genres)]]
            length = LONG_SETS.get(("Artist Sets", aname, i), ARTIST_LENGTHS[(i + len(aname)) % len(ARTIST_LENGTHS)])
            level = colours[i % len(colours)]
            style = styles[i % len(styles)]
            tonic = tonics[rng.below(len(tonics))]
            chords = build_progression(genre[6], length, level, rng, catalogue)
            voicings = voice_progression(chords, style, tonic, catalogue, rng)
            s = new_set(make_title(rng, used_titles), "artist", "Artist", aname, "Artist Sets", aname, voicings)
            s["key"] = key
            groups["Artist Sets"].append(s)

    for cname, genres, styles, colours, lengths in CONTRIBUTORS:
        for i, length in enumerate(lengths):
            key = "Community/%s/%d" % (cname, i)
            rng = Rng(key)
            genre = genre_by_name[genres[i % len(genres)]]
            level = colours[i % len(colours)]
            style = styles[i % len(styles)]
            tonic = rng.below(12)
            chords = build_progression(genre[6], length, level, rng, catalogue)
            voicings = voice_progression(chords, style, tonic, catalogue, rng)
            s = new_set(make_title(rng, used_titles), "community", "Default", "Harvex", "Community", cname,
                        voicings)
            s["key"] = key
            groups["Community"].append(s)

    for i, s in enumerate(groups["Voicings"]):
        s["key"] = "Voicings//%d" % i
    return groups


# ---------------------------------------------------------------------------
# Uuids.


def load_uuids():
    table = {}
    order = []
    if os.path.exists(UUID_FILE):
        with open(UUID_FILE, "r", encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                parts = line.split("\t")
                check(len(parts) == 2, "%s:%d: expected key and uuid" % (UUID_FILE, n))
                check(parts[0] not in table, "%s:%d: key %s given twice" % (UUID_FILE, n, parts[0]))
                table[parts[0]] = parts[1]
                order.append(parts[0])
    return table, order


def save_uuids(table, order):
    lines = ["# Chord-set uuids by group/sub-folder/position. Generated once; never change or reuse one."]
    lines += ["%s\t%s" % (k, table[k]) for k in order]
    write_atomically(UUID_FILE, ("\n".join(lines) + "\n").encode("utf-8"))


def assign_uuids(groups, allow_new):
    table, order = load_uuids()
    keys = [s["key"] for sets in groups.values() for s in sets]
    stale = [k for k in order if k not in set(keys)]
    check(not stale, "%s names sets the document lacks: %s" % (os.path.basename(UUID_FILE), ", ".join(stale[:5])))
    missing = [k for k in keys if k not in table]
    check(not missing or allow_new, "%d sets have no uuid yet (first: %s); run with --new-uuids"
          % (len(missing), missing[0] if missing else ""))
    for k in missing:
        table[k] = str(uuid.uuid4())
        order.append(k)
    for sets in groups.values():
        for s in sets:
            s["uuid"] = table[s["key"]]
    if missing:
        save_uuids(table, order)
    return len(missing)


# ---------------------------------------------------------------------------
# Writing and checks.

GROUP_FACTS = [
    # (member key, sets, type, category, voicings per set (min, max), sub-folders, fixed source)
    ("Voicings", 14, "voicing", "Default", (7, 8), 1, "Harvex"),
    ("Song Sets", 233, "song", "Default", (3, 26), 27, "Harvex"),
    ("Artist Sets", 269, "artist", "Artist", (3, 31), 34, None),
    ("Community", 30, "community", "Default", (1, 16), 5, "Harvex"),
]
INTERVALS_PER_VOICING = (1, 14)
INTERVAL_RANGE = (-41, 36)
FIRST_INDEXES = {"Voicings": 1, "Song Sets": 15, "Artist Sets": 248, "Community": 517}
TOTAL_SETS = 546
SPEC_BYTES = 231662


def render(groups):
    doc = {}
    for gname, sets in groups.items():
        doc[gname] = [{k: s[k] for k in FIELD_ORDER} for s in sets]
    text = json.dumps(doc, ensure_ascii=True, separators=(",", ":"))
    return text.encode("ascii")


# Readings the theory code's tests quote: (pitches, bass first) -> (root, type).
QUOTED_READINGS = [
    ([60, 65, 67], (0, "sus4")), ([65, 60, 67], (5, "sus2")), ([60, 64, 67], (0, "maj")),
    ([64, 67, 60], (0, "maj")), ([69, 60, 64, 67], (9, "min7")), ([62, 65, 71], (11, "dim")),
    ([60, 63, 66, 69], (0, "dim7")), ([60, 67], (0, "5")),
]


def verify(groups, data, catalogue, scales):
    for pitches, expected in QUOTED_READINGS:
        check(catalogue.identify(pitches) == expected, "%s is read as %s, not %s"
              % (pitches, catalogue.identify(pitches), expected))
    check(list(groups) == [g[0] for g in GROUP_FACTS], "group order")
    index = 1
    all_uuids = set()
    for gname, count, kind, category, (vmin, vmax), subfolders, source in GROUP_FACTS:
        sets = groups[gname]
        check(len(sets) == count, "%s holds %d sets, not %d" % (gname, len(sets), count))
        check(index == FIRST_INDEXES[gname], "%s starts at index %d" % (gname, index))
        lengths = [len(s["voicings"]) for s in sets]
        check(min(lengths) == vmin and max(lengths) == vmax,
              "%s: %d to %d voicings per set, not %d to %d" % (gname, min(lengths), max(lengths), vmin, vmax))
        if gname != "Voicings":
            eights = lengths.count(8)
            check(eights * 2 > len(lengths), "%s: only %d of %d sets hold 8 voicings" % (gname, eights, len(sets)))
        check(len({s["subfolder"] for s in sets}) == subfolders, "%s: sub-folder count" % gname)
        for s in sets:
            check(s["type"] == kind and s["category"] == category and s["folder"] == gname, "%s fields" % s["key"])
            if source is None:
                check(s["source"] == s["subfolder"], "%s: source is not the artist" % s["key"])
            else:
                check(s["source"] == source, "%s: source" % s["key"])
            check(s["name"] and all(32 <= ord(c) < 127 for c in s["name"]), "%s: title" % s["key"])
            u = s["uuid"]
            check(len(u) == 36 and u == u.lower() and [len(p) for p in u.split("-")] == [8, 4, 4, 4, 12]
                  and all(c in "0123456789abcdef" for c in u.replace("-", "")) and u.replace("-", "") != "0" * 32,
                  "%s: malformed uuid %r" % (s["key"], u))
            check(u not in all_uuids, "%s: uuid used twice" % s["key"])
            all_uuids.add(u)
            for v in s["voicings"]:
                iv = v["intervals"]
                check(INTERVALS_PER_VOICING[0] <= len(iv) <= INTERVALS_PER_VOICING[1],
                      "%s: %d intervals in a voicing" % (s["key"], len(iv)))
                check(all(INTERVAL_RANGE[0] <= x <= INTERVAL_RANGE[1] for x in iv), "%s: interval range" % s["key"])
                check(all(0 <= x + 60 <= 127 for x in iv), "%s: pitch outside MIDI" % s["key"])
                named = catalogue.identify([x + 60 for x in iv])
                check(named is not None, "%s: voicing %s names no catalogue chord" % (s["key"], iv))
            index += 1
        if gname == "Voicings":
            check(set(lengths) == {7, 8}, "voicing sets hold 7 or 8 voicings")
            check(all(s["subfolder"] == "" for s in sets), "voicing sets have no sub-folder")
    check(index - 1 == TOTAL_SETS, "%d sets, not %d" % (index - 1, TOTAL_SETS))

    values = [x for sets in groups.values() for s in sets for v in s["voicings"] for x in v["intervals"]]
    check((min(values), max(values)) == INTERVAL_RANGE, "intervals span %d..%d" % (min(values), max(values)))
    counts = [len(v["intervals"]) for sets in groups.values() for s in sets for v in s["voicings"]]
    check(max(counts) == INTERVALS_PER_VOICING[1], "largest voicing holds %d tones" % max(counts))
    check(any(v["intervals"] != sorted(v["intervals"]) for s in groups["Song Sets"] for v in s["voicings"]),
          "intervals are written unsorted")

    artists = {s["source"] for s in groups["Artist Sets"]}
    check(len(artists) == 34, "artist count")
    keys = [(s["folder"], s["subfolder"], s["name"]) for sets in groups.values() for s in sets]
    check(len(set(keys)) == len(keys), "two sets share group, sub-folder and title")

    # Each voicing set must give one clear best scale.
    for (name, _, _, expected), s in zip(VOICING_SETS, groups["Voicings"]):
        chords = []
        for v in s["voicings"]:
            root, _ = catalogue.identify([x + 60 for x in v["intervals"]])
            pcs = []
            for x in v["intervals"]:
                if (x + 60) % 12 not in pcs:
                    pcs.append((x + 60) % 12)
            chords.append((root, pcs))
        ranked = rank_scales(scales, chords)
        check(ranked[0][2] == expected, "%s ranks %s first, not %s" % (name, ranked[0][2], expected))
        check(ranked[0][0] < ranked[1][0], "%s: %s ties with %s" % (name, ranked[0][2], ranked[1][2]))

    # The document reads back as built, in order.
    check(b"\n" not in data and b"\r" not in data, "the document holds a line break")
    parsed = json.loads(data.decode("ascii"))
    check(list(parsed) == list(groups), "member order")
    for gname, sets in parsed.items():
        for obj, s in zip(sets, groups[gname]):
            check(list(obj) == FIELD_ORDER, "field order of %s" % s["key"])
            check(all(list(v) == ["intervals"] for v in obj["voicings"]), "voicing fields of %s" % s["key"])
            check(obj["uuid"] == s["uuid"], "uuid of %s" % s["key"])


def main(argv):
    check_only = "--check" in argv[1:]
    catalogue = Catalogue()
    scales = load_scales()
    groups = build(catalogue)
    added = assign_uuids(groups, "--new-uuids" in argv[1:] and not check_only)
    data = render(groups)
    verify(groups, data, catalogue, scales)
    voicings = sum(len(s["voicings"]) for sets in groups.values() for s in sets)
    summary = "%d sets, %d voicings, %d bytes" % (sum(len(v) for v in groups.values()), voicings, len(data))
    if check_only:
        current = read_committed(OUTPUT)
        check(current is not None, "cannot read %s" % OUTPUT)
        check(current == data, "%s is out of date; run %s" % (OUTPUT, argv[0]))
        print("chordsets.json is up to date (%s)" % summary)
        return 0
    write_atomically(OUTPUT, data)
    print("wrote %s (%s%s)" % (os.path.relpath(OUTPUT, REPO), summary,
                               ", %d new uuids" % added if added else ""))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except ContentError as e:
        sys.stderr.write("gen_chordsets: %s\n" % e)
        sys.exit(1)
