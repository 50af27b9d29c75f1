#pragma once

#include "core/state/BrowserPage.h"
#include "core/state/HarvexState.h"
#include "detection/Analyse.h"
#include "theory/Chord.h"
#include "theory/ChordSet.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace harvex
{

/**
    The typed front of BrowserState: which page the chord browser shows, which chord set is
    current and how it is transposed and fitted to a target scale. It turns the current set into
    playable chords and runs the key analysis of what the browser shows into the detection record.
    It keeps no data of its own besides the state. Message thread only.
*/
class GrandBrowserModel : public juce::ActionBroadcaster
{
public:
    /** The action message sent after every setBrowserTab. */
    static const juce::String& selectedBrowserTabMessage();

    GrandBrowserModel (HarvexState& state, Analyse& detectionRecord);
    ~GrandBrowserModel() override;

    //==============================================================================
    BrowserPage getBrowserTab() const;
    /** Writes the page and always announces it, also when it did not change. */
    void setBrowserTab (BrowserPage page);
    /** No chord set, the detection results cleared (announced by the record), the scales page. */
    void openScalesTab();
    /** No chord set, the detection page; the detection results stay. */
    void openDetectTab();

    juce::Uuid getChordSetUuid() const;
    void setChordSetUuid (const juce::Uuid& uuid);
    void clearChordSetUuid();

    int getTransposition() const;
    void setTransposition (int semitones);
    void resetTransposition();

    juce::String getTargetMode() const;
    void setTargetMode (const juce::String& mode);
    /** Removes the property, so that it reads "" again. */
    void resetTargetMode();

    ScaleId getTargetScaleId() const;
    void setTargetScaleId (const ScaleId& id);
    /** Removes the property, so that it reads no scale again. */
    void resetTargetScaleId();

    //==============================================================================
    /** The song, artist or user set that "chordSetUUID" names, looked up in that order; null when
        none holds it. */
    ChordSetPtr getCurrentChordSet() const;
    /** A transposed copy of the current set; null without one. */
    ChordSetPtr getTransposedChordSet() const;
    /** The chords the chord-set pages show and play: new chords, owned by the caller. */
    std::vector<ChordPtr> getCurrentChords() const;
    /** The octave the current set's chords are built at: a transposition of whole octaves (toward
        zero) moves it. */
    int getCurrentOctave() const;

    /** Key analysis of the current set into the detection record; with silent nothing is announced. */
    void analyseCurrentChordSet (bool silent);
    /** Key analysis of whatever the current page shows. */
    void analyseCurrentTab (bool silent);

private:
    HarvexState& state;
    Analyse& analyse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrandBrowserModel)
};

} // namespace harvex
