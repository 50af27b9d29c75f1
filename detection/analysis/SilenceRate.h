#pragma once

#include <array>
#include <vector>

namespace harvex
{

/**
    Whether a frame is silent at each of seven levels. A frame's level is its power in dBFS (a
    full-scale sine reads 0 dB); the running level follows the loudest frames at once and falls
    back slowly. At level i a frame is silent when it lies more than 5 + 10 i dB below the running
    level: index 0 is the least sensitive (a chord 5 dB into its decay is silent), index 6 the
    most sensitive. A silent level turns sounding again only 6 dB above its threshold, so a tone
    hovering at a threshold does not flicker.

    Relative to the running level, a decaying chord keeps sounding while it is within the drop of
    the loudest recent sound, whatever the input's gain.
*/
class SilenceRate
{
public:
    static constexpr int numLevels = 7;
    static constexpr float hysteresisDb = 6.0f;
    static constexpr float releaseDbPerSecond = 2.0f;
    /** The level of an all-zero frame. */
    static constexpr float floorDb = -160.0f;

    /** How far below the running level a frame is silent at this level. */
    static float dropDb (int level) { return 5.0f + 10.0f * (float) level; }

    /** The frame's mean power (sum of squares over the length); 0 for an empty frame. */
    static float instantPower (const std::vector<float>& frame);

    /** The frame's power in dBFS, 10 log10 (2 × mean power), at least floorDb. */
    static float levelDb (const std::vector<float>& frame);

    /** 1 at every level at which the frame is silent, else 0. seconds is the time since the
        previous frame, which the running level falls by. */
    std::array<int, numLevels> process (const std::vector<float>& frame, double seconds);

    /** Back to the start of a stream: no running level, every level sounding. */
    void reset();

    float getRunningLevel() const noexcept { return running; }

private:
    float running = floorDb;
    std::array<int, numLevels> silent{};
};

} // namespace harvex
