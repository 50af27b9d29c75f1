#!/usr/bin/env python3
"""Fit the audio chord detection's scorer to frames of the development corpus.

The input is a dump of every frame the live decoder scores, written by the corpus benchmark:

    HARVEX_CORPUS_DUMP=frames.f32 HARVEX_CORPUS_SETS=train,dev \\
        ./bench/harvex_bench --benchmark_filter=WholeChordCorpus

(float32 records, the first float the record's width: file number, time, root, quality index or
-1 between chords, whether inverted, what each of the 12 treble pitch classes counts for (less
than 1 for a tone released under a new one), then the decoder's note saliences from MIDI note 24 up).

The scorer is shared by all roots: for each root the pitch-class features are turned so that the
root is at 0, one small network (a hidden layer of rectified units, or none) scores the nine
qualities from them, and a softmax runs over all 108 chords. A chord heard in one key so teaches
all twelve. Training is full of fixed seeds and runs the same every time; a fifth of the files,
chosen by a hash of the name, is held aside to stop on (HARVEX_CORPUS_FILES=aside scores just
those through the live pipeline, to choose settings by).

Writes the C++ header of weights the decoder compiles in (detection/analysis/ChordModelWeights.h
by default). Needs only numpy.

Usage: train_chords.py DUMP [--out HEADER] [--hidden N] [--epochs N]
"""

import argparse
import os
import sys

import numpy as np

LOWEST_NOTE = 24
NUM_QUALITIES = 9
# Must match ChordDecoder's features.
TREBLE_TOP, TREBLE_FADE, TREBLE_COMPRESSION = 72.0, 24.0, 0.7
SPLIT = 60  # treble notes below and from middle C, each their own chroma as well
LEVEL_TOP = 4.0  # the bass's level against the treble is cut off here
# The settings of ChordDecoder's release rule that the dump's treble weights were made with: frames,
# rise, fall, share, keep. The header records them, and the decoder refuses weights made otherwise.
RELEASE = (4, 0.5, 0.3, 0.2, 0.0)


def aside_from_fitting(name):
    """A fifth of the files, by an FNV-1a hash of the name; the corpus benchmark's
    HARVEX_CORPUS_FILES=aside scores the same ones."""
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h % 5 == 0


INFO, KEEP = 5, 12  # a record's leading fields, then the treble's pitch-class weights


def read_dump(path):
    """(info, treble keep, notes) of every frame."""
    raw = np.fromfile(path, dtype=np.float32)
    if raw.size == 0:
        sys.exit("empty dump: " + path)
    width = int(raw[0])
    records = raw[1:]
    if width <= INFO + KEEP or records.size % width != 0:
        sys.exit("not a frame dump: " + path)
    records = records.reshape(-1, width)
    return (records[:, :INFO], records[:, INFO:INFO + KEEP].astype(np.float64),
            records[:, INFO + KEEP:].astype(np.float64))


def chroma(values):
    out = np.zeros((values.shape[0], 12))
    for n in range(values.shape[1]):
        out[:, (LOWEST_NOTE + n) % 12] += values[:, n]
    return out


def features(notes, keep, treble_top=TREBLE_TOP):
    """Per frame, pitch-class features with pitch class 0 = C: 12 a channel, channels in a row.
    keep is what each treble pitch class counts for."""
    midi = LOWEST_NOTE + np.arange(notes.shape[1])
    treble_weight = np.clip((midi - 40) / 12.0, 0, 1) * np.clip((treble_top + TREBLE_FADE - midi) / TREBLE_FADE, 0, 1)
    bass_weight = np.clip((60 - midi) / 12.0, 0, 1)

    def unit(c):
        c = np.power(np.maximum(c, 0.0), TREBLE_COMPRESSION)
        norm = np.sqrt((c * c).sum(axis=1, keepdims=True))
        return c / np.maximum(norm, 1e-30)

    raw_treble = np.power(np.maximum(chroma(notes * treble_weight) * keep, 0.0), TREBLE_COMPRESSION)
    treble_norm = np.sqrt((raw_treble * raw_treble).sum(axis=1, keepdims=True))
    treble = unit(chroma(notes * treble_weight) * keep)
    low = unit(chroma(notes * treble_weight * (midi < SPLIT)) * keep)
    high = unit(chroma(notes * treble_weight * (midi >= SPLIT)) * keep)
    bass = chroma(notes * bass_weight)
    # The bass in the treble's units: how loud it is against the chord above it.
    level = np.minimum(np.power(bass, TREBLE_COMPRESSION) / np.maximum(treble_norm, 1e-30), LEVEL_TOP)
    bass = bass / np.maximum(bass.max(axis=1, keepdims=True), 1e-30)
    return np.concatenate([treble, bass, low, high, level], axis=1)


def rotations(x):
    """(frames, 12 roots, features): each root's view, its own pitch class first."""
    channels = x.shape[1] // 12
    index = np.zeros((12, x.shape[1]), dtype=np.int64)
    for r in range(12):
        for c in range(channels):
            index[r, c * 12:(c + 1) * 12] = c * 12 + (r + np.arange(12)) % 12
    return x[:, index]


class Model:
    def __init__(self, inputs, hidden, rng):
        self.hidden = hidden
        if hidden > 0:
            self.w1 = rng.normal(0, np.sqrt(2.0 / inputs), (inputs, hidden))
            self.b1 = np.full(hidden, 0.01)
            self.w2 = rng.normal(0, np.sqrt(1.0 / hidden), (hidden, NUM_QUALITIES))
        else:
            self.w2 = np.zeros((inputs, NUM_QUALITIES))
        self.b2 = np.zeros(NUM_QUALITIES)

    def params(self):
        return [self.w1, self.b1, self.w2, self.b2] if self.hidden > 0 else [self.w2, self.b2]

    def logits(self, r):
        """r: (n, 12, inputs) -> (n, 108) in root-major order, and what the gradient needs."""
        if self.hidden > 0:
            pre = r @ self.w1 + self.b1
            h = np.maximum(pre, 0.0)
        else:
            pre, h = None, r
        z = h @ self.w2 + self.b2
        return z.reshape(len(r), -1), (pre, h)

    def gradients(self, r, cache, dz):
        pre, h = cache
        dz = dz.reshape(len(r), 12, NUM_QUALITIES)
        gw2 = np.einsum("nrh,nrq->hq", h, dz)
        gb2 = dz.sum(axis=(0, 1))
        if self.hidden == 0:
            return [gw2, gb2]
        dh = (dz @ self.w2.T) * (pre > 0)
        gw1 = np.einsum("nri,nrh->ih", r, dh)
        gb1 = dh.sum(axis=(0, 1))
        return [gw1, gb1, gw2, gb2]


def softmax_loss(z, y, w):
    z = z - z.max(axis=1, keepdims=True)
    p = np.exp(z)
    p /= p.sum(axis=1, keepdims=True)
    loss = -(w * np.log(p[np.arange(len(y)), y] + 1e-12)).sum() / len(y)
    p[np.arange(len(y)), y] -= 1.0
    return loss, p * (w / len(y))[:, None]


def evaluate(model, r, y, w, batch=8192):
    loss, right = 0.0, 0
    for s in range(0, len(y), batch):
        z, _ = model.logits(r[s:s + batch])
        l, _ = softmax_loss(z, y[s:s + batch], w[s:s + batch])
        loss += l * len(z)
        right += int((z.argmax(axis=1) == y[s:s + batch]).sum())
    return loss / len(y), right / len(y)


def train(model, r, y, w, rv, yv, wv, epochs, decay, rng, batch=2048, rate=3e-3):
    params = model.params()
    m = [np.zeros_like(p) for p in params]
    v = [np.zeros_like(p) for p in params]
    best, best_params, step, waited = np.inf, [p.copy() for p in params], 0, 0
    for epoch in range(epochs):
        order = rng.permutation(len(y))
        for s in range(0, len(y), batch):
            take = order[s:s + batch]
            z, cache = model.logits(r[take])
            _, dz = softmax_loss(z, y[take], w[take])
            grads = model.gradients(r[take], cache, dz)
            step += 1
            for i, (p, g) in enumerate(zip(params, grads)):
                if p.ndim == 2:
                    g = g + decay * p
                m[i] = 0.9 * m[i] + 0.1 * g
                v[i] = 0.999 * v[i] + 0.001 * g * g
                p -= rate * (m[i] / (1 - 0.9 ** step)) / (np.sqrt(v[i] / (1 - 0.999 ** step)) + 1e-8)
        loss, accuracy = evaluate(model, rv, yv, wv)
        print("epoch %d: held-aside loss %.4f, frames right %.4f" % (epoch, loss, accuracy), flush=True)
        if loss < best - 1e-4:
            best, best_params, waited = loss, [p.copy() for p in params], 0
        else:
            waited += 1
            if waited >= 4:
                break
        if epoch % 10 == 9:
            rate *= 0.5
    for p, b in zip(params, best_params):
        p[...] = b
    return best


def array(name, values):
    flat = ["%.8gf" % x for x in np.asarray(values, dtype=np.float64).ravel()]
    lines = [", ".join(flat[i:i + 8]) for i in range(0, len(flat), 8)]
    return "    inline constexpr float %s[] = {\n        %s};\n" % (name, ",\n        ".join(lines))


def write_header(path, model, inputs, frames, treble_top):
    hidden = model.hidden
    text = ("#pragma once\n\n"
            "// Made by tools/corpus/train_chords.py from %d frames of the development corpus; do not edit.\n\n"
            "namespace harvex::chordmodel\n{\n" % frames)
    text += "    // The features' shape the weights were fitted to (ChordDecoder's settings).\n"
    text += "    inline constexpr float trebleTop = %rf, trebleFade = %rf, trebleCompression = %rf;\n" % (
        float(treble_top), float(TREBLE_FADE), float(TREBLE_COMPRESSION))
    text += "    // The bass's level against the treble is cut off here.\n"
    text += "    inline constexpr float bassLevelTop = %rf;\n" % LEVEL_TOP
    text += "    // The release rule the dump's treble weights were made with.\n"
    text += "    inline constexpr int releaseFrames = %d;\n" % RELEASE[0]
    text += ("    inline constexpr float releaseRise = %rf, releaseFall = %rf, releaseShare = %rf, releaseKeep = %rf;\n"
             % tuple(float(x) for x in RELEASE[1:]))
    text += "    inline constexpr int numInputs = %d;\n" % inputs
    text += "    inline constexpr int numHidden = %d;\n" % hidden
    if hidden > 0:
        text += "    // numInputs x numHidden, input-major.\n" + array("hiddenWeights", model.w1)
        text += array("hiddenBiases", model.b1)
        text += "    // numHidden x 9 qualities, unit-major.\n"
    else:
        text += "    // numInputs x 9 qualities, input-major.\n"
    text += array("outputWeights", model.w2)
    text += array("outputBiases", model.b2)
    text += "} // namespace harvex::chordmodel\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dump")
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "detection", "analysis",
                                                      "ChordModelWeights.h"))
    parser.add_argument("--hidden", type=int, default=64)
    parser.add_argument("--epochs", type=int, default=40)
    parser.add_argument("--decay", type=float, default=1e-4)
    parser.add_argument("--channels", type=int, default=5,
                        help="pitch-class channels used: treble, bass, treble below middle C, from it, "
                             "the bass's level against the treble")
    parser.add_argument("--treble-top", type=float, default=TREBLE_TOP,
                        help="the note above which the treble fades out (ChordDecoder's trebleTop)")
    parser.add_argument("--balance", type=float, default=0.5,
                        help="weigh each quality's frames by its frequency to this power, negated")
    parser.add_argument("--inverted-weight", type=float, default=2.0,
                        help="how much more an inverted chord's frame counts")
    parser.add_argument("--clean-weight", type=float, default=0.5,
                        help="how much a frame of the synthesized chords counts against one of the corpus")
    args = parser.parse_args()

    info, keep, notes = read_dump(args.dump)
    labelled = info[:, 3] >= 0
    info, keep, notes = info[labelled], keep[labelled], notes[labelled]
    y = (info[:, 2].astype(np.int64) * NUM_QUALITIES + info[:, 3].astype(np.int64))
    r = rotations(features(notes, keep, args.treble_top)[:, :12 * args.channels]).astype(np.float32)
    with open(args.dump + ".files", encoding="utf-8") as f:
        names = f.read().split()
    aside_files = np.array([aside_from_fitting(n) for n in names])
    aside = aside_files[info[:, 0].astype(np.int64)]
    print("%d frames, %d held aside" % (len(y), int(aside.sum())))

    # Rare qualities count more, so that the common triads' frequency does not swallow their sevenths.
    quality = y % NUM_QUALITIES
    counts = np.bincount(quality, minlength=NUM_QUALITIES).astype(np.float64)
    w = np.power(counts[quality] / counts.max(), -args.balance)
    # Inverted chords count more, so that the bass on the root, which most chords have, does not
    # become the root wherever the bass is.
    w *= np.where(info[:, 4] > 0, args.inverted_weight, 1.0)
    clean = np.array([n.startswith("clean-") for n in names])[info[:, 0].astype(np.int64)]
    w *= np.where(clean, args.clean_weight, 1.0)
    w /= w.mean()

    rng = np.random.default_rng(71)
    model = Model(r.shape[2], args.hidden, rng)
    train(model, r[~aside], y[~aside], w[~aside], r[aside], y[aside], w[aside], args.epochs, args.decay, rng)
    loss, accuracy = evaluate(model, r[aside], y[aside], np.ones(int(aside.sum())))
    print("held aside: loss %.4f, frames right %.4f" % (loss, accuracy))
    write_header(os.path.normpath(args.out), model, r.shape[2], len(y), args.treble_top)
    print("wrote " + os.path.normpath(args.out))


if __name__ == "__main__":
    main()
