/*
 * Turns the compiled-in scales document into scale types and pairs them with the notes to give the
 * scale list and its lookup tables. Entries pass through makeScaleType into the type list, whose
 * order then fixes the order of the scales under each root. buildScales reads that list, so the
 * types must be loaded before it runs; with no types it builds nothing. The note index is filled
 * separately, because both it and the scales take their notes straight from allNotes().
 */
#include "data/ScaleDatabaseLoader.h"

#include "data/JsonFields.h"

#include "theory/MusicDatabase.h"

#include "HarvexData.h"

#include <future>

namespace harvex
{

namespace
{
    using json::readInt;
    using json::readText;
    using json::readTextList;

    /** The scale type of one document entry, or nullptr (with the reason) when a field is missing or mistyped. */
    ScaleTypePtr makeScaleType (int id, const juce::var& entry, juce::String& problem)
    {
        juce::String name, style, parent, display;
        juce::StringArray formula, altNames;
        int priority = 0, degree = 0;
        juce::Uuid uuid = juce::Uuid::null();

        // The first failed test gives the reason and ends the chain, so an entry with several bad
        // fields reports one. An empty formula is refused, and so is degree 0, while the priority
        // may be any integer.
        if (! entry.isObject())
            problem = "is not an object";
        else if (! readText (entry, "name", name))
            problem = "has no text \"name\"";
        else if (! readText (entry, "style", style))
            problem = "has no text \"style\"";
        else if (! readTextList (entry, "formula", formula) || formula.isEmpty())
            problem = "has no list of texts \"formula\"";
        else if (! readTextList (entry, "alt names", altNames))
            problem = "has no list of texts \"alt names\"";
        else if (! readInt (entry, "priority", priority))
            problem = "has no integer \"priority\"";
        else if (! readText (entry, "parent scale", parent))
            problem = "has no text \"parent scale\"";
        else if (! readText (entry, "modDisplayName", display))
            problem = "has no text \"modDisplayName\"";
        else if (! readInt (entry, "degree", degree) || degree < 1)
            problem = "has no degree from 1";
        else if (! json::readUuid (entry, "uuid", uuid))
            problem = "has no valid \"uuid\"";

        if (problem.isNotEmpty())
            return {};

        // Lower case makes "Major" and "MAJOR" one parent text, so their modes meet in one family.
        // The name keeps its case.
        return std::make_shared<const ScaleType> (id, name, formula, priority, altNames, style, degree,
                                                  parent.toLowerCase(), display.toLowerCase(), uuid);
    }
} // namespace

//==============================================================================
void buildNoteNameIndex (MusicDatabase& db)
{
    for (const auto& note : allNotes())
    {
        db.notesByName[note->name] = note;
        db.notesByName[note->flatName] = note;
        db.notesByName[note->sharpName] = note;
        db.notesByPitchClass[note->pitchClass] = note;
    }
}

void loadScaleTypesFromJson (MusicDatabase& db)
{
    loadScaleTypesFromJson (db, juce::String::fromUTF8 (HarvexData::scales_json, HarvexData::scales_jsonSize));
}

void loadScaleTypesFromJson (MusicDatabase& db, const juce::String& documentText)
{
    // Ids are taken from the list's size, so emptying it makes them start at 0 again.
    db.scaleTypes.clear();

    json::forEachCatalogueEntry (documentText, "[WARN]MusicDatabase:: ", "scale",
                                 [&db] (const juce::Identifier&, const juce::var& entry)
                                 {
                                     juce::String problem;
                                     // Ids follow the accepted entries, so an id is always the type's position.
                                     const auto type = makeScaleType ((int) db.scaleTypes.size(), entry, problem);

                                     // A refused entry does not grow the list: of three entries
                                     // with a bad second one, the others get ids 0 and 1.
                                     if (type != nullptr)
                                     {
                                         db.scaleTypes.push_back (type);
                                         // emplace leaves an earlier type of the same name in
                                         // place, whereas the assignment below lets the last type
                                         // of a family and degree win.
                                         db.scaleTypesByName.emplace (type->name, type);
                                         db.modesByParentScale[type->parentScale][type->degree] = type;
                                     }

                                     return problem;
                                 });
}

void buildScales (MusicDatabase& db)
{
    db.allScales.clear();

    // Building the scales is most of the cost and each reads only its root and type, so they build
    // on a few threads at once; the tables then take them one by one in root and type order.
    const auto& roots = allNotes();
    // May be 0; built is then empty and no loop body runs, so nothing divides by it.
    const auto perRoot = db.scaleTypes.size();
    // Sized up front so that the threads write to separate slots without a lock or a reallocation.
    // With 50 types, slot 103 is root 2 and type 3.
    std::vector<ScalePtr> built (roots.size() * perRoot);
    const auto build = [&] (size_t begin, size_t end)
    {
        for (auto i = begin; i < end; ++i)
            built[i] = std::make_shared<Scale> (roots[i / perRoot], db.scaleTypes[i % perRoot]);
    };

    constexpr size_t parts = 3;
    // Declared after built, so it is destroyed first: a future from std::async waits in its
    // destructor, which keeps the slots alive for the threads even if an exception leaves this
    // function.
    std::vector<std::future<void>> others;

    // Multiplying before dividing makes the ranges meet exactly: 100 scales split into 0-33, 33-66
    // and 66-100, the first of them built on this thread.
    for (size_t part = 1; part < parts; ++part)
        others.push_back (
            std::async (std::launch::async, build, built.size() * part / parts, built.size() * (part + 1) / parts));

    build (0, built.size() / parts);

    // get also rethrows what a build threw, so the tables below see complete slots only.
    for (auto& other : others)
        other.get();

    db.allScales.reserve (built.size());

    for (size_t i = 0; i < built.size(); ++i)
    {
        const auto& root = roots[i / perRoot];
        const auto& type = db.scaleTypes[i % perRoot];
        auto& scale = built[i];
        const juce::ScopedLock sl (scale->getLock());
        const auto typeName = " " + type->name;

        db.allScales.push_back (scale);
        db.scalesById[{root->uuid, type->uuid}] = scale;
        db.scalesByName[root->name + typeName] = scale;

        // A black root is also entered under its flat and sharp spellings, all leading to the same
        // scale object; other roots are found by their name alone.
        if (root->isBlack)
        {
            db.scalesByName[root->flatName + typeName] = scale;
            db.scalesByName[root->sharpName + typeName] = scale;
        }
    }
}

} // namespace harvex
