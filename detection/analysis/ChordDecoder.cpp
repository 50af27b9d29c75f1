#include "detection/analysis/ChordDecoder.h"

#include <algorithm>
#include <cmath>

namespace harvex
{
const std::array<ChordDecoder::Quality, (size_t) ChordDecoder::numQualities>& ChordDecoder::qualities()
{
    // Seventh chords hold their triad, so they pay a little more to be chosen over it.
    static const std::array<Quality, (size_t) numQualities> table{{
        {"maj", {0, 4, 7, 0}, 3, 0.0f},
        {"min", {0, 3, 7, 0}, 3, 0.0f},
        {"7", {0, 4, 7, 10}, 4, 0.02f},
        {"maj7", {0, 4, 7, 11}, 4, 0.03f},
        {"min7", {0, 3, 7, 10}, 4, 0.02f},
        {"dim", {0, 3, 6, 0}, 3, 0.03f},
        {"sus4", {0, 5, 7, 0}, 3, 0.03f},
        {"aug", {0, 4, 8, 0}, 3, 0.05f},
        {"min7(b5)", {0, 3, 6, 10}, 4, 0.04f},
    }};
    return table;
}

ChordDecoder::ChordDecoder()
    : ChordDecoder (Settings{})
{
}

ChordDecoder::ChordDecoder (Settings s)
    : settings (s)
{
    lag = juce::jlimit (0, maxLag, settings.lag);
    reset();
}

void ChordDecoder::reset()
{
    paths.fill (0.0f);
    frames = 0;
    sinceChange = 0;
    loudest = 0.0f;
}

bool ChordDecoder::score (const NoteSalience::Notes& notes)
{
    treble.fill (0.0f);
    bass.fill (0.0f);
    float total = 0.0f;

    for (int n = 0; n < NoteSalience::numNotes; ++n)
    {
        const auto midi = NoteSalience::lowestNote + n;
        const auto x = notes[(size_t) n];
        if (x <= 0.0f)
            continue;
        total += x;
        // Treble from E2, full from E3 to the top note, fading out over the span above it: up
        // there a chord's tones sound mostly as their partials (the third's third partial is
        // the seventh) and as melody. Bass full up to C3, none from C4.
        const auto trebleWeight =
            juce::jlimit (0.0f, 1.0f, (float) (midi - 40) / 12.0f) *
            juce::jlimit (0.0f, 1.0f, (settings.trebleTop + settings.trebleFade - (float) midi) / settings.trebleFade);
        const auto bassWeight = juce::jlimit (0.0f, 1.0f, (float) (60 - midi) / 12.0f);
        treble[(size_t) (midi % 12)] += trebleWeight * x;
        bass[(size_t) (midi % 12)] += bassWeight * x;
    }

    loudest = std::max (loudest * 0.995f, total);
    const auto& table = qualities();

    // Compressed, so that a chord's weakest tone (a quiet third under a loud root and fifth)
    // still counts against the strongest.
    float norm = 0.0f, bassTop = 0.0f;
    for (int p = 0; p < 12; ++p)
    {
        treble[(size_t) p] = std::pow (treble[(size_t) p], settings.trebleCompression);
        norm += treble[(size_t) p] * treble[(size_t) p];
        bassTop = std::max (bassTop, bass[(size_t) p]);
    }
    norm = std::sqrt (norm);

    if (norm <= 0.0f || total < settings.quietShare * loudest)
    {
        scores.fill (-1.0f);
        scores[(size_t) noChord] = settings.noChordScore;
        bassNow.fill (0);
        return false;
    }

    for (int p = 0; p < 12; ++p)
    {
        treble[(size_t) p] /= norm;
        bass[(size_t) p] = bassTop > 0.0f ? bass[(size_t) p] / bassTop : 0.0f;
    }

    for (int root = 0; root < 12; ++root)
        for (int q = 0; q < numQualities; ++q)
        {
            const auto& quality = table[(size_t) q];
            float inside = 0.0f, bassScore = -1.0f;
            int bassInterval = 0;
            for (int t = 0; t < quality.size; ++t)
            {
                const auto interval = quality.intervals[(size_t) t];
                const auto pc = (root + interval) % 12;
                inside += treble[(size_t) pc];
                const auto b = bass[(size_t) pc] - (t == 0 ? 0.0f : settings.inversionCost);
                if (b > bassScore)
                {
                    bassScore = b;
                    bassInterval = interval;
                }
            }
            const auto state = root * numQualities + q;
            scores[(size_t) state] =
                inside / std::sqrt ((float) quality.size) + settings.bassWeight * bassScore - quality.bias;
            bassNow[(size_t) state] = (signed char) bassInterval;
        }
    scores[(size_t) noChord] = settings.noChordScore;
    bassNow[(size_t) noChord] = 0;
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
    const auto changeCost = sinceChange <= settings.changeFrames ? settings.changeCost : settings.steadyCost;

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
