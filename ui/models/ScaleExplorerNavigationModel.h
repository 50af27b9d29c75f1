#pragma once

#include "core/state/HarvexState.h"
#include "theory/Chord.h"
#include "theory/Note.h"
#include "theory/Scale.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>
#include <vector>

namespace harvex
{

/**
    The typed front of ScaleExplorerState and the one place that builds the scale explorer's three
    chord lists from the selected scale: the diatonic chords, the variations on one degree and a
    voicing set placed in the scale. The explorer's rows and the key mapping both read them here,
    so they always see the same chords. Every list is made of new chords owned by the caller; the
    scale's own chords are never changed. Message thread only.
*/
class ScaleExplorerNavigationModel : public juce::ChangeBroadcaster
{
public:
    using SelectedScale = std::function<ScalePtr()>;

    ScaleExplorerNavigationModel (HarvexState& state, SelectedScale selectedScale);

    bool isOpen() const;
    void setOpen (bool open);

    juce::String getDisplayMode() const;
    void setDisplayMode (const juce::String& mode);

    juce::Uuid getSelectedVoicingUuid() const;
    void setSelectedVoicingUuid (const juce::Uuid& uuid);

    /** The note of "selectedNotePitch"; empty for none. */
    NotePtr getSelectedNote() const;
    /** Writes the note's pitch class; -1 for null. */
    void setSelectedNote (const NotePtr& note);
    /** The selected note's index in the selected scale; a note the scale lacks selects the
        scale's first note and gives 0. -1 without a selected scale, writing nothing. */
    int getSelectedNoteIndex();

    /** The chord shape of a degree (0 triad, 1 seventh, ...); 0 beyond the list. */
    int getDiatonicShape (int degree) const;
    void setDiatonicShapes (const IntList& shapes);
    void resetDiatonicShapes();

    /** The lists, built at "playbackOctave"; the voicing list one octave above it. */
    std::vector<ChordPtr> getDiatonicChords();
    std::vector<ChordPtr> getVariationChords();
    std::vector<ChordPtr> getVoicingChords();

    /** The list of a display mode ("diatonic", "variations", "voicings"); empty for another. */
    std::vector<ChordPtr> getChordsForMode (const juce::String& mode);

    /** A hand-over slot that the variations panel reads and empties. */
    std::shared_ptr<PlayableItem> getPendingItem() const { return pendingItem; }
    /** Sets the item and sends a change message. */
    void setPendingItem (std::shared_ptr<PlayableItem> item);
    int getPendingIndex() const noexcept { return pendingIndex; }
    void setPendingIndex (int index) noexcept { pendingIndex = index; }
    void resetPendingIndex() noexcept { pendingIndex = -1; }

private:
    /** The shapes as the diatonic list last corrected them: a degree the scale cannot stack reads
        as a triad until the next write of the property. */
    juce::Array<int> currentShapes() const;

    HarvexState& state;
    SelectedScale selectedScale;
    std::optional<juce::Array<int>> correctedShapes;
    std::shared_ptr<PlayableItem> pendingItem;
    int pendingIndex = -1;
    SubscriptionHandle shapesWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleExplorerNavigationModel)
};

} // namespace harvex
