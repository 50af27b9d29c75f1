#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

/**
    Names one scale by its root note and its scale type. The state, the progression files and the
    sync messages store scales this way, so the text form is part of the saved format.

    The all-zero id stands for "no scale"; an id with either half zero is null.
*/
struct ScaleId
{
    juce::Uuid rootNoteUuid{juce::Uuid::null()};
    juce::Uuid scaleTypeUuid{juce::Uuid::null()};

    //==============================================================================
    /** Reads the text form: root digits, a comma, type digits. Any text is accepted; what is not
        hexadecimal is skipped, so bad text gives a partial or null id. */
    static ScaleId fromVar (const juce::var& value);

    /** The 65-character text form; a null id writes its zero bytes too. */
    juce::String toString() const;

    bool isNull() const noexcept;

    bool operator== (const ScaleId& other) const noexcept;
    bool operator!= (const ScaleId& other) const noexcept;

    /** By root, then type, each byte by byte as unsigned values. */
    bool operator<(const ScaleId& other) const noexcept;
};

/** Builds an id from two uuid texts, dashed or plain; missing digits leave zero bytes. */
ScaleId makeScaleId (const juce::String& rootNoteUuid, const juce::String& scaleTypeUuid);

} // namespace harvex
