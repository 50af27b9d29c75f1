/*
 * Reads chord sets from a JSON document into lookup tables and turns stored sets into chords.
 * Loading walks the document's groups, makes a ChordSet of each entry that has a usable voicing,
 * and files it by group under a running index and its uuid. fileChordSets starts by clearing the
 * tables, so the user's sets must be added after it, as loadChordSets does. A set is later found
 * from uuid to index to set, and its voicings become chords either as they stand or moved to
 * another scale.
 */
#include "data/ChordSetLoader.h"

#include "data/JsonTree.h"
#include "data/UserChordSets.h"
#include "theory/ChordIdentification.h"
#include "theory/MovePitchesToScale.h"
#include "theory/ScaleRanking.h"

#include "HarvexData.h"

#include <cstring>

namespace harvex
{

namespace
{
    const char* const voicingsGroup = "Voicings";
    const char* const songSetsGroup = "Song Sets";
    const char* const artistSetsGroup = "Artist Sets";
    const char* const communityGroup = "Community";

    std::vector<int> readIntervals (const JsonTree& json, int voicing)
    {
        std::vector<int> intervals;
        // A negative node means there is none. It fails the isArray test below, so the list stays
        // empty and the caller skips this voicing.
        const auto values = json.isObject (voicing) ? json.member (voicing, "intervals") : -1;

        if (json.isArray (values))
        {
            intervals.reserve ((size_t) json.size (values));

            // A number that is not stored as an integer is cut towards zero, so 3.7 reads as 3.
            for (auto v = json.firstChild (values); v >= 0; v = json.nextSibling (v))
                intervals.push_back (json.isInteger (v) ? (int) json.integer (v) : (int) json.number (v));
        }

        return intervals;
    }

    /** The first-ranked scale of the chords, from a detection record made for them alone; all
        zero when no scale holds any of their notes. */
    ScaleId findScaleOfChords (const std::vector<ChordPtr>& chords)
    {
        const auto results = rankScalesOfChords (chords);

        // The best result may carry no scale, so it is tested before its id is read.
        if (results.empty() || results.front()->getScale() == nullptr)
            return {};

        return results.front()->getScale()->getScaleId();
    }

    // The group name alone picks the tables. Artist and community sets share one pair, and a set
    // from a group not named here is not filed at all. A map's emplace keeps what is there: if two
    // song sets have the same uuid, both are in songSets, but the uuid leads to the first.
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
            // The scale is worked out once while loading, from the set's chords at octave 3, and
            // stored under the same index as the set.
            tables.voicingSetScales.emplace (index, findScaleOfChords (makeChordsOfSet (set, 3)));
            tables.voicingSetsByUuid.emplace (set->uuid, index);
        }
    }

    // Null is returned both for an unknown uuid and for an index that has no set.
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
    JsonTree document;
    // Points into documentText, which the caller's reference keeps alive for the whole call.
    const auto utf8 = documentText.toRawUTF8();

    // A failed parse is logged but does not end the function, because fileChordSets must still run
    // to clear the tables.
    if (! document.parse (utf8, std::strlen (utf8)))
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: chord-set document is not JSON :: " + document.getError());

    fileChordSets (tables, document);
}

// Parses the compiled-in document without filing it, for a later call to fileChordSets. The caller
// owns the tree. It is not null even when parsing failed, so a null test does not reveal a
// failure.
std::unique_ptr<JsonTree> readChordSetsDocument()
{
    auto document = std::make_unique<JsonTree>();

    if (! document->parse (HarvexData::chordsets_json, (size_t) HarvexData::chordsets_jsonSize))
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: chord-set document is not JSON :: " + document->getError());

    return document;
}

void fileChordSets (ChordSetTables& tables, const JsonTree& json)
{
    // Cleared before the root is checked, so a document of the wrong shape leaves empty tables and
    // not the sets of an earlier load.
    tables.clear();

    const auto root = json.root();

    if (! json.isObject (root))
    {
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: chord-set document is not a JSON object; no built-in sets");
        return;
    }

    // A text member as a var would read it: numbers spelled out, anything else empty.
    const auto textOf = [&json] (int object, std::string_view name)
    {
        const auto value = json.member (object, name);

        if (value < 0)
            return juce::String();

        switch (json.kind (value))
        {
            case JsonTree::Kind::string:
                return json.text (value);
            case JsonTree::Kind::integer:
                return juce::String (json.integer (value));
            case JsonTree::Kind::number:
                return juce::String (json.number (value));
            case JsonTree::Kind::null:
            case JsonTree::Kind::boolean:
            case JsonTree::Kind::array:
            case JsonTree::Kind::object:
                break;
        }

        return juce::String();
    };

    // Counts on across the groups, so no two sets of the document share an index. Skipped entries
    // take no number: if the second of three entries has no voicings, the other two get 1 and 2.
    int nextIndex = 1;

    for (auto group = json.firstChild (root); group >= 0; group = json.nextSibling (group))
    {
        // A repeated group name counts by its last value, as with the other members.
        if (json.member (root, json.key (group)) != group || ! json.isArray (group))
            continue;

        const auto key = json.key (group);
        const auto groupName = juce::String::fromUTF8 (key.data(), (int) key.size());

        for (auto entry = json.firstChild (group); entry >= 0; entry = json.nextSibling (entry))
        {
            if (! json.isObject (entry))
                continue;

            // The entry's type is given to each of its voicings as well as to the set.
            const auto type = textOf (entry, "type");
            std::vector<VoicingPtr> voicings;
            const auto entryVoicings = json.member (entry, "voicings");

            if (json.isArray (entryVoicings))
            {
                for (auto v = json.firstChild (entryVoicings); v >= 0; v = json.nextSibling (v))
                {
                    auto intervals = readIntervals (json, v);

                    if (! intervals.empty())
                        voicings.push_back (std::make_shared<const Voicing> (std::move (intervals), type, 0, 0));
                }
            }

            // One bad voicing costs only itself; the entry is dropped when none is left.
            if (voicings.empty())
                continue;

            // Dashes are removed from the uuid before it is parsed, so its dashed and plain
            // spellings give the same id.
            const auto set = std::make_shared<ChordSet> (
                textOf (entry, "name"), std::move (voicings), groupName, textOf (entry, "subfolder"),
                juce::Uuid (textOf (entry, "uuid").removeCharacters ("-")), nextIndex, type, textOf (entry, "category"),
                textOf (entry, "source"), juce::String());

            fileSet (tables, groupName, set);
            ++nextIndex;
        }
    }
}

// Looks through the song sets, then the artist and community sets, then the user's, so a uuid
// present in several tables gives the set from the earliest. The voicing sets are not searched.
ChordSetPtr getChordSetByUuid (const juce::Uuid& uuid)
{
    const auto& tables = ChordSetTables::get();

    if (auto set = findIn (tables.songSetsByUuid, tables.songSets, uuid))
        return set;

    if (auto set = findIn (tables.artistSetsByUuid, tables.artistSets, uuid))
        return set;

    return findIn (tables.userSetsByUuid, tables.userSets, uuid);
}

// Gives one chord for each voicing, in the set's order, so chord n belongs to voicing n. A null
// set gives an empty list.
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

// Builds each voicing on the source scale, moves its pitches to the target scale and identifies
// the chord afresh from the moved notes. A voicing whose notes identify no chord is left out, so
// the result can be shorter than the set and its positions need not match those of
// makeChordsOfSet.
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

        // The velocities come from the chord before the move and are paired with the moved pitches
        // by position.
        if (auto identified = identifyChordFromNotes (PlayableItem (moved, chord.getVelocities())))
            chords.push_back (std::move (identified));
    }

    return chords;
}

} // namespace harvex
