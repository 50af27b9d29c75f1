/*
 * Folds spectral peaks into twelve pitch-class bins, then divides by the strongest bin. The object
 * holds only constants, so each call stands alone and overwrites the caller's vector.
 */
#include "detection/analysis/Hpcp.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

Hpcp::Hpcp (float minHz, float maxHz, bool nonLinearScale)
    : minFrequency (minHz)
    , maxFrequency (maxHz)
    , nonLinear (nonLinearScale)
{
}

void Hpcp::process (const std::vector<SpectralPeaks::Peak>& peaks, std::vector<float>& hpcp) const
{
    hpcp.assign ((size_t) size, 0.0f);

    for (const auto& peak : peaks)
    {
        if (peak.frequency < minFrequency || peak.frequency > maxFrequency || peak.frequency <= 0.0f)
            continue;

        const auto position = size * std::log2 (peak.frequency / referenceFrequency);
        const auto contribution = peak.magnitude * peak.magnitude;

        // A peak at position 3.25 reaches only bin 3, with weight cos²(π/4) = 0.5.
        for (auto bin = (int) std::ceil (position - 0.5); bin <= (int) std::floor (position + 0.5); ++bin)
        {
            const auto weight = std::cos (M_PI * std::abs (position - bin));
            // Peaks below 440 Hz give negative bins and % keeps the sign: -2 becomes 10.
            const auto wrapped = ((bin % size) + size) % size;
            hpcp[(size_t) wrapped] += (float) (weight * weight * contribution);
        }
    }

    // Without a peak in range all bins stay zero, and dividing would give NaN.
    const auto largest = *std::max_element (hpcp.begin(), hpcp.end());
    if (largest <= 0.0f)
        return;

    for (auto& x : hpcp)
    {
        x /= largest;

        if (nonLinear)
        {
            // For example, 0.5 stays 0.5 after the sine, then drops to about 0.35.
            const auto s = std::sin (x * (float) M_PI * 0.5f);
            x = s * s;
            if (x < 0.6f)
                x *= (x / 0.6f) * (x / 0.6f);
        }
    }
}

} // namespace harvex
