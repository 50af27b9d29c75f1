#include "data/ChordSetLoader.h"

#include "data/UserChordSets.h"
#include "theory/ChordIdentification.h"
#include "theory/MovePitchesToScale.h"
#include "theory/ScaleRanking.h"

#include "HarvexData.h"

namespace harvex
{

namespace
{
    const char* const voicingsGroup = "Voicings";
    const char* const songSetsGroup = "Song Sets";
    const char* const artistSetsGroup = "Artist Sets";
    const char* const communityGroup = "Community";

    std::vector<int> readIntervals (const juce::var& voicing)
    {
        static const juce::Identifier intervalsName ("intervals");
        std::vector<int> intervals;

        if (const auto* values = voicing[intervalsName].getArray())
        {
            intervals.reserve ((size_t) values->size());

            for (const auto& v : *values)
                intervals.push_back ((int) v);
        }

        return intervals;
    }

    /** The first-ranked scale of the chords, from a detection record made for them alone; all
        zero when no scale holds any of their notes. */
    ScaleId findScaleOfChords (const std::vector<ChordPtr>& chords)
    {
        const auto results = rankScalesOfChords (chords);

        if (results.empty() || results.front()->getScale() == nullptr)
            return {};

        return results.front()->getScale()->getScaleId();
    }

    void fileSet (ChordSetTables& tables, const juce::String& group, const ChordSetPtr& set)
    {
        const auto index = (int) set->index;

        if (group == songSetsGroup)
        {
            tables.songSets.emplace (index, set);
            tables.songSetsByUuid.emplace (set->uuid, index);
        }
        else if (group == artistSetsGroup || group == communityGroup)
        {
            tables.artistSets.emplace (index, set);
            tables.artistSetsByUuid.emplace (set->uuid, index);
        }
        else if (group == voicingsGroup)
        {
            tables.voicingSets.emplace (index, set);
            tables.voicingSetScales.emplace (index, findScaleOfChords (makeChordsOfSet (set, 3)));
            tables.voicingSetsByUuid.emplace (set->uuid, index);
        }
    }

    ChordSetPtr findIn (const std::map<juce::Uuid, int>& byUuid, const std::map<int, ChordSetPtr>& sets,
                        const juce::Uuid& uuid)
    {
        const auto index = byUuid.find (uuid);

        if (index == byUuid.end())
            return {};

        const auto set = sets.find (index->second);
        return set != sets.end() ? set->second : ChordSetPtr();
    }
} // namespace

//==============================================================================
void loadChordSets (ChordSetTables& tables, const juce::File& setsFolder)
{
    loadChordSetsFromJson (tables);
    loadUserChordSets (tables, setsFolder);
}

void loadChordSetsFromJson (ChordSetTables& tables)
{
    loadChordSetsFromJson (tables, juce::String::fromUTF8 (HarvexData::chordsets_json, HarvexData::chordsets_jsonSize));
}

void loadChordSetsFromJson (ChordSetTables& tables, const juce::String& documentText)
{
    tables.clear();

    const auto document = juce::JSON::parse (documentText);
    auto* groups = document.getDynamicObject();

    if (groups == nullptr)
    {
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: chord-set document is not a JSON object; no built-in sets");
        return;
    }

    int nextIndex = 1;

    for (const auto& group : groups->getProperties())
    {
        const auto groupName = group.name.toString();
        const auto* sets = group.value.getArray();

        if (sets == nullptr)
            continue;

        // Named once: each lookup by a plain text would find its name in the string pool again.
        static const juce::Identifier typeName ("type"), voicingsName ("voicings"), nameName ("name"),
            subfolderName ("subfolder"), uuidName ("uuid"), categoryName ("category"), sourceName ("source");

        for (const auto& entry : *sets)
        {
            const auto type = entry[typeName].toString();
            std::vector<VoicingPtr> voicings;

            if (const auto* entryVoicings = entry[voicingsName].getArray())
            {
                for (const auto& v : *entryVoicings)
                {
                    auto intervals = readIntervals (v);

                    if (! intervals.empty())
                        voicings.push_back (std::make_shared<const Voicing> (std::move (intervals), type, 0, 0));
                }
            }

            if (voicings.empty())
                continue;

            const auto set = std::make_shared<ChordSet> (
                entry[nameName].toString(), std::move (voicings), groupName, entry[subfolderName].toString(),
                juce::Uuid (entry[uuidName].toString().removeCharacters ("-")), nextIndex, type,
                entry[categoryName].toString(), entry[sourceName].toString(), juce::String());

            fileSet (tables, groupName, set);
            ++nextIndex;
        }
    }
}

ChordSetPtr getChordSetByUuid (const juce::Uuid& uuid)
{
    const auto& tables = ChordSetTables::get();

    if (auto set = findIn (tables.songSetsByUuid, tables.songSets, uuid))
        return set;

    if (auto set = findIn (tables.artistSetsByUuid, tables.artistSets, uuid))
        return set;

    return findIn (tables.userSetsByUuid, tables.userSets, uuid);
}

std::vector<ChordPtr> makeChordsOfSet (const std::shared_ptr<const ChordSet>& set, int octave)
{
    std::vector<ChordPtr> chords;

    if (set == nullptr)
        return chords;

    chords.reserve (set->voicings.size());

    for (const auto& voicing : set->voicings)
        chords.push_back (std::make_shared<Chord> (voicing, octave, 0));

    return chords;
}

std::vector<ChordPtr> makeChordsOfSetInScale (const std::shared_ptr<const ChordSet>& set, const ScalePtr& source,
                                              const ScalePtr& target, int octave, bool nearest)
{
    std::vector<ChordPtr> chords;

    if (set == nullptr)
        return chords;

    for (const auto& voicing : set->voicings)
    {
        const Chord chord (source, voicing, octave, 0);
        const auto moved = movePitchesToScale (chord.getPitches (true), source, target, nearest);

        if (auto identified = identifyChordFromNotes (PlayableItem (moved, chord.getVelocities())))
            chords.push_back (std::move (identified));
    }

    return chords;
}

} // namespace harvex
