/*
 * Scans a magnitude spectrum upwards for local maxima and refines each one with a parabola through
 * three bins. Peaks come out in rising frequency, so once maxPeaks is reached the higher ones are
 * dropped, however strong.
 */
#include "detection/analysis/SpectralPeaks.h"

#include <cstddef>

namespace harvex
{

SpectralPeaks::SpectralPeaks (double rate, float minHz, float maxHz, int most)
    : sampleRate (rate)
    , minFrequency (minHz)
    , maxFrequency (maxHz)
    , maxPeaks (most)
{
}

void SpectralPeaks::process (const std::vector<float>& spectrum, std::vector<Peak>& peaks) const
{
    peaks.clear();

    if (spectrum.size() < 3)
        return;

    const auto hzPerBin = sampleRate / (2.0 * (double) (spectrum.size() - 1));

    for (size_t i = 1; i + 1 < spectrum.size() && (int) peaks.size() < maxPeaks; ++i)
    {
        const auto a = spectrum[i - 1], b = spectrum[i], c = spectrum[i + 1];

        // The left side strictly rising keeps a plateau from counting twice.
        if (! (b > a && b >= c) || b <= 0.0f)
            continue;

        // For 1, 3, 2 the curve is -3, the offset 1/6 of a bin and the height about 3.04.
        const auto curve = a - 2.0f * b + c;
        const auto offset = curve != 0.0f ? 0.5f * (a - c) / curve : 0.0f;
        const auto frequency = (float) (((double) i + offset) * hzPerBin);

        if (frequency < minFrequency)
            continue;
        // Later peaks lie higher still, so the scan can end here.
        if (frequency > maxFrequency)
            break;

        peaks.push_back ({frequency, b - 0.25f * (a - c) * offset});
    }
}

} // namespace harvex
