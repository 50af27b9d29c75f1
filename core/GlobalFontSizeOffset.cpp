/*
 * Keeps the font size offset in one atomic, so threads can set and read it without a lock.
 */
#include "core/GlobalFontSizeOffset.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>

namespace harvex
{

namespace
{
    std::atomic<float> fontSizeOffset{0.0f};
}

float getGlobalFontSizeOffset() noexcept
{
    return fontSizeOffset.load();
}

void setGlobalFontSizeOffset (float offset) noexcept
{
    // NaN would pass through jlimit unchanged, hence the check first; infinity also stores 0,
    // while 3.0 stores 1.
    fontSizeOffset = std::isfinite (offset) ? juce::jlimit (-1.0f, 1.0f, offset) : 0.0f;
}

} // namespace harvex
