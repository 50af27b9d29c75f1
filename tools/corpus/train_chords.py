#!/usr/bin/env python3
"""Fit the audio chord detection's scorer to frames of the development corpus.

The input is a dump of every frame the live decoder scores, written by the corpus benchmark:

    HARVEX_CORPUS_DUMP=frames.f32 HARVEX_CORPUS_SETS=train,dev \\
        ./bench/harvex_bench --benchmark_filter=WholeChordCorpus

(float32 records, the first float the record's width: file number, time, root, quality index or
-1 between chords, whether inverted, what each of the 12 treble pitch classes counts for (less
than 1 for a tone released under a new one), then the decoder's note saliences from MIDI note 24 up).

The scorer is shared by all roots: for each root the pitch-class features are turned so that the
root is at 0, one small network (a hidden layer of rectified units) scores the nine qualities from
them, and a softmax runs over all 108 chords. A chord heard in one key so teaches all twelve.
Several networks may be fitted from different seeds (--models, each in its own process) and the
decoder averages their outputs. Some of them (--mixed-models) also learn from mixed frames: a
frame of one chord with a weaker frame of another chord added to its note saliences, labelled
with the first, as a chord sounds over the last one's release. Training is full of fixed seeds and
runs the same every time; a fifth of the files, chosen by a hash of the name, is held aside to
stop on (HARVEX_CORPUS_FILES=aside scores just those through the live pipeline, to choose settings
by; HARVEX_CORPUS_FOLD=K, 0 to 4, picks the fifth in both, so that a change can be judged on each).

Writes the C++ header of weights the decoder compiles in (detection/analysis/ChordModelWeights.h
by default). Needs only numpy.

Usage: train_chords.py DUMP [--out HEADER] [--models N] [--mixed-models N] [--jobs N]
"""

import argparse
import multiprocessing
import os
import sys

import numpy as np

LOWEST_NOTE = 24
NUM_QUALITIES = 9
# Must match ChordDecoder's features.
TREBLE_TOP, TREBLE_FADE, TREBLE_COMPRESSION = 72.0, 24.0, 0.7
SPLIT = 60  # treble notes below and from middle C, each their own chroma as well
TOP_SPLIT = 72  # and those from C5 up
LEVEL_TOP = 4.0  # the bass's level against the treble is cut off here
# The settings of ChordDecoder's release rule that the dump's treble weights were made with: frames,
# rise, fall, share, keep. The header records them, and the decoder refuses weights made otherwise.
RELEASE = (8, 0.5, 0.3, 0.15, 0.0)


def aside_fold():
    """Which fifth is held aside: HARVEX_CORPUS_FOLD, 0 to 4 (0 unless set), as the benchmark reads it."""
    try:
        fold = int(os.environ.get("HARVEX_CORPUS_FOLD", "0"))
    except ValueError:
        fold = 0
    return min(4, max(0, fold))


def aside_from_fitting(name, fold=0):
    """A fifth of the files, by an FNV-1a hash of the name; the corpus benchmark's
    HARVEX_CORPUS_FILES=aside scores the same ones."""
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h % 5 == fold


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
    # The treble from C5 up on its own: a chord's partials and its melody sound there.
    top = unit(chroma(notes * treble_weight * (midi >= TOP_SPLIT)) * keep)
    return np.concatenate([treble, bass, low, high, level, top], axis=1)


def turning(channels):
    """For each root, where each input comes from: turned[root, c * 12 + i] = c * 12 + (root + i) % 12,
    the features turned so that the root comes first (as ChordDecoder::score turns them)."""
    index = np.zeros((12, channels * 12), dtype=np.int64)
    for root in range(12):
        for c in range(channels):
            index[root, c * 12:(c + 1) * 12] = c * 12 + (root + np.arange(12)) % 12
    return index


class Model:
    """One hidden layer of rectified units scoring the nine qualities of one root from the features
    turned to it. The twelve roots' hidden layers come from one product of the untouched features
    with the first layer's weights turned every way, so that the turned copies are never made."""

    def __init__(self, inputs, hidden, rng):
        self.hidden = hidden
        self.turn = turning(inputs // 12)
        # back[root, j]: the input index of the turned features that feature j lands on.
        self.back = np.argsort(self.turn, axis=1)
        self.w1 = rng.normal(0, np.sqrt(2.0 / inputs), (inputs, hidden))
        self.b1 = np.full(hidden, 0.01)
        self.w2 = rng.normal(0, np.sqrt(1.0 / hidden), (hidden, NUM_QUALITIES))
        self.b2 = np.zeros(NUM_QUALITIES)

    def params(self):
        return [self.w1, self.b1, self.w2, self.b2]

    def turned_w1(self):
        # (inputs, 12 * hidden): column block root holds w1 with its rows placed where that root's
        # turning takes them from.
        return self.w1[self.back].transpose(1, 0, 2).reshape(self.w1.shape[0], -1)

    def logits(self, x):
        """x: (n, inputs) -> (n, 108) in root-major order, and what the gradient needs."""
        n = len(x)
        pre = (x @ self.turned_w1()).reshape(n * 12, self.hidden) + self.b1
        h = np.maximum(pre, 0.0)
        z = h @ self.w2 + self.b2
        return z.reshape(n, -1), (pre, h)

    def gradients(self, x, cache, dz):
        pre, h = cache
        n = len(x)
        dz = dz.reshape(n * 12, NUM_QUALITIES)
        gw2 = h.T @ dz
        gb2 = dz.sum(axis=0)
        dh = (dz @ self.w2.T) * (pre > 0)
        gb1 = dh.sum(axis=0)
        # Back through the turning: each root's block of the turned weights' gradient, its rows put
        # back in the turned order, summed over the roots.
        g = (x.T @ dh.reshape(n, 12 * self.hidden)).reshape(-1, 12, self.hidden)
        gw1 = g[self.turn, np.arange(12)[:, None]].sum(axis=0)
        return [gw1, gb1, gw2, gb2]


def softmax_loss(z, y, w):
    z = z - z.max(axis=1, keepdims=True)
    p = np.exp(z)
    p /= p.sum(axis=1, keepdims=True)
    loss = -(w * np.log(p[np.arange(len(y)), y] + 1e-12)).sum() / len(y)
    p[np.arange(len(y)), y] -= 1.0
    return loss, p * (w / len(y))[:, None]


def frames_in(info, y):
    """For each frame, how many frames of its chord came before it: a chord's frames are those of
    its file in a row with its label."""
    file, time = info[:, 0], info[:, 1]
    since = np.zeros(len(y), dtype=np.int64)
    for i in range(1, len(y)):
        if file[i] == file[i - 1] and y[i] == y[i - 1] and time[i] - time[i - 1] < 0.1:
            since[i] = since[i - 1] + 1
    return since


def ensemble_logits(models, x):
    return sum(m.logits(x)[0] for m in models) / len(models)


def evaluate(models, x, y, w, batch=8192):
    loss, right = 0.0, 0
    for s in range(0, len(y), batch):
        z = ensemble_logits(models, x[s:s + batch])
        l, _ = softmax_loss(z, y[s:s + batch], w[s:s + batch])
        loss += l * len(z)
        right += int((z.argmax(axis=1) == y[s:s + batch]).sum())
    return loss / len(y), right / len(y)


def train(model, x, y, w, xv, yv, wv, epochs, decay, rng, batch=2048, rate=3e-3, log=print):
    params = model.params()
    m = [np.zeros_like(p) for p in params]
    v = [np.zeros_like(p) for p in params]
    best, best_params, step, waited = np.inf, [p.copy() for p in params], 0, 0
    for epoch in range(epochs):
        order = rng.permutation(len(y))
        for s in range(0, len(y), batch):
            take = order[s:s + batch]
            z, cache = model.logits(x[take])
            _, dz = softmax_loss(z, y[take], w[take])
            grads = model.gradients(x[take], cache, dz)
            step += 1
            for i, (p, g) in enumerate(zip(params, grads)):
                if p.ndim == 2:
                    g = g + decay * p
                m[i] = 0.9 * m[i] + 0.1 * g
                v[i] = 0.999 * v[i] + 0.001 * g * g
                p -= rate * (m[i] / (1 - 0.9 ** step)) / (np.sqrt(v[i] / (1 - 0.999 ** step)) + 1e-8)
        loss, accuracy = evaluate([model], xv, yv, wv)
        log("epoch %d: held-aside loss %.4f, frames right %.4f" % (epoch, loss, accuracy))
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


def write_header(path, models, inputs, frames, treble_top):
    hidden = models[0].hidden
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
    text += "    // Networks fitted from different seeds; a chord's score is the mean of their outputs.\n"
    text += "    inline constexpr int numModels = %d;\n" % len(models)
    text += "    // numModels x numInputs x numHidden, input-major.\n"
    text += array("hiddenWeights", [m.w1 for m in models])
    text += "    // numModels x numHidden.\n" + array("hiddenBiases", [m.b1 for m in models])
    text += "    // numModels x numHidden x 9 qualities, unit-major.\n"
    text += array("outputWeights", [m.w2 for m in models])
    text += "    // numModels x 9 qualities.\n" + array("outputBiases", [m.b2 for m in models])
    text += "} // namespace harvex::chordmodel\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def mixes(notes, y, rng, share, low, high):
    """Frames of a chord with another one sounding under it, as the last chord's release sounds under
    the next: a frame's note saliences plus those of a frame of another chord (any file, any time),
    scaled to a share of its level drawn from low to high, labelled with the first chord. Returns
    the summed saliences and, for each, the frame it was made from."""
    count = int(round(share * len(y)))
    if count == 0:
        return np.zeros((0, notes.shape[1])), np.zeros(0, dtype=np.int64)
    on = rng.choice(len(y), count, replace=count > len(y))
    under = rng.integers(0, len(y), count)
    # Another chord: draw again where the two name the same one.
    for _ in range(20):
        same = y[under] == y[on]
        if not same.any():
            break
        under[same] = rng.integers(0, len(y), int(same.sum()))
    level = notes.sum(axis=1)
    share = rng.uniform(low, high, count) * level[on] / np.maximum(level[under], 1e-30)
    return notes[on] + share[:, None] * notes[under], on


# What a worker process fits from: set before the workers start, so that they share it.
DATA = {}


def fit_one(k):
    """Fits network k from its own seed, with its own draw of mixed frames."""
    d, args = DATA, DATA["args"]
    rng = np.random.default_rng(71 + k)
    fit = d["fit"]
    mixed_models = args.models if args.mixed_models is None else args.mixed_models
    share = args.mix_share if k >= args.models - mixed_models else 0.0
    mixed, on = mixes(d["notes"][fit], d["y"][fit], rng, share, args.mix_low, args.mix_high)
    # A mix is one steady frame, so none of its tones is a release.
    steady = np.ones((len(mixed), 12))
    x = np.concatenate([d["x"][fit], features(mixed, steady, args.treble_top)[:, :d["inputs"]]])
    y = np.concatenate([d["y"][fit], d["y"][fit][on]])
    w = np.concatenate([d["w"][fit], d["w"][fit][on] * args.mix_weight])
    model = Model(d["inputs"], args.hidden, rng)
    aside = d["aside"]
    log = lambda line: print("net %d, %s" % (k, line), flush=True)
    log("%d frames, %d of them mixed" % (len(y), len(on)))
    train(model, x, y, w, d["x"][aside], d["y"][aside], d["w"][aside], args.epochs, args.decay, rng, log=log)
    return model


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dump")
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "detection", "analysis",
                                                      "ChordModelWeights.h"))
    parser.add_argument("--hidden", type=int, default=64)
    parser.add_argument("--epochs", type=int, default=40)
    parser.add_argument("--decay", type=float, default=1e-4)
    parser.add_argument("--channels", type=int, default=6,
                        help="pitch-class channels used: treble, bass, treble below middle C, from it, "
                             "the bass's level against the treble, the treble from C5")
    parser.add_argument("--treble-top", type=float, default=TREBLE_TOP,
                        help="the note above which the treble fades out (ChordDecoder's trebleTop)")
    parser.add_argument("--balance", type=float, default=0.5,
                        help="weigh each quality's frames by its frequency to this power, negated")
    parser.add_argument("--inverted-weight", type=float, default=2.0,
                        help="how much more an inverted chord's frame counts")
    parser.add_argument("--clean-weight", type=float, default=0.5,
                        help="how much a frame of the synthesized chords counts against one of the corpus")
    parser.add_argument("--mix-share", type=float, default=0.3,
                        help="mixed frames (a chord over another one's weaker frame) added, as a share of "
                             "the fitted frames, for the last --mixed-models networks")
    parser.add_argument("--mix-low", type=float, default=0.1,
                        help="the least level of the chord under a mixed frame, against the chord's own")
    parser.add_argument("--mix-high", type=float, default=0.5, help="its greatest level")
    parser.add_argument("--mix-weight", type=float, default=0.5, help="how much a mixed frame counts")
    parser.add_argument("--models", type=int, default=3, help="networks fitted from different seeds, averaged")
    parser.add_argument("--mixed-models", type=int, default=None,
                        help="how many of the networks (the last ones) are fitted with mixed frames too; "
                             "all by default")
    parser.add_argument("--jobs", type=int, default=4, help="networks fitted at once, each in a process")
    args = parser.parse_args()

    info, keep, notes = read_dump(args.dump)
    labelled = info[:, 3] >= 0
    info, keep, notes = info[labelled], keep[labelled], notes[labelled]
    y = (info[:, 2].astype(np.int64) * NUM_QUALITIES + info[:, 3].astype(np.int64))
    inputs = 12 * args.channels
    x = features(notes, keep, args.treble_top)[:, :inputs]
    with open(args.dump + ".files", encoding="utf-8") as f:
        names = f.read().split()
    file = info[:, 0].astype(np.int64)
    fold = aside_fold()
    aside = np.array([aside_from_fitting(n, fold) for n in names])[file]
    print("%d frames, %d held aside (fold %d)" % (len(y), int(aside.sum()), fold))

    # Rare qualities count more, so that the common triads' frequency does not swallow their sevenths.
    quality = y % NUM_QUALITIES
    counts = np.bincount(quality, minlength=NUM_QUALITIES).astype(np.float64)
    w = np.power(counts[quality] / counts.max(), -args.balance)
    # Inverted chords count more, so that the bass on the root, which most chords have, does not
    # become the root wherever the bass is.
    w *= np.where(info[:, 4] > 0, args.inverted_weight, 1.0)
    clean = np.array([n.startswith("clean-") for n in names])[file]
    w *= np.where(clean, args.clean_weight, 1.0)
    w /= w.mean()

    DATA.update(args=args, notes=notes, x=x, y=y, w=w, inputs=inputs,
                fit=np.flatnonzero(~aside), aside=np.flatnonzero(aside))
    jobs = max(1, min(args.jobs, args.models))
    if jobs > 1:
        # Forked, the workers share the frames; each network's result depends on its seed alone.
        with multiprocessing.get_context("fork").Pool(jobs) as pool:
            models = pool.map(fit_one, range(args.models), chunksize=1)
    else:
        models = [fit_one(k) for k in range(args.models)]

    held = DATA["aside"]
    for k, model in enumerate(models):
        loss, accuracy = evaluate([model], x[held], y[held], np.ones(len(held)))
        print("net %d held aside: loss %.4f, frames right %.4f" % (k, loss, accuracy))
    loss, accuracy = evaluate(models, x[held], y[held], np.ones(len(held)))
    print("held aside, all %d: loss %.4f, frames right %.4f" % (len(models), loss, accuracy))
    # Where in a chord its frames are named: a label at a short chord's midpoint is read from its
    # tenth frame or so, and a slow attack is still half formed there.
    right = ensemble_logits(models, x[held]).argmax(axis=1) == y[held]
    since = np.minimum(frames_in(info, y)[held], 10)
    print("held aside, frames right by frames since the chord's start (10: 10 or more): " +
          "  ".join("%d: %.3f" % (k, right[since == k].mean()) for k in range(11) if (since == k).any()))
    write_header(os.path.normpath(args.out), models, inputs, len(y), args.treble_top)
    print("wrote " + os.path.normpath(args.out))


if __name__ == "__main__":
    main()
