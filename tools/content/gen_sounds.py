#!/usr/bin/env python3
"""Generate data/resources/sounds.json, the compiled-in preview-sound list.

Each entry names one sound of the preview instrument: its id (the value of the
playback-sound setting), the name shown in the menus, its menu group and where
its samples live in the sounds folder, its pack, the sampler's parameters, the
sampled notes and octaves, the loop points and the reverb.  The sample files of a
sound are "<folder>/<filename><note><octave><extension>", for example
"FeltPiano/FeltPiano-C3.flac"; render_sounds.py makes them from the General MIDI
program named in the table, and its --analyse run measures the gains and loop
points kept in sound_renders.json.

Stdlib only; the output is byte-identical on every run.

Usage: gen_sounds.py [--check] [output path]
  --check  compare with the file on disk instead of writing it.
"""

import json
import os
import sys

from content_io import read_committed, write_atomically

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_OUT = os.path.join(REPO, "data", "resources", "sounds.json")

GROUPS = ["Piano", "Synth", "Guitar", "Hybrid", "Orchestra", "Bass"]
PRIORITY = 1000
EXTENSION = ".flac"

NOTES = ["C", "D#", "F#", "A"]

# Reverb settings: the six fields of juce::Reverb::Parameters.
REVERBS = {
    "room": {"roomSize": 0.45, "damping": 0.5, "wetLevel": 0.18, "dryLevel": 0.42, "width": 1.0, "freezeMode": 0.0},
    "hall": {"roomSize": 0.75, "damping": 0.4, "wetLevel": 0.25, "dryLevel": 0.38, "width": 1.0, "freezeMode": 0.0},
    "space": {"roomSize": 0.9, "damping": 0.3, "wetLevel": 0.3, "dryLevel": 0.35, "width": 1.0, "freezeMode": 0.0},
}

# id, name, group, pack, General MIDI program (0-based) and velocity of the rendered notes, the
# octaves sampled, maximum sample length (s), attack and release (s), whether the note is held
# and looped (sustained programs) or left to decay, crossfade mode (1 linear, 2 equal power),
# reverb preset (None: no reverb) and how long the key is held when rendering (None: the whole
# sample).
SOUNDS = [
    (11, "Dusty Nostalgia", "Synth", "extra", 92, 90, (0, 5), 8, 0.15, 1.2, True, 2, "hall", None),
    (12, "Heavy Hitter", "Synth", "extra", 84, 100, (1, 5), 6, 0.0, 0.3, True, 1, None, None),
    (13, "Square Saw", "Synth", "extra", 87, 100, (0, 5), 6, 0.0, 0.3, True, 1, "room", None),
    (14, "Dream On", "Synth", "extra", 91, 90, (0, 5), 8, 0.2, 1.4, True, 2, "space", None),
    (16, "Wide Pad", "Synth", "essential", 95, 90, (0, 5), 8, 0.3, 1.5, True, 2, "space", None),
    (20, "Substantial", "Synth", "extra", 90, 100, (0, 5), 8, 0.05, 0.8, True, 2, "hall", None),
    (21, "Old Swells", "Synth", "extra", 89, 90, (0, 5), 8, 0.2, 1.2, True, 2, "hall", None),
    (23, "Housey", "Synth", "extra", 16, 100, (1, 5), 6, 0.0, 0.2, True, 1, "room", None),
    (24, "Ethereal Wonders", "Synth", "extra", 98, 90, (0, 5), 8, 0.0, 1.0, False, 1, "space", None),
    (25, "Digital Piano", "Piano", "extra", 2, 90, (0, 5), 10, 0.0, 0.4, False, 1, "room", None),
    (26, "Distance", "Synth", "extra", 94, 90, (0, 5), 8, 0.2, 1.5, True, 2, "space", None),
    (27, "Marimba", "Synth", "essential", 12, 100, (1, 5), 4, 0.0, 0.3, False, 1, "room", None),
    (28, "Celestial Existence", "Synth", "extra", 88, 90, (0, 5), 8, 0.1, 1.5, True, 2, "space", None),
    (29, "Six Strings", "Guitar", "extra", 24, 100, (1, 4), 6, 0.0, 0.4, False, 1, "room", None),
    (30, "Alternative Guitar", "Guitar", "extra", 27, 100, (1, 4), 6, 0.0, 0.4, False, 1, "room", None),
    (31, "Wood Ensemble", "Orchestra", "extra", 71, 90, (1, 5), 8, 0.05, 0.6, True, 1, "hall", None),
    (32, "Soft Piano", "Piano", "extra", 0, 45, (0, 5), 10, 0.0, 0.5, False, 1, "room", None),
    (33, "Grand Piano", "Piano", "essential", 0, 100, (0, 5), 10, 0.0, 0.4, False, 1, "hall", None),
    (34, "Brass Ensemble", "Orchestra", "essential", 61, 100, (1, 5), 8, 0.02, 0.5, True, 1, "hall", None),
    (35, "Electric Piano", "Piano", "essential", 4, 100, (0, 5), 8, 0.0, 0.4, False, 1, "room", None),
    (36, "String Ensemble", "Orchestra", "essential", 48, 90, (1, 5), 8, 0.1, 0.8, True, 2, "hall", None),
    (37, "Hybrid Orchestra", "Hybrid", "extra", 50, 100, (1, 5), 8, 0.05, 0.8, True, 2, "hall", None),
    (38, "Super Saw", "Synth", "essential", 81, 100, (0, 5), 6, 0.0, 0.4, True, 1, "room", None),
    (39, "Simple FM", "Synth", "essential", 5, 100, (0, 5), 8, 0.0, 0.4, False, 1, "room", None),
    (40, "Simple Pulse", "Synth", "extra", 80, 100, (0, 5), 6, 0.0, 0.3, True, 1, None, None),
    (42, "Staccato Strings", "Orchestra", "extra", 48, 110, (1, 5), 4, 0.0, 0.2, False, 1, "hall", 0.3),
    (41, "Felt Piano", "Piano", "essential", 0, 55, (0, 5), 10, 0.0, 0.5, False, 1, "room", None),
    (43, "Hybrid Staccato", "Hybrid", "extra", 45, 110, (1, 5), 4, 0.0, 0.2, False, 1, "room", None),
    (44, "Acoustic Guitar", "Guitar", "essential", 25, 100, (1, 4), 6, 0.0, 0.4, False, 1, "room", None),
    (45, "Detroit", "Synth", "extra", 62, 100, (0, 5), 6, 0.0, 0.3, True, 1, "room", None),
    (46, "Hybrid Keys", "Hybrid", "essential", 8, 100, (1, 5), 6, 0.0, 0.5, False, 1, "hall", None),
    (47, "Sine", "Synth", "essential", 79, 100, (0, 5), 6, 0.0, 0.3, True, 1, None, None),
    (48, "Choir", "Orchestra", "essential", 52, 90, (1, 5), 8, 0.1, 0.8, True, 2, "hall", None),
    (49, "Bass Guitar", "Bass", "essential", 33, 100, (-1, 4), 5, 0.0, 0.2, False, 1, None, None),
    (50, "FM Bass", "Bass", "extra", 39, 100, (-1, 4), 5, 0.0, 0.2, True, 1, None, None),
    (52, "Saw Bass", "Bass", "essential", 38, 100, (1, 4), 5, 0.0, 0.2, True, 1, None, None),
    (53, "Tight Bass", "Bass", "extra", 36, 100, (1, 4), 5, 0.0, 0.15, False, 1, None, None),
    (54, "Retro Bass", "Bass", "extra", 38, 80, (2, 4), 5, 0.0, 0.2, True, 1, None, None),
    (55, "Chorus Bass", "Bass", "extra", 35, 100, (1, 4), 5, 0.0, 0.2, False, 1, None, None),
    (56, "Jazz Bass", "Bass", "extra", 32, 100, (-1, 4), 5, 0.0, 0.3, False, 1, None, None),
]

# Per sound, the gain and loop points that render_sounds.py --analyse measured on the rendered
# files; rendering is deterministic, so they hold for every install.
RENDERS = os.path.join(HERE, "sound_renders.json")


class Sound:
    def __init__(self, row):
        (self.id, self.name, self.group, self.pack, self.program, self.velocity, self.octaves, self.max_length,
         self.attack, self.release, self.looped, self.crossfade_mode, self.reverb, self.hold) = row

    def files(self):
        """(note, octave, MIDI key) of every sample file, in file order."""
        lowest, highest = self.octaves
        return [(note, octave, NOTES.index(note) * 3 + 12 * octave + 24)
                for octave in range(lowest, highest + 1) for note in NOTES]


def sounds():
    return [Sound(row) for row in SOUNDS]


def load_renders():
    try:
        with open(RENDERS, "r", encoding="ascii") as f:
            return json.load(f)
    except OSError:
        return {}


def folder_for(name):
    return "".join(word for word in name.split())


def build(renders=None):
    renders = load_renders() if renders is None else renders
    entries = []
    for sound in sorted(sounds(), key=lambda s: s.id):
        folder = folder_for(sound.name)
        measured = renders.get(str(sound.id), {})
        entry = {
            "id": sound.id,
            "name": sound.name,
            "group": sound.group,
            "folder": folder,
            "filename": folder + "-",
            "extension": EXTENSION,
            "priority": PRIORITY,
            "pack": sound.pack,
            "params": {
                "attack": sound.attack,
                "release": sound.release,
                "maxSampleLength": sound.max_length,
                "gain": measured.get("gain", 1.0),
                "crossfadeMode": sound.crossfade_mode,
            },
            "notes": list(NOTES),
            "octaveRange": list(sound.octaves),
            "loopPoints": measured.get("loopPoints", []),
        }
        if sound.reverb is not None:
            entry["reverb"] = dict(REVERBS[sound.reverb])
        entries.append(entry)
    return entries


class SoundsError(Exception):
    pass


def check(condition, message):
    """A real check: it stays when python runs with -O, which strips assert."""
    if not condition:
        raise SoundsError(message)


def verify(entries):
    ids = [e["id"] for e in entries]
    check(len(entries) == 40, "%d sounds, not 40" % len(entries))
    check(len(set(ids)) == len(ids), "sound ids repeat")
    check(min(ids) == 11 and max(ids) == 56, "ids run from %d to %d, not 11 to 56" % (min(ids), max(ids)))
    counts = {g: sum(1 for e in entries if e["group"] == g) for g in GROUPS}
    check(counts == {"Piano": 5, "Synth": 17, "Guitar": 3, "Hybrid": 3, "Orchestra": 5, "Bass": 7},
          "group counts %s" % counts)
    folders = [e["folder"] for e in entries]
    check(len(set(folders)) == len(folders), "sound folders repeat")
    check(all(f.isalnum() for f in folders), "a folder name is not letters and digits alone")
    packs = [e["pack"] for e in entries]
    check(packs.count("essential") == 15 and packs.count("extra") == 25, "packs are not 15 essential and 25 extra")
    default = [e for e in entries if e["id"] == 41]
    check(default and default[0]["group"] == "Piano" and default[0]["pack"] == "essential",
          "sound 41 is not an essential piano")
    for e in entries:
        p = e["params"]
        check(0 <= p["attack"] <= 0.3 and 0.15 <= p["release"] <= 1.5, "%s: envelope out of range" % e["name"])
        check(4 <= p["maxSampleLength"] <= 29, "%s: maximum length out of range" % e["name"])
        check(0.38 <= p["gain"] <= 3.2, "%s: gain out of range" % e["name"])
        files = (e["octaveRange"][1] - e["octaveRange"][0] + 1) * len(e["notes"])
        loops = e["loopPoints"]
        check(not loops or len(loops) == files, "%s: %d loop triples for %d files" % (e["name"], len(loops), files))
        for start, end, fade in loops:
            check(start == -1 or (0 <= start < end <= p["maxSampleLength"] * 44100 and 0 <= fade <= start),
                  "%s: loop %d..%d (%d) cannot play" % (e["name"], start, end, fade))


def render(entries):
    return (json.dumps(entries, indent=4, ensure_ascii=True) + "\n").encode("ascii")


def main(argv):
    args = [a for a in argv if a != "--check"]
    out = args[0] if args else DEFAULT_OUT
    entries = build()
    verify(entries)
    data = render(entries)
    check(json.loads(data.decode("ascii")) == entries, "document does not read back as built")
    if "--check" in argv:
        current = read_committed(out)
        check(current is not None, "cannot read %s" % out)
        check(current == data, "%s is out of date; run %s" % (out, os.path.basename(__file__)))
        return 0
    write_atomically(out, data)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except SoundsError as e:
        sys.stderr.write("gen_sounds: %s\n" % e)
        sys.exit(1)
