#pragma once

#include "core/state/HarvexStateRecords.h"
#include "core/state/LatestValueMailbox.h"
#include "detection/Analyse.h"
#include "detection/AudioLabels.h"
#include "detection/FlaggedText.h"
#include "detection/HarvexAnalyserManager.h"
#include "detection/PlayedNotes.h"
#include "theory/PlayableItem.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace harvex
{

/**
    The detection front end of one instance. It follows the notes the plug-in outputs, names the
    held chord 80 ms after the last change, shows notes and chord on the MIDI labels and, while
    recording from "midi", appends each new chord or group of notes to the detection record it
    owns. It also starts and stops detection and keeps the audio labels that audio detection
    writes from its worker (AudioLabels).

    The audio thread only follows the notes in a record of fixed size and posts copies of it
    (processMidi: no lock, no allocation). The message thread takes the latest copy, and naming,
    the labels and the record are all done there, since naming a chord allocates.
*/
class Analyser : public juce::Timer,
                 public AudioLabels
{
public:
    /** How long the held notes must stay unchanged before they are named. */
    static constexpr int namingDelayMs = 80;

    Analyser (HarvexAnalyserManager& manager, AnalyserState& analyserState);
    ~Analyser() override;

    //==============================================================================
    /** Audio thread: follows the note-ons, note-offs and all-notes-off of the output buffer and,
        when they changed anything, posts the sounding notes to the message thread. */
    void processMidi (const juce::MidiBuffer& buffer) noexcept;

    /** Message thread: takes the notes the audio thread posted last, if any, and follows them
        unless a chord is being edited. Runs every few milliseconds by itself; returns whether
        new notes had arrived. */
    bool takePlayedNotes();

    /** Stores the held notes, refreshes the candidates and the MIDI notes label and restarts the
        naming delay. With force (the chord editor) the candidates follow even no notes. */
    void updateFromNotes (const PlayableItem& notes, bool force);

    /** The end of the naming delay: names the held chord, shows it and records it. */
    void timerCallback() override;

    /** "-" for no notes; else the names joined by ", ", black keys spelled by the selected scale. */
    juce::String getNotesText (const std::vector<NotePtr>& notes);

    //==============================================================================
    /** Starts recording unless it is recording already. */
    void startDetection();
    /** Stops recording when it is recording. */
    void stopDetection();

    /** Message thread: AnalyserState.analyserSource is "midi". */
    bool isMidiSource() const;

    /** Both MIDI labels: "- Edit -" while a chord is edited, "- MIDI -" while keys are mapped,
        else "-". */
    void updateMidiLabels();

    /** Both audio labels: "-" while audio detection runs, else "- OFF -". */
    void updateAudioLabels();

    /** Both audio labels; any thread. */
    void setAudioLabels (const juce::String& text) override;

    /** The audio labels show a chord the audio analysis heard; any thread. */
    void showAudioChord (const Chord& chord) override;

    //==============================================================================
    Analyse& getAnalyse() noexcept { return analyse; }

    FlaggedText& getMidiNotesLabel() noexcept { return midiNotesLabel; }
    FlaggedText& getMidiChordLabel() noexcept { return midiChordLabel; }
    FlaggedText& getAudioNotesLabel() noexcept { return audioNotesLabel; }
    FlaggedText& getAudioChordLabel() noexcept { return audioChordLabel; }

private:
    void recordNotes (const PlayableItem& held, const std::vector<NotePtr>& candidates);
    void recordChord (const ChordPtr& chord, const PlayableItem& held);

    HarvexAnalyserManager& manager;
    AnalyserState& analyserState;
    Analyse analyse;
    FlaggedText midiNotesLabel, midiChordLabel, audioNotesLabel, audioChordLabel;
    bool mergeNotes = true;
    std::vector<NotePtr> candidateNotes;
    PlayedNotes playedNotes; // audio thread only
    PlayableItem heldNotes;
    juce::CriticalSection lock;
    LatestValueMailbox<PlayedNotes> playedNotesMailbox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Analyser)
};

} // namespace harvex
