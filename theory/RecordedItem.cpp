/*
 * Wraps something that was played, either a chord or loose notes, as one playable item, and reads
 * such items from XML. The kind text tells the two forms apart. A chord item takes its sound and
 * properties from its chord, while a notes item keeps a list of Note objects beside the stored
 * notes.
 */
#include "theory/RecordedItem.h"

#include "theory/ChordElementReaders.h"
#include "theory/ChordFromXml.h"
#include "theory/MusicDatabase.h"

namespace harvex
{

namespace
{
    // The base class is initialised before the members, so the chord is read here before the
    // constructor moves the pointer into its field.
    PlayableItem soundOfChord (const ChordPtr& chord)
    {
        if (chord == nullptr)
            return {};

        return PlayableItem (chord->getPitches (true), chord->getVelocities());
    }

    // Gives one entry per sounding note, so 60 and 72 yield the C twice. getPitches never returns
    // a negative value, which keeps the remainder within 0..11.
    std::vector<NotePtr> notesOfPlayedItem (const PlayableItem& item)
    {
        std::vector<NotePtr> result;

        for (auto pitch : item.getPitches (true))
            if (auto note = noteSlotForPitchClass (pitch % 12))
                result.push_back (std::move (note));

        return result;
    }

    std::vector<NotePtr> withoutEmptyEntries (const std::vector<NotePtr>& notes)
    {
        std::vector<NotePtr> result;
        result.reserve (notes.size());

        for (const auto& n : notes)
            if (n != nullptr)
                result.push_back (n);

        return result;
    }
} // namespace

//==============================================================================
RecordedItem::RecordedItem (ChordPtr c)
    : PlayableItem (soundOfChord (c))
    , chord (std::move (c))
    , kind (kindChord())
{
    // jassert acts in debug builds only, so the test after it is still needed in release builds.
    jassert (chord != nullptr);

    if (chord != nullptr)
        mergeProperties (chord->getProperties());
}

// The base copy keeps timing and properties; the list adds the pitch classes.
RecordedItem::RecordedItem (const PlayableItem& item)
    : PlayableItem (item)
    , noteList (notesOfPlayedItem (item))
    , kind (kindNotes())
{
}

RecordedItem::RecordedItem (const std::vector<NotePtr>& playedNotes)
    : noteList (withoutEmptyEntries (playedNotes))
    , kind (kindNotes())
{
    // Empty entries were dropped before, so each pointer can be followed. Notes carry no octave
    // here: an E lands on 4 + 60 = 64, with the velocity of the Note's own single note.
    for (const auto& n : noteList)
        addNote (n->pitchClass + 60, n->getMidiNoteAt (0).velocity, 0.0, 500.0);
}

std::shared_ptr<RecordedItem> RecordedItem::duplicate() const
{
    // The copy constructor shares the chord pointer, so the chord is replaced by its own copy;
    // changes to the duplicate's chord then do not reach this item. The const notes in the list
    // stay shared.
    auto copy = std::make_shared<RecordedItem> (*this);

    // Every member of the chord is copied as it stands, its notes and velocities included.
    if (chord != nullptr)
        copy->chord = Chord::copyOfPristine (*chord);

    return copy;
}

// The text is a local static, so the returned reference stays valid after the call.
const juce::String& RecordedItem::kindChord()
{
    static const juce::String k ("chord");
    return k;
}

const juce::String& RecordedItem::kindNotes()
{
    static const juce::String k ("notes");
    return k;
}

//==============================================================================
RecordedItemPtr recordedItemFromXml (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase ("RecordedItem"))
        return {};

    RecordedItemPtr item;

    // A later matching child replaces the item of an earlier one, but a chord that cannot be read
    // leaves it in place. With no usable child the result is empty.
    for (auto* child : element.getChildIterator())
    {
        const auto tag = child->getTagName();

        if (tag.equalsIgnoreCase ("NOTES"))
        {
            // An item is made here even when the list of notes turns out empty.
            item = std::make_shared<RecordedItem> (notesFromXml (*child));
        }
        else if (tag.equalsIgnoreCase ("CHORD"))
        {
            // A chord item takes its notes and name from the chord, so none is made without one.
            if (auto chord = chordFromXml (*child))
                item = std::make_shared<RecordedItem> (std::move (chord));
        }
    }

    return item;
}

} // namespace harvex
