#pragma once

#include "detection/analysis/SpectralPeaks.h"

#include <vector>

namespace harvex
{

/**
    Groups a frame's spectral peaks into the tones that sound them, so that a tone's overtones
    count for the tone and not as pitch classes of their own (a third's third harmonic is a
    major seventh above the root, a minor third's is a minor seventh).

    The tone whose harmonic series holds the most of the remaining magnitude is taken first; it
    takes its second partial up to twice its fundamental and each higher one up to a falling
    share of those two, so a peak that a second tone shares keeps most of that tone's part. The
    next tone is then sought in what is left, until one holds less than a fifth of the first.
    Each tone comes out as a peak at its fundamental with the fifth root of the energy of the
    partials it took, so that a loud tone does not drown the others in the profile.
*/
class HarmonicNotes
{
public:
    static constexpr int harmonics = 10;
    static constexpr int maxNotes = 10;

    /** peaks ordered by frequency; notes are ordered by frequency too. */
    void process (const std::vector<SpectralPeaks::Peak>& peaks, std::vector<SpectralPeaks::Peak>& notes);

    /** The lowest of the notes between the two frequencies that holds at least the share of
        the strongest note's energy; none when none does. */
    static void lowest (const std::vector<SpectralPeaks::Peak>& notes, float minFrequency, float maxFrequency,
                        float share, std::vector<SpectralPeaks::Peak>& out);

private:
    int find (float frequency) const;

    std::vector<float> logFrequency, remaining;
};

} // namespace harvex
