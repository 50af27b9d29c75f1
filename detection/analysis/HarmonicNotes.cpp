/*
 * Peels tones off a peak list in greedy rounds. Two arrays run parallel to the peaks:
 * logFrequency, which find searches, and remaining, the magnitude each peak still has to give.
 * Every round scores the peaks as possible fundamentals, takes the best and subtracts its partials
 * from remaining, so later rounds see only what is left. lowest is a separate pass over the
 * finished notes and relies on their frequency order.
 */
#include "detection/analysis/HarmonicNotes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace harvex
{

namespace
{
    // A partial may sit a third of a semitone off its harmonic's place (inharmonic strings).
    constexpr float tolerance = 0.028f;
    // These limit fundamentals only; a peak above the range can still be taken as a partial.
    constexpr float lowestFundamental = 27.5f, highestFundamental = 2100.0f;

    // Weights fall from 0.9 for the second partial to about 0.39 for the tenth; index 0 is unused
    // so that h indexes directly.
    const std::array<float, HarmonicNotes::harmonics + 1>& harmonicWeights()
    {
        static const auto weights = []
        {
            std::array<float, HarmonicNotes::harmonics + 1> w{};
            for (int h = 1; h <= HarmonicNotes::harmonics; ++h)
                w[(size_t) h] = std::pow (0.9f, (float) (h - 1));
            return w;
        }();
        return weights;
    }
} // namespace

// Returns the index of the nearest peak within the tolerance, or -1. The binary search needs
// logFrequency ascending, hence peaks ordered by frequency.
int HarmonicNotes::find (float frequency) const
{
    const auto target = std::log2 (frequency);
    const auto at = std::lower_bound (logFrequency.begin(), logFrequency.end(), target) - logFrequency.begin();

    int best = -1;
    float distance = tolerance;
    // The nearest peak is either the first one not below the target or the one just before it.
    for (auto j = at - 1; j <= at; ++j)
    {
        if (j < 0 || j >= (long) logFrequency.size())
            continue;
        const auto d = std::abs (logFrequency[(size_t) j] - target);
        if (d < distance)
        {
            distance = d;
            best = (int) j;
        }
    }
    return best;
}

void HarmonicNotes::process (const std::vector<SpectralPeaks::Peak>& peaks, std::vector<SpectralPeaks::Peak>& notes)
{
    notes.clear();
    const auto n = peaks.size();
    logFrequency.resize (n);
    remaining.resize (n);

    for (size_t j = 0; j < n; ++j)
    {
        // The floor of 1 keeps the logarithm finite for a peak at frequency 0.
        logFrequency[j] = std::log2 (std::max (peaks[j].frequency, 1.0f));
        remaining[j] = std::max (peaks[j].magnitude, 0.0f);
    }

    const auto& weights = harmonicWeights();
    std::array<int, harmonics + 1> series{};
    float firstSalience = 0.0f;

    for (int round = 0; round < maxNotes; ++round)
    {
        int best = -1;
        float bestSalience = 0.0f;

        for (size_t i = 0; i < n; ++i)
        {
            const auto f = peaks[i].frequency;
            if (remaining[i] <= 0.0f || f < lowestFundamental || f > highestFundamental)
                continue;

            // With peaks 1.0 at 110 Hz, 0.5 at 220 and 0.4 at 330, the candidate 110 scores 1 +
            // 0.45 + 0.324 = 1.774, while 220 scores just its own 0.5.
            float salience = remaining[i];
            for (int h = 2; h <= harmonics; ++h)
            {
                const auto j = find (f * (float) h);
                if (j >= 0)
                    salience += weights[(size_t) h] * remaining[(size_t) j];
            }

            // The strict comparison leaves a tie with the lower candidate.
            if (salience > bestSalience)
            {
                bestSalience = salience;
                best = (int) i;
            }
        }

        // firstSalience is still 0 in the first round, so only a lack of candidates can end that
        // one.
        if (best < 0 || bestSalience < 0.2f * firstSalience)
            break;
        if (round == 0)
            firstSalience = bestSalience;

        const auto f = peaks[(size_t) best].frequency;
        std::array<float, harmonics + 2> amplitude{};
        series[1] = best;
        amplitude[1] = remaining[(size_t) best];
        // Neighbouring harmonics up to the tenth lie at least 0.15 octave apart, well over twice
        // the tolerance, so no peak is found for two of them and amplitudes read here stay valid
        // while partials are subtracted.
        for (int h = 2; h <= harmonics; ++h)
        {
            series[(size_t) h] = find (f * (float) h);
            amplitude[(size_t) h] = series[(size_t) h] >= 0 ? remaining[(size_t) series[(size_t) h]] : 0.0f;
        }

        // A tone's partials fall off: from the third on, each takes at most 0.4^(h - 2) of the
        // tone's envelope (the geometric mean of its fundamental and the stronger of its first two
        // partials), so a partial that another tone shares keeps most of that tone's part while
        // a tone's own weak overtones go with it.
        float energy = amplitude[1] * amplitude[1];
        float envelope = amplitude[1];
        for (int h = 2; h <= harmonics; ++h)
        {
            const auto j = series[(size_t) h];
            if (j < 0)
                continue;
            // With a fundamental of 1 and a second partial of 4, the tone takes 2 and leaves 2;
            // the envelope becomes 1.41, which caps the third partial at 0.57 and the fourth at
            // 0.23.
            const auto cap = h == 2 ? 2.0f * amplitude[1] : envelope * std::pow (0.4f, (float) (h - 2));
            const auto take = std::min (amplitude[(size_t) h], cap);
            if (h == 2)
                envelope = std::sqrt (amplitude[1] * std::max (amplitude[1], take));
            remaining[(size_t) j] -= take;
            energy += take * take;
        }
        // Using up the fundamental keeps this peak from winning another round.
        remaining[(size_t) best] = 0.0f;

        // A tone ten times stronger in every partial comes out only about 2.5 times larger.
        notes.push_back ({f, std::pow (energy, 0.2f)});
    }

    // Rounds deliver tones by salience, so the frequency order has to be restored.
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.frequency < b.frequency; });
}

void HarmonicNotes::lowest (const std::vector<SpectralPeaks::Peak>& notes, float minFrequency, float maxFrequency,
                            float share, std::vector<SpectralPeaks::Peak>& out)
{
    out.clear();
    // The strongest note is sought over all frequencies, so a loud note outside the range can
    // still rule out a faint one inside it.
    float strongest = 0.0f;
    for (const auto& note : notes)
        strongest = std::max (strongest, note.magnitude);

    for (const auto& note : notes)
        if (note.frequency >= minFrequency && note.frequency <= maxFrequency &&
            note.magnitude * note.magnitude >= share * strongest * strongest)
        {
            out.push_back (note);
            return;
        }
}

} // namespace harvex
