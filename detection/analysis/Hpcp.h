#pragma once

#include "detection/analysis/SpectralPeaks.h"

#include <vector>

namespace harvex
{

/**
    A 12-bin harmonic pitch class profile: every spectral peak inside the frequency range adds
    its squared magnitude to the pitch classes within half a semitone of its pitch, weighted by a
    squared cosine of the distance. Bin 0 is A (440 Hz and its octaves). The profile is scaled
    to a largest bin of 1; with nonLinear, weak bins are pushed further down (sin² and a cubic
    fall below 0.6), which sharpens a bass profile.
*/
class Hpcp
{
public:
    static constexpr int size = 12;
    static constexpr double referenceFrequency = 440.0;

    Hpcp (float minFrequency, float maxFrequency, bool nonLinear = false);

    void process (const std::vector<SpectralPeaks::Peak>& peaks, std::vector<float>& hpcp) const;

private:
    const float minFrequency, maxFrequency;
    const bool nonLinear;
};

} // namespace harvex
