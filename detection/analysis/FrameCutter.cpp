/*
 * Holds unconsumed samples in pending between calls, so the frames do not depend on how the stream
 * is split into blocks.
 */
#include "detection/analysis/FrameCutter.h"

namespace harvex
{

FrameCutter::FrameCutter()
{
    reset();
}

void FrameCutter::process (const std::vector<float>& samples, std::vector<std::vector<float>>& frames)
{
    pending.insert (pending.end(), samples.begin(), samples.end());

    size_t start = 0;
    while (pending.size() - start >= (size_t) frameSize)
    {
        frames.emplace_back (pending.begin() + (std::ptrdiff_t) start,
                             pending.begin() + (std::ptrdiff_t) (start + (size_t) frameSize));
        start += (size_t) hopSize;
    }

    // At least half a frame stays behind, because the next frame overlaps the last one by 2048
    // samples.
    pending.erase (pending.begin(), pending.begin() + (std::ptrdiff_t) start);
}

void FrameCutter::reset()
{
    pending.assign ((size_t) frameSize / 2, 0.0f);
}

} // namespace harvex
