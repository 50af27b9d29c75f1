#pragma once

#include "data/ExpressionSet.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The phrase archive's two forms: the zip of JSON files that tools/content writes and the build's
// baked copy of what it reads, which loads without inflating or parsing. Neither needs the music
// database, so the build's baking tool links this alone.

namespace harvex
{

/**
    The phrases of a phrase archive (a zip file in memory) that read whole, in archive order,
    without their scales. An archive that does not open or lacks its index gives none; a phrase
    that is missing, does not parse, lacks a member or breaks the timing rules is skipped. Each
    problem is logged. Safe on any thread.
*/
std::vector<ExpressionSet> readPhraseArchive (const void* archiveData, size_t archiveSize);

/** The phrases in the baked form (their scales left out). */
juce::MemoryBlock bakePhrases (const std::vector<ExpressionSet>& sets);

/** The phrases of a baked form, in order; nothing when the data is not a whole baked form or a
    phrase in it breaks the rules the archive reader keeps. Safe on any thread. */
std::optional<std::vector<ExpressionSet>> readBakedPhrases (const void* data, size_t size);

} // namespace harvex
