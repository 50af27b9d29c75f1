#!/usr/bin/env python3
"""Builds data/resources/expressions.zip, the compiled-in expression phrase archive,
and data/resources/expressionprofiles.json, the table from the numbered
expression profiles of old saved states to expression-set uuids.

Every phrase is written by a small pattern grammar of its folder:

- Rhythms: bar rhythms drawn from cells of a style (slow, middle, fast, flowing,
  syncopated) played as block chords, split bass/upper hits or arpeggios on
  three or four numbered chord voices.
- Grooves: a voiced chord layout (bass, its octave, upper voices) with a bass
  layer and a chord layer, each with its own cell rhythm.
- Phrases: a melodic random walk on the white keys that lands on tonic chord
  tones on strong beats, with harmony notes below in the lyrical styles.
- Bass: per-style line rules (funk ghosts and octave pops, offbeat house,
  walking jazz, driving rock, pulsing synthwave, rolling trance, sparse urban)
  in the scale the loader's bass table gives the set, or on the white keys.
- Melody: per sub-folder a one-bar motif grown into four variants (statement,
  answer, development, close); the base set is the four variants in a row.

Bars repeat in forms such as AABA so patterns sound composed, not random.
Each set draws from its own random generator seeded by its name key, so an edit
to one set leaves every other one alone. Uuids live in expression_uuids.json
beside this script: generated once, never changed.

The archive holds the index "ExpressionsData/expressions.json" and one JSON file
per phrase, entries sorted by name, each with a fixed timestamp, so the bytes are
the same on every run with the same zlib. Every fact the loader and the
expression engine rely on is checked before anything is written.

Usage: python3 tools/content/gen_expressions.py [--check] [--new-uuids]
  --check      build and verify, compare with the committed files, write nothing.
  --new-uuids  give every set without a uuid a fresh one and add it to the store.
"""

import hashlib
import io
import json
import os
import random
import sys
import uuid
import zipfile

from content_io import write_atomically, write_juce_json

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
ARCHIVE = os.path.join(REPO, "data", "resources", "expressions.zip")
PROFILES = os.path.join(REPO, "data", "resources", "expressionprofiles.json")
UUID_STORE = os.path.join(HERE, "expression_uuids.json")

TICKS_PER_BEAT = 480
ROOT_DIR = "ExpressionsData"
INDEX_NAME = ROOT_DIR + "/expressions.json"
ZIP_TIME = (1980, 1, 1, 0, 0, 0)
TOTAL_EVENTS = 19298
NEWLINE = "\r\n"
INDENT = 2

FOLDERS = ["Bass", "Grooves", "Melody", "Phrases", "Rhythms"]
ID_RANGES = {"Bass": (1, 104), "Grooves": (105, 220), "Melody": (221, 370),
             "Phrases": (371, 493), "Rhythms": (494, 562)}

BASS_STYLES = [("Funk", 15), ("House", 14), ("Jazz", 10), ("Pop", 11), ("Rock", 10),
               ("Synthwave", 16), ("Trance", 16), ("Urban", 12)]
GROOVE_SUBFOLDERS = [("Adagio", 21), ("Espressivo", 21), ("Moderato", 22), ("Vivace", 22),
                     ("Triplet Feel", 10), ("Other Time Signature", 20)]
PHRASE_SUBFOLDERS = [("Con Amore", 19), ("Con Fuoco", 16), ("Con Moto", 20), ("Con Spirito", 16),
                     ("Triplet Feel", 10), ("Other Time Signature", 42)]
RHYTHM_SUBFOLDERS = [("Andante", 10), ("Intermedio", 15), ("Presto", 16), ("Volante", 10),
                     ("Triplet Feel", 10), ("Other Time Signature", 8)]
MELODY_GROUPS = ["Color", "Contour", "Motion"]
MELODY_LETTERS = "ABCDEFGHIJ"

# Time signatures of the "Other Time Signature" sub-folders, in menu order, with their counts.
OTHER_SIGNATURES = {
    "Grooves": [("3/4", 5), ("5/4", 5), ("6/8", 5), ("12/8", 5)],
    "Phrases": [("3/4", 11), ("5/4", 10), ("6/8", 11), ("12/8", 10)],
    "Rhythms": [("3/4", 2), ("5/4", 2), ("6/8", 2), ("12/8", 2)],
}

# The loader's bass scale table: these bass sets are read in the named scale, so
# their lines are written in it.
BASS_IN_C_MAJOR = ["Funk 13", "Funk 14", "Funk 15", "Jazz 1", "Jazz 2", "Jazz 3", "Jazz 4", "Jazz 5",
                   "Jazz 6", "Jazz 8", "Jazz 9", "Jazz 10", "Pop 1", "Synthwave 1", "Synthwave 2",
                   "Synthwave 3", "Synthwave 8", "Synthwave 10", "Synthwave 12", "Trance 12", "Trance 14",
                   "Trance 15", "Urban 3", "Urban 12"]
BASS_IN_C_MINOR = ["Funk 7", "Funk 9", "Funk 12", "House 5", "House 6", "House 9", "House 10", "House 13",
                   "Jazz 7", "Pop 3", "Pop 5", "Pop 6", "Pop 8", "Pop 10", "Pop 11", "Rock 4", "Rock 6",
                   "Rock 8", "Synthwave 4", "Synthwave 5", "Synthwave 6", "Synthwave 7", "Synthwave 9",
                   "Synthwave 11", "Synthwave 13", "Synthwave 14", "Synthwave 15", "Synthwave 16", "Trance 4",
                   "Trance 5", "Trance 6", "Trance 7", "Trance 9", "Trance 11", "Trance 13", "Trance 16",
                   "Urban 2", "Urban 6"]

# Uuids that old saved states and the state defaults name.
DEFAULT_SET_UUID = "69a50343-283f-4a0a-8ee8-5c78739d9f40"
PROFILE_2_UUID = "6cdaaeaa-81d8-4ba6-8907-efd8ebfe4846"
PROFILE_198_UUID = "bab17e0c-3d93-4360-9887-5029584f7997"
PROFILE_COUNT = 198
# Old profile n became the n-th set of these folders taken in this order.
PROFILE_FOLDERS = ["Grooves", "Rhythms", "Phrases"]

MAJOR = [0, 2, 4, 5, 7, 9, 11]
NATURAL_MINOR = [0, 2, 3, 5, 7, 8, 10]
HARMONIC_MINOR = [0, 2, 3, 5, 7, 8, 11]
MELODIC_MINOR = [0, 2, 3, 5, 7, 9, 11]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
MIXOLYDIAN = [0, 2, 4, 5, 7, 9, 10]
WHITE_KEYS = {0, 2, 4, 5, 7, 9, 11}


class ArchiveError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise ArchiveError(message)


# ---------------------------------------------------------------------------
# Phrase record


class Phrase:
    def __init__(self, folder, subfolder, name, beats, numerator=4, denominator=4,
                 tempo=500000, octave_diff=0, scale_pcs=None):
        self.folder = folder
        self.subfolder = subfolder
        self.name = name
        self.last = beats * TICKS_PER_BEAT
        self.numerator = numerator
        self.denominator = denominator
        self.tempo = tempo
        self.octave_diff = octave_diff
        self.scale_pcs = scale_pcs  # pitch classes every note must keep to, or None
        self.notes = []             # [pitch, velocity, position, duration]
        self.uuid = None
        self.id = None

    @property
    def key(self):
        return self.folder + "-" + self.subfolder + "-" + self.name

    @property
    def clean_name(self):
        return self.name.replace(" ", "-").replace("/", "-")

    @property
    def path(self):
        return self.subfolder + "/" + self.clean_name + ".json"

    @property
    def entry_name(self):
        return ROOT_DIR + "/" + self.folder + "/" + self.path

    def add(self, pitch, velocity, position, duration):
        position = int(round(position))
        duration = int(round(duration))
        if position < 0 or position >= self.last:
            return
        duration = max(1, min(duration, self.last - position))
        self.notes.append([int(pitch), max(1, min(127, int(round(velocity)))), position, duration])

    def settle(self):
        """Orders the notes and shortens any note that a later one of the same pitch cuts."""
        self.notes.sort(key=lambda n: (n[2], n[0]))
        kept = []
        open_by_pitch = {}
        for n in self.notes:
            prev = open_by_pitch.get(n[0])
            if prev is not None and prev[2] + prev[3] > n[2]:
                if prev[2] == n[2]:
                    prev[1] = max(prev[1], n[1])
                    prev[3] = max(prev[3], n[3])
                    continue
                prev[3] = n[2] - prev[2]
            kept.append(n)
            open_by_pitch[n[0]] = n
        self.notes = kept

    def all_notes(self):
        return sorted({n[0] for n in self.notes})

    def document(self):
        notes = self.all_notes()
        index_of = {p: i for i, p in enumerate(notes)}
        events = []
        for i, (pitch, velocity, position, duration) in enumerate(self.notes):
            events.append({"noteId": i, "noteIndex": index_of[pitch], "noteNumber": pitch,
                           "velocity": velocity, "position": position, "position_offset": 0,
                           "duration": duration, "duration_offset": 0})
        meta = {"ticksPerBeat": TICKS_PER_BEAT,
                "timeSignature": {"numerator": self.numerator, "denominator": self.denominator},
                "microsecondsPerBeat": self.tempo, "lastPosition": self.last, "allNotesNumber": notes}
        return {"name": self.name, "cleanName": self.clean_name, "type": self.folder.lower(),
                "category": "Default", "source": "Harvex", "folder": self.folder,
                "subfolder": self.subfolder, "expressionsData": {"metaData": meta, "events": events},
                "octaveDiff": self.octave_diff, "uuid": self.uuid}


def rng_for(key):
    digest = hashlib.sha256(("harvex-expression:" + key).encode("utf-8")).digest()
    return random.Random(int.from_bytes(digest[:8], "big"))


# ---------------------------------------------------------------------------
# Rhythm grammar
#
# A cell is one beat (or one dotted beat in compound time) on a grid: "X" an
# accented onset, "x" an onset, "g" a ghost onset, "-" holds the sounding note,
# "." rests. A bar is a row of cells; a pattern is bars in a form such as AABA.

CELLS = {
    4: {
        "slow": ["X---", "x---", "----", "x-x-", "X--x", "x-.-", "x---"],
        "mid": ["x-x-", "X-x-", "x.x.", "X--x", ".x-x", "x-.x", "x---", "..x-", "x-x-"],
        "fast": ["xxxx", "x.xx", "xx.x", "X.x.", "x-xx", ".xxx", "Xxxx", "x.x.", "xxx."],
        "flow": ["xxxx", "x-x-", "xx-x", "x-xx", "xxxx"],
        "sync": ["x.-x", ".x.x", "x..x", "-x-x", ".x-x", "x-.x", "X..x", "x-x-"],
        "ghost": ["xgxg", "x.gx", "gx.x", "x-gx", ".xgx", "Xggx", "x.xg", "g.x."],
        "offbeat": ["..x.", "..x-", ".xx.", "..xx", "..x."],
        "roll": [".xxx", ".xxx", ".xx.", "xxxx"],
        "sparse": ["X---", "----", "x--x", "--x-", "x-..", "...x", "----"],
        "walk": ["x---", "x---", "x---", "x-x-"],
    },
    3: {
        "slow": ["X--", "x--", "---", "x-x", "x--"],
        "mid": ["x-x", "X-x", "x.x", ".xx", "X--", "x-x"],
        "fast": ["xxx", "x.x", "xx.", "Xxx", ".xx", "xxx"],
        "flow": ["xxx", "x-x", "xx-", "xxx"],
        "sync": [".x-", "x.x", "-.x", ".xx", "x-x"],
        "ghost": ["xgx", "x.g", "gxx", "xg."],
        "offbeat": [".x.", "..x", ".xx", ".x-"],
        "roll": [".xx", "xxx", ".xx"],
        "sparse": ["X--", "---", "x.x", "--x"],
        "walk": ["x--", "x-x", "x--"],
    },
}

# Meters: (numerator, denominator, grid step in ticks, steps per cell, cells per bar).
METERS = {
    "4/4": (4, 4, 120, 4, 4),
    "3/4": (3, 4, 120, 4, 3),
    "5/4": (5, 4, 120, 4, 5),
    "6/8": (6, 8, 240, 3, 2),
    "12/8": (12, 8, 240, 3, 4),
    "triplet": (4, 4, 160, 3, 4),
}

FORMS = {1: ["A"], 2: ["AB", "AA'", "AB"], 3: ["AAB", "ABA"], 4: ["AABA", "ABAB", "AAAB", "ABAC", "AA'AB"]}


def bar_beats(meter):
    _, _, step, per_cell, cells = METERS[meter]
    return step * per_cell * cells // TICKS_PER_BEAT


def draw_bar(rng, meter, styles, strong_start=True):
    _, _, _, per_cell, cells = METERS[meter]
    pool = []
    for s in styles:
        pool.extend(CELLS[per_cell][s])
    bar = []
    for c in range(cells):
        choices = pool
        if c == 0 and strong_start:
            choices = [p for p in pool if p[0] in "xX"] or pool
        bar.append(rng.choice(choices))
    return bar


def form_bars(rng, meter, styles, bars, strong_start=True):
    form = rng.choice(FORMS.get(bars, ["A" * bars]))
    labels = []
    i = 0
    while i < len(form):
        label = form[i]
        if i + 1 < len(form) and form[i + 1] == "'":
            label += "'"
            i += 1
        labels.append(label)
        i += 1
    while len(labels) < bars:
        labels.append(labels[len(labels) % max(1, len(set(labels)))])
    made = {}
    rows = []
    for label in labels[:bars]:
        base = label[0]
        if base not in made:
            made[base] = draw_bar(rng, meter, styles, strong_start)
        row = list(made[base])
        if label.endswith("'"):
            row[-1] = draw_bar(rng, meter, styles, False)[-1]
        rows.append(row)
    return rows


def onsets_of(meter, rows, start=0):
    """Turns bar rows into (position, length, kind, is_bar_start, beat_strength)."""
    _, _, step, per_cell, cells = METERS[meter]
    text = "".join("".join(r) for r in rows)
    out = []
    current = None
    for i, ch in enumerate(text):
        pos = start + i * step
        if ch in "xXg":
            current = [pos, step, ch, (i % (per_cell * cells)) == 0, strength(meter, i)]
            out.append(current)
        elif ch == "-" and current is not None:
            current[1] += step
        else:
            current = None
    return [tuple(o) for o in out]


def strength(meter, step_index):
    """2 on a bar's first step, 1 on other cell starts, 0 elsewhere."""
    _, _, _, per_cell, cells = METERS[meter]
    in_bar = step_index % (per_cell * cells)
    if in_bar == 0:
        return 2
    if in_bar % per_cell == 0:
        return 1
    return 0


def velocity(rng, base, kind, strong, swing=5):
    v = base + (16 if kind == "X" else 0) + (8 if strong == 2 else 3 if strong == 1 else 0)
    if kind == "g":
        v = base - 45
    return v + rng.randint(-swing, swing)


# ---------------------------------------------------------------------------
# Pitch helpers


def scale_pitches(root_pc, intervals, low, high):
    pcs = {(root_pc + i) % 12 for i in intervals}
    return [p for p in range(low, high + 1) if p % 12 in pcs]


def nearest(pitches, target, allowed_pcs=None):
    best = None
    for p in pitches:
        if allowed_pcs is not None and p % 12 not in allowed_pcs:
            continue
        if best is None or abs(p - target) < abs(best - target):
            best = p
    return best


# ---------------------------------------------------------------------------
# Rhythms: numbered chord voices


RHYTHM_VOICINGS = {3: [[60, 64, 67], [57, 60, 64], [55, 60, 64], [60, 65, 69]],
                   4: [[60, 64, 67, 71], [57, 60, 64, 67], [48, 55, 60, 64], [60, 64, 67, 72], [53, 57, 60, 64]]}

RHYTHM_STYLES = {
    "Andante": (["slow", "mid"], ["block", "block", "split"], 0.92, 84, [2, 2, 4]),
    "Intermedio": (["mid", "sync"], ["block", "split", "alt"], 0.78, 88, [2, 2, 4]),
    "Presto": (["fast", "mid"], ["block", "alt", "block"], 0.55, 92, [1, 1, 2]),
    "Volante": (["flow"], ["arp"], 0.95, 80, [2, 4]),
    "Triplet Feel": (["mid", "flow", "fast"], ["block", "split", "arp"], 0.8, 86, [1, 2]),
    "Other Time Signature": (["mid", "slow", "fast"], ["block", "split", "arp"], 0.82, 86, [1, 2]),
}

ARP_ORDERS = {3: [[0, 1, 2, 1], [0, 2, 1, 2], [0, 1, 2], [2, 1, 0, 1]],
              4: [[0, 1, 2, 3, 2, 1], [0, 2, 1, 3], [0, 1, 2, 3], [3, 2, 1, 0, 1, 2]]}


def play_chord_hits(rng, phrase, onsets, voices, mode, gate, base, arp_order=None):
    nv = len(voices)
    step = 0
    for pos, length, kind, bar_start, strong in onsets:
        dur = max(40, length * gate)
        if mode == "block":
            chosen = range(nv)
        elif mode == "split":
            chosen = [0] if strong >= 1 and kind != "g" else range(1, nv)
        elif mode == "alt":
            chosen = [0] if step % 2 == 0 else range(1, nv)
        else:
            chosen = [arp_order[step % len(arp_order)]]
        for v in chosen:
            phrase.add(voices[v], velocity(rng, base, kind, strong) - (3 if v else 0), pos, dur)
        step += 1
    # Every voice sounds at least once, so the set names as many notes as its chord.
    used = {n[0] for n in phrase.notes}
    for v in voices:
        if v not in used and onsets:
            pos, length, kind, _, strong = onsets[-1]
            phrase.add(v, velocity(rng, base, kind, strong), pos, max(40, length * gate))


def gen_rhythm(subfolder, name, signature, index):
    rng = rng_for("Rhythms-" + subfolder + "-" + name)
    styles, modes, gate, base, bar_counts = RHYTHM_STYLES[subfolder]
    meter = "triplet" if subfolder == "Triplet Feel" else signature or "4/4"
    bars = rng.choice(bar_counts)
    beats = bars * bar_beats(meter)
    if subfolder == "Presto" and index == 0:
        beats = 2  # the shortest phrase of the archive: half a bar
    num, den = METERS[meter][0], METERS[meter][1]
    octave = 0 if (subfolder == "Volante" and index % 3 == 2) else -1
    phrase = Phrase("Rhythms", subfolder, name, beats, num, den, 500000, octave)
    nv = rng.choice([3, 3, 4])
    voices = rng.choice(RHYTHM_VOICINGS[nv])
    rows = form_bars(rng, meter, styles, max(1, bars))
    mode = rng.choice(modes)
    play_chord_hits(rng, phrase, onsets_of(meter, rows), voices, mode, gate, base, rng.choice(ARP_ORDERS[nv]))
    return phrase


# ---------------------------------------------------------------------------
# Grooves: a voiced layout with a bass layer and a chord layer

GROOVE_LAYOUTS = [
    ([36, 48], [55, 60, 64, 67]),
    ([36, 48], [52, 55, 60]),
    ([33, 45], [52, 57, 60, 64]),
    ([36, 48], [52, 55, 59, 64]),
    ([41, 53], [57, 60, 64, 69]),
    ([43, 55], [59, 62, 65, 67]),
    ([38, 50], [57, 60, 65, 69]),
    ([36, 43], [52, 55, 60, 64, 67]),
]

GROOVE_STYLES = {
    # bass styles, chord styles, chord treatment, gate, base velocity, tempo, bar counts
    "Adagio": (["slow", "sparse"], ["slow"], ["pad", "roll", "pad"], 0.97, 74, 750000, [2, 2, 1, 4]),
    "Espressivo": (["slow"], ["flow", "mid"], ["arp", "arp", "swell"], 0.9, 78, 500000, [2, 2, 4]),
    "Moderato": (["mid", "walk"], ["sync", "offbeat", "mid"], ["stab", "comp"], 0.75, 86, 500000, [2, 2, 4]),
    "Vivace": (["fast", "sync"], ["fast", "sync", "offbeat"], ["stab", "comp", "stab"], 0.5, 94, 428571, [1, 1, 2]),
    "Triplet Feel": (["mid", "slow"], ["mid", "sync", "offbeat"], ["comp", "stab", "arp"], 0.7, 86, 500000, [1, 2]),
    "Other Time Signature": (["mid", "slow"], ["mid", "sync", "flow"], ["comp", "arp", "pad"], 0.8, 84, 500000, [1, 2]),
}


def gen_groove(subfolder, name, signature, index):
    rng = rng_for("Grooves-" + subfolder + "-" + name)
    bass_styles, chord_styles, treatments, gate, base, tempo, bar_counts = GROOVE_STYLES[subfolder]
    meter = "triplet" if subfolder == "Triplet Feel" else signature or "4/4"
    bars = rng.choice(bar_counts)
    beats = bars * bar_beats(meter)
    num, den = METERS[meter][0], METERS[meter][1]
    low, upper = rng.choice(GROOVE_LAYOUTS)
    phrase = Phrase("Grooves", subfolder, name, beats, num, den, tempo, -1)
    # Bass layer: the layout's lowest note, its octave now and then.
    for pos, length, kind, bar_start, strong in onsets_of(meter, form_bars(rng, meter, bass_styles, bars)):
        pitch = low[0] if (strong >= 1 or rng.random() < 0.6) else low[1]
        phrase.add(pitch, velocity(rng, base + 4, kind, strong), pos, max(60, length * min(0.98, gate + 0.1)))
    treatment = rng.choice(treatments)
    bar_ticks = bar_beats(meter) * TICKS_PER_BEAT
    if treatment == "pad":
        # Held chords, one per bar or two, re-struck at half bar now and then.
        for b in range(bars):
            split = rng.random() < 0.4 and bar_beats(meter) % 2 == 0
            parts = [(0, bar_ticks // 2), (bar_ticks // 2, bar_ticks // 2)] if split else [(0, bar_ticks)]
            for off, length in parts:
                for i, p in enumerate(upper):
                    phrase.add(p, base - 6 + rng.randint(-4, 4) - i, b * bar_ticks + off, length * 0.97)
    elif treatment == "roll":
        # Each bar rolls the chord upward an eighth apart and lets it ring.
        gap = 120 if meter in ("4/4", "3/4", "5/4") else 160 if meter == "triplet" else 240
        for b in range(bars):
            for i, p in enumerate(upper):
                start = b * bar_ticks + i * gap
                phrase.add(p, base - 4 + i * 2 + rng.randint(-3, 3), start, bar_ticks - i * gap)
    elif treatment in ("arp", "swell"):
        order = list(range(len(upper)))
        order = order + order[-2:0:-1] if rng.random() < 0.6 else order
        onsets = onsets_of(meter, form_bars(rng, meter, chord_styles, bars, False))
        for k, (pos, length, kind, bar_start, strong) in enumerate(onsets):
            p = upper[order[k % len(order)]]
            v = velocity(rng, base - 6, kind, strong)
            if treatment == "swell":
                phase = (pos % bar_ticks) / float(bar_ticks)
                v += int(18 * (1 - abs(2 * phase - 1))) - 6
            phrase.add(p, v, pos, max(60, length * gate))
    else:
        onsets = onsets_of(meter, form_bars(rng, meter, chord_styles, bars, False))
        for k, (pos, length, kind, bar_start, strong) in enumerate(onsets):
            notes = upper if treatment == "stab" or k % 2 == 0 else upper[-3:]
            for i, p in enumerate(notes):
                phrase.add(p, velocity(rng, base - 2, kind, strong) - i, pos, max(40, length * gate))
    return phrase


# ---------------------------------------------------------------------------
# Phrases: melodic lines on the white keys

TONIC_TONES = {"major": {0, 4, 7}, "minor": {9, 0, 4}}

PHRASE_STYLES = {
    # rhythm styles, gate, base velocity, step weights, harmony chance, range, tempo, bar counts
    "Con Amore": (["slow", "mid"], 0.95, 76, [1, 1, 1, 2, 2, 3], 0.45, (55, 79), 600000, [2, 4, 4]),
    "Con Fuoco": (["fast", "sync"], 0.6, 100, [1, 1, 2, 2, 3, 4], 0.1, (55, 86), 500000, [2, 2, 4]),
    "Con Moto": (["mid", "flow"], 0.8, 86, [1, 1, 1, 2, 2], 0.15, (57, 81), 500000, [2, 4]),
    "Con Spirito": (["sync", "mid", "fast"], 0.55, 94, [0, 1, 1, 2, 3], 0.2, (57, 84), 500000, [2, 4]),
    "Triplet Feel": (["mid", "flow"], 0.8, 86, [1, 1, 2, 2], 0.2, (55, 81), 500000, [2, 2, 4]),
    "Other Time Signature": (["mid", "slow", "flow"], 0.85, 84, [1, 1, 2, 2, 3], 0.25, (55, 81), 500000, [2, 2, 4]),
}


def walk_line(rng, pitches, onsets, tones, steps, start, last_tick, arch=True, land_pcs=None):
    """A random walk over the given pitches, landing on tones on strong beats."""
    idx = pitches.index(nearest(pitches, start, tones))
    line = []
    n = len(onsets)
    for k, (pos, length, kind, bar_start, strong) in enumerate(onsets):
        if k:
            step = rng.choice(steps)
            if arch:
                rising = k < n * 0.55
                direction = 1 if rng.random() < (0.7 if rising else 0.3) else -1
            else:
                direction = rng.choice([-1, 1])
            if not 0 <= idx + direction * step < len(pitches):
                direction = -direction  # turn back at the edge of the range
            idx = max(0, min(len(pitches) - 1, idx + direction * step))
            if strong >= 1:
                target = nearest(pitches, pitches[idx], tones)
                idx = pitches.index(target)
        line.append(pitches[idx])
    if line:
        line[-1] = nearest(pitches, line[-1], land_pcs or tones)
    return line


def gen_phrase(subfolder, name, signature, index):
    rng = rng_for("Phrases-" + subfolder + "-" + name)
    styles, gate, base, steps, harmony, (lo, hi), tempo, bar_counts = PHRASE_STYLES[subfolder]
    meter = "triplet" if subfolder == "Triplet Feel" else signature or "4/4"
    bars = rng.choice(bar_counts)
    beats = bars * bar_beats(meter)
    num, den = METERS[meter][0], METERS[meter][1]
    mood = "minor" if rng.random() < 0.45 else "major"
    octave = rng.choice([0, 0, 0, 0, -1, 1]) if subfolder != "Con Fuoco" else rng.choice([0, -1])
    phrase = Phrase("Phrases", subfolder, name, beats, num, den, tempo, octave, WHITE_KEYS)
    pitches = scale_pitches(0, MAJOR, lo, hi)
    tones = TONIC_TONES[mood]
    onsets = onsets_of(meter, form_bars(rng, meter, styles, bars))
    tonic = {0} if mood == "major" else {9}
    line = walk_line(rng, pitches, onsets, tones, steps, rng.choice([64, 67, 69, 72]), phrase.last,
                     arch=rng.random() < 0.7, land_pcs=tonic)
    for k, ((pos, length, kind, bar_start, strong), p) in enumerate(zip(onsets, line)):
        last_note = k == len(onsets) - 1
        dur = (phrase.last - pos) if last_note else max(50, length * gate)
        v = velocity(rng, base, kind, strong)
        phrase.add(p, v, pos, dur)
        if strong >= 1 and rng.random() < harmony:
            below = pitches.index(p) - rng.choice([2, 2, 5])  # a third or a sixth below
            if below >= 0:
                phrase.add(pitches[below], v - 10, pos, dur)
    return phrase


# ---------------------------------------------------------------------------
# Bass lines

BASS_STYLE_RULES = {
    # rhythm styles, gate, base velocity, tempo, bar counts
    "Funk": (["ghost", "sync", "fast"], 0.6, 96, 500000, [2, 2, 4]),
    "House": (["offbeat"], 0.7, 98, 483871, [2, 4]),
    "Jazz": (["walk"], 0.92, 84, 500000, [4, 4, 2]),
    "Pop": (["mid", "flow"], 0.85, 90, 500000, [2, 4]),
    "Rock": (["flow", "mid"], 0.8, 100, 500000, [2, 4]),
    "Synthwave": (["flow", "fast"], 0.7, 92, 500000, [2, 4]),
    "Trance": (["roll"], 0.6, 96, 434783, [2, 4]),
    "Urban": (["sparse", "sync"], 0.9, 104, 638298, [2, 4]),
}


def bass_scale(name, rng):
    if name in BASS_IN_C_MAJOR:
        return 0, MAJOR
    if name in BASS_IN_C_MINOR:
        return 0, NATURAL_MINOR
    return (0, MAJOR) if rng.random() < 0.5 else (9, NATURAL_MINOR)


def gen_bass(style, name, index):
    rng = rng_for("Bass-" + style + " Bass-" + name)
    styles, gate, base, tempo, bar_counts = BASS_STYLE_RULES[style]
    root_pc, intervals = bass_scale(name, rng)
    root = 36 + root_pc if root_pc < 6 else 24 + root_pc
    pcs = {(root_pc + i) % 12 for i in intervals}
    pitches = scale_pitches(root_pc, intervals, root - 5, root + 19)
    deg = lambda d: pitches[pitches.index(root) + d] if 0 <= pitches.index(root) + d < len(pitches) else root
    bars = rng.choice(bar_counts)
    beats = bars * 4
    octave = -1 if style in ("Urban", "Trance") and index % 4 == 3 else 0
    phrase = Phrase("Bass", style + " Bass", name, beats, 4, 4, tempo, octave, pcs)
    rows = form_bars(rng, "4/4", styles, bars)
    onsets = onsets_of("4/4", rows)
    last_target = root
    for k, (pos, length, kind, bar_start, strong) in enumerate(onsets):
        dur = max(40, length * gate)
        v = velocity(rng, base, kind, strong)
        beat_in_bar = (pos // TICKS_PER_BEAT) % 4
        if style == "Funk":
            if kind == "g":
                p, dur = rng.choice([root, root + 12]), 60
            elif strong == 2:
                p = root
            else:
                p = rng.choice([root, root, root + 12, deg(4), deg(6), deg(3)])
        elif style == "House":
            p = rng.choice([root, root, root, root + 12, deg(4)]) if beat_in_bar != 3 else rng.choice([root, deg(4), deg(2)])
        elif style == "Jazz":
            if strong == 2:
                p = rng.choice([root, root, deg(2), deg(4)])
            else:
                step = rng.choice([-1, 1, 1, 2, -2])
                cur = pitches.index(last_target)
                p = pitches[max(0, min(len(pitches) - 1, cur + step))]
            dur = max(dur, length * 0.95)
        elif style == "Pop":
            p = root if strong >= 1 and beat_in_bar < 2 else rng.choice([root, root, deg(4), deg(5), deg(2), root + 12])
        elif style == "Rock":
            p = root if beat_in_bar < 3 else rng.choice([root, deg(4), root + 12, deg(6)])
        elif style == "Synthwave":
            p = root if (pos // 120) % 2 == 0 else root + 12
            if beat_in_bar == 3 and rng.random() < 0.35:
                p = rng.choice([deg(4), deg(5), deg(6)])
        elif style == "Trance":
            p = root if beat_in_bar < 3 or rng.random() < 0.7 else rng.choice([deg(4), root + 12])
        else:  # Urban
            p = root if strong >= 1 else rng.choice([root + 12, deg(4), deg(6), root, deg(-2)])
            dur = max(dur, length * 0.98)
        last_target = p
        phrase.add(p, v, pos, dur)
    return phrase


# ---------------------------------------------------------------------------
# Melodies: four variants of one motif, and the base set holding all four

MELODY_KEYS = [(0, MAJOR, {0, 4, 7}), (9, NATURAL_MINOR, {9, 0, 4}), (7, MAJOR, {7, 11, 2}),
               (2, DORIAN, {2, 5, 9}), (5, MAJOR, {5, 9, 0}), (4, NATURAL_MINOR, {4, 7, 11}),
               (9, HARMONIC_MINOR, {9, 0, 4}), (7, MIXOLYDIAN, {7, 11, 2}), (2, NATURAL_MINOR, {2, 5, 9}),
               (0, MELODIC_MINOR, {0, 3, 7})]

MELODY_STYLES = {
    # rhythm styles, gate, base velocity, bars per variant, steps
    "Color": (["slow", "mid"], 0.95, 80, 4, [1, 1, 1, 2, 2, 3]),
    "Contour": (["mid", "flow"], 0.85, 86, 4, [1, 1, 1, 2]),
    "Motion": (["fast", "sync", "mid"], 0.6, 94, 2, [1, 2, 2, 3, 0]),
}


def gen_melody_group(group, letter):
    subfolder = group + " " + letter
    rng = rng_for("Melody-" + subfolder)
    styles, gate, base, bars, steps = MELODY_STYLES[group]
    if group == "Motion" and letter in "HIJ":
        bars = 1
    root_pc, intervals, tones = MELODY_KEYS[MELODY_LETTERS.index(letter) if group != "Contour"
                                            else (MELODY_LETTERS.index(letter) + 3) % 10]
    pcs = {(root_pc + i) % 12 for i in intervals}
    pitches = scale_pitches(root_pc, intervals, 60, 84)
    tonic = {root_pc}
    octave = 1 if group == "Color" and letter in "IJ" else 0
    motif = form_bars(rng, "4/4", styles, 1)[0]
    variants = []
    bar_ticks = 4 * TICKS_PER_BEAT
    for v in range(4):
        name = subfolder + " " + str(v + 1)
        phrase = Phrase("Melody", subfolder, name, bars * 4, 4, 4, 500000, octave, pcs)
        vrng = rng_for("Melody-" + subfolder + "-" + name)
        rows = []
        for b in range(bars):
            if v == 2 and b % 2 == 1:
                rows.append(draw_bar(vrng, "4/4", styles))   # development: new rhythm
            elif b == bars - 1 and v in (1, 3):
                rows.append(motif[:2] + ["x---", "----"])    # answer and close end on a long note
            else:
                rows.append(list(motif))
        onsets = onsets_of("4/4", rows)
        start = {0: 67, 1: 72, 2: 76, 3: 74}[v] + root_pc - 7 if root_pc < 7 else {0: 64, 1: 69, 2: 72, 3: 71}[v]
        land = tonic if v in (1, 3) else tones
        line = walk_line(vrng, pitches, onsets, tones, steps, start, phrase.last, arch=(v != 3), land_pcs=land)
        for k, ((pos, length, kind, bar_start, strong), p) in enumerate(zip(onsets, line)):
            last_note = k == len(onsets) - 1
            dur = (phrase.last - pos) if last_note else max(50, length * gate)
            phrase.add(p, velocity(vrng, base + (4 if v == 2 else 0), kind, strong), pos, dur)
        phrase.settle()
        variants.append(phrase)
    whole = Phrase("Melody", subfolder, subfolder, bars * 16, 4, 4, 500000, octave, pcs)
    for i, part in enumerate(variants):
        for pitch, vel, pos, dur in part.notes:
            whole.add(pitch, vel, pos + i * bars * bar_ticks, dur)
    return [whole] + variants


# ---------------------------------------------------------------------------
# The archive


def signature_names(folder, noun):
    names = []
    for sig, count in OTHER_SIGNATURES[folder]:
        names.extend((sig, "%s %s %d" % (sig, noun, i + 1)) for i in range(count))
    return names


def build_folder(folder, subfolders, noun, generator):
    out = []
    for subfolder, count in subfolders:
        if subfolder == "Other Time Signature":
            named = signature_names(folder, noun)
        elif subfolder == "Triplet Feel":
            named = [(None, "Triplet %s %d" % (noun, i + 1)) for i in range(count)]
        else:
            named = [(None, "%s %d" % (subfolder, i + 1)) for i in range(count)]
        check(len(named) == count, "%s/%s has %d names, not %d" % (folder, subfolder, len(named), count))
        for i, (sig, name) in enumerate(named):
            out.append(generator(subfolder, name, sig, i))
    return out


def build_sets():
    sets = {}
    sets["Bass"] = [gen_bass(style, "%s %d" % (style, i + 1), i) for style, count in BASS_STYLES for i in range(count)]
    sets["Grooves"] = build_folder("Grooves", GROOVE_SUBFOLDERS, "Groove", gen_groove)
    sets["Melody"] = [p for g in MELODY_GROUPS for letter in MELODY_LETTERS for p in gen_melody_group(g, letter)]
    sets["Phrases"] = build_folder("Phrases", PHRASE_SUBFOLDERS, "Phrase", gen_phrase)
    sets["Rhythms"] = build_folder("Rhythms", RHYTHM_SUBFOLDERS, "Rhythm", gen_rhythm)
    for folder in FOLDERS:
        for p in sets[folder]:
            p.settle()
    balance_event_count(sets)
    next_id = 1
    for folder in FOLDERS:
        for p in sets[folder]:
            p.id = next_id
            next_id += 1
    return sets


def balance_event_count(sets):
    """Brings the archive to its event total by re-striking or dropping chord hits in
    rhythms and grooves, one per set in turn, so no single pattern changes much."""
    pool = sets["Rhythms"] + sets["Grooves"]
    total = sum(len(p.notes) for f in FOLDERS for p in sets[f])
    diff = TOTAL_EVENTS - total
    check(abs(diff) <= len(pool) * 3, "grammar output is %d events off the total; retune it" % diff)
    turn = 0
    while diff != 0:
        p = pool[turn % len(pool)]
        turn += 1
        if diff > 0:
            # Re-strike the longest note halfway through.
            cands = [n for n in p.notes if n[3] >= 240]
            if not cands:
                continue
            n = max(cands, key=lambda n: (n[3], -n[2], n[0]))
            half = (n[3] // 2) // 60 * 60
            n[3] = half
            p.notes.append([n[0], max(1, n[1] - 12), n[2] + half, half])
            p.settle()
            diff -= 1
        else:
            # Drop the last off-beat hit whose note is played elsewhere as well.
            counts = {}
            for n in p.notes:
                counts[n[0]] = counts.get(n[0], 0) + 1
            cands = [n for n in p.notes if counts[n[0]] > 1 and n[2] % TICKS_PER_BEAT != 0]
            if not cands:
                continue
            p.notes.remove(max(cands, key=lambda n: (n[2], n[0])))
            diff += 1


def assign_uuids(sets, allow_new):
    try:
        with open(UUID_STORE, "r", encoding="utf-8") as f:
            store = json.load(f)
    except FileNotFoundError:
        store = {}
    keys = [p.key for f in FOLDERS for p in sets[f]]
    fixed = fixed_uuids(sets)
    changed = False
    for key in keys:
        if key not in store:
            check(allow_new, "no uuid for %r; run with --new-uuids to add one" % key)
            store[key] = fixed.get(key) or str(uuid.uuid4())
            changed = True
    stale = [k for k in store if k not in set(keys)]
    check(not stale, "uuid store holds sets the archive lacks: %r" % stale[:5])
    for p in (p for f in FOLDERS for p in sets[f]):
        p.uuid = store[p.key]
    for key, value in fixed.items():
        check(store[key] == value, "%s must keep the uuid %s" % (key, value))
    if changed:
        ordered = {k: store[k] for k in keys}
        text = json.dumps(ordered, indent=2, ensure_ascii=True) + "\n"
        write_atomically(UUID_STORE, text.encode("utf-8"))
        print("added uuids to %s" % os.path.relpath(UUID_STORE, REPO))


def profile_sets(sets):
    ordered = [p for f in PROFILE_FOLDERS for p in sets[f]]
    return ordered[:PROFILE_COUNT]


def fixed_uuids(sets):
    prof = profile_sets(sets)
    return {prof[0].key: DEFAULT_SET_UUID, prof[1].key: PROFILE_2_UUID, prof[PROFILE_COUNT - 1].key: PROFILE_198_UUID}


# ---------------------------------------------------------------------------
# Writing, laid out like juce::JSON::toString (var, false)


def json_string(text):
    out = ['"']
    for ch in text:
        code = ord(ch)
        check(32 <= code < 127, "non-ASCII or control character in %r" % text)
        if ch in '"\\':
            out.append("\\" + ch)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def write_value(value, level):
    try:
        return write_juce_json(value, json_string, level, INDENT, NEWLINE)
    except TypeError as e:
        raise ArchiveError(str(e))


def render_entries(sets):
    entries = {}
    index = {f: [p.path for p in sets[f]] for f in FOLDERS}
    entries[INDEX_NAME] = write_value(index, 0).encode("ascii")
    for f in FOLDERS:
        for p in sets[f]:
            check(p.entry_name not in entries, "two phrases share the entry %s" % p.entry_name)
            entries[p.entry_name] = write_value(p.document(), 0).encode("ascii")
    return entries


def zip_bytes(entries):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            z.writestr(info, entries[name], compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    return buf.getvalue()


def render_profiles(sets):
    table = {str(n + 1): p.uuid.replace("-", "") for n, p in enumerate(profile_sets(sets))}
    return write_value(table, 0).encode("ascii")


# ---------------------------------------------------------------------------
# Facts the loader and the engine rely on

EVENT_MEMBERS = ["noteId", "noteIndex", "noteNumber", "velocity", "position", "position_offset",
                 "duration", "duration_offset"]
PHRASE_MEMBERS = ["name", "cleanName", "type", "category", "source", "folder", "subfolder",
                  "expressionsData", "octaveDiff", "uuid"]
META_MEMBERS = ["ticksPerBeat", "timeSignature", "microsecondsPerBeat", "lastPosition", "allNotesNumber"]
SIGNATURES = {(4, 4), (5, 4), (12, 8), (6, 8), (3, 4)}


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def verify_phrase(doc, entry_name):
    where = entry_name
    check(list(doc) == PHRASE_MEMBERS, "%s: members %r" % (where, list(doc)))
    for k in PHRASE_MEMBERS:
        if k not in ("expressionsData", "octaveDiff"):
            check(isinstance(doc[k], str) and doc[k], "%s: %s is not text" % (where, k))
    check(doc["cleanName"] == doc["name"].replace(" ", "-").replace("/", "-"), "%s: cleanName" % where)
    check(entry_name == "%s/%s/%s/%s.json" % (ROOT_DIR, doc["folder"], doc["subfolder"], doc["cleanName"]),
          "%s: entry name does not follow folder, sub-folder and clean name" % where)
    check(doc["type"] == doc["folder"].lower(), "%s: type" % where)
    check(doc["category"] == "Default" and doc["source"] == "Harvex", "%s: category or source" % where)
    check(is_int(doc["octaveDiff"]) and -3 <= doc["octaveDiff"] <= 2, "%s: octaveDiff" % where)
    u = doc["uuid"]
    check(len(u) == 36 and [len(x) for x in u.split("-")] == [8, 4, 4, 4, 12]
          and all(c in "0123456789abcdef-" for c in u) and u.replace("-", "") != "0" * 32, "%s: uuid %r" % (where, u))
    data = doc["expressionsData"]
    check(list(data) == ["metaData", "events"], "%s: expressionsData members" % where)
    meta = data["metaData"]
    check(list(meta) == META_MEMBERS, "%s: metaData members" % where)
    check(meta["ticksPerBeat"] == TICKS_PER_BEAT, "%s: ticks per beat" % where)
    sig = meta["timeSignature"]
    check(list(sig) == ["numerator", "denominator"] and (sig["numerator"], sig["denominator"]) in SIGNATURES,
          "%s: time signature %r" % (where, sig))
    check(is_int(meta["microsecondsPerBeat"]) and meta["microsecondsPerBeat"] > 0, "%s: tempo" % where)
    last = meta["lastPosition"]
    check(is_int(last) and last % TICKS_PER_BEAT == 0, "%s: length is not a whole number of beats" % where)
    check(2 * TICKS_PER_BEAT <= last <= 64 * TICKS_PER_BEAT, "%s: length %d ticks" % (where, last))
    notes = meta["allNotesNumber"]
    check(notes and notes == sorted(set(notes)) and all(is_int(n) and 21 <= n <= 108 for n in notes),
          "%s: allNotesNumber %r" % (where, notes))
    events = data["events"]
    check(events, "%s: no events" % where)
    used = set()
    ends = {}
    prev_pos = -1
    for i, e in enumerate(events):
        check(list(e) == EVENT_MEMBERS and all(is_int(e[k]) for k in EVENT_MEMBERS), "%s: event %d members" % (where, i))
        check(e["noteId"] == i, "%s: noteId %d" % (where, i))
        check(0 <= e["noteIndex"] < len(notes), "%s: event %d note index %d of %d notes" % (where, i, e["noteIndex"], len(notes)))
        check(notes[e["noteIndex"]] == e["noteNumber"], "%s: event %d note number is not its index's" % (where, i))
        check(1 <= e["velocity"] <= 127, "%s: event %d velocity" % (where, i))
        check(e["position_offset"] == 0 and e["duration_offset"] == 0, "%s: event %d offsets" % (where, i))
        check(e["position"] >= 0 and e["duration"] >= 1, "%s: event %d timing" % (where, i))
        check(e["position"] + e["duration"] <= last, "%s: event %d ends after the last position" % (where, i))
        check(e["position"] >= prev_pos, "%s: events out of order" % where)
        check(ends.get(e["noteNumber"], 0) <= e["position"], "%s: event %d overlaps its own note" % (where, i))
        ends[e["noteNumber"]] = e["position"] + e["duration"]
        prev_pos = e["position"]
        used.add(e["noteNumber"])
    check(used == set(notes), "%s: allNotesNumber lists notes no event plays" % where)
    return len(events)


def verify(sets, entries, profiles_data):
    # Counts, order and ids.
    expected_sub = {
        "Bass": [(s + " Bass", n) for s, n in BASS_STYLES],
        "Grooves": GROOVE_SUBFOLDERS, "Phrases": PHRASE_SUBFOLDERS, "Rhythms": RHYTHM_SUBFOLDERS,
        "Melody": [(g + " " + l, 5) for g in MELODY_GROUPS for l in MELODY_LETTERS],
    }
    for f in FOLDERS:
        runs = []
        for p in sets[f]:
            if runs and runs[-1][0] == p.subfolder:
                runs[-1][1] += 1
            else:
                runs.append([p.subfolder, 1])
        check([tuple(r) for r in runs] == list(expected_sub[f]), "%s sub-folders %r" % (f, runs))
        ids = [p.id for p in sets[f]]
        check(ids == list(range(ID_RANGES[f][0], ID_RANGES[f][1] + 1)), "%s ids" % f)
    all_sets = [p for f in FOLDERS for p in sets[f]]
    check(len(all_sets) == 562, "%d sets" % len(all_sets))
    check(len({p.key for p in all_sets}) == 562, "name keys are not distinct")
    check(len({p.uuid for p in all_sets}) == 562, "uuids are not distinct")
    check(len({p.uuid.replace("-", "") for p in all_sets} | {"0" * 32}) == 563, "uuid clash")

    # Names.
    bass_names = [p.name for p in sets["Bass"]]
    check(bass_names == ["%s %d" % (s, i + 1) for s, n in BASS_STYLES for i in range(n)], "bass names")
    check(len(BASS_IN_C_MAJOR) == 24 and len(BASS_IN_C_MINOR) == 38, "bass scale table sizes")
    check(set(BASS_IN_C_MAJOR + BASS_IN_C_MINOR) <= set(bass_names), "bass scale table names a missing set")
    for p in sets["Melody"]:
        check(p.name == p.subfolder or p.name in [p.subfolder + " " + str(i) for i in range(1, 5)], "melody name %s" % p.name)
    bases = [p for p in sets["Melody"] if p.name == p.subfolder]
    check(len(bases) == 30 and len({p.subfolder.split(" ")[0] for p in bases}) == 3, "melody base sets")
    for f in ("Grooves", "Phrases", "Rhythms"):
        other = [p for p in sets[f] if p.subfolder == "Other Time Signature"]
        prefixes = []
        for p in other:
            head = p.name.split(" ")[0]
            num, den = (int(x) for x in head.split("/"))
            check((num, den) == (p.numerator, p.denominator), "%s does not begin with its time signature" % p.key)
            if not prefixes or prefixes[-1] != head:
                prefixes.append(head)
        check(len(prefixes) == len(set(prefixes)), "%s time signatures are not grouped" % f)
        if f == "Grooves":
            check("5/4" in prefixes and "12/8" in prefixes, "grooves lack 5/4 or 12/8")
        for p in sets[f]:
            if p.subfolder != "Other Time Signature":
                check((p.numerator, p.denominator) == (4, 4), "%s is not in 4/4" % p.key)

    # Notes keep to the scale a set is read in, so carrying them into another
    # scale degree by degree drops none.
    minor_pcs = {0, 2, 3, 5, 7, 8, 10}
    for p in sets["Bass"]:
        pcs = {n[0] % 12 for n in p.notes}
        if p.name in BASS_IN_C_MAJOR:
            check(pcs <= WHITE_KEYS, "%s leaves C major" % p.key)
        elif p.name in BASS_IN_C_MINOR:
            check(pcs <= minor_pcs, "%s leaves C minor" % p.key)
    for p in all_sets:
        if p.scale_pcs is not None:
            check({n[0] % 12 for n in p.notes} <= p.scale_pcs, "%s leaves its scale" % p.key)
    by_key = {p.key: p for p in all_sets}
    for p in sets["Melody"]:
        base = by_key["Melody-%s-%s" % (p.subfolder, p.subfolder)]
        check({n[0] for n in p.notes} <= {n[0] for n in base.notes}, "%s plays notes its base set lacks" % p.key)

    # Every phrase file, read back.
    total = 0
    lengths = set()
    signatures = set()
    tempos = []
    octaves = set()
    index = json.loads(entries[INDEX_NAME].decode("ascii"))
    check(list(index) == FOLDERS, "index members %r" % list(index))
    check([len(index[f]) for f in FOLDERS] == [104, 116, 150, 123, 69], "index sizes")
    check(len(entries) == 563, "%d archive entries" % len(entries))
    for f in FOLDERS:
        for path, p in zip(index[f], sets[f]):
            name = ROOT_DIR + "/" + f + "/" + path
            check(name == p.entry_name and name in entries, "index path %s" % name)
            doc = json.loads(entries[name].decode("ascii"))
            total += verify_phrase(doc, name)
            check(doc["folder"] == f and doc["name"] == p.name and doc["uuid"] == p.uuid, "%s reads back" % name)
            meta = doc["expressionsData"]["metaData"]
            lengths.add(meta["lastPosition"] // TICKS_PER_BEAT)
            signatures.add((meta["timeSignature"]["numerator"], meta["timeSignature"]["denominator"]))
            tempos.append(meta["microsecondsPerBeat"])
            octaves.add(doc["octaveDiff"])
    check(total == TOTAL_EVENTS, "%d events, not %d" % (total, TOTAL_EVENTS))
    check(min(lengths) == 2 and max(lengths) == 64, "lengths run %d..%d beats" % (min(lengths), max(lengths)))
    check(signatures == SIGNATURES, "time signatures %r" % signatures)
    check(tempos.count(500000) * 2 > len(tempos), "most phrases are not at 500000 microseconds per beat")

    # The profile table.
    table = json.loads(profiles_data.decode("ascii"))
    check(list(table) == [str(n) for n in range(1, PROFILE_COUNT + 1)], "profile numbers")
    values = list(table.values())
    check(len(set(values)) == PROFILE_COUNT, "profile uuids are not distinct")
    archive_uuids = {p.uuid.replace("-", "") for p in all_sets}
    check(all(len(v) == 32 and v in archive_uuids for v in values), "a profile names no set of the archive")
    check(table["1"] == DEFAULT_SET_UUID.replace("-", ""), "profile 1 is not the default set")
    check(table["2"] == PROFILE_2_UUID.replace("-", ""), "profile 2")
    check(table["198"] == PROFILE_198_UUID.replace("-", ""), "profile 198")
    check(by_key[profile_sets(sets)[0].key].folder == "Grooves" and profile_sets(sets)[0].id == 105,
          "the default set is not the first groove")
    return total, octaves


def read_zip(data):
    out = {}
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        for info in z.infolist():
            out[info.filename] = (info.date_time, info.compress_type, z.read(info.filename))
    return out


def main(argv):
    args = argv[1:]
    check_only = "--check" in args
    sets = build_sets()
    assign_uuids(sets, "--new-uuids" in args and not check_only)
    entries = render_entries(sets)
    archive = zip_bytes(entries)
    profiles = render_profiles(sets)
    check(list(read_zip(archive)) == sorted(entries), "archive entries are not in name order")
    total, _ = verify(sets, entries, profiles)
    summary = "%d phrases, %d events, %d bytes" % (len(entries) - 1, total, len(archive))
    if check_only:
        with open(PROFILES, "rb") as f:
            check(f.read() == profiles, "%s is out of date; run %s" % (PROFILES, argv[0]))
        with open(ARCHIVE, "rb") as f:
            committed = f.read()
        if committed != archive:
            # Another zlib may compress differently; the entries are what counts.
            check(read_zip(committed) == read_zip(archive), "%s is out of date; run %s" % (ARCHIVE, argv[0]))
            print("expressions.zip entries are up to date (compressed bytes differ: another zlib)")
        print("expressions.zip and expressionprofiles.json are up to date (%s)" % summary)
        return 0
    for path, data in ((ARCHIVE, archive), (PROFILES, profiles)):
        write_atomically(path, data)
    print("wrote %s and %s (%s)" % (os.path.relpath(ARCHIVE, REPO), os.path.relpath(PROFILES, REPO), summary))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except ArchiveError as e:
        sys.stderr.write("gen_expressions: %s\n" % e)
        sys.exit(1)
