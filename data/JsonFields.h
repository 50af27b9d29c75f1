#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace harvex::json
{

/** Typed reads of one field of a JSON object: false when the field is missing or of another type. */
bool readText (const juce::var& object, const char* field, juce::String& out);
bool readInt (const juce::var& object, const char* field, int& out);
bool readTextList (const juce::var& object, const char* field, juce::StringArray& out);

/** A uuid written as 32 hex digits, dashes allowed; the null uuid is refused. */
bool readUuid (const juce::var& object, const char* field, juce::Uuid& out);

/**
    Parses a catalogue document (one JSON object of named entries) and hands every entry to
    readEntry, in document order. readEntry returns an empty text when it took the entry, or the
    reason it refused it; refused entries and a document that is not an object are logged under
    logPrefix. Returns false when the document itself could not be read.
*/
bool forEachCatalogueEntry (const juce::String& documentText,
                            const juce::String& logPrefix,
                            const juce::String& entryKind,
                            const std::function<juce::String (const juce::Identifier& name, const juce::var& entry)>& readEntry);

} // namespace harvex::json
