#pragma once

#include <array>
#include <vector>

namespace harvex
{

/**
    Whether a frame is silent at each of seven levels, -10 dB down to -130 dB in steps of 20 dB:
    a frame is silent at a level when its mean power is below that level's threshold. Index 0 is
    the least sensitive level (most frames count as silent), index 6 the most sensitive.
*/
class SilenceRate
{
public:
    static constexpr int numLevels = 7;

    /** The thresholds, 10^(dB / 20) for dB = -10, -30, ..., -130. */
    static const std::array<float, numLevels>& getThresholds();

    /** The frame's mean power (sum of squares over the length); 0 for an empty frame. */
    static float instantPower (const std::vector<float>& frame);

    /** 1 at every level whose threshold the frame's power is below, else 0. */
    static std::array<int, numLevels> process (const std::vector<float>& frame);
};

} // namespace harvex
