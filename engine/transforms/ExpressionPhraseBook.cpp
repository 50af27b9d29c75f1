/*
 * Turns the music database and the expression tables into flat, indexed tables, so that scales and
 * phrases can later be found without building or comparing names. The constructor does all the
 * string work and fixes the order: scales first, then their numerals, then the sorted id list on
 * which findScale depends, and last the tables and phrases that need findScale. Scales are passed
 * around as indices, with -1 for none. moveToScale uses the numeral tables to carry a pitch from
 * one scale to the same degree of another.
 */
#include "engine/transforms/ExpressionPhraseBook.h"

#include "data/ExpressionLibrary.h"
#include "data/ExpressionTables.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <algorithm>
#include <map>

namespace harvex
{

namespace
{
    ExpressionPhraseBook::Folder folderOf (const juce::String& folder)
    {
        using Folder = ExpressionPhraseBook::Folder;

        if (folder == "Rhythms")
            return Folder::rhythms;
        if (folder == "Grooves")
            return Folder::grooves;
        if (folder == "Phrases")
            return Folder::phrases;
        if (folder == "Bass")
            return Folder::bass;
        if (folder == "Melody")
            return Folder::melody;

        return Folder::other;
    }

    ScaleId referenceScaleOf (const ExpressionTables& tables, const ExpressionSet& set)
    {
        // A melody kept under another phrase's subfolder is written in that phrase's scale.
        if (set.folder == "Melody" && set.subfolder != set.name)
        {
            // The key repeats the subfolder as the name, so it finds the set that its subfolder is
            // named after. If that set is missing or null, the melody's own scale counts.
            const auto it = tables.expressionSetsByName.find (set.folder + "-" + set.subfolder + "-" + set.subfolder);

            if (it != tables.expressionSetsByName.end() && it->second != nullptr)
                return it->second->scaleId;
        }

        return set.scaleId;
    }

    // Each family fills seven places per root in this order, 28 in all, so a new entry here also
    // needs room in modeCandidates.
    const char* const candidateFamilies[] = {"Major scale", "Harmonic Minor scale", "Melodic Minor scale (asc)",
                                             "Harmonic Major scale"};
    // Indexed by ChordScale, so the order must match that enumeration.
    const char* const chordScaleNames[] = {"Major scale", "Minor scale", "Locrian mode", "Lydian Augmented #2 scale"};

    ScalePtr scaleOn (int rootPitchClass, const char* typeName)
    {
        const auto note = getNoteForPitchClass (rootPitchClass);
        return note != nullptr ? getScaleByName (note->name + " " + typeName) : nullptr;
    }
} // namespace

ExpressionPhraseBook::ExpressionPhraseBook (const ExpressionTables& tables)
{
    const auto& database = MusicDatabase::get();
    // Keyed by the type object, so the scales of one type on different roots share a single index.
    std::map<const ScaleType*, int> typeIndexOf;
    std::map<juce::String, int> numeralIds;
    std::vector<ScaleTypePtr> typeObjects;

    for (const auto& scale : database.allScales)
    {
        if (scale == nullptr)
            continue;

        const auto type = scale->getScaleType();
        const auto root = scale->getRootNote();

        if (type == nullptr || root == nullptr)
            continue;

        // An already known type keeps its index; only a new one takes the next number, which is
        // its place in typeObjects.
        auto [it, added] = typeIndexOf.emplace (type.get(), (int) typeObjects.size());

        if (added)
            typeObjects.push_back (type);

        ScaleEntry entry;
        // A plain pointer to the database's scale, which this entry does not own.
        entry.scale = scale.get();
        entry.id = scale->getScaleId();
        entry.root = root->pitchClass;
        entry.mask = scale->getPitchClassMask();
        entry.noteCount = (int) scale->getNotes().size();
        entry.typeIndex = it->second;
        scales.push_back (entry);
    }

    // The numerals of each type as it stands on C, which is how scales are compared by degree.
    std::vector<std::array<juce::String, 12>> numeralTexts (typeObjects.size());

    for (size_t t = 0; t < typeObjects.size(); ++t)
    {
        // An entry is added even for a type without a scale on C, since types must stay parallel
        // to typeObjects for typeIndex to be right.
        auto& type = types.emplace_back();
        type.numeralOfOffset.fill (-1);
        const auto onC = getScaleByName ("C " + typeObjects[t]->name);
        type.hasScaleOnC = onC != nullptr;

        if (onC == nullptr)
            continue;

        for (int offset = 0; offset < 12; ++offset)
        {
            const auto numeral = onC->getRomanNumeralOfNote (offset);

            if (numeral.isEmpty())
                continue;

            // Numerals are numbered in the order they first appear. Two types with the same
            // numeral text share its id, which is what makes their degrees comparable.
            auto [it, added] = numeralIds.emplace (numeral, (int) numeralIds.size());
            juce::ignoreUnused (added);
            type.numeralOfOffset[(size_t) offset] = it->second;
            numeralTexts[t][(size_t) offset] = numeral;
        }
    }

    // A second pass, because the table of each type needs a place for every numeral and their
    // number is known only after the first pass.
    for (size_t t = 0; t < types.size(); ++t)
    {
        auto& type = types[t];
        type.pitchClassOfNumeral.assign (numeralIds.size(), -1);

        if (! type.hasScaleOnC)
            continue;

        const auto onC = getScaleByName ("C " + typeObjects[t]->name);

        for (const auto& [numeral, id] : numeralIds)
            if (const auto note = onC->getNoteForNumeral (numeral))
                type.pitchClassOfNumeral[(size_t) id] = note->pitchClass;
    }

    for (size_t i = 0; i < scales.size(); ++i)
        scaleIndexById.emplace_back (scales[i].id, (int) i);

    // Must happen before indexOf is first used below, as findScale searches this list by halves.
    std::sort (scaleIndexById.begin(), scaleIndexById.end(),
               [] (const auto& a, const auto& b) { return a.first < b.first; });

    auto indexOf = [this] (const ScalePtr& scale) { return scale != nullptr ? findScale (scale->getScaleId()) : -1; };

    for (int root = 0; root < 12; ++root)
    {
        auto& candidates = modeCandidates[(size_t) root];
        candidates.fill (-1);
        size_t next = 0;

        for (const auto* family : candidateFamilies)
        {
            auto scale = scaleOn (root, family);

            // The position advances even when a scale is missing, so a gap stays at -1 and later
            // families keep their places: the second always starts at 7, the fourth at 21.
            for (int mode = 0; mode < 7; ++mode, ++next)
            {
                candidates[next] = indexOf (scale);
                scale = scale != nullptr ? scale->getNextModeScale() : nullptr;
            }
        }

        for (size_t f = 0; f < (size_t) ChordScale::count; ++f)
            chordScales[(size_t) root][f] = indexOf (scaleOn (root, chordScaleNames[f]));
    }

    cMajorScale = indexOf (getScaleByName ("C Major scale"));

    phrases.reserve (tables.expressionSetsById.size());

    for (const auto& [id, set] : tables.expressionSetsById)
    {
        juce::ignoreUnused (id);

        if (set == nullptr)
            continue;

        Phrase phrase;
        phrase.uuid = set->uuid;
        phrase.folder = folderOf (set->folder);
        phrase.octaveDiff = set->octaveDiff;
        phrase.ticksPerBeat = set->data.ticksPerBeat;
        phrase.lastPosition = set->data.lastPosition;
        phrase.notes.assign (set->data.allNotes.begin(), set->data.allNotes.end());
        phrase.events.reserve (set->data.events.size());

        for (const auto& e : set->data.events)
            phrase.events.push_back ({e.noteIndex, e.velocity, e.position, e.duration});

        const auto reference = referenceScaleOf (tables, *set);
        // A phrase without a usable reference scale gets -1, for which moveToScale returns pitches
        // unchanged.
        phrase.referenceScale = reference.isNull() ? -1 : findScale (reference);
        phrases.push_back (std::move (phrase));
    }

    // findPhrase relies on this order for its binary search.
    std::sort (phrases.begin(), phrases.end(), [] (const Phrase& a, const Phrase& b) { return a.uuid < b.uuid; });
}

//==============================================================================
const ExpressionPhraseBook::Phrase* ExpressionPhraseBook::findPhrase (const juce::Uuid& uuid) const noexcept
{
    if (uuid.isNull())
        return nullptr;

    const auto it = std::lower_bound (phrases.begin(), phrases.end(), uuid,
                                      [] (const Phrase& p, const juce::Uuid& u) { return p.uuid < u; });
    // The search stops at the first uuid that is not smaller, which may be a different one, hence
    // the comparison.
    return it != phrases.end() && it->uuid == uuid ? &*it : nullptr;
}

int ExpressionPhraseBook::findScale (const ScaleId& id) const noexcept
{
    if (id.isNull())
        return -1;

    const auto it = std::lower_bound (scaleIndexById.begin(), scaleIndexById.end(), id,
                                      [] (const auto& entry, const ScaleId& key) { return entry.first < key; });
    return it != scaleIndexById.end() && it->first == id ? it->second : -1;
}

const ExpressionPhraseBook::ScaleEntry* ExpressionPhraseBook::getScale (int index) const noexcept
{
    // Accepts any index, so the -1 of a failed findScale can be passed straight in and gives a
    // null pointer.
    return juce::isPositiveAndBelow (index, (int) scales.size()) ? &scales[(size_t) index] : nullptr;
}

const std::array<int, ExpressionPhraseBook::candidatesPerRoot>&
ExpressionPhraseBook::getModeCandidates (int rootPitchClass) const noexcept
{
    // Adding 12 before the second remainder brings negative roots into range: -1 becomes 11.
    return modeCandidates[(size_t) (((rootPitchClass % 12) + 12) % 12)];
}

int ExpressionPhraseBook::getChordScale (int rootPitchClass, ChordScale family) const noexcept
{
    return chordScales[(size_t) (((rootPitchClass % 12) + 12) % 12)][(size_t) family];
}

// Moves a pitch in three steps: its offset from the old root, the place of its numeral in the new
// scale, then the new root. If either scale is unknown or its type has no scale on C, the pitch
// comes back as it was.
int ExpressionPhraseBook::moveToScale (int pitch, int fromScale, int toScale, bool moveWithinTritone) const noexcept
{
    const auto* from = getScale (fromScale);
    const auto* to = getScale (toScale);

    if (from == nullptr || to == nullptr)
        return pitch;

    const auto& source = types[(size_t) from->typeIndex];
    const auto& destination = types[(size_t) to->typeIndex];

    if (! source.hasScaleOnC || ! destination.hasScaleOnC)
        return pitch;

    const auto a = from->root;
    const auto b = to->root;
    const auto p = pitch - a;
    const auto g = p % 12; // keeps the sign: a negative offset lies in no scale
    auto moved = p;

    if (g >= 0)
    {
        const auto sourceNumeral = source.numeralOfOffset[(size_t) g];
        const auto destinationNumeral = destination.numeralOfOffset[(size_t) g];

        // A pitch outside the source scale, or one whose numeral is the same in both, keeps its
        // offset and only follows the root.
        if (sourceNumeral >= 0 && sourceNumeral != destinationNumeral)
        {
            const auto pc = destination.pitchClassOfNumeral[(size_t) sourceNumeral];

            // The destination has no such degree. The caller must check for this value before
            // using the result as a pitch.
            if (pc < 0)
                return dropped;

            // Replaces the offset within the octave and keeps the octave: p = 64 has g = 4, and a
            // numeral lying at 3 in the destination gives 3 + 64 - 4 = 63.
            moved = pc + p - g;
        }
    }

    auto k = 0;

    if (moveWithinTritone)
    {
        const auto diff = b - a;
        // Takes the shorter way between the roots, at most six semitones: from root 0 to 9 the
        // offset 63 becomes 63 + 9 - 12 = 60 instead of 72.
        k = diff < -6 ? 1 : (diff > 6 ? -1 : 0);
    }

    return moved + b + 12 * k;
}

} // namespace harvex
