/*
 * Converts scale ids to and from their saved text and compares them. Writing joins the two uuids
 * with a comma and reading splits at the first comma, so the halves must keep their order.
 */
#include "theory/ScaleId.h"

namespace harvex
{

namespace
{
    juce::Uuid uuidFromText (const juce::String& text)
    {
        return text.isEmpty() ? juce::Uuid::null() : juce::Uuid (text.removeCharacters ("-"));
    }
} // namespace

ScaleId makeScaleId (const juce::String& rootNoteUuid, const juce::String& scaleTypeUuid)
{
    return {uuidFromText (rootNoteUuid), uuidFromText (scaleTypeUuid)};
}

ScaleId ScaleId::fromVar (const juce::var& value)
{
    const auto text = value.toString();
    if (text.isEmpty())
        return {};

    const auto comma = text.indexOfChar (',');
    if (comma < 0)
        return makeScaleId (text, {});

    return makeScaleId (text.substring (0, comma), text.substring (comma + 1));
}

juce::String ScaleId::toString() const
{
    return rootNoteUuid.toString() + "," + scaleTypeUuid.toString();
}

bool ScaleId::isNull() const noexcept
{
    // Null is wider than equality with the all-zero id: a root with a zero type is null, yet
    // operator== tells it apart.
    return rootNoteUuid.isNull() || scaleTypeUuid.isNull();
}

bool ScaleId::operator== (const ScaleId& other) const noexcept
{
    return rootNoteUuid == other.rootNoteUuid && scaleTypeUuid == other.scaleTypeUuid;
}

bool ScaleId::operator!= (const ScaleId& other) const noexcept
{
    return ! operator== (other);
}

bool ScaleId::operator<(const ScaleId& other) const noexcept
{
    // Types decide only between equal roots, so ids sharing a root sort next to each other.
    if (rootNoteUuid != other.rootNoteUuid)
        return rootNoteUuid < other.rootNoteUuid;

    return scaleTypeUuid < other.scaleTypeUuid;
}

} // namespace harvex
