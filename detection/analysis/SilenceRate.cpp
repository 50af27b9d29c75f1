#include "detection/analysis/SilenceRate.h"

#include <cmath>

namespace harvex
{

const std::array<float, SilenceRate::numLevels>& SilenceRate::getThresholds()
{
    static const auto thresholds = []
    {
        std::array<float, numLevels> t{};
        for (int i = 0; i < numLevels; ++i)
            t[(size_t) i] = (float) std::pow (10.0, (-10.0 - 20.0 * i) * 0.5 / 10.0);
        return t;
    }();
    return thresholds;
}

float SilenceRate::instantPower (const std::vector<float>& frame)
{
    if (frame.empty())
        return 0.0f;

    double sum = 0.0;
    for (auto x : frame)
        sum += (double) x * x;
    return (float) (sum / (double) frame.size());
}

std::array<int, SilenceRate::numLevels> SilenceRate::process (const std::vector<float>& frame)
{
    const auto power = instantPower (frame);
    std::array<int, numLevels> silent{};

    for (size_t i = 0; i < silent.size(); ++i)
        silent[i] = power < getThresholds()[i] ? 1 : 0;

    return silent;
}

} // namespace harvex
