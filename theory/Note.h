#pragma once

#include "theory/PlayableItem.h"

#include <memory>
#include <vector>

namespace harvex
{

/**
    One of the twelve notes (or the silent note). Every Note is playable: it holds one note at
    pitch 60 + pitch class, velocity 0.7. The twelve are built at module load, never change and
    are read without locks from any thread.
*/
class Note : public PlayableItem
{
public:
    Note (int pitchClass, bool isBlack, const juce::String& name, const juce::String& flatName,
          const juce::String& sharpName, const juce::Uuid& uuid);

    /** The name for white keys (and the silent note), else the sharp spelling. */
    juce::String getSharpSpelledName() const;

    /** This note written with the given letter and as many sharps or flats as it takes (at most six). */
    juce::String spellWithLetter (const juce::String& letter) const;

    const int pitchClass;
    const bool isBlack;
    const juce::String name;
    const juce::String flatName;
    const juce::String sharpName;
    const juce::Uuid uuid;
};

using NotePtr = std::shared_ptr<const Note>;

/** The twelve notes in pitch-class order. */
const std::vector<NotePtr>& allNotes();

/** The absence of a note: pitch class -1, empty names. */
const NotePtr& silentNote();

/** The Note registered under the text (name, flat or sharp spelling); empty when there is none. */
NotePtr getNoteByName (const juce::String& name);

/** The Note of a pitch class 0..11; empty for any other value. */
NotePtr getNoteForPitchClass (int pitchClass);

/** 1..7 for the white keys C..B of any octave; -1 for black keys and negative pitches. */
int getWhiteKeyDegree (int pitch);

} // namespace harvex
