#include "progression/ExpressionScaleIndex.h"

#include "theory/MusicDatabase.h"

namespace harvex
{

ScaleId scaleIdFromIndex (int index)
{
    const auto& types = MusicDatabase::get().scaleTypes;
    const auto& notes = allNotes();

    if (types.empty() || notes.empty())
        return {};

    const auto numTypes = static_cast<juce::int64> (types.size());
    const auto numScales = numTypes * static_cast<juce::int64> (notes.size());

    // The menu offers exactly the scales; anything else (a damaged state) must not index past the notes.
    const auto position = index >= 1 && index <= numScales ? static_cast<juce::int64> (index) - 1 : 0;

    const auto& type = types[static_cast<size_t> (position % numTypes)];
    const auto& note = notes[static_cast<size_t> (position / numTypes)];

    if (type == nullptr || note == nullptr)
        return {};

    return ScaleId{note->uuid, type->uuid};
}

} // namespace harvex
