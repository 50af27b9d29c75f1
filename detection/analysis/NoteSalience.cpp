#include "detection/analysis/NoteSalience.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    constexpr int bins = NoteSpectrum::numNotes;

    // The notes whose fit judges a set of profiles: a chord's four tones. With all of them, any set
    // fits about as well, since notes of its own make up for the partials it gets wrong.
    constexpr int judgedNotes = 4;

    // The share of its last misfit each set keeps a frame (one every 1024 samples): about half a
    // second.
    constexpr double misfitKeep = 0.9487;
} // namespace

NoteSalience::NoteSalience (std::vector<float> ratios, float bassRatio, int sweepCount)
    : sweeps (sweepCount)
{
    if (ratios.empty())
        ratios.push_back (0.8f);
    ratios.resize (std::min ((size_t) maxTimbres, ratios.size()));
    timbres.resize (ratios.size());
    for (size_t t = 0; t < ratios.size(); ++t)
    {
        timbres[t].ratio = ratios[t];
        build (timbres[t], bassRatio);
    }
}

void NoteSalience::build (Timbre& timbre, float bassRatio) const
{
    auto& profiles = timbre.profiles;
    auto& gram = timbre.gram;
    profiles.assign ((size_t) (bins * numNotes), 0.0f);
    gram.assign ((size_t) (numNotes * numNotes), 0.0f);

    for (int n = 0; n < numNotes; ++n)
    {
        const auto ratio = n + lowestNote < bassTop ? bassRatio : timbre.ratio;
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
        double norm = 0.0;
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
    for (auto& timbre : timbres)
    {
        timbre.x.fill (0.0f);
        timbre.misfit = 0.0;
    }
    chosen = 0;
}

void NoteSalience::solve (Timbre& timbre, const NoteSpectrum::Notes& spectrum, double energy) const
{
    auto& x = timbre.x;
    auto& gradient = timbre.gradient;
    const auto& gram = timbre.gram;

    // gradient = gram x - profiles' spectrum
    Notes target{};
    for (int b = 0; b < bins; ++b)
    {
        const auto y = spectrum[(size_t) b];
        if (y == 0.0f)
            continue;
        const auto* row = timbre.profiles.data() + b * numNotes;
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

    // What the strongest notes alone leave of the spectrum: |y - P s|^2 = y.y - 2 s.(P'y) + s'G s.
    std::array<int, (size_t) numNotes> order{};
    for (int n = 0; n < numNotes; ++n)
        order[(size_t) n] = n;
    std::partial_sort (order.begin(), order.begin() + judgedNotes, order.end(),
                       [&x] (int a, int b) { return x[(size_t) a] > x[(size_t) b]; });
    auto left = energy;
    for (int a = 0; a < judgedNotes; ++a)
    {
        const auto i = order[(size_t) a];
        left -= 2.0 * x[(size_t) i] * target[(size_t) i];
        for (int c = 0; c < judgedNotes; ++c)
        {
            const auto j = order[(size_t) c];
            left += (double) x[(size_t) i] * x[(size_t) j] * gram[(size_t) (i * numNotes + j)];
        }
    }
    const auto share = energy > 0.0 ? std::clamp (left / energy, 0.0, 1.0) : 0.0;
    timbre.misfit = misfitKeep * timbre.misfit + (1.0 - misfitKeep) * share;
}

void NoteSalience::process (const NoteSpectrum::Notes& spectrum, Notes& notes)
{
    double energy = 0.0;
    for (auto y : spectrum)
        energy += (double) y * y;

    auto best = 0;
    for (int t = 0; t < (int) timbres.size(); ++t)
    {
        solve (timbres[(size_t) t], spectrum, energy);
        if (timbres[(size_t) t].misfit < timbres[(size_t) best].misfit)
            best = t;
    }
    chosen = best;

    const auto& x = timbres[(size_t) chosen].x;
    std::copy (x.begin(), x.end(), notes.begin());
}

} // namespace harvex
