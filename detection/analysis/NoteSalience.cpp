#include "detection/analysis/NoteSalience.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    constexpr int bins = NoteSpectrum::numNotes;
}

NoteSalience::NoteSalience (float ratio, int sweepCount)
    : sweeps (sweepCount)
    , profiles ((size_t) (bins * numNotes), 0.0f)
    , gram ((size_t) (numNotes * numNotes), 0.0f)
{
    for (int n = 0; n < numNotes; ++n)
    {
        double norm = 0.0;
        for (int k = 1; k <= numPartials; ++k)
        {
            // A partial between two semitones is shared between them by its distance to each.
            const auto position = (n + lowestNote - NoteSpectrum::lowestNote) + 12.0 * std::log2 ((double) k);
            const auto below = (int) std::floor (position);
            const auto t = (float) (position - below);
            const auto height = std::pow (ratio, (float) (k - 1));
            if (below < bins)
                profiles[(size_t) (below * numNotes + n)] += height * (1.0f - t);
            if (below + 1 < bins && t > 0.0f)
                profiles[(size_t) ((below + 1) * numNotes + n)] += height * t;
        }
        for (int b = 0; b < bins; ++b)
            norm += (double) profiles[(size_t) (b * numNotes + n)] * profiles[(size_t) (b * numNotes + n)];
        const auto scale = norm > 0.0 ? (float) (1.0 / std::sqrt (norm)) : 0.0f;
        for (int b = 0; b < bins; ++b)
            profiles[(size_t) (b * numNotes + n)] *= scale;
    }

    for (int i = 0; i < numNotes; ++i)
        for (int j = 0; j < numNotes; ++j)
        {
            double sum = 0.0;
            for (int b = 0; b < bins; ++b)
                sum += (double) profiles[(size_t) (b * numNotes + i)] * profiles[(size_t) (b * numNotes + j)];
            gram[(size_t) (i * numNotes + j)] = (float) sum;
        }
}

void NoteSalience::reset()
{
    x.fill (0.0f);
}

void NoteSalience::process (const NoteSpectrum::Notes& spectrum, Notes& notes)
{
    // gradient = gram x - profiles' spectrum
    std::array<float, (size_t) numNotes> target{};
    for (int b = 0; b < bins; ++b)
    {
        const auto y = spectrum[(size_t) b];
        if (y == 0.0f)
            continue;
        const auto* row = profiles.data() + b * numNotes;
        for (int n = 0; n < numNotes; ++n)
            target[(size_t) n] += row[n] * y;
    }

    for (int i = 0; i < numNotes; ++i)
    {
        float sum = -target[(size_t) i];
        const auto* row = gram.data() + i * numNotes;
        for (int j = 0; j < numNotes; ++j)
            sum += row[j] * x[(size_t) j];
        gradient[(size_t) i] = sum;
    }

    // From the highest note down: a low note's profile holds the fundamentals of the notes above
    // it, so the notes that sound are placed first and the low ones see only what is left.
    for (int sweep = 0; sweep < sweeps; ++sweep)
        for (int i = numNotes - 1; i >= 0; --i)
        {
            const auto diagonal = gram[(size_t) (i * numNotes + i)];
            if (diagonal <= 0.0f)
                continue;
            const auto next = std::max (0.0f, x[(size_t) i] - gradient[(size_t) i] / diagonal);
            const auto delta = next - x[(size_t) i];
            if (delta == 0.0f)
                continue;
            x[(size_t) i] = next;
            const auto* column = gram.data() + i * numNotes; // symmetric
            for (int j = 0; j < numNotes; ++j)
                gradient[(size_t) j] += delta * column[j];
        }

    std::copy (x.begin(), x.end(), notes.begin());
}

} // namespace harvex
