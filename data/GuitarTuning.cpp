#include "data/GuitarTuning.h"

#include "HarvexData.h"

namespace harvex
{

std::map<int, GuitarTuning> tunings;

void loadTunings()
{
    loadTunings (juce::String::fromUTF8 (HarvexData::tunings_json, HarvexData::tunings_jsonSize));
}

void loadTunings (const juce::String& documentText)
{
    clearTunings();

    const auto document = juce::JSON::parse (documentText);
    const auto* entries = document.getArray();

    if (entries == nullptr)
    {
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: tunings document is not a JSON array; no tunings");
        return;
    }

    for (const auto& entry : *entries)
    {
        const auto& id = entry["id"];

        if (! (id.isInt() || id.isInt64()))
        {
            juce::Logger::writeToLog ("[WARN]ContentLibrary:: skipped a tuning without a numeric id");
            continue;
        }

        GuitarTuning tuning;
        tuning.uuid = juce::Uuid();
        tuning.name = entry["name"].toString();
        tuning.category = entry["category"].toString();
        tuning.id = (int) id;

        if (const auto* pitches = entry["openStringMIDIPitchs"].getArray())
            for (const auto& pitch : *pitches)
                tuning.openStringPitches.push_back ((int) pitch);

        tunings[tuning.id] = std::move (tuning);
    }
}

void clearTunings()
{
    tunings.clear();
}

GuitarTuning getTuning (int id)
{
    const auto it = tunings.find (id);
    return it != tunings.end() ? it->second : GuitarTuning{{}, {}, juce::Uuid(), 0, {}};
}

} // namespace harvex
