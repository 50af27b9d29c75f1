#pragma once

#include "core/state/MidiKeyboardState.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/builder/VoicingsControlBlock.h"
#include "ui/explorer/CircleOfFifths.h"
#include "ui/shell/kit/PopupLinks.h"
#include "ui/shell/kit/ProgressionButtons.h"
#include "ui/shell/kit/SearchField.h"

namespace harvex
{

class HarvexManager;

/**
    The chord editor: edits the chord of the slot the progression names by its editing indices.
    The keyboards toggle the editor's key layer and then ask for an asynchronous refresh, which
    turns the keys into the working chord, fills the three suggestion rows and writes the chord
    into the slot as one undo step. Model messages reload the slot, so an undo shows at once.
    Message thread; the editor is built when it opens and deleted when it closes.
*/
class VoicingEditor : public juce::Component,
                      public MidiKeyboardStateListener,
                      public juce::ChangeListener,
                      public juce::ActionListener,
                      public juce::AsyncUpdater
{
public:
    VoicingEditor (MidiKeyboardState& keyboardState, HarvexManager& manager);
    ~VoicingEditor() override;

    /** Loads the edited slot's chord into the editor's keys and the note row. An empty slot gets a
        rest when the editor opens on it; a reload after a model change (an undo that emptied the
        slot) leaves it empty, or the undo would be done again at once and the redo lost. */
    void loadEditedSlot (bool storeRestInEmptySlot = true);

    /** The octave the circle and search rows show their chords at. */
    int getCurrentOctave() const;

    void updateNoteSuggestions (const ChordPtr& workingChord);
    void updateCircleSuggestions();
    void searchChords (const juce::String& text);

    /** Moves every editor key by n semitones, unless one would leave 0..127. */
    void transposeKeys (int semitones);

    /** Steps the edited chord's inversion, each velocity following its voice. */
    void rotateInversion (int step);

    const ChordPtr& getWorkingChord() const noexcept { return workingChord; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void handleNoteOn (MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (MidiKeyboardState*, int, int, float) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void actionListenerCallback (const juce::String& message) override;
    void handleAsyncUpdate() override;

    //==============================================================================
    BottomShadow topShadow{2}, bottomShadow{1};
    BaseChordItemsComponent noteSuggestionsRow, circleSuggestionsRow, searchResultsRow;
    ProgressionUndoButton undoButton;
    ProgressionRedoButton redoButton;
    VoicingsControlBlock controlBlock;
    CircleOfFifths circleOfFifths;
    SearchField2 searchField;
    HarvexButton clearButton{"harvex2bt2"}, closeButton{"nobackgroundraised"};
    HarvexButton notesButton{"harvex2bt2"}, velocityButton{"harvex2bt2"};
    HarvexButton inversionDownButton{"nobackground"}, inversionUpButton{"nobackground"};
    juce::Label inversionLabel{{}, "INVERSION"};
    juce::Label noteHintLabel{{}, "Click on notes to generate chords suggestion"};
    juce::Label circleHintLabel{{}, "Click on Circle Of Fifths to generate chords suggestion"};
    juce::Label searchHintLabel{{}, "Type to search chords"};

private:
    void rebuildChordFromKeys();
    void saveChordToSlot();
    void updateInversionButtons();
    void updateClearButton();
    void clearEditor();
    void setVelocityMode (bool on);
    ChordPtr getEditedChord() const;
    std::vector<int> getEditorKeys() const;

    HarvexManager& manager;
    MidiKeyboardState& keyboardState;
    ChordPtr workingChord;
    std::vector<SubscriptionHandle> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingEditor)
};

} // namespace harvex
