#pragma once

namespace harvex
{

/** The process-wide step (-1, 0 or 1 and between) that every interface font adds to its size.
    Written on the message thread, read by any view. */
float getGlobalFontSizeOffset() noexcept;

/** Stores the offset limited to -1..1; a value that is not a number stores 0. */
void setGlobalFontSizeOffset (float offset) noexcept;

} // namespace harvex
