#include "detection/analysis/ChordDecoder.h"
#include "detection/analysis/ChordModelWeights.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace harvex
{
const std::array<ChordDecoder::Quality, (size_t) ChordDecoder::numQualities>& ChordDecoder::qualities()
{
    static const std::array<Quality, (size_t) numQualities> table{{
        {"maj", {0, 4, 7, 0}, 3},
        {"min", {0, 3, 7, 0}, 3},
        {"7", {0, 4, 7, 10}, 4},
        {"maj7", {0, 4, 7, 11}, 4},
        {"min7", {0, 3, 7, 10}, 4},
        {"dim", {0, 3, 6, 0}, 3},
        {"sus4", {0, 5, 7, 0}, 3},
        {"aug", {0, 4, 8, 0}, 3},
        {"min7(b5)", {0, 3, 6, 10}, 4},
    }};
    return table;
}

// The scorer's weights hold only for the features they were fitted to.
static_assert (ChordDecoder::Settings{}.trebleTop == chordmodel::trebleTop &&
               ChordDecoder::Settings{}.trebleFade == chordmodel::trebleFade &&
               ChordDecoder::Settings{}.trebleCompression == chordmodel::trebleCompression &&
               ChordDecoder::Settings{}.releaseFrames == chordmodel::releaseFrames &&
               ChordDecoder::Settings{}.releaseRise == chordmodel::releaseRise &&
               ChordDecoder::Settings{}.releaseFall == chordmodel::releaseFall &&
               ChordDecoder::Settings{}.releaseShare == chordmodel::releaseShare &&
               ChordDecoder::Settings{}.releaseKeep == chordmodel::releaseKeep);

ChordDecoder::ChordDecoder()
    : ChordDecoder (Settings{})
{
}

ChordDecoder::ChordDecoder (Settings s)
    : settings (s)
{
    lag = juce::jlimit (0, maxLag, settings.lag);
    settings.releaseFrames = juce::jlimit (0, maxReleaseFrames, settings.releaseFrames);
    reset();
}

void ChordDecoder::reset()
{
    paths.fill (0.0f);
    frames = 0;
    sinceChange = 0;
    holding = 0.0f;
    scored = false;
    loudest = 0.0f;
    trebleKeep.fill (1.0f);
}

float ChordDecoder::trebleWeight (int midi) const noexcept
{
    // Treble from E2, full from E3 to the top note, fading out over the span above it: up there a
    // chord's tones sound mostly as their partials (the third's third partial is the seventh) and
    // as melody.
    return juce::jlimit (0.0f, 1.0f, (float) (midi - 40) / 12.0f) *
           juce::jlimit (0.0f, 1.0f, (settings.trebleTop + settings.trebleFade - (float) midi) / settings.trebleFade);
}

void ChordDecoder::findReleases (const NoteSalience::Notes& notes)
{
    constexpr auto size = (int) maxReleaseFrames + 1;
    auto& now = trebleRing[(size_t) (frames % size)];
    now.fill (0.0f);
    for (int n = 0; n < NoteSalience::numNotes; ++n)
    {
        const auto midi = NoteSalience::lowestNote + n;
        now[(size_t) (midi % 12)] += trebleWeight (midi) * notes[(size_t) n];
    }

    trebleKeep.fill (1.0f);
    const auto span = settings.releaseFrames;
    if (span <= 0 || frames < span)
        return;

    const auto& past = trebleRing[(size_t) ((frames - span) % size)];
    const auto top = *std::max_element (now.begin(), now.end());
    if (top <= 0.0f)
        return;

    // A tone that fell while its neighbour a semitone away grew is the last chord's,
    // released under the new one; with no such neighbour a fall is only a decay.
    const auto sounding = [&] (size_t p) { return now[p] >= settings.releaseShare * top; };
    const auto rising = [&] (size_t p) { return now[p] > (1.0f + settings.releaseRise) * past[p]; };
    const auto falling = [&] (size_t p) { return now[p] < (1.0f - settings.releaseFall) * past[p]; };
    for (size_t p = 0; p < 12; ++p)
    {
        if (sounding (p) && falling (p) &&
            ((sounding ((p + 1) % 12) && rising ((p + 1) % 12)) ||
             (sounding ((p + 11) % 12) && rising ((p + 11) % 12))))
            trebleKeep[p] = settings.releaseKeep;
    }
}

bool ChordDecoder::score (const NoteSalience::Notes& notes)
{
    // The pitch-class features the model was fitted on (tools/corpus/train_chords.py computes the
    // same): the treble chroma, the bass chroma, the treble below and from middle C apart, the
    // bass's level against the treble, and the treble from C5 up, where a chord's partials and its
    // melody lie.
    std::array<std::array<float, 12>, numChannels> chroma{};
    auto& treble = chroma[0];
    auto& bass = chroma[1];
    float total = 0.0f;

    for (int n = 0; n < NoteSalience::numNotes; ++n)
    {
        const auto midi = NoteSalience::lowestNote + n;
        const auto x = notes[(size_t) n];
        if (x <= 0.0f)
            continue;
        total += x;
        // Bass full up to C3, none from C4.
        const auto tw = trebleWeight (midi);
        const auto bassWeight = juce::jlimit (0.0f, 1.0f, (float) (60 - midi) / 12.0f);
        const auto pc = (size_t) (midi % 12);
        treble[pc] += tw * x;
        bass[pc] += bassWeight * x;
        chroma[midi < 60 ? 2 : 3][pc] += tw * x;
        if (midi >= 72)
            chroma[5][pc] += tw * x;
    }
    for (size_t pc = 0; pc < 12; ++pc)
        for (int c : {0, 2, 3, 5})
            chroma[(size_t) c][pc] *= trebleKeep[pc];

    loudest = std::max (loudest * 0.9975f, total);

    // Compressed, so that a chord's weakest tone (a quiet third under a loud root and fifth)
    // still counts against the strongest.
    const auto unit = [this] (std::array<float, 12>& c)
    {
        float norm = 0.0f;
        for (auto& v : c)
        {
            v = std::pow (v, settings.trebleCompression);
            norm += v * v;
        }
        norm = std::sqrt (norm);
        if (norm > 0.0f)
            for (auto& v : c)
                v /= norm;
        return norm;
    };
    const auto norm = unit (treble);
    unit (chroma[2]);
    unit (chroma[3]);
    unit (chroma[5]);

    if (norm <= 0.0f || total < settings.quietShare * loudest)
    {
        scores.fill (-1.0f);
        scores[(size_t) noChord] = settings.noChordScore;
        bassNow.fill (0);
        scored = false;
        return false;
    }

    // The bass against the chord above it, in the treble's units: a loud bass's partials sound in
    // the treble (its twelfth is a fifth above it), and how much of a treble tone they can make up
    // depends on how loud the bass is, which its peak-scaled chroma no longer tells.
    auto& level = chroma[4];
    for (size_t pc = 0; pc < 12; ++pc)
        level[pc] = std::min (std::pow (bass[pc], settings.trebleCompression) / norm, chordmodel::bassLevelTop);

    const auto bassTop = *std::max_element (bass.begin(), bass.end());
    if (bassTop > 0.0f)
        for (auto& v : bass)
            v /= bassTop;

    // One network scores the nine qualities on every root, from the features turned so that the
    // root comes first; with several fitted from different seeds, a chord scores their mean.
    using namespace chordmodel;
    static_assert (numInputs % 12 == 0 && numInputs <= numChannels * 12);
    static_assert (std::size (hiddenWeights) == (size_t) (numModels * numInputs * numHidden) &&
                   std::size (hiddenBiases) == (size_t) (numModels * numHidden) &&
                   std::size (outputWeights) == (size_t) (numModels * numHidden * numQualities) &&
                   std::size (outputBiases) == (size_t) (numModels * numQualities));
    constexpr int channels = numInputs / 12;
    std::array<float, (size_t) numInputs> turned{};
    std::array<float, (size_t) numHidden> hidden{};
    std::array<float, (size_t) numQualities> sum{};
    float top = -1.0e30f;
    for (int root = 0; root < 12; ++root)
    {
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 12; ++i)
                turned[(size_t) (c * 12 + i)] = chroma[(size_t) c][(size_t) ((root + i) % 12)];

        sum.fill (0.0f);
        for (int m = 0; m < numModels; ++m)
        {
            const auto* biases = hiddenBiases + m * numHidden;
            std::copy (biases, biases + numHidden, hidden.begin());
            const auto* weights = hiddenWeights + m * numInputs * numHidden;
            for (int i = 0; i < numInputs; ++i)
            {
                const auto x = turned[(size_t) i];
                if (x == 0.0f)
                    continue;
                const auto* w = weights + i * numHidden;
                for (int h = 0; h < numHidden; ++h)
                    hidden[(size_t) h] += x * w[h];
            }
            for (auto& h : hidden)
                h = std::max (0.0f, h);

            const auto* out = outputWeights + m * numHidden * numQualities;
            for (int q = 0; q < numQualities; ++q)
            {
                auto z = outputBiases[m * numQualities + q];
                for (int h = 0; h < numHidden; ++h)
                    z += hidden[(size_t) h] * out[h * numQualities + q];
                sum[(size_t) q] += z;
            }
        }

        for (int q = 0; q < numQualities; ++q)
        {
            const auto z = sum[(size_t) q] / (float) numModels;
            scores[(size_t) (root * numQualities + q)] = z;
            top = std::max (top, z);
        }
    }

    // The network's outputs are log-probabilities up to a constant: the best chord scores 1, the
    // others less by their log-odds against it, scaled.
    const auto& table = qualities();
    for (int state = 0; state < numChords; ++state)
    {
        scores[(size_t) state] = 1.0f + settings.modelScale * (scores[(size_t) state] - top);

        // The bass is the chord tone sounding most in the bass chroma: the root, or another tone
        // at a small cost (an inversion).
        const auto root = rootOf (state);
        const auto& quality = table[(size_t) qualityOf (state)];
        float bassScore = -1.0f;
        int bassInterval = 0;
        for (int t = 0; t < quality.size; ++t)
        {
            const auto interval = quality.intervals[(size_t) t];
            const auto b = bass[(size_t) ((root + interval) % 12)] - (t == 0 ? 0.0f : settings.inversionCost);
            if (b > bassScore)
            {
                bassScore = b;
                bassInterval = interval;
            }
        }
        bassNow[(size_t) state] = (signed char) bassInterval;
    }
    scores[(size_t) noChord] = settings.noChordScore;
    bassNow[(size_t) noChord] = 0;
    scored = true;
    return true;
}

ChordDecoder::Decision ChordDecoder::process (const NoteSalience::Notes& notes)
{
    if (frames == 0)
        recent = notes;

    // A fading sound names no new chord, and its rise counts only while it holds most of its
    // level: where a note ends, its spectrum spreads over the neighbours, which then rise too.
    float total = 0.0f, recentTotal = 0.0f;
    for (size_t n = 0; n < notes.size(); ++n)
    {
        total += notes[n];
        recentTotal += recent[n];
    }
    const auto fading = total < settings.fadingShare * recentTotal;
    const auto rise = total < settings.risingShare * recentTotal ? 0.0f : settings.riseWeight;

    // The notes' pitch classes against those of their recent level: the rise alone cannot tell
    // a new chord from a strum or a drum hit on the same one.
    std::array<float, 12> now{}, before{};
    for (size_t n = 0; n < notes.size(); ++n)
    {
        const auto pc = (n + (size_t) NoteSalience::lowestNote) % 12;
        now[pc] += notes[n];
        before[pc] += recent[n];
    }
    float dot = 0.0f, nowNorm = 0.0f, beforeNorm = 0.0f;
    for (size_t p = 0; p < 12; ++p)
    {
        dot += now[p] * before[p];
        nowNorm += now[p] * now[p];
        beforeNorm += before[p] * before[p];
    }
    const auto turned =
        nowNorm > 0.0f && beforeNorm > 0.0f && 1.0f - dot / std::sqrt (nowNorm * beforeNorm) >= settings.changeNovelty;
    // A frame after silence is a change too; the count stops where it no longer matters.
    sinceChange = turned ? 0 : std::min (sinceChange + 1, settings.changeFrames + 1);
    // A fade with no new note is the same chord dying away, whatever its weakening tones suggest.
    holding = turned || total >= recentTotal
                  ? 0.0f
                  : std::min (holding + settings.holdGrowth, std::max (0.0f, settings.holdCost - settings.steadyCost));
    const auto changeCost = sinceChange <= settings.changeFrames ? settings.changeCost : settings.steadyCost + holding;

    findReleases (notes);

    for (size_t n = 0; n < notes.size(); ++n)
    {
        const auto x = notes[n];
        heard[n] = x + rise * std::max (0.0f, x - recent[n]);
        recent[n] = settings.riseKeep * recent[n] + (1.0f - settings.riseKeep) * x;
    }

    if (score (heard) && fading)
        std::fill (scores.begin(), scores.begin() + numChords, 1.0f);

    const auto slot = (size_t) (frames % (lag + 1));
    auto& back = from[slot];

    if (frames == 0)
    {
        for (int s = 0; s < numStates; ++s)
        {
            paths[(size_t) s] = scores[(size_t) s];
            back[(size_t) s] = (short) s;
        }
    }
    else
    {
        const auto best = (int) (std::max_element (paths.begin(), paths.end()) - paths.begin());
        const auto switched = paths[(size_t) best] - changeCost;
        for (int s = 0; s < numStates; ++s)
        {
            const auto stay = paths[(size_t) s];
            const auto fromBest = stay >= switched;
            paths[(size_t) s] = (fromBest ? stay : switched) + scores[(size_t) s];
            back[(size_t) s] = (short) (fromBest ? s : best);
        }
        // Kept near zero, so that long runs lose no precision.
        const auto top = *std::max_element (paths.begin(), paths.end());
        for (auto& p : paths)
            p -= top;
    }
    bassOf[slot] = bassNow;
    ++frames;

    Decision decision;
    if (frames <= lag)
        return decision;

    auto state = (int) (std::max_element (paths.begin(), paths.end()) - paths.begin());
    auto at = frames - 1;
    for (int k = 0; k < lag; ++k, --at)
        state = from[(size_t) (at % (lag + 1))][(size_t) state];

    decision.state = state;
    decision.bassInterval = bassOf[(size_t) (at % (lag + 1))][(size_t) state];
    decision.decided = true;
    return decision;
}

} // namespace harvex
