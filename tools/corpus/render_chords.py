#!/usr/bin/env python3
"""Render the chord corpus the audio chord detection is scored on.

Two kinds of file, each a stereo 16-bit "<name>.wav" with a "<name>.lab" of ground truth:

* Generated progressions, one per seed: a General MIDI soundfont from Debian (FluidR3, TimGM6mb,
  MuseScore General) played by fluidsynth, or plain synthesized sine, saw and square pads. Piano,
  electric piano, organ, nylon and steel guitars strummed on every beat, strings, pad, brass; a
  separate bass line on the root or, for some chords, on the third or fifth; chords of 0.5, 1, 2
  or 4 s; drums, reverb and noise in some files; peak levels from -30 to -3 dBFS; 44.1, 48 and
  96 kHz.
* Real pieces by others that ship in Debian packages: the game music of planetblupi-music-midi
  (GPL-3+) and the folk tunes with chord accompaniment of abcmidi's examples (GPL-2+, made into
  MIDI by abc2midi), rendered through the soundfonts. They are labelled from their own notes,
  only where the notes sounding together (drums aside) are exactly one chord.

Each file belongs to the development set ("dev") or the held-out set ("held"), chosen once from
its seed. A .lab line is: start and end in seconds, root pitch class (0 = C), quality (the
catalogue's type name) and the chord's factors, comma-separated. "corpus.tsv" lists the files:
name, rate, set, source, instrument and the file's factors.

--slice renders only a small fixed part of both sets (for the test); without it, the whole corpus.
--train renders, instead, more development material to tune on: the generated progressions of
seeds from 10000 on that the same rule puts in the development set (set "train"); the held-out
set is never extended, so its files stay the ones the figures were always judged on.
Rendering is deterministic. The folder keeps a stamp of this script's content and options, so a
second run renders nothing; a changed script renders afresh into a temporary folder that is
renamed into place.

Usage: render_chords.py --out FOLDER [--jobs N] [--slice | --train]
Exit status 0 when the corpus is ready, 2 when fluidsynth, a soundfont or numpy is missing, 1 on
failure.
"""

import argparse
import glob
import hashlib
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor

try:
    import numpy as np
except ImportError:  # reported in main
    np = None

SOUNDFONTS = {
    "fluid": "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "timgm": "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "musescore": "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3",
}
BLUPI_MIDI = "/usr/share/planetblupi/music/music*.mid"
ABC_EXAMPLES = ["/usr/share/doc/abcmidi/examples/*.abc", "/usr/share/doc/abcm2ps/examples/*.abc"]

QUALITIES = {
    "maj": (0, 4, 7),
    "min": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "min7": (0, 3, 7, 10),
    "dim": (0, 3, 6),
    "sus4": (0, 5, 7),
    "aug": (0, 4, 8),
    "min7(b5)": (0, 3, 6, 10),
}
# How often each quality is drawn for a generated chord.
QUALITY_WEIGHTS = [("maj", 30), ("min", 26), ("7", 12), ("maj7", 8), ("min7", 10), ("dim", 4), ("sus4", 5),
                   ("min7(b5)", 3), ("aug", 2)]

# name, General MIDI program, velocity, lowest upper voice, strums every beat
INSTRUMENTS = {
    "piano": (0, 90, 52, False),
    "epiano": (4, 96, 52, False),
    "organ": (16, 84, 52, False),
    "nylon": (24, 100, 50, True),
    "steel": (25, 100, 50, True),
    "strings": (48, 84, 52, False),
    "pad": (89, 96, 52, False),
    "brass": (61, 92, 52, False),
}
WAVEFORMS = ["sine", "saw", "square"]
BEAT = 0.5
LEAD_IN = 0.5
TAIL = 1.0
GENERATED = 160
# The extra development progressions of --train: seeds from TRAIN_FIRST on that fall in "dev".
TRAIN_FIRST = 10000
TRAIN_COUNT = 240
SLICE = {"dev": 12, "held": 12}
RATES = [44100, 48000, 96000]
# Real pieces are cut to their first seconds; the abcmidi examples that only show tunings are left out.
REAL_SECONDS = 90.0
LEFT_OUT = ("detune", "temperament", "drums", "glyphs", "deco", "bravura")


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def read_variable_length(data, p):
    """A MIDI variable-length quantity at p: its value and the position after it."""
    value = 0
    while True:
        byte = data[p]
        p += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, p


def set_of(seed):
    """The set a seed belongs to, fixed once: about two fifths held out."""
    return "held" if random.Random(seed * 7919 + 17).random() < 0.4 else "dev"


def midi_bytes(events, end):
    """One track, a millisecond per tick. events: (seconds, order, bytes)."""
    events = [(0, 0, bytes([0xFF, 0x51, 0x03]) + (1000000).to_bytes(3, "big"))] + [
        (int(round(t * 1000)), o, d) for t, o, d in events]
    events.append((int(round(end * 1000)), 9, bytes([0xFF, 0x2F, 0x00])))
    events.sort(key=lambda e: (e[0], e[1]))
    track = b""
    now = 0
    for when, _, data in events:
        track += vlq(when - now) + data
        now = when
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1000) + b"MTrk" + struct.pack(">I", len(track)) + track


def upper_voicing(root, quality, rng, low):
    tones = [(root + i) % 12 for i in QUALITIES[quality]]
    start = rng.randrange(len(tones))
    pitch = low + rng.randrange(6)
    pitch += (tones[start] - pitch) % 12
    pitches = [pitch]
    for k in range(1, len(tones)):
        pitch += (tones[(start + k) % len(tones)] - pitches[-1]) % 12 or 12
        pitches.append(pitch)
    return pitches


def programs_that_sound(work):
    """For each soundfont, the General MIDI programs that make a sound: a small soundfont leaves
    some out, and a piece labelled from notes that do not sound would be labelled wrong."""
    slot = 0.25
    events = []
    for program in range(128):
        events.append((program * slot, 0, bytes([0xC0, program])))
        events.append((program * slot + 0.01, 2, bytes([0x90, 60, 110])))
        events.append((program * slot + slot * 0.8, 1, bytes([0x80, 60, 0])))
    mid = os.path.join(work, "programs.mid")
    with open(mid, "wb") as f:
        f.write(midi_bytes(events, 128 * slot + 0.5))
    found = {}
    for source, soundfont in SOUNDFONTS.items():
        wav = os.path.join(work, "programs-%s.wav" % source)
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-C", "0", "-R", "0", "-r", "22050", "-O", "s16", "-T", "wav",
                        "-F", wav, soundfont, mid], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        audio = read_wav(wav)[:, 0]
        os.remove(wav)
        n = int(slot * 22050)
        hz = np.fft.rfftfreq(n, 1 / 22050)
        band = (hz > 60) & (hz < 2500)
        classes = np.round(12 * np.log2(hz[band] / 261.63)).astype(int) % 12
        found[source] = set()
        for p in range(128):
            part = audio[p * n:(p + 1) * n]
            if len(part) < n or np.sqrt(np.mean(part ** 2)) < 1e-3:
                continue
            # The note must sound as a C: the strongest pitch class of its spectrum.
            chroma = np.bincount(classes, weights=np.abs(np.fft.rfft(part * np.hanning(n)))[band] ** 2, minlength=12)
            if chroma[0] >= 0.5 * np.max(chroma):
                found[source].add(p)
    os.remove(mid)
    return found


def generated(seed, sounding):
    """A progression for one seed: (name, set, rate, source, instrument, factors, notes, labels, end, options)."""
    rng = random.Random(seed)
    source = rng.choice(["fluid", "timgm", "musescore", "fluid", "timgm", "musescore", "synth"])
    instrument = rng.choice(WAVEFORMS) if source == "synth" else rng.choice(sorted(INSTRUMENTS))
    if source != "synth" and not {INSTRUMENTS[instrument][0], 33} <= sounding[source]:
        source = "fluid"
    seconds = rng.choice([0.5, 1.0, 2.0, 2.0, 4.0])
    count = max(6, min(24, int(round(16.0 / seconds))))
    inversions = rng.random() < 0.5
    drums = source != "synth" and rng.random() < 0.5
    reverb = rng.random() < 0.35
    noise = rng.random() < 0.3
    level = rng.uniform(-30.0, -3.0)
    rate = rng.choice(RATES)
    key = rng.randrange(12)

    factors = [instrument, "%gs" % seconds]
    if source != "synth":
        factors.append(source)
    if drums:
        factors.append("drums")
    if reverb:
        factors.append("reverb")
    if noise:
        factors.append("noise")
    if level < -20.0:
        factors.append("quiet")
    factors.append("%dk" % (rate // 1000))

    names = [q for q, _ in QUALITY_WEIGHTS]
    weights = [w for _, w in QUALITY_WEIGHTS]
    notes, labels = [], []  # notes: (start, end, pitch, velocity, channel)
    program, velocity, low, strums = INSTRUMENTS.get(instrument, (0, 90, 52, False))
    previous = None
    for c in range(count):
        while True:
            root = (key + rng.choice([0, 0, 2, 4, 5, 5, 7, 7, 9, 10, 3, 8])) % 12
            quality = rng.choices(names, weights)[0]
            if (root, quality) != previous:
                break
        previous = (root, quality)
        start = LEAD_IN + c * seconds
        end = start + seconds
        upper = upper_voicing(root, quality, rng, low)
        tones = QUALITIES[quality]
        chord_factors = list(factors)
        bass_tone = 0
        if inversions and len(tones) >= 3 and rng.random() < 0.3 and quality not in ("aug", "dim"):
            bass_tone = rng.choice([tones[1], tones[2]])
            chord_factors.append("inversions")
        bass = 36 + (root + bass_tone - 36) % 12
        if bass > 45:
            bass -= 12
        # The upper voices: sustained, or struck again on every beat with a strum.
        hits = [start + b * BEAT for b in range(max(1, int(round(seconds / BEAT))))] if strums else [start]
        for h, hit in enumerate(hits):
            until = (hits[h + 1] if h + 1 < len(hits) else end) - 0.02
            order = upper if h % 2 == 0 else list(reversed(upper))
            for k, pitch in enumerate(order):
                notes.append((hit + (0.012 * k if strums else 0.0), until, pitch, velocity - (12 if h % 2 else 0), 0))
        # The bass on the chord's first beat, and again on the third of long chords.
        beats = [start] if seconds <= 1.0 else [start + b * BEAT for b in range(0, int(round(seconds / BEAT)), 2)]
        for b, hit in enumerate(beats):
            until = (beats[b + 1] if b + 1 < len(beats) else end) - 0.03
            notes.append((hit, until, bass, 100, 1))
        labels.append((start, end, root, quality, chord_factors))
    end = LEAD_IN + count * seconds
    if drums:
        t = LEAD_IN
        b = 0
        while t < end - 0.01:
            notes.append((t, t + 0.1, 36 if b % 2 == 0 else 38, 100, 9))
            notes.append((t, t + 0.1, 42, 70, 9))
            notes.append((t + BEAT / 2, t + BEAT / 2 + 0.1, 42, 60, 9))
            t += BEAT
            b += 1
    options = {"program": program, "reverb": reverb, "noise": noise, "level": level, "seed": seed}
    name = "g%03d-%s-%s" % (seed, instrument, source)
    return (name, set_of(seed), rate, source, instrument, factors, notes, labels, end + TAIL, options)


def generated_midi(notes, program, reverb, end):
    events = []
    for channel, prog in ((0, program), (1, 33)):
        events.append((0.0, 0, bytes([0xC0 | channel, prog])))
        events.append((0.0, 0, bytes([0xB0 | channel, 91, 90 if reverb else 0])))
        events.append((0.0, 0, bytes([0xB0 | channel, 93, 0])))
    events.append((0.0, 0, bytes([0xB9, 91, 40 if reverb else 0])))
    for start, stop, pitch, velocity, channel in notes:
        events.append((start, 2, bytes([0x90 | channel, pitch, max(1, min(127, velocity))])))
        events.append((stop, 1, bytes([0x80 | channel, pitch, 0])))
    return midi_bytes(events, end)


def read_midi(data):
    """Notes (start, end, pitch, channel, velocity) in seconds of a standard MIDI file, any format, and its
    channel messages as (seconds, bytes)."""
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    length, _, tracks, division = struct.unpack(">IHHH", data[4:14])
    if division & 0x8000:
        raise ValueError("SMPTE time is not read")
    pos = 8 + length
    raw = []  # (tick, kind, a, b, channel)
    tempos = [(0, 500000)]
    for _ in range(tracks):
        if data[pos:pos + 4] != b"MTrk":
            break
        size = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        p, stop = pos + 8, pos + 8 + size
        pos = stop
        tick, running = 0, 0
        while p < stop:
            delta, p = read_variable_length(data, p)
            tick += delta
            status = running
            if data[p] & 0x80:
                status = data[p]
                p += 1
                # Only channel messages set the running status.
                if status < 0xF0:
                    running = status
            if status == 0xFF:
                kind = data[p]
                p += 1
                n, p = read_variable_length(data, p)
                if kind == 0x51 and n == 3:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], "big")))
                p += n
            elif status in (0xF0, 0xF7):
                n, p = read_variable_length(data, p)
                p += n
            else:
                kind = status & 0xF0
                a = data[p]
                b = data[p + 1] if kind not in (0xC0, 0xD0) else 0
                p += 1 if kind in (0xC0, 0xD0) else 2
                raw.append((tick, kind, a, b, status & 0x0F))
    tempos.sort()

    def seconds(tick):
        t, last_tick, last_tempo = 0.0, 0, 500000
        for at, tempo in tempos:
            if at >= tick:
                break
            t += (at - last_tick) * last_tempo / 1e6 / division
            last_tick, last_tempo = at, tempo
        return t + (tick - last_tick) * last_tempo / 1e6 / division

    raw.sort(key=lambda e: e[0])
    notes, held, messages = [], {}, []
    for tick, kind, a, b, channel in raw:
        if kind not in (0x80, 0x90):
            messages.append((seconds(tick), bytes([kind | channel, a]) + (bytes([b]) if kind not in (0xC0, 0xD0) else b"")))
        if kind == 0x90 and b > 0:
            held.setdefault((channel, a), []).append((seconds(tick), b))
        elif kind in (0x80, 0x90):
            starts = held.get((channel, a))
            if starts:
                began, velocity = starts.pop(0)
                notes.append((began, seconds(tick), a, channel, velocity))
    return notes, messages


def trimmed_midi(notes, messages, until):
    """The piece's first seconds, every note ended by then."""
    events = [(t, 0, m) for t, m in messages if t < until]
    for start, stop, pitch, channel, velocity in notes:
        if start < until:
            events.append((start, 2, bytes([0x90 | channel, pitch, velocity])))
            events.append((min(stop, until), 1, bytes([0x80 | channel, pitch, 0])))
    return midi_bytes(events, until + TAIL)


def label_from_notes(notes, least=0.3):
    """Spans where the sounding pitch classes (drums aside) are exactly one chord of QUALITIES."""
    pitched = [n for n in notes if n[3] != 9 and n[1] > n[0]]
    times = sorted({n[0] for n in pitched} | {n[1] for n in pitched})
    spans = []
    for t0, t1 in zip(times, times[1:]):
        mid = (t0 + t1) / 2
        sounding = [n[2] for n in pitched if n[0] <= mid < n[1]]
        classes = {p % 12 for p in sounding}
        found = None
        if len(classes) >= 3:
            bass = min(sounding) % 12
            matches = [(r, q) for r in range(12) for q, tones in QUALITIES.items()
                       if classes == {(r + i) % 12 for i in tones}]
            if len(matches) > 1:
                matches = [m for m in matches if m[0] == bass]
            if len(matches) == 1:
                inverted = matches[0][0] != bass
                found = (matches[0][0], matches[0][1], inverted)
        if spans and found is not None and spans[-1][2:4] == found[:2] and abs(spans[-1][1] - t0) < 1e-6:
            spans[-1][1] = t1
            spans[-1][4] = spans[-1][4] or found[2]
        elif found is not None:
            spans.append([t0, t1, found[0], found[1], found[2]])
    return [(s, e, r, q, ["real"] + (["inversions"] if inv else [])) for s, e, r, q, inv in spans if e - s >= least]


def real_pieces(work, sounding):
    """The real pieces: (name, set, rate, source, instrument, factors, midi path, labels, end, options)."""
    out = []
    sources = []
    for path in sorted(glob.glob(BLUPI_MIDI)):
        sources.append(("blupi-" + os.path.basename(path)[:-4], path))
    abc2midi = shutil.which("abc2midi")
    for path in sorted(p for pattern in ABC_EXAMPLES for p in glob.glob(pattern)):
        with open(path, encoding="latin-1") as f:
            text = f.read()
        if abc2midi is None or '"' not in text or os.path.basename(path).startswith(LEFT_OUT):
            continue
        for line in text.splitlines():
            if line.startswith("X:"):
                number = line[2:].strip()
                if not number.isdigit():
                    continue
                mid = os.path.join(work, "abc-%s-%s.mid" % (os.path.basename(path)[:-4].replace("_", ""), number))
                subprocess.run([abc2midi, path, number, "-o", mid], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                if os.path.isfile(mid):
                    sources.append((os.path.basename(mid)[:-4], mid))
    for name, path in sources:
        seed = int(hashlib.sha256(name.encode()).hexdigest()[:8], 16)
        with open(path, "rb") as f:
            try:
                notes, messages = read_midi(f.read())
            except (ValueError, IndexError):
                continue
        if not notes:
            continue
        until = min(REAL_SECONDS, max(n[1] for n in notes))
        path = os.path.join(work, name + ".piece.mid")
        with open(path, "wb") as f:
            f.write(trimmed_midi(notes, messages, until))
        notes = [n[:1] + (min(n[1], until),) + n[2:] for n in notes if n[0] < until]
        labels = label_from_notes(notes)
        if len(labels) < 3:
            continue
        rng = random.Random(seed)
        programs = {m[1] for _, m in messages if m[0] & 0xF0 == 0xC0 and m[0] & 0x0F != 9} | {0}
        sources = [s for s in sorted(SOUNDFONTS) if programs <= sounding[s]]
        source = rng.choice(sorted(SOUNDFONTS))
        if source not in sources:
            if not sources:
                continue
            source = sources[0]
        rate = rng.choice([44100, 48000])
        end = until + TAIL
        options = {"reverb": False, "noise": False, "level": rng.uniform(-12.0, -3.0), "seed": seed}
        out.append((name, set_of(seed), rate, source, "real", ["real", source], path, labels, end, options))
    return out


def synthesize(notes, rate, waveform, end):
    """Pads of plain waveforms with short fades; the bass an octave-doubled sine."""
    length = int(end * rate)
    out = np.zeros(length)
    harmonics = {"sine": [1.0], "saw": [1.0 / k for k in range(1, 13)],
                 "square": [1.0 / k if k % 2 else 0.0 for k in range(1, 13)]}[waveform]
    for start, stop, pitch, velocity, channel in notes:
        if channel == 9:
            continue
        a, b = int(start * rate), min(length, int(stop * rate))
        t = np.arange(b - a) / rate
        hz = 440.0 * 2 ** ((pitch - 69) / 12)
        x = np.zeros(b - a)
        for k, amp in enumerate(harmonics if channel == 0 else [1.0, 0.5, 0.25], start=1):
            if amp and hz * k < rate / 2.2:
                x += amp * np.sin(2 * np.pi * hz * k * t)
        fade = min(len(x) // 2, int(0.02 * rate))
        if fade > 0:
            x[:fade] *= np.linspace(0, 1, fade)
            x[-fade:] *= np.linspace(1, 0, fade)
        out[a:b] += x * velocity / 127.0
    return np.stack([out, out], axis=1)


def read_wav(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        channels = w.getnchannels()
    return np.frombuffer(frames, dtype="<i2").reshape(-1, channels).astype(np.float64) / 32768.0


def write_wav(path, audio, rate):
    data = np.clip(np.round(audio * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def finish(audio, options):
    """Noise at 20 to 30 dB below the music's RMS, then the peak at the file's level."""
    rng = np.random.default_rng(options["seed"])
    if options["noise"]:
        rms = np.sqrt(np.mean(audio ** 2)) or 1e-6
        audio = audio + rng.standard_normal(audio.shape) * rms * 10 ** (-rng.uniform(20.0, 30.0) / 20)
    peak = np.max(np.abs(audio)) or 1.0
    return audio * (10 ** (options["level"] / 20) / peak)


def render(piece, folder):
    name, _, rate, source, instrument, _, notes, labels, end, options = piece
    wav = os.path.join(folder, name + ".wav")
    if source == "synth":
        audio = synthesize(notes, rate, instrument, end)
    else:
        if isinstance(notes, str):
            mid = notes
        else:
            mid = os.path.join(folder, name + ".mid")
            with open(mid, "wb") as f:
                f.write(generated_midi(notes, options["program"], options["reverb"], end))
        dry = os.path.join(folder, name + ".dry.wav")
        command = ["fluidsynth", "-q", "-n", "-i", "-C", "0", "-R", "1", "-r", str(rate), "-g", "0.5", "-O", "s16",
                   "-T", "wav", "-F", dry, SOUNDFONTS[source], mid]
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if not isinstance(notes, str):
            os.remove(mid)
        if result.returncode != 0 or not os.path.exists(dry):
            raise RuntimeError("fluidsynth failed for %s: %s" % (name, result.stderr.decode(errors="replace")))
        audio = read_wav(dry)
        os.remove(dry)
    write_wav(wav, finish(audio, options), rate)
    with open(os.path.join(folder, name + ".lab"), "w", encoding="utf-8") as f:
        for start, stop, root, quality, factors in labels:
            f.write("%.3f\t%.3f\t%d\t%s\t%s\n" % (start, stop, root, quality, ",".join(factors)))


def choose(all_pieces, whole):
    if whole:
        return all_pieces
    # A fixed slice: the first few of each set, with a real piece each, scored over at most 60 s.
    chosen = []
    for which, count in SLICE.items():
        gen = [p for p in all_pieces if p[1] == which and p[4] != "real"][:count]
        real = [p for p in all_pieces if p[1] == which and p[4] == "real"][:1]
        for p in real:
            labels = [l for l in p[7] if l[1] <= 60.0]
            p = p[:7] + (labels,) + p[8:]
            chosen.append(p)
        chosen += gen
    return chosen


def training(sounding):
    """More development progressions; none of their seeds is in the held-out set."""
    out, seed = [], TRAIN_FIRST
    while len(out) < TRAIN_COUNT:
        if set_of(seed) == "dev":
            piece = generated(seed, sounding)
            out.append((piece[0], "train") + piece[2:])
        seed += 1
    return out


def stamp(kind):
    with open(os.path.abspath(__file__), "rb") as f:
        return hashlib.sha256(f.read() + kind.encode()).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    which = parser.add_mutually_exclusive_group()
    which.add_argument("--slice", action="store_true", help="a small fixed part of both sets")
    which.add_argument("--train", action="store_true", help="more development material, none held out")
    args = parser.parse_args()

    missing = [p for p in SOUNDFONTS.values() if not os.path.isfile(p)]
    if shutil.which("fluidsynth") is None or missing or np is None:
        print("fluidsynth, numpy or a soundfont is missing (apt-get install fluidsynth fluid-soundfont-gm "
              "timgm6mb-soundfont musescore-general-soundfont-small python3-numpy): %s" % ", ".join(missing))
        return 2

    out = os.path.abspath(args.out)
    kind = "slice" if args.slice else "train" if args.train else "whole"
    stamp_file = os.path.join(out, "stamp")
    if os.path.isfile(stamp_file):
        with open(stamp_file, encoding="utf-8") as f:
            if f.read().strip() == stamp(kind):
                return 0

    parent = os.path.dirname(out)
    os.makedirs(parent, exist_ok=True)
    work = tempfile.mkdtemp(prefix=".corpus-", dir=parent)
    try:
        sounding = programs_that_sound(work)
        if kind == "train":
            pieces = training(sounding)
        else:
            pieces = [generated(seed, sounding) for seed in range(GENERATED)] + real_pieces(work, sounding)
            pieces = choose(pieces, kind == "whole")
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            list(pool.map(lambda piece: render(piece, work), pieces))
        for leftover in glob.glob(os.path.join(work, "*.mid")):
            os.remove(leftover)
        with open(os.path.join(work, "corpus.tsv"), "w", encoding="utf-8") as f:
            for name, which, rate, source, instrument, factors, _, _, _, _ in pieces:
                f.write("%s\t%d\t%s\t%s\t%s\t%s\n" % (name, rate, which, source, instrument, ",".join(factors)))
        with open(os.path.join(work, "stamp"), "w", encoding="utf-8") as f:
            f.write(stamp(kind) + "\n")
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
