/*
 * Keeps three things in step: the notes in the key state's editor layer, workingChord, and the
 * chord stored in the edited slot. Key edits queue a refresh, and handleAsyncUpdate() then goes
 * from keys to workingChord to slot; a "General" message goes the other way and reloads the keys
 * from the slot. rotateInversion() bypasses the keys and saves a changed copy of the stored chord.
 * Each save passes through saveChordToSlot(), which drops a chord equal to the stored one, so
 * repeated refreshes add no undo steps.
 */
#include "ui/builder/VoicingEditor.h"

#include "core/HarvexManager.h"
#include "theory/ChordAnalysis.h"
#include "ui/builder/ChordSuggestions.h"
#include "ui/shell/kit/Fonts.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // Used just for the notes handed to the analyser; the chord itself takes its velocities from
    // the key state.
    constexpr float keyVelocity = 0.7f;
    constexpr int layer = HarvexKeyState::editorLayer;

    const juce::String& editKind()
    {
        static const juce::String kind ("edit");
        return kind;
    }

    // The glyphs passed in lie in Unicode's private use area, so they show properly only in the
    // icon font set along with them.
    void setGlyph (HarvexButton& b, juce::juce_wchar glyph, juce::Font font)
    {
        b.setButtonText (juce::String::charToString (glyph));
        b.font = font;
        b.overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0x99);
        b.overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0xcc);
    }

    // Velocities and inversion count as well as pitches, so changing the loudness of one key is
    // enough to be stored as a new edit.
    bool isSameEdit (const Chord& a, const Chord& b)
    {
        return a.getPitches (true) == b.getPitches (true) && a.getVelocities() == b.getVelocities() &&
               a.getInversion() == b.getInversion() && a.getName (true) == b.getName (true);
    }

    /** The editor's velocities of a chord's notes, in pitch order (0 above 127). */
    std::vector<float> editorVelocitiesOf (const Chord& chord, const HarvexKeyState& keys)
    {
        std::vector<float> v;
        for (const auto p : chord.getPitches (false))
            v.push_back (p <= 127 ? keys.getVelocity (p) : 0.0f);
        return v;
    }
} // namespace

VoicingEditor::VoicingEditor (MidiKeyboardState& keyboardStateToUse, HarvexManager& managerToUse)
    : noteSuggestionsRow (&managerToUse, 0, -1, 10, 0)
    , circleSuggestionsRow (&managerToUse, 0, -1, 10, 0)
    , searchResultsRow (&managerToUse, 0, -1, 10, 0)
    , controlBlock (&managerToUse)
    , circleOfFifths (managerToUse)
    , manager (managerToUse)
    , keyboardState (keyboardStateToUse)
{
    auto& progression = manager.getProgressionModel();
    auto& undo = progression.getUndoManager();

    // watches is declared after the components and workingChord, so on destruction its handles go
    // before they do.
    watches.push_back (subscribe (keyboardState, this));
    watches.push_back (subscribe (undo, this));
    watches.push_back (subscribe (progression, this));

    // The change callback reports later changes only, so the state the undo history already has is
    // read once here.
    undoButton.setEnabled (undo.canUndo());
    redoButton.setEnabled (undo.canRedo());
    undoButton.onClick = [this] { manager.getProgressionModel().getUndoManager().undo(); };
    redoButton.onClick = [this] { manager.getProgressionModel().getUndoManager().redo(); };

    auto& field = searchField.editor;
    field.setTextToShowWhenEmpty ("C min7, G# sus4,...", juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    // clearEditor() also calls this directly after emptying the field, so it has to work with an
    // empty text.
    field.onTextChange = [this]
    {
        const auto text = searchField.editor.getText();
        searchChords (text);
        searchField.clearButton.setVisible (text.isNotEmpty());
        searchField.searchIcon.setVisible (text.isEmpty());
    };
    // Return has no search left to start, since each change of the text has already run one. Both
    // keys just give the keyboard back to the parent, if there is one.
    const auto giveFocusBack = [this]
    {
        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
    };
    field.onReturnKey = giveFocusBack;
    field.onEscapeKey = giveFocusBack;

    setGlyph (closeButton, 0xf00d, getIconFontSolid (8.0f));
    closeButton.onClick = [this] { manager.setChordEditorOpen (false); };

    clearButton.setButtonText ("Clear");
    clearButton.onClick = [this] { clearEditor(); };
    clearButton.setEnabled (true);

    notesButton.setButtonText ("Notes");
    velocityButton.setButtonText ("Velocity");
    // The mode lives in the key state, not in the editor, so a newly built editor has to take its
    // toggles from there.
    const auto velocityMode = manager.getKeyState().isVelocityEditing();
    notesButton.setToggleState (! velocityMode, juce::dontSendNotification);
    velocityButton.setToggleState (velocityMode, juce::dontSendNotification);
    notesButton.onClick = [this] { setVelocityMode (false); };
    velocityButton.onClick = [this] { setVelocityMode (true); };

    // Both shifts end in transposeKeys(), which counts in semitones, so an octave has to arrive
    // here as 12 and not as 1.
    controlBlock.onSemitoneShift = [this] (int n) { transposeKeys (n); };
    controlBlock.onOctaveShift = [this] (int n) { transposeKeys (n); };

    circleOfFifths.createKeyButtons();
    circleOfFifths.setOutlineOnly();
    circleOfFifths.onKeySelected = [this]
    {
        updateCircleSuggestions();
        updateClearButton();
    };

    setGlyph (inversionDownButton, 0xf068, getIconFontLight (16.0f));
    setGlyph (inversionUpButton, 0xf067, getIconFontLight (16.0f));
    inversionDownButton.onClick = [this] { rotateInversion (-1); };
    inversionUpButton.onClick = [this] { rotateInversion (1); };

    inversionLabel.setFont (getRegularFont (12.0f));
    inversionLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    inversionLabel.setJustificationType (juce::Justification::centred);

    for (auto* hint : {&noteHintLabel, &circleHintLabel, &searchHintLabel})
    {
        hint->setFont (getRegularFont (14.0f));
        hint->setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.3f));
        hint->setJustificationType (juce::Justification::centredLeft);
        hint->setInterceptsMouseClicks (false, false);
    }

    // Later children lie on top. The hint labels follow the rows they cover, which is why they let
    // mouse clicks through, and the shadows come last so that they stay above the rest.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &noteSuggestionsRow, &circleSuggestionsRow, &searchResultsRow,    &undoButton,        &redoButton,
             &controlBlock,       &circleOfFifths,       &searchField,         &clearButton,       &closeButton,
             &notesButton,        &velocityButton,       &inversionDownButton, &inversionUpButton, &inversionLabel,
             &noteHintLabel,      &circleHintLabel,      &searchHintLabel,     &topShadow,         &bottomShadow})
        addAndMakeVisible (c);
}

VoicingEditor::~VoicingEditor()
{
    // A refresh still queued must not reach a half-destroyed editor, and AsyncUpdater expects none
    // to be pending when its own destructor runs.
    cancelPendingUpdate();
}

//==============================================================================
std::vector<int> VoicingEditor::getEditorKeys() const
{
    // Callers take front() as the lowest key, so the sort must stay.
    auto keys = manager.getKeyState().getLayerNotes (layer, true);
    std::sort (keys.begin(), keys.end());
    return keys;
}

ChordPtr VoicingEditor::getEditedChord() const
{
    // Null means either that the editing indices name no slot or that the slot is empty; callers
    // treat both alike.
    auto& progression = manager.getProgressionModel();
    const auto slot = progression.getSlot (progression.isEditingIndex.load(), progression.isEditingTabNum.load());
    return slot != nullptr ? slot->getChord() : nullptr;
}

void VoicingEditor::loadEditedSlot (bool storeRestInEmptySlot)
{
    auto& progression = manager.getProgressionModel();
    const auto slot = progression.getSlot (progression.isEditingIndex.load(), progression.isEditingTabNum.load());

    if (slot == nullptr)
        return;

    auto chord = slot->getChord();
    const auto wasEmpty = chord == nullptr;

    if (wasEmpty)
        chord = getRestChord();

    auto& keys = manager.getKeyState();

    // Velocities are kept per pitch, so those of the chord edited before are wiped first;
    // otherwise they would linger on pitches the new chord lacks.
    for (int p = 0; p < HarvexKeyState::numNotes; ++p)
        keys.setVelocity (p, 0.0f);

    std::vector<int> pitches;
    // Pitches and velocities are paired by index and the shorter list sets the limit: four pitches
    // with three velocities load three keys. Pitches outside the key range are skipped because
    // they index the key state.
    const auto allPitches = chord->getPitches (true);
    const auto velocities = chord->getVelocities();
    for (size_t i = 0; i < allPitches.size() && i < velocities.size(); ++i)
    {
        if (allPitches[i] >= 0 && allPitches[i] < HarvexKeyState::numNotes)
        {
            keys.setVelocity (allPitches[i], velocities[i]);
            pitches.push_back (allPitches[i]);
        }
    }

    keys.setAllKeys (layer, false, true);
    keys.setKeys (pitches, layer, true);

    if (wasEmpty)
    {
        if (storeRestInEmptySlot)
        {
            // The refresh finds no keys and stores a rest, as one undoable step.
            triggerAsyncUpdate();
        }
        else
        {
            workingChord = chord;
            updateNoteSuggestions (workingChord);
            updateClearButton();
        }
        return;
    }

    manager.getAnalyser().updateFromNotes (*chord, true);
    // This is the pointer the slot returned, not a copy, so changing workingChord in place could
    // change the stored chord too. rotateInversion() makes its copy for that reason.
    workingChord = chord;
    updateNoteSuggestions (workingChord);
    updateInversionButtons();
    updateClearButton();
}

void VoicingEditor::handleAsyncUpdate()
{
    // The order matters. The rows take their octave from workingChord, so it is rebuilt first; the
    // inversion buttons read the stored chord, so they follow the save; the clear button looks at
    // the keys and all three rows, so it comes last.
    rebuildChordFromKeys();
    updateNoteSuggestions (workingChord);
    searchChords (searchField.editor.getText());
    updateCircleSuggestions();
    saveChordToSlot();
    updateInversionButtons();
    updateClearButton();
}

void VoicingEditor::rebuildChordFromKeys()
{
    const auto keys = getEditorKeys();
    // Runs before the test for no keys, so the analyser also hears of the last key being released.
    manager.getAnalyser().updateFromNotes (PlayableItem (keys, keyVelocity), true);

    if (keys.empty())
    {
        workingChord = getRestChord();
        return;
    }

    // Keys 60, 64, 67 and 72 give four entries in perKey but three in distinct, since both Cs
    // share a pitch class. This relies on getNoteForPitchClass() returning an equal NotePtr each
    // time for the same class.
    std::vector<NotePtr> distinct, perKey;
    for (const auto k : keys)
    {
        auto note = getNoteForPitchClass (k % 12);
        perKey.push_back (note);
        if (std::find (distinct.begin(), distinct.end(), note) == distinct.end())
            distinct.push_back (note);
    }

    // Keys 64, 67 and 72 give octave 64 / 12 - 2 = 3 and base 60, so the voicing is stored as 4,
    // 7, 12, counted from the C at or below the lowest key.
    const auto lowest = keys.front();
    const auto octave = lowest / 12 - 2;
    const auto base = (lowest / 12) * 12;
    std::vector<int> relative;
    for (const auto k : keys)
        relative.push_back (k - base);

    const auto voicing = std::make_shared<const Voicing> (relative, editKind(), base, 0);
    auto chord = analyseChord (distinct, distinct.front(), keys);

    // A single key takes the other branch even if the analysis named a chord for it. For a
    // recognised chord the keys as pressed become the voicing at inversion 0, with doubled notes
    // kept.
    if (chord != nullptr && keys.size() >= 2)
    {
        chord->setVoicingNotes (perKey);
        chord->setInversion (0);
        chord->setOctaveAndVoicing (octave, voicing);
    }
    else
    {
        // Keys that form no known chord are still kept, as a "?" chord on the lowest note with the
        // same voicing, so that they can be saved and loaded again.
        const auto bass = distinct.front();
        auto type = std::make_shared<const ChordType> ("?", keys, bass->pitchClass);
        chord = std::make_shared<Chord> (bass, std::move (type), distinct, perKey, voicing, relative, octave, 0, 0);
    }

    // Comes after the voicing and octave are set, because the velocities are looked up by the
    // chord's resulting pitches.
    chord->setVelocities (editorVelocitiesOf (*chord, manager.getKeyState()));
    workingChord = chord;
}

void VoicingEditor::saveChordToSlot()
{
    auto& progression = manager.getProgressionModel();
    const auto slotIdx = progression.isEditingIndex.load(), tabIdx = progression.isEditingTabNum.load();

    // With no valid slot being edited, the working chord stays in the editor and nothing is
    // written.
    if (! ProgressionModel::isValidSlotIdx (slotIdx) || ! progression.validAccessTabIdx (tabIdx) ||
        workingChord == nullptr)
        return;

    // A key's release refreshes the editor as its press did: the same chord again is no new
    // edit, and an undo step for it would make the user's undo look as if it did nothing.
    const auto stored = getEditedChord();
    if (stored != nullptr && isSameEdit (*stored, *workingChord))
        return;

    // A new voicing on the same root keeps the letters the chord was written with.
    if (stored != nullptr && ! workingChord->getSpelling().isSet())
        workingChord->setSpelling (stored->getSpelling());

    // A new transaction keeps this save apart from the edit before it. The undo manager takes
    // ownership of the action, and since it undoes a transaction in reverse, whatever addSlot()
    // records there is taken back before this action.
    auto& undo = progression.getUndoManager();
    undo.beginNewTransaction();

    if (undo.perform (new ProgressionModel::saveEditSlotIdxAction (progression, tabIdx, slotIdx)))
        progression.addSlot (workingChord, slotIdx, tabIdx, false, true);
}

void VoicingEditor::rotateInversion (int step)
{
    const auto edited = getEditedChord();

    if (edited == nullptr)
        return;

    // Works on a copy, so the stored chord stays unchanged for the comparison in
    // saveChordToSlot(). The velocities are read before the inversion changes, while the copy's
    // pitches still match the keys.
    auto copy = std::make_shared<Chord> (*edited);
    auto velocities = editorVelocitiesOf (*copy, manager.getKeyState());

    if (! velocities.empty())
    {
        // Going up, the lowest voice moves to the top and takes its velocity along: 0.9, 0.5, 0.6
        // becomes 0.5, 0.6, 0.9. The rotation is by one place whatever the size of step, so step
        // must be 1 or -1.
        if (step > 0)
            std::rotate (velocities.begin(), velocities.begin() + 1, velocities.end());
        else
            std::rotate (velocities.rbegin(), velocities.rbegin() + 1, velocities.rend());
    }

    copy->setInversion (copy->getInversion() + step);
    copy->setVelocities (velocities);
    workingChord = copy;
    // Saves directly instead of queueing a refresh, because rebuilding from the keys would set the
    // inversion back to 0.
    saveChordToSlot();
}

void VoicingEditor::updateInversionButtons()
{
    const auto edited = getEditedChord();

    if (edited == nullptr)
        return;

    // A chord of n notes can go n - 1 steps either way: four notes allow -3 to 3, and a single
    // note disables both buttons.
    const auto n = (int) edited->getVoicingNotes().size();
    const auto inversion = edited->getInversion();
    inversionUpButton.setEnabled (inversion != n - 1);
    inversionDownButton.setEnabled (inversion != -(n - 1));
}

void VoicingEditor::updateClearButton()
{
    const auto empty = getEditorKeys().empty() && noteSuggestionsRow.isEmpty() && circleSuggestionsRow.isEmpty() &&
                       searchResultsRow.isEmpty();
    clearButton.setEnabled (! empty);
}

void VoicingEditor::transposeKeys (int semitones)
{
    auto& keys = manager.getKeyState();
    const auto current = getEditorKeys();

    // All keys are tested before one is touched, so the chord moves whole or not at all: 120 and
    // 124 moved by 5 would reach 125 and 129, so both stay.
    for (const auto k : current)
        if (k + semitones < 0 || k + semitones > 127)
            return;

    // Read out in full before anything is written, since old and new pitches can overlap. Moving
    // 60 and 64 up by 4 writes to 64, whose own velocity is still needed for 68.
    std::vector<float> velocities;
    for (const auto k : current)
        velocities.push_back (keys.getVelocity (k));

    keys.setAllKeys (layer, false, true);

    for (int p = 0; p < HarvexKeyState::numNotes; ++p)
        keys.setVelocity (p, 0.0f);

    std::vector<int> shifted;
    for (size_t i = 0; i < current.size(); ++i)
    {
        shifted.push_back (current[i] + semitones);
        keys.setVelocity (current[i] + semitones, velocities[i]);
    }

    keys.setKeys (shifted, layer, true);
    triggerAsyncUpdate();
}

//==============================================================================
int VoicingEditor::getCurrentOctave() const
{
    // A rest has no useful octave, so the lowest key decides, by the same formula as in
    // rebuildChordFromKeys(): key 60 gives 3. With no keys it is 2.
    if (workingChord != nullptr && ! workingChord->isRest())
        return workingChord->getOctave();

    const auto keys = getEditorKeys();
    return keys.empty() ? 2 : keys.front() / 12 - 2;
}

void VoicingEditor::updateNoteSuggestions (const ChordPtr& working)
{
    noteSuggestionsRow.setChords (suggestChordsFromNotes (getEditorKeys(), working));
    // JUCE calls resized() only when a component's size changes, and new chords leave the row's
    // size alone, so it is called by hand.
    noteSuggestionsRow.resized();
    const auto empty = noteSuggestionsRow.isEmpty();
    velocityButton.setEnabled (! empty);
    noteHintLabel.setVisible (empty);
}

void VoicingEditor::updateCircleSuggestions()
{
    const auto key = circleOfFifths.getSelectedKey();

    // With no key selected, the row and its hint are left as they are, so clearEditor() has to
    // empty the row itself.
    if (key < 0 || key > 11)
        return;

    const auto minor = circleOfFifths.getSelectedMode() == "minor";
    circleSuggestionsRow.setChords (suggestChordsForKey (key, minor, getCurrentOctave()));
    circleSuggestionsRow.resized();
    circleHintLabel.setVisible (circleSuggestionsRow.isEmpty());
    // paint() draws the line between circle and row only while the row has chords, so the editor's
    // own ground must be redrawn too.
    repaint();
    resized();
}

void VoicingEditor::searchChords (const juce::String& text)
{
    // The result depends on the octave as well as the text, which is why the refresh repeats the
    // search even when the text has not changed.
    searchResultsRow.setChords (searchChordsByName (text, getCurrentOctave()));
    searchResultsRow.resized();
    searchHintLabel.setVisible (searchResultsRow.isEmpty());
    repaint();
    resized();
}

void VoicingEditor::setVelocityMode (bool on)
{
    auto& keys = manager.getKeyState();
    keys.setVelocityEditing (on);
    keys.setNeedsRepaint (true);
    notesButton.setToggleState (! on, juce::dontSendNotification);
    velocityButton.setToggleState (on, juce::dontSendNotification);
}

//==============================================================================
void VoicingEditor::clearEditor()
{
    manager.getKeyState().setAllKeys (layer, false, true);
    circleOfFifths.clearSelection();
    circleSuggestionsRow.clear();
    searchResultsRow.clear();
    // Setting the text also clears the field's own undo history.
    searchField.editor.setText ({}, false);
    // setText() with false sends no notification, so the callback is run by hand to redo the
    // search and swap the field's icons.
    searchField.editor.onTextChange();
    controlBlock.shiftValue = 0;
    controlBlock.repaint();

    for (auto* hint : {&noteHintLabel, &circleHintLabel, &searchHintLabel})
        hint->setVisible (true);

    // The refresh finds no keys, makes the working chord a rest and saves it, so clearing can be
    // undone like other edits.
    triggerAsyncUpdate();

    // Clicking the button runs its onClick, so velocity mode ends by the same path as a user's
    // click.
    if (manager.getKeyState().isVelocityEditing())
        notesButton.triggerClick();
}

void VoicingEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& undo = manager.getProgressionModel().getUndoManager();

    if (source != &undo)
        return;

    undoButton.setEnabled (undo.canUndo());
    redoButton.setEnabled (undo.canRedo());
    manager.getKeyState().setNeedsRepaint (true);
}

void VoicingEditor::actionListenerCallback (const juce::String& message)
{
    // With false, the reload itself queues no refresh and saves nothing, so it does not answer a
    // model message with another edit.
    if (message == "General")
        loadEditedSlot (false);
}

//==============================================================================
void VoicingEditor::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    // The source starts 200 px down the image and is as tall as the editor, so the height is not
    // scaled while 2000 px of width are fitted into w.
    if (manager.themeImage.isValid())
        g.drawImage (manager.themeImage, 0, 0, w, h, 0, 200, 2000, h);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 5));
    g.fillRect (0, 2, w, 1);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    g.setFont (getRegularFont (14.0f));
    const auto title = [&] (const char* text, int y)
    { g.drawText (text, 223, y, w - 223, 26, juce::Justification::bottomLeft, true); };
    title ("Chord Suggestions", 45);
    title ("Circle of 5ths Chords", 159);
    title ("Chord Search", 278);

    const auto panel = findColour (0).withAlpha ((juce::uint8) 0x33);
    g.setColour (panel);
    // Circle and panel overlap between x 150 and 185. Filled as one path with non-zero winding,
    // the translucent colour covers the overlap once; two separate fills would darken it, and
    // even-odd winding would leave a hole.
    juce::Path shape;
    shape.addEllipse (13.0f, 139.0f, 172.0f, 172.0f);
    shape.addRoundedRectangle (150.0f, 158.0f, 813.0f, 110.0f, 6.0f);
    shape.setUsingNonZeroWinding (true);
    g.fillPath (shape);

    if (! circleSuggestionsRow.isEmpty())
    {
        g.setColour (findColour (100));
        // Bridges the gap between the circle's ground, which ends at x 185, and the row, which
        // starts at 220.
        g.fillRect (191, 223, 23, 1);
    }
}

void VoicingEditor::resized()
{
    const auto w = getWidth(), h = getHeight();

    closeButton.setBounds (w - 34, 6, 23, 23);
    controlBlock.setBounds (w - 199, 10, 145, 52);

    const auto band = juce::jmin (h, 45);
    inversionUpButton.setBounds (w - 329, 0, 20, band);
    inversionLabel.setBounds (w - 401, 0, 72, band);
    inversionDownButton.setBounds (w - 421, 0, 20, band);

    circleOfFifths.setBounds (13, 139, CircleOfFifths::size, CircleOfFifths::size);
    undoButton.setBounds (13, 10, 70, 26);
    redoButton.setBounds (undoButton.getX() + 80, 10, 70, 26);
    clearButton.setBounds (220, 10, 70, 26);
    notesButton.setBounds (clearButton.getX() + 120, 10, 70, 26);
    velocityButton.setBounds (notesButton.getX() + 80, 10, 70, 26);
    searchField.setBounds (306, 284, 130, 26);

    // Below the 45 px header and a 26 px title come rows of at most 75 px; a short editor
    // shrinks the later rows first.
    const auto rowBand = [h] (int y) { return juce::jlimit (0, 75, h - y); };
    // At a height of 240 the rows get 75, 55 and 0: 240 - 71 is capped at 75, 240 - 185 fits, and
    // 240 - 304 is negative and raised to 0. Each hint starts 18 px further in than its row and
    // ends at the same right edge.
    noteSuggestionsRow.setBounds (220, 71, w - 274, rowBand (71));
    noteHintLabel.setBounds (238, 71, w - 292, rowBand (71));
    circleSuggestionsRow.setBounds (220, 185, w - 274, rowBand (185));
    circleHintLabel.setBounds (238, 185, w - 292, rowBand (185));
    searchResultsRow.setBounds (220, 304, w - 274, rowBand (304));
    searchHintLabel.setBounds (238, 304, w - 292, rowBand (304));

    topShadow.setBounds (0, 0, w, 2);
    bottomShadow.setBounds (0, h - 2, w, 2);
}

} // namespace harvex
