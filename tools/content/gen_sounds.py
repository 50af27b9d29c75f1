#!/usr/bin/env python3
"""Generate data/resources/sounds.json, the compiled-in preview-sound list.

Each entry names one sound of the preview instrument: its id (the value of the
playback-sound setting), the name shown in the menus, its menu group and where
its samples live in the sounds folder.  The sample files of a sound are
"<folder>/<filename><note><octave><extension>", for example
"FeltPiano/FeltPiano-C3.flac".  Sampler parameters and loop points are added to
the same entries by the preview instrument's content step.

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

# (id, name, group)
SOUNDS = [
    (25, "Digital Piano", "Piano"),
    (35, "Electric Piano", "Piano"),
    (41, "Felt Piano", "Piano"),
    (33, "Grand Piano", "Piano"),
    (32, "Soft Piano", "Piano"),
    (28, "Celestial Existence", "Synth"),
    (45, "Detroit", "Synth"),
    (26, "Distance", "Synth"),
    (14, "Dream On", "Synth"),
    (11, "Dusty Nostalgia", "Synth"),
    (24, "Ethereal Wonders", "Synth"),
    (12, "Heavy Hitter", "Synth"),
    (23, "Housey", "Synth"),
    (27, "Marimba", "Synth"),
    (21, "Old Swells", "Synth"),
    (39, "Simple FM", "Synth"),
    (40, "Simple Pulse", "Synth"),
    (47, "Sine", "Synth"),
    (13, "Square Saw", "Synth"),
    (20, "Substantial", "Synth"),
    (38, "Super Saw", "Synth"),
    (16, "Wide Pad", "Synth"),
    (44, "Acoustic Guitar", "Guitar"),
    (30, "Alternative Guitar", "Guitar"),
    (29, "Six Strings", "Guitar"),
    (46, "Hybrid Keys", "Hybrid"),
    (37, "Hybrid Orchestra", "Hybrid"),
    (43, "Hybrid Staccato", "Hybrid"),
    (34, "Brass Ensemble", "Orchestra"),
    (48, "Choir", "Orchestra"),
    (42, "Staccato Strings", "Orchestra"),
    (36, "String Ensemble", "Orchestra"),
    (31, "Wood Ensemble", "Orchestra"),
    (49, "Bass Guitar", "Bass"),
    (55, "Chorus Bass", "Bass"),
    (50, "FM Bass", "Bass"),
    (56, "Jazz Bass", "Bass"),
    (54, "Retro Bass", "Bass"),
    (52, "Saw Bass", "Bass"),
    (53, "Tight Bass", "Bass"),
]


def folder_for(name):
    return "".join(word for word in name.split())


def build():
    entries = []
    for sound_id, name, group in sorted(SOUNDS):
        folder = folder_for(name)
        entries.append({
            "id": sound_id,
            "name": name,
            "group": group,
            "folder": folder,
            "filename": folder + "-",
            "extension": EXTENSION,
            "priority": PRIORITY,
        })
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
