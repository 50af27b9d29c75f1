#pragma once

#include "theory/Note.h"

#include <string>
#include <vector>

namespace harvex::test
{

/** Note names joined by spaces, "null" for a missing note: compact expectations for note lists. */
inline juce::String noteNames (const std::vector<NotePtr>& notes)
{
    juce::StringArray names;

    for (const auto& n : notes)
        names.add (n != nullptr ? n->name : "null");

    return names.joinIntoString (" ");
}

/** Pitches joined by spaces, e.g. "60 64 67". */
inline std::string text (const std::vector<int>& pitches)
{
    juce::StringArray parts;

    for (const auto p : pitches)
        parts.add (juce::String (p));

    return parts.joinIntoString (" ").toStdString();
}

} // namespace harvex::test
