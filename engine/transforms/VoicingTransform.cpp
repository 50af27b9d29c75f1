/*
 * Re-voices an item: it finds the chord for the item's distinct pitches and name, voices it with a
 * copy of the model's current shape and writes the new pitches to the result. The published table
 * is asked first; failing that, resolveChord works the chord out in the caller's Scratch, which
 * remembers the last answer. findChord is the allocating counterpart with which
 * VoicingModel::publishChords fills the table. Items without pitches or without a chord pass
 * through as copies.
 */
#include "engine/transforms/VoicingTransform.h"

#include "engine/transformer/TransformerHost.h"
#include "engine/transforms/VoicingModel.h"
#include "theory/ChordAnalysis.h"

#include <cstring>

namespace harvex
{

VoicingTransform::Scratch::Scratch()
{
    // An item has at most 128 distinct pitches, so filling this list later never reallocates.
    pitches.reserve (128);
    voiced.reserve (128);
}

ChordPtr VoicingTransform::findChord (const std::vector<int>& pitches, const char* chordName)
{
    if (pitches.empty())
        return nullptr;

    ChordPtr chord;
    if (chordName != nullptr && chordName[0] != 0)
    {
        const auto name = juce::String::fromUTF8 (chordName);
        // The type is what follows the first blank: "C ?" gives "?". A name without a blank has an
        // empty type and goes to the lookup by its full name.
        const auto blank = name.indexOfChar (' ');
        const auto typePart = blank < 0 ? juce::String() : name.substring (blank + 1);

        if (typePart == "?")
        {
            chord = makeChordFromPitches (pitches);
        }
        else if ((chord = getSharedChordByName (name)) != nullptr)
        {
            const auto& voicing = chord->getVoicing();
            // A voicing of the named kind is kept, and the played pitches then change nothing. A
            // missing voicing or one of another kind gives way to the played layout.
            if (voicing == nullptr || voicing->kind != voicingKinds::named())
            {
                // Laid out as played, not as the chord's own voicing.
                const auto base = chord->getOctave() * 12 + 24;
                // With the chord in octave 3 the base is 60, so the pitches 60, 64 and 67 become
                // the offsets 0, 4 and 7.
                std::vector<int> relative;
                std::vector<NotePtr> played;
                for (const auto pitch : pitches)
                {
                    relative.push_back (pitch - base);
                    played.push_back (getNoteForPitchClass (pitch % 12));
                }

                const auto root = chord->getRoot() != nullptr ? chord->getRoot()->pitchClass : 0;
                chord->setOctaveAndInversion (chord->getOctave(), 0);
                chord->setVoicing (std::make_shared<const Voicing> (std::move (relative), "detection", root, 0));
                chord->rebuildNotes();
                chord->setVoicingNotes (std::move (played));
            }
        }
    }

    // Reached with an empty name and with one the lookup does not know: the pitches alone then
    // decide.
    if (chord == nullptr)
        chord = analyseChordFromPitches (pitches);

    return chord;
}

bool VoicingTransform::resolveChord (const std::vector<int>& pitches, const char* chordName,
                                     const VoicingChordTable::NameTemplate* nameTemplate, VoicingChord& out) noexcept
{
    using Kind = VoicingChordTable::NameTemplate::Kind;

    if (pitches.empty())
        return false;

    if (nameTemplate != nullptr)
    {
        switch (nameTemplate->kind)
        {
            case Kind::asNamed:
                // The template is taken whole; the played pitches have no say here.
                out = nameTemplate->chord;
                return true;
            case Kind::playedPitches:
                out = nameTemplate->chord;
                // The chord stays the named one, but the pitches of this item replace those of the
                // template.
                out.setPitches (pitches.data(), (int) pitches.size());
                return true;
            case Kind::unidentified:
                unidentifiedIntoVoicingChord (pitches, out);
                return true;
            case Kind::analysePitches:
                break;
        }
    }
    else if (chordName != nullptr)
    {
        // A "?" type needs no template; any other name nobody published is left to the analysis.
        const auto* blank = std::strchr (chordName, ' ');
        // The same split at the first blank as in findChord, done on the raw text so that no
        // string is built.
        if (blank != nullptr && std::strcmp (blank + 1, "?") == 0)
        {
            unidentifiedIntoVoicingChord (pitches, out);
            return true;
        }
    }

    return analyseIntoVoicingChord (pitches, out);
}

void VoicingTransform::apply (const EngineItem& input, EngineItem& result, Scratch& scratch) const noexcept
{
    std::array<int, 128> distinct;
    const int count = input.getDistinctPitches (distinct);

    if (count == 0)
    {
        result = input;
        return;
    }

    const auto* name = input.getChordName();
    auto& model = host->getVoicingModel();
    const auto* chord = model.findPublishedVoicing (distinct, count, name);

    if (chord == nullptr)
    {
        // The counts are compared first, so only entries that were stored are looked at. lastCount
        // starts at -1, which no count matches, so a new scratch resolves on its first use.
        const bool sameChord = count == scratch.lastCount &&
                               std::equal (distinct.begin(), distinct.begin() + count, scratch.lastPitches.begin()) &&
                               std::strcmp (name, scratch.lastName.data()) == 0;

        if (! sameChord)
        {
            // Nobody published these pitches (notes added to a mapped chord, a phrase's chord, an edit
            // whose publication is still on its way): the chord is worked out in the scratch's storage.
            scratch.pitches.assign (distinct.begin(), distinct.begin() + count);
            // The outcome is kept along with the chord, so pitches that gave no chord are not
            // analysed again when the same item returns.
            scratch.resolved = resolveChord (scratch.pitches, name, model.findPublishedName (name), scratch.chord);
            std::copy (distinct.begin(), distinct.begin() + count, scratch.lastPitches.begin());
            scratch.lastCount = count;
            // The copy is cut to leave room for the terminator. A name that was cut would not
            // compare equal next time, and its chord would simply be resolved again.
            const auto length = juce::jmin (std::strlen (name), scratch.lastName.size() - 1);
            std::memcpy (scratch.lastName.data(), name, length);
            scratch.lastName[length] = 0;
        }

        if (! scratch.resolved)
        {
            result = input;
            return;
        }

        chord = &scratch.chord;
    }

    // A published item that names no chord plays as it is.
    if (chord->numPitches == 0 && chord->layout == VoicingChord::Layout::none)
    {
        result = input;
        return;
    }

    // Voicing works on the scratch's own copy, so the shape lock is released before the chord is
    // voiced.
    model.copyShapeInto (scratch.shape);
    model.voiceChord (*chord, scratch.shape, scratch.voiced);

    // Voiced notes need not correspond to input notes one by one, so all of them get the average
    // velocity.
    const auto velocity = input.getAverageVelocity();
    // Clearing comes before the properties are copied, which is why result must not be the input:
    // its properties and notes could be lost before they are read.
    result.clear();
    result.copyPropertiesFrom (input);
    for (const auto pitch : scratch.voiced)
        result.addNote (pitch, velocity);
}

void VoicingTransform::apply (const EngineItem& input, EngineItem& result) const
{
    // A new scratch reserves its lists and remembers no earlier chord, so repeated calls gain
    // nothing from each other here.
    Scratch scratch;
    apply (input, result, scratch);
}

} // namespace harvex
