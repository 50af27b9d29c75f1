#pragma once

#include "theory/MidiNote.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <vector>

namespace harvex
{

class Note;
class Scale;

/**
    Anything that can be played: timed MIDI notes grouped by pitch, plus free text properties.

    Every adding operation keeps 0 <= pitch <= 127 and 0 <= velocity <= 1 for each stored note;
    invalid notes are ignored without a report. Pitch order means keys ascending, and within one
    key the order in which the notes were added.

    An item has no lock. Items shared through std::shared_ptr are treated as read-only; whoever
    needs a changed item copies it first.
*/
class PlayableItem
{
public:
    using NoteMap = std::map<int, std::vector<MidiNote>>;
    using PropertyMap = std::map<juce::String, juce::String>;

    PlayableItem() = default;
    PlayableItem (const PlayableItem&) = default;
    PlayableItem& operator= (const PlayableItem&) = default;
    PlayableItem (PlayableItem&&) = default;
    PlayableItem& operator= (PlayableItem&&) = default;

    /** Each note through addNote, with its own timing. */
    explicit PlayableItem (const std::vector<MidiNote>& midiNotes);
    /** Pitches paired with velocities up to the shorter list, start 0, duration 500; invalid pairs are skipped. */
    PlayableItem (const std::vector<int>& pitches, const std::vector<float>& velocities);
    /** Every pitch at one velocity, through addPitches. */
    PlayableItem (const std::vector<int>& pitches, float velocity);
    /** One note, start 0, duration 500. */
    PlayableItem (int pitch, float velocity);
    /** The note's pitch and velocity only, start 0, duration 500. */
    explicit PlayableItem (const MidiNote& note);

    PlayableItem clone() const { return *this; }

    //==============================================================================
    void addNote (int pitch, float velocity, double start, double duration);
    void addMidiNote (const MidiNote& note);
    void addNotesFrom (const PlayableItem& other);
    void addPitches (const std::vector<int>& pitches, float velocity);

    /** Takes away the last added note of the pitch; the key goes with its last note. */
    void removeNote (int pitch);
    /** Each note of the other item takes away one note of the same pitch here. */
    void removeNotesOf (const PlayableItem& other);
    void clearNotes();
    void replaceNotes (const std::vector<int>& pitches, float velocity);
    void setNotesWithVelocities (const std::vector<int>& pitches, const std::vector<float>& velocities);

    /** Removes the notes starting at or after t (their keys stay) and cuts those sounding across t. */
    void truncateAt (double t);

    //==============================================================================
    /** With false the number of distinct pitches (keys), with true the number of notes. */
    int getNoteCount (bool countAllNotes) const;
    std::vector<int> getPitches (bool allNotes) const;
    std::vector<float> getVelocities() const;
    /** Entry i becomes the velocity of every note of the i-th key. */
    void setVelocities (const std::vector<float>& velocities);
    /** Not a number for an item without notes. */
    float getAverageVelocity() const;
    std::vector<MidiNote> getMidiNotes() const;
    /** The n-th note in pitch order, or the default note (pitch -1) when there is none. */
    MidiNote getMidiNoteAt (int n) const;
    /** The n-th stored note in place, or nullptr. */
    MidiNote* getMidiNotePtrAt (int n);
    /** The lowest pitch of each pitch class, ascending. */
    std::vector<int> getPitchesOnePerPitchClass() const;
    /** (pitch, stored 0..127 velocity) of every note. */
    std::vector<std::pair<int, int>> getNoteVelocityPairs() const;

    const NoteMap& getNotes() const noexcept { return notes; }

    /** The Note of each note's pitch class in pitch order, each Note once, at its first occurrence. */
    static std::vector<std::shared_ptr<const Note>> getNotes (PlayableItem item);

    /** Every scale of the music database, in its order, that holds each pitch class of these notes;
        all scales for an item without notes. */
    std::vector<std::shared_ptr<Scale>> findScalesContainingNotes() const;

    //==============================================================================
    void setProperty (const juce::String& name, const juce::String& text);
    void mergeProperties (const PropertyMap& other);
    void removeProperties (const PropertyMap& other);
    const PropertyMap& getProperties() const noexcept { return properties; }
    /** The text of a property, empty when absent. */
    juce::String getProperty (const juce::String& name) const;

    //==============================================================================
    juce::MidiBuffer toMidiBuffer (int channel, float timeScale, double offset) const;
    juce::MidiBuffer addNoteOnsTo (int channel, float timeScale, double offset) const;
    juce::MidiBuffer addNoteOffsAt (int channel, double time) const;

    /** "PlayableItem" with one "MidiNote" child (number, velocity 0..127) per note; no timing, no properties. */
    juce::ValueTree toValueTree() const;

private:
    PropertyMap properties;
    NoteMap notes;
};

/** Reads the XML form of toValueTree: no item for another tag or an element without children. */
std::shared_ptr<PlayableItem> playableItemFromXml (const juce::XmlElement& element);

} // namespace harvex
