#!/usr/bin/env python3
"""Render a corpus of chord progressions for scoring the audio chord detection.

Twelve progressions of eight chords (triads and sevenths: maj, min, 7, maj7, min7, dim, sus4),
each in its own key, are played on piano, guitar and strings from Debian's FluidR3 General MIDI
soundfont by fluidsynth, every chord 2 s long with a bass note on its root below the upper voices.
Half of the files are rendered at 44.1 kHz and half at 48 kHz. Each "<name>.wav" (stereo, 16 bits)
gets a "<name>.lab" of ground truth, one chord a line: start and end in seconds, root pitch class
(0 = C) and quality, separated by tabs. "corpus.tsv" lists the files.

Rendering is deterministic. The folder keeps a stamp of this script's content, so a second run
with an unchanged script renders nothing; a changed script renders the folder afresh into a
temporary folder that is renamed into place.

Usage: render_chords.py --out FOLDER [--jobs N]
Exit status 0 when the corpus is ready, 2 when fluidsynth or the soundfont is missing, 1 on failure.
"""

import argparse
import hashlib
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
CHORD_SECONDS = 2.0
LEAD_IN_SECONDS = 0.5
TAIL_SECONDS = 1.5
GAIN = 0.5

QUALITIES = {
    "maj": (0, 4, 7),
    "min": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "min7": (0, 3, 7, 10),
    "dim": (0, 3, 6),
    "sus4": (0, 5, 7),
}

# Progressions as (semitones above the key, quality); every one is played in its own key.
PROGRESSIONS = [
    [(0, "maj"), (9, "min"), (5, "maj"), (7, "7"), (0, "maj"), (4, "min"), (5, "maj7"), (7, "sus4")],
    [(2, "min7"), (7, "7"), (0, "maj7"), (9, "min7"), (2, "min"), (7, "sus4"), (7, "7"), (0, "maj")],
    [(0, "min"), (5, "min"), (7, "7"), (0, "min7"), (8, "maj"), (3, "maj7"), (2, "dim"), (7, "maj")],
    [(0, "maj7"), (4, "min7"), (9, "min"), (2, "7"), (7, "maj"), (11, "dim"), (0, "maj"), (5, "maj7")],
    [(9, "min"), (5, "maj"), (0, "maj"), (7, "maj"), (2, "min7"), (4, "7"), (9, "min7"), (4, "sus4")],
    [(0, "maj"), (7, "maj"), (9, "min"), (5, "maj"), (0, "7"), (5, "maj7"), (2, "min"), (7, "7")],
    [(0, "min7"), (10, "7"), (3, "maj7"), (8, "maj7"), (2, "dim"), (7, "7"), (0, "min"), (5, "min7")],
    [(0, "sus4"), (0, "maj"), (5, "maj"), (10, "maj"), (0, "7"), (9, "min7"), (2, "min7"), (7, "7")],
    [(4, "min"), (9, "min7"), (2, "7"), (7, "maj7"), (0, "maj"), (11, "dim"), (4, "7"), (9, "min")],
    [(0, "maj"), (2, "min"), (4, "min"), (5, "maj"), (7, "7"), (9, "min"), (11, "dim"), (0, "maj7")],
    [(0, "7"), (5, "7"), (0, "7"), (7, "7"), (5, "maj"), (0, "maj"), (7, "sus4"), (0, "min7")],
    [(9, "min7"), (2, "min7"), (7, "maj7"), (0, "maj7"), (5, "maj"), (11, "dim"), (4, "7"), (9, "min")],
]
KEYS = [0, 7, 2, 9, 4, 5, 10, 3, 8, 11, 6, 1]  # C G D A E F Bb Eb Ab B F# Db
RATES = [44100, 48000]

# name, General MIDI program, velocity, strum between notes (s), bass range, upper voices from
INSTRUMENTS = [
    ("piano", 0, 92, 0.0, 36, 55),
    ("guitar", 25, 96, 0.018, 40, 55),
    ("strings", 48, 84, 0.0, 36, 55),
]


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def voicing(root, quality, rng, bass_from, upper_from):
    """The bass on the root in its range, then the chord's tones in close position from a pitch
    near upper_from, starting on a tone chosen at random (an inversion of the upper voices)."""
    bass = bass_from + (root - bass_from) % 12
    tones = [(root + i) % 12 for i in QUALITIES[quality]]
    start = rng.randrange(len(tones))
    low = upper_from + rng.randrange(6)
    pitches = []
    pitch = low + (tones[start] - low) % 12
    for k in range(len(tones)):
        tone = tones[(start + k) % len(tones)]
        if k > 0:
            pitch += (tone - pitches[-1]) % 12 or 12
        pitches.append(pitch)
    return [bass] + pitches


def midi_file(chords, instrument):
    """One track, a millisecond per tick: program change, then every chord's notes."""
    _, program, velocity, strum, bass_from, upper_from = instrument
    events = [(0, 0, bytes([0xFF, 0x51, 0x03]) + (1000000).to_bytes(3, "big")), (0, 0, bytes([0xC0, program]))]
    for index, (start, pitches) in enumerate(chords):
        for k, pitch in enumerate(pitches):
            on = int(round((start + k * strum) * 1000))
            off = int(round((start + CHORD_SECONDS - 0.05) * 1000))
            accent = -8 if k == 0 else 0
            events.append((on, 1, bytes([0x90, pitch, max(1, min(127, velocity + accent))])))
            events.append((off, 0, bytes([0x80, pitch, 0])))
    end = int(round((chords[-1][0] + CHORD_SECONDS + TAIL_SECONDS) * 1000))
    events.append((end, 2, bytes([0xFF, 0x2F, 0x00])))
    events.sort(key=lambda e: (e[0], e[1]))
    track = b""
    now = 0
    for when, _, data in events:
        track += vlq(when - now) + data
        now = when
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1000) + b"MTrk" + struct.pack(">I", len(track)) + track


def pieces():
    """Every file of the corpus: (name, rate, instrument, [(start, pitches)], [(start, end, root, quality)])."""
    out = []
    for p, progression in enumerate(PROGRESSIONS):
        key = KEYS[p]
        for i, instrument in enumerate(INSTRUMENTS):
            rng = random.Random(1000 * p + i)
            rate = RATES[(p + i) % 2]
            chords, labels = [], []
            for c, (degree, quality) in enumerate(progression):
                root = (key + degree) % 12
                start = LEAD_IN_SECONDS + c * CHORD_SECONDS
                chords.append((start, voicing(root, quality, rng, instrument[4], instrument[5])))
                labels.append((start, start + CHORD_SECONDS, root, quality))
            name = "p%02d-%s-%d" % (p + 1, instrument[0], rate // 1000)
            out.append((name, rate, instrument, chords, labels))
    return out


def render(piece, folder, soundfont):
    name, rate, instrument, chords, labels = piece
    mid = os.path.join(folder, name + ".mid")
    wav = os.path.join(folder, name + ".wav")
    with open(mid, "wb") as f:
        f.write(midi_file(chords, instrument))
    command = ["fluidsynth", "-q", "-n", "-i", "-C", "0", "-r", str(rate), "-g", str(GAIN), "-O", "s16", "-T", "wav",
               "-F", wav, soundfont, mid]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.remove(mid)
    if result.returncode != 0 or not os.path.exists(wav):
        raise RuntimeError("fluidsynth failed for %s: %s" % (name, result.stderr.decode(errors="replace")))
    with open(os.path.join(folder, name + ".lab"), "w", encoding="utf-8") as f:
        for start, end, root, quality in labels:
            f.write("%.3f\t%.3f\t%d\t%s\n" % (start, end, root, quality))


def stamp():
    with open(os.path.abspath(__file__), "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    if shutil.which("fluidsynth") is None or not os.path.isfile(SOUNDFONT):
        print("fluidsynth or %s is missing (apt-get install fluidsynth fluid-soundfont-gm)" % SOUNDFONT)
        return 2

    out = os.path.abspath(args.out)
    stamp_file = os.path.join(out, "stamp")
    if os.path.isfile(stamp_file):
        with open(stamp_file, encoding="utf-8") as f:
            if f.read().strip() == stamp():
                return 0

    parent = os.path.dirname(out)
    os.makedirs(parent, exist_ok=True)
    work = tempfile.mkdtemp(prefix=".corpus-", dir=parent)
    try:
        all_pieces = pieces()
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            list(pool.map(lambda piece: render(piece, work, SOUNDFONT), all_pieces))
        with open(os.path.join(work, "corpus.tsv"), "w", encoding="utf-8") as f:
            for name, rate, instrument, _, _ in all_pieces:
                f.write("%s\t%d\t%s\n" % (name, rate, instrument[0]))
        with open(os.path.join(work, "stamp"), "w", encoding="utf-8") as f:
            f.write(stamp() + "\n")
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.rename(work, out)
    except Exception as error:  # noqa: BLE001 - report any failure and leave no half corpus
        shutil.rmtree(work, ignore_errors=True)
        print("could not render the chord corpus: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
