#pragma once

#include <vector>

namespace harvex
{

/**
    The local maxima of a magnitude spectrum between two frequencies, refined by a parabola
    through each maximum and its neighbours, ordered by frequency; only the lowest maxPeaks are
    kept (chroma needs the fundamentals, which lie low).
*/
class SpectralPeaks
{
public:
    struct Peak
    {
        float frequency;
        float magnitude;
    };

    SpectralPeaks (double sampleRate, float minFrequency, float maxFrequency, int maxPeaks = 100);

    /** spectrum holds size / 2 + 1 bins from 0 Hz to half the rate. */
    void process (const std::vector<float>& spectrum, std::vector<Peak>& peaks) const;

private:
    const double sampleRate;
    const float minFrequency, maxFrequency;
    const int maxPeaks;
};

} // namespace harvex
