#pragma once

#include "theory/Chord.h"
#include "theory/Note.h"
#include "theory/PlayableItem.h"

#include <memory>
#include <vector>

namespace harvex
{

/**
    One result of chord detection: a recognised chord or a plain group of notes, together with
    the notes it plays. Items are made once and shared read-only through std::shared_ptr.
*/
class RecordedItem : public PlayableItem
{
public:
    /** A "chord" item sounding every note of the chord with its velocity, at start 0 for 500,
        and carrying the chord's properties (its name among them). */
    explicit RecordedItem (ChordPtr chord);

    /** A "notes" item: a copy of the played item with its timing, listing the Note of each of
        its notes in pitch order (a pitch class played twice is listed twice). */
    explicit RecordedItem (const PlayableItem& item);

    /** A "notes" item of the given Notes, each sounding at 60 + pitch class (59 for the silent
        note) with its own velocity. Empty entries stand for no note and are left out. */
    explicit RecordedItem (const std::vector<NotePtr>& notes);

    //==============================================================================
    const juce::String& getKind() const noexcept { return kind; }
    bool isChord() const noexcept { return kind == kindChord(); }
    bool isNotes() const noexcept { return kind == kindNotes(); }

    /** The recognised chord; empty for a group of notes. */
    const ChordPtr& getChord() const noexcept { return chord; }
    /** The notes of a group of notes; empty for a chord. */
    const std::vector<NotePtr>& getNoteList() const noexcept { return noteList; }

    /** An equal item with a chord of its own, so that a change to either reaches no other. */
    std::shared_ptr<RecordedItem> duplicate() const;

    static const juce::String& kindChord();
    static const juce::String& kindNotes();

private:
    ChordPtr chord;
    std::vector<NotePtr> noteList;
    juce::String kind;

    JUCE_LEAK_DETECTOR (RecordedItem)
};

using RecordedItemPtr = std::shared_ptr<RecordedItem>;

/** Reads a version-1 "RecordedItem" element (tags in any letter case): each "NOTES" child makes
    a "notes" item and each "CHORD" child a "chord" item, the last one deciding. No item for
    another tag or an element with neither; a "CHORD" that gives no chord is passed over, and a
    "NOTE" that names no note is left out. */
RecordedItemPtr recordedItemFromXml (const juce::XmlElement& element);

} // namespace harvex
