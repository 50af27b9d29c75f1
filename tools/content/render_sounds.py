#!/usr/bin/env python3
"""Render the preview instrument's sample files from the FluidR3 General MIDI soundfont.

Every sound of gen_sounds.py names a General MIDI program; each of its sample files is one
note of that program rendered by fluidsynth (reverb and chorus off), cut to the sound's
maximum length and encoded as FLAC into "<sounds folder>/<folder>/<filename><note><octave>.flac".
A sound is written into a temporary folder and renamed into place, so an interrupted run
leaves no half-written sound.

Rendering is deterministic: --analyse renders every sound once, measures each sound's gain
and, for the sustained programs, loop points at matching zero crossings in the steady part,
and writes them to sound_renders.json, which gen_sounds.py puts into the sound list.

Usage: render_sounds.py [--pack essential|extra|all] [--out FOLDER] [--jobs N]
       render_sounds.py --analyse
  --out  the sounds folder (default: "Quindle Works/Harvex2/Sounds" in the documents folder)
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from array import array
from concurrent.futures import ThreadPoolExecutor

import gen_sounds
from content_io import write_atomically

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
FLUID_GAIN = 1.5  # loud enough for 16 bits without clipping a single note
GAP_SECONDS = 2  # silence between notes, so one note's release never reaches the next file
LEAD_IN_LIMIT = 4096  # fluidsynth starts a note on its next 64-sample block; skip at most this much


def documents_folder():
    """The user's documents folder as the plug-in finds it: XDG_DOCUMENTS_DIR, else ~/Documents."""
    home = os.path.expanduser("~")
    try:
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "r", encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if line.startswith("XDG_DOCUMENTS_DIR"):
                    value = line.split("=", 1)[1].strip().strip('"').replace("$HOME", home)
                    if os.path.isdir(value):
                        return value
    except OSError:
        pass
    return os.path.join(home, "Documents")


DEFAULT_OUT = os.path.join(documents_folder(), "Quindle Works", "Harvex2", "Sounds")


class RenderError(Exception):
    pass


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def slot_seconds(sound):
    return sound.max_length + GAP_SECONDS


def midi_file(sound):
    """One track: a millisecond per tick, every sample file's note in its own slot."""
    events = [(0, bytes([0xFF, 0x51, 0x03]) + (1000000).to_bytes(3, "big")), (0, bytes([0xC0, sound.program]))]
    hold_ms = int(round((sound.hold if sound.hold is not None else sound.max_length) * 1000))
    for index, (_, _, key) in enumerate(sound.files()):
        start = index * slot_seconds(sound) * 1000
        events.append((start, bytes([0x90, key, sound.velocity])))
        events.append((start + hold_ms, bytes([0x80, key, 0])))
    events.sort(key=lambda e: e[0])
    track = b""
    now = 0
    for when, data in events:
        track += vlq(when - now) + data
        now = when
    track += vlq(0) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1000) + b"MTrk" + struct.pack(">I", len(track)) + track


def render_wave(sound, work, soundfont):
    mid = os.path.join(work, "notes.mid")
    wav = os.path.join(work, "notes.wav")
    with open(mid, "wb") as f:
        f.write(midi_file(sound))
    command = ["fluidsynth", "-q", "-n", "-i", "-R", "0", "-C", "0", "-r", str(RATE), "-g", str(FLUID_GAIN),
               "-O", "s16", "-T", "wav", "-F", wav, soundfont, mid]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0 or not os.path.exists(wav):
        raise RenderError("fluidsynth failed for %s: %s" % (sound.name, result.stderr.decode(errors="replace")))
    with wave.open(wav, "rb") as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            raise RenderError("fluidsynth wrote an unexpected format for %s" % sound.name)
        frames = array("h")
        frames.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        frames.byteswap()
    return frames


def cut_files(sound, frames):
    """The interleaved stereo frames of every sample file, leading silence removed."""
    length = sound.max_length * RATE
    slot = slot_seconds(sound) * RATE
    files = []
    for index in range(len(sound.files())):
        start = index * slot
        lead = 0
        while lead < LEAD_IN_LIMIT and 2 * (start + lead) + 1 < len(frames) \
                and frames[2 * (start + lead)] == 0 and frames[2 * (start + lead) + 1] == 0:
            lead += 1
        begin = 2 * (start + lead)
        piece = frames[begin:begin + 2 * length]
        if len(piece) < 2 * length:
            piece.extend([0] * (2 * length - len(piece)))
        files.append(piece)
    return files


def write_sound(sound, files, out_folder, work):
    folder_name = gen_sounds.folder_for(sound.name)
    staging = os.path.join(work, folder_name)
    os.makedirs(staging)
    waves = []
    for (note, octave, _), piece in zip(sound.files(), files):
        path = os.path.join(staging, "%s-%s%d.wav" % (folder_name, note, octave))
        data = array("h", piece)
        if sys.byteorder != "little":
            data.byteswap()
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data.tobytes())
        waves.append(path)
    result = subprocess.run(["flac", "-s", "-f", "-8", "--no-padding"] + waves,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RenderError("flac failed for %s: %s" % (sound.name, result.stderr.decode(errors="replace")))
    for path in waves:
        os.remove(path)

    os.makedirs(out_folder, exist_ok=True)
    # Into place in one step: a temporary folder beside the target, then renamed.
    temporary = tempfile.mkdtemp(prefix="." + folder_name + "-", dir=out_folder)
    for name in sorted(os.listdir(staging)):
        shutil.move(os.path.join(staging, name), os.path.join(temporary, name))
    target = os.path.join(out_folder, folder_name)
    if os.path.islink(target):
        raise RenderError("%s is a link; not replacing it" % target)
    old = None
    if os.path.isdir(target):
        old = target + ".old"
        shutil.rmtree(old, ignore_errors=True)
        os.rename(target, old)
    os.chmod(temporary, 0o755)
    os.rename(temporary, target)
    if old is not None:
        shutil.rmtree(old, ignore_errors=True)


def mono(piece):
    return [piece[2 * i] + piece[2 * i + 1] for i in range(len(piece) // 2)]


def upward_crossings(signal, lo, hi):
    return [i for i in range(max(1, lo), min(hi, len(signal) - 1)) if signal[i - 1] < 0 <= signal[i]]


def find_loop(piece):
    """Loop points at upward zero crossings in the steady part whose neighbourhoods match best."""
    signal = mono(piece)
    length = len(signal)
    starts = upward_crossings(signal, int(length * 0.35), int(length * 0.45))
    ends = upward_crossings(signal, int(length * 0.8), int(length * 0.95))
    if not starts or not ends:
        return [-1, -1, 0]
    start = starts[0]
    window = 48
    best, best_end = None, None
    for end in ends[-400:]:
        score = 0
        for k in range(-window, window):
            d = signal[start + k] - signal[end + k]
            score += d * d
        if best is None or score < best:
            best, best_end = score, end
    fade = min(start, (best_end - start) // 3, RATE // 2)
    return [start, best_end, fade]


def measure(sound, files):
    peaks = sorted(max(abs(v) for v in piece) for piece in files)
    if peaks[-1] >= 32767:
        raise RenderError("%s clips; lower FLUID_GAIN" % sound.name)
    median = peaks[len(peaks) // 2] / 32768.0
    gain = 0.5 / median if median > 0 else 1.0
    gain = round(min(3.2, max(0.38, gain)), 3)
    loops = [find_loop(piece) for piece in files] if sound.looped else []
    return {"gain": gain, "loopPoints": loops}


def process(sound, out_folder, soundfont, analyse):
    with tempfile.TemporaryDirectory(prefix="harvex-render-") as work:
        files = cut_files(sound, render_wave(sound, work, soundfont))
        if analyse:
            return measure(sound, files)
        write_sound(sound, files, out_folder, work)
        return None


def main(argv):
    parser = argparse.ArgumentParser(description="Render the preview instrument's sample files.")
    parser.add_argument("--pack", choices=["essential", "extra", "all"], default="essential")
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--soundfont", default=SOUNDFONT)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--analyse", action="store_true",
                        help="render every sound and write the measured gains and loop points")
    args = parser.parse_args(argv)

    for tool in ("fluidsynth", "flac"):
        if shutil.which(tool) is None:
            raise RenderError("%s is not installed (scripts/setup.sh installs it)" % tool)
    if not os.path.isfile(args.soundfont):
        raise RenderError("no soundfont at %s (Debian's fluid-soundfont-gm)" % args.soundfont)

    chosen = [s for s in gen_sounds.sounds() if args.analyse or args.pack == "all" or s.pack == args.pack]
    out = os.path.abspath(args.out)
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda s: process(s, out, args.soundfont, args.analyse), chosen))

    if args.analyse:
        renders = {str(s.id): r for s, r in sorted(zip(chosen, results), key=lambda p: p[0].id)}
        write_atomically(gen_sounds.RENDERS, (json.dumps(renders, indent=1, sort_keys=True) + "\n").encode("ascii"))
        print("Wrote %s; now run gen_sounds.py" % gen_sounds.RENDERS)
    else:
        print("Rendered %d sounds into %s" % (len(chosen), out))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except RenderError as e:
        sys.stderr.write("render_sounds: %s\n" % e)
        sys.exit(1)
