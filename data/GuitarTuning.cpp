/*
 * Fills the tuning table from a JSON array, skipping entries without a usable id, and looks
 * tunings up by that id in the live table.
 */
#include "data/GuitarTuning.h"

#include "data/GuitarTunings.h"
#include "data/JsonFields.h"

#include "HarvexData.h"

namespace harvex
{

void loadTunings (GuitarTunings& table)
{
    loadTunings (table, juce::String::fromUTF8 (HarvexData::tunings_json, HarvexData::tunings_jsonSize));
}

void loadTunings (GuitarTunings& table, const juce::String& documentText)
{
    // Cleared before parsing, so a document that is no array leaves an empty table, not the
    // previous tunings.
    table.clear();

    const auto document = juce::JSON::parse (documentText);
    const auto* entries = document.getArray();

    if (entries == nullptr)
    {
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: tunings document is not a JSON array; no tunings");
        return;
    }

    for (const auto& entry : *entries)
    {
        GuitarTuning tuning;

        if (! json::readInt (entry, "id", tuning.id))
        {
            juce::Logger::writeToLog ("[WARN]ContentLibrary:: skipped a tuning without a numeric id");
            continue;
        }

        // Only the id is required: a missing name or category reads as an empty string, and
        // missing pitches leave the list empty.
        tuning.name = entry["name"].toString();
        tuning.category = entry["category"].toString();

        if (const auto* pitches = entry["openStringMIDIPitchs"].getArray())
            for (const auto& pitch : *pitches)
                tuning.openStringPitches.push_back ((int) pitch);

        // A repeated id replaces the earlier tuning.
        table.tunings[tuning.id] = std::move (tuning);
    }
}

// Returns a copy, and a default tuning for an unknown id.
GuitarTuning getTuning (int id)
{
    const auto& tunings = GuitarTunings::get().tunings;
    const auto it = tunings.find (id);
    return it != tunings.end() ? it->second : GuitarTuning{};
}

} // namespace harvex
