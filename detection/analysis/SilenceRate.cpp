/*
 * Compares each frame's level with a slowly falling peak level at seven thresholds. Both the peak
 * and the silent flags carry over between calls, so frames must arrive in stream order.
 */
#include "detection/analysis/SilenceRate.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

float SilenceRate::instantPower (const std::vector<float>& frame)
{
    if (frame.empty())
        return 0.0f;

    double sum = 0.0;
    for (auto x : frame)
        sum += (double) x * x;
    return (float) (sum / (double) frame.size());
}

float SilenceRate::levelDb (const std::vector<float>& frame)
{
    // A full-scale sine has mean power 0.5, hence the doubling to reach 0 dB.
    const auto power = 2.0 * (double) instantPower (frame);
    return power > 0.0 ? std::max (floorDb, (float) (10.0 * std::log10 (power))) : floorDb;
}

std::array<int, SilenceRate::numLevels> SilenceRate::process (const std::vector<float>& frame, double seconds)
{
    const auto level = levelDb (frame);
    running = std::max (level, std::max (floorDb, running - releaseDbPerSecond * (float) std::max (0.0, seconds)));

    for (int i = 0; i < numLevels; ++i)
    {
        // With running at -10 dB, index 1 has its threshold at -25 dB; once silent, it stays so up
        // to -19 dB.
        const auto threshold = running - dropDb (i);
        auto& s = silent[(size_t) i];
        if (level <= floorDb)
            s = 1; // nothing at all is silence whatever came before
        else
            s = s != 0 ? (level <= threshold + hysteresisDb ? 1 : 0) : (level < threshold ? 1 : 0);
    }

    return silent;
}

void SilenceRate::reset()
{
    running = floorDb;
    silent.fill (0);
}

} // namespace harvex
