/*
 * Fills a MusicDatabase with chord types read from a JSON document, then derives two lookups from
 * them. Each entry is checked field by field, and an accepted one goes into the list, the names
 * and the ids together. buildChordsByNote and buildChordShapeDictionary both walk db.chordTypes,
 * so the types have to be loaded before either of them runs.
 */
#include "data/ChordDatabaseLoader.h"

#include "data/JsonFields.h"

#include "theory/Chord.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"

#include "HarvexData.h"

#include <algorithm>

namespace harvex
{

namespace
{
    using json::readText;
    using json::readTextList;

    // Positions count from 0: for a formula of four tones, 0 to 3 pass and 4 fails. An empty array
    // is accepted, a missing field is not. Values are appended as they are read, so after a
    // failure out may hold those before the bad one, and the caller must not use it.
    bool readPositions (const juce::var& object, const char* field, int formulaLength, std::vector<int>& out)
    {
        const auto* array = object[field].getArray();

        if (array == nullptr)
            return false;

        for (const auto& item : *array)
        {
            if (! (item.isInt() || item.isInt64()))
                return false;

            const auto p = (int) item;

            if (p < 0 || p >= formulaLength)
                return false;

            out.push_back (p);
        }

        return true;
    }

    /** The chord type of one document entry, or nullptr (with the reason) when a field is missing or mistyped. */
    ChordTypePtr makeChordType (int id, const juce::var& entry, juce::String& problem)
    {
        juce::String name, subscript, superscript;
        juce::StringArray formula;
        std::vector<int> optional;
        // Indexing a var that is no object, or lacks the member, gives a void var, so this line
        // may come before the isObject tests below.
        const auto& notation = entry["notation"];

        // The chain stops at the first failure, so one reason is reported for each entry. The
        // order matters too: the optional positions are checked against the length of a formula
        // that has already been read.
        if (! entry.isObject())
            problem = "is not an object";
        else if (! readText (entry, "name", name))
            problem = "has no text \"name\"";
        else if (! readTextList (entry, "formula", formula) || formula.isEmpty())
            problem = "has no list of texts \"formula\"";
        else if (! readPositions (entry, "optional", formula.size(), optional))
            problem = "has no list of formula positions \"optional\"";
        else if (! notation.isObject())
            problem = "has no object \"notation\"";
        else if (! notation["isMinor"].isBool())
            problem = "has no flag \"notation\".\"isMinor\"";
        else if (! readText (notation, "subscript", subscript))
            problem = "has no text \"notation\".\"subscript\"";
        else if (! readText (notation, "superscript", superscript))
            problem = "has no text \"notation\".\"superscript\"";

        if (problem.isNotEmpty())
            return {};

        return std::make_shared<const ChordType> (id, name, formula, optional, (bool) notation["isMinor"], subscript,
                                                  superscript);
    }
} // namespace

//==============================================================================
void loadChordTypesFromJson (MusicDatabase& db)
{
    loadChordTypesFromJson (db, juce::String::fromUTF8 (HarvexData::chords_json, HarvexData::chords_jsonSize));
}

void loadChordTypesFromJson (MusicDatabase& db, const juce::String& documentText)
{
    db.chordTypes.clear();

    json::forEachCatalogueEntry (documentText, "[WARN]MusicDatabase:: ", "chord",
                                 [&db] (const juce::Identifier&, const juce::var& entry)
                                 {
                                     juce::String problem;
                                     // Ids follow the accepted entries, so an id is always the type's position.
                                     const auto type = makeChordType ((int) db.chordTypes.size(), entry, problem);

                                     // A rejected entry adds nothing and uses up no id: if the
                                     // second of three entries fails, the other two get the ids 0
                                     // and 1.
                                     if (type != nullptr)
                                     {
                                         db.chordTypes.push_back (type);
                                         db.chordTypesByName.emplace (type->name, type);
                                         db.chordTypesById.emplace (type->id, type);
                                     }

                                     // Empty for an accepted entry, else the reason for skipping
                                     // it.
                                     return problem;
                                 });
}

// Asks for all chords in one batch, ordered by note and then by type, and deals the results out in
// the same order. This relies on getCachedChordsByName returning one element for each name, in the
// order of the names.
void buildChordsByNote (MusicDatabase& db)
{
    db.chordsByRootNote.clear();

    // The lists only read their chords, so they share the cached ones instead of copies.
    std::vector<std::pair<juce::String, juce::String>> names;
    names.reserve (allNotes().size() * db.chordTypes.size());

    for (const auto& note : allNotes())
        for (const auto& type : db.chordTypes)
            names.emplace_back (note->name, type->name);

    const auto chords = getCachedChordsByName (names);
    // Runs on across the notes and is not reset: with 40 chord types, the chords of the second
    // note start at element 40.
    size_t next = 0;

    for (const auto& note : allNotes())
    {
        // The index operator creates the note's list, so a note has an entry even if none of its
        // chords could be made.
        auto& list = db.chordsByRootNote[note];
        list.reserve (db.chordTypes.size());

        // next moves on for a null chord as well; otherwise one gap would shift the later chords
        // to the wrong note.
        for (size_t t = 0; t < db.chordTypes.size(); ++t, ++next)
            if (chords[next] != nullptr)
                list.push_back (chords[next]);
    }
}

void buildChordShapeDictionary (const MusicDatabase& db)
{
    std::vector<ChordShapeDictionary::Entry> entries;

    // A type adds one entry for each of its variants, all with the same id, and none if it has no
    // variants.
    for (const auto& type : db.chordTypes)
        for (const auto& shape : type->variants)
            entries.emplace_back (intervalsToKeyBytes (shape), type->id);

    // Stable, so that of the keys several types share the last type in catalogue order decides.
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const auto& a, const auto& b) { return shapeKeyLess (a.first, b.first); });

    ChordShapeDictionary::build (entries);
}

} // namespace harvex
