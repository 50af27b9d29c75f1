/*
 * Shows the chords of one scale, fetched at construction, in one of three panels that share the
 * same place. A choice in a combo box is handed to the navigation model or the state; the watched
 * state properties then come back through propertyChanged, which refreshes the panel, stops the
 * preview and renews the MIDI mapping. Widgets are set to match the state through select, which
 * sends no notification, so showing a value does not store it again. The display mode decides
 * which panel plays, shows and answers the lasso, and the choices of the other two modes are
 * cleared when it changes.
 */
#include "ui/explorer/ScaleExplorer.h"

#include "core/HarvexManager.h"
#include "data/ChordSetTables.h"
#include "ui/models/ScaleExplorerNavigationModel.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/MenuActions.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    // The value mappingState.source holds while the MIDI binding belongs to the explorer;
    // isBoundHere compares against it.
    constexpr int scaleExplorerSource = 3;
    constexpr int typeNameColourId = colourIds::scaleExplorerTypeName;

    // Indexed by chord shape 0 to 4. The menu id is the shape plus one, so "9ths" is shape 2 with
    // id 3.
    const char* const shapeNames[] = {"Triads", "7ths", "9ths", "11ths", "13ths"};

    // This component and its three panels are all built with the selection obtained for the same
    // manager, so a lasso started here and the tiles inside a panel work on one selection.
    LassoableSelection* sharedSelection (HarvexManager& manager)
    {
        return &LassoableSelection::of (manager);
    }
} // namespace

// Degrees count from 1: 5 gives names[4], "Dominant". A degree outside 1 to 7 gives an empty
// string instead of reading past the list.
juce::String ScaleExplorer::degreeName (int degree)
{
    static const juce::StringArray names{"Tonic",    "Supertonic", "Mediant",     "Subdominant",
                                         "Dominant", "Submediant", "Leading tone"};
    return degree >= 1 && degree <= 7 ? names[degree - 1] : juce::String();
}

//==============================================================================
ScaleExplorer::ScaleExplorer (HarvexManager& managerToUse, ScaleExplorerNavigationModel& modelToUse)
    : BaseChordItemsSelector (&managerToUse, 0, sharedSelection (managerToUse))
    , hub (managerToUse)
    , model (modelToUse)
    , scale (managerToUse.getSelectedScale())
    , playButton (managerToUse)
    , bindIndicator (&managerToUse, "scaleExplorer")
    , nameButton (&scale)
    , diatonicPanel (managerToUse, modelToUse, sharedSelection (managerToUse))
    , variationsPanel (managerToUse, modelToUse, sharedSelection (managerToUse))
    , voicingPanel (managerToUse, modelToUse, sharedSelection (managerToUse))
{
    auto& state = hub.getState();
    auto& explorerState = state.scaleExplorerState;
    // The handles stay in watches, a member, so the subscriptions last as long as the explorer
    // does. The combo boxes subscribed further down are kept there too.
    watches.push_back (state.subscribe (this, explorerState.playbackOctave));
    watches.push_back (state.subscribe (this, explorerState.diatonicShapes));
    watches.push_back (state.subscribe (this, explorerState.selectedNotePitch));
    watches.push_back (state.subscribe (this, explorerState.selectedVoicingUuid));
    watches.push_back (state.subscribe (this, explorerState.selectedDisplayMode));

    addAndMakeVisible (nameButton);
    nameButton.onClick = [this] { toggleSpelling(); };
    closeButton.setTooltip ("Close Section B");
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { close(); };
    // The panels are added hidden; showPanelForMode makes the right one visible once the stored
    // mode has been read.
    for (auto* panel : {(ScaleExplorerPanel*) &diatonicPanel, (ScaleExplorerPanel*) &variationsPanel,
                        (ScaleExplorerPanel*) &voicingPanel})
        addChildComponent (panel);

    modulationButton.setButtonText ("MODULATION");
    modulationButton.setTooltip ("Open Modulation Screen");
    modulationButton.onClick = [this] { openModulation(); };
    addAndMakeVisible (modulationButton);
    playButton.onClick = [this] { playChords(); };
    addAndMakeVisible (playButton);
    bindIndicator.setTooltip ("Bind incoming MIDI notes to chord triggers");
    addAndMakeVisible (bindIndicator);

    auto& octaveCombo = octaveSelector.display.comboBox;
    // A ComboBox uses id 0 for "nothing selected", so octaves 0 to 6 get the ids 1 to 7: octave 3
    // is id 4.
    for (int octave = 0; octave <= 6; ++octave)
        octaveCombo.addItem (juce::String (octave), octave + 1);
    octaveSelector.display.label = "OCTAVE:";
    octaveSelector.display.setTooltip ("Select Playback Octave");
    octaveSelector.previousButton.setTooltip ("Previous Playback Octave");
    octaveSelector.nextButton.setTooltip ("Next Playback Octave");
    select (octaveSelector, explorerState.playbackOctave.get() + 1);
    watches.push_back (subscribe (octaveCombo, this));

    for (auto* selector : {&shapeSelector, &voicingSelector, &variationsSelector})
        watches.push_back (subscribe (selector->display.comboBox, this));
    fillSelectors();

    // The mode the stored choices ask for, and its list.
    const auto mode = explorerState.selectedDisplayMode.get();
    // The diatonic and voicing views need seven notes. A five-note scale, or no scale at all (a
    // count of 0), therefore goes to the variations, whatever mode was stored.
    if (noteCount() < 7)
    {
        model.setDisplayMode ("variations");
        // The note's position becomes its menu id: index 2 is id 100002.
        select (variationsSelector, model.getSelectedNoteIndex() + noteIdBase);
        variationsPanel.refresh();
    }
    else if (mode == "variations")
    {
        select (variationsSelector, model.getSelectedNoteIndex() + noteIdBase);
        variationsPanel.refresh();
    }
    else if (mode == "voicings" && ChordSetTables::get().voicingSetsByUuid.count (model.getSelectedVoicingUuid()) != 0)
    {
        // The count check in the condition above has to come first, because at throws for a uuid
        // that is not in the table.
        select (voicingSelector,
                voicingIdBase + ChordSetTables::get().voicingSetsByUuid.at (model.getSelectedVoicingUuid()));
        voicingPanel.refresh();
    }
    else
    {
        // No stored mode, an unknown one, or a voicing set that is gone: the chords on the degrees.
        if (mode != "diatonic")
        {
            // Only a mode with an unknown name is logged. An empty mode, or "voicings" without its
            // set, falls back silently.
            if (mode.isNotEmpty() && mode != "voicings")
                juce::Logger::writeToLog ("ScaleExplorer:: [WARN] unknown display mode \"" + mode +
                                          "\", showing diatonic");
            model.setDisplayMode ("diatonic");
            select (shapeSelector, 1);
        }
        else
        {
            // The menu can show one shape while the model keeps a shape per degree, so the first
            // one stands for the row: shape 1 selects id 2, "7ths".
            select (shapeSelector, model.getDiatonicShape (0) + 1);
        }
        diatonicPanel.refresh();
    }

    for (auto* selector : {&octaveSelector, &shapeSelector, &voicingSelector, &variationsSelector})
        addAndMakeVisible (selector);
    // Runs after the choices above are in place: it clears the selectors of the two modes not in
    // use and makes the matching panel visible.
    updateSelectorsForMode();

    // A mapping that already names the explorer as its source is renewed here, after the panels
    // have been filled for this scale.
    if (isBoundHere())
        rebindOrUnbind();

    // Added last so that it lies above the panels. mouseDrag brings it to the front again.
    addChildComponent (lasso);
}

ScaleExplorer::~ScaleExplorer() = default;

void ScaleExplorer::fillSelectors()
{
    auto& shapes = shapeSelector.display.comboBox;
    // The boxes already have this object as listener when they are filled, so each is cleared
    // without a notification; otherwise clearing would arrive in comboBoxChanged as a choice.
    shapes.clear (juce::dontSendNotification);
    for (int i = 0; i < 5; ++i)
        shapes.addItem (shapeNames[i], i + 1);
    shapes.setTextWhenNothingSelected ("DIATONIC");
    shapeSelector.display.setTooltip ("Select Chord Shape");
    shapeSelector.previousButton.setTooltip ("Previous Chord Shape");
    shapeSelector.nextButton.setTooltip ("Next Chord Shape");

    auto& voicings = voicingSelector.display.comboBox;
    voicings.clear (juce::dontSendNotification);
    // The id carries the set's table index, which comboBoxChanged recovers by subtracting the
    // base: index 3 is id 10003. Null entries get no item.
    for (const auto& [index, set] : ChordSetTables::get().voicingSets)
        if (set != nullptr)
            voicings.addItem (set->name, voicingIdBase + index);
    voicings.setTextWhenNothingSelected ("VOICINGS");
    voicingSelector.display.setTooltip ("Select Scale Voicing");
    voicingSelector.previousButton.setTooltip ("Previous Scale Voicing");
    voicingSelector.nextButton.setTooltip ("Next Scale Voicing");

    auto& notes = variationsSelector.display.comboBox;
    notes.clear (juce::dontSendNotification);
    if (scale != nullptr)
    {
        // The notes, their degrees and their spelling are read under one lock, so that the items
        // describe the same state of the scale.
        const juce::ScopedLock sl (scale->getLock());
        const auto scaleNotes = scale->getNotes();
        for (size_t j = 0; j < scaleNotes.size(); ++j)
        {
            const auto pitchClass = scaleNotes[j]->pitchClass;
            // For the note G in C major this gives "Dominant: G". A degree without a name leaves
            // the part before the colon empty.
            notes.addItem (degreeName (scale->getDegreeOfNote (pitchClass)) + ": " +
                               scale->getSpelledNoteName (pitchClass),
                           noteIdBase + (int) j);
        }
    }
    notes.setTextWhenNothingSelected ("VARIATIONS");
    variationsSelector.display.setTooltip ("Select Chord Variations per note");
    variationsSelector.previousButton.setTooltip ("Previous Chord Variations per note");
    variationsSelector.nextButton.setTooltip ("Next Chord Variations per note");
}

// Shows an id without telling the listeners, then moves the tick to it and updates the arrows. Id
// 0 deselects, which brings back the box's own title such as "VOICINGS".
void ScaleExplorer::select (HarvexSelector2& selector, int id)
{
    selector.setSelectedId (id, juce::dontSendNotification);
    selector.clearTicks();
    selector.tickSelectedItem();
    selector.updateArrowButtons();
}

// A missing scale counts as 0 notes, so the callers treat it like one with fewer than seven. It
// takes the scale's lock itself.
int ScaleExplorer::noteCount() const
{
    if (scale == nullptr)
        return 0;
    const juce::ScopedLock sl (scale->getLock());
    return (int) scale->getNotes().size();
}

// The source number alone is not enough: the mapping also has to be switched on.
bool ScaleExplorer::isBoundHere() const
{
    const auto& mapping = hub.getState().mappingState;
    return mapping.isMapped.get() && mapping.source.get() == scaleExplorerSource;
}

void ScaleExplorer::rebindOrUnbind()
{
    hub.getMappingController().rebindScaleExplorerOrUnmap();
}

//==============================================================================
void ScaleExplorer::showPanelForMode (const juce::String& mode)
{
    // With fewer than seven notes the variations panel shows for any mode, and the other two
    // selectors and the modulation button are disabled. With seven or more, an unknown mode shows
    // no panel.
    const auto full = noteCount() >= 7;
    diatonicPanel.setVisible (full && mode == "diatonic");
    voicingPanel.setVisible (full && mode == "voicings");
    variationsPanel.setVisible (! full || mode == "variations");

    for (juce::Component* c :
         {(juce::Component*) &shapeSelector, (juce::Component*) &voicingSelector, (juce::Component*) &modulationButton})
        c->setEnabled (full);

    resized();
    repaint();
}

// Keeps the three kinds of choice exclusive. In "voicings", for example, the diatonic shapes are
// reset and the selected note is cleared, while the voicing stays. These writes touch watched
// properties, which is why propertyChanged has to cope with a null uuid and with no note.
void ScaleExplorer::updateSelectorsForMode()
{
    const auto mode = model.getDisplayMode();

    if (mode != "diatonic")
    {
        model.resetDiatonicShapes();
        select (shapeSelector, 0);
    }
    if (mode != "voicings")
    {
        model.setSelectedVoicingUuid (juce::Uuid::null());
        select (voicingSelector, 0);
    }
    if (mode != "variations")
    {
        model.setSelectedNote (nullptr);
        select (variationsSelector, 0);
    }

    showPanelForMode (mode);
}

// Goes by the stored mode, not by visibility. For scales of fewer than seven notes the two agree
// because the constructor stores "variations". Callers must check for null.
ScaleExplorerPanel* ScaleExplorer::getCurrentPanel()
{
    const auto mode = model.getDisplayMode();
    if (mode == "diatonic")
        return &diatonicPanel;
    if (mode == "voicings")
        return &voicingPanel;
    if (mode == "variations")
        return &variationsPanel;
    return nullptr;
}

void ScaleExplorer::playChords()
{
    auto& engine = hub.getPlaybackEngine();

    // The button works as a toggle: if the preview or a progression slot is playing, the click
    // stops all playback and starts nothing.
    if (engine.getPlaybackItemIdx() >= 0 || hub.getProgressionModel().playingSlotIdx.load() >= 0)
    {
        engine.stop (PlaybackStopRequest::all, false);
        return;
    }

    auto* panel = getCurrentPanel();
    if (panel == nullptr)
        return;

    const auto chords = panel->getChords();
    if (chords.empty())
        return;

    // Reached only when there are chords to play, so a click that starts nothing leaves the chord
    // detection running.
    hub.getAnalyser().stopDetection();
    playButton.followPlayback();
    engine.play ("scaleExplorer", PlaybackEngine::ItemList (chords.begin(), chords.end()));
    panel->startFollowPlayback();
}

//==============================================================================
void ScaleExplorer::toggleSpelling()
{
    if (scale != nullptr)
    {
        // The lock covers the toggle alone and is released before the panels refresh below.
        const juce::ScopedLock sl (scale->getLock());
        scale->toggleEnharmonicSpelling();
    }

    // The lists are written in the scale's letters: they follow the new spelling.
    const auto mode = model.getDisplayMode();
    if (mode == "variations")
        variationsPanel.refresh();
    else if (mode == "voicings")
        voicingPanel.refresh();
    else
        diatonicPanel.refresh();
    repaint();
}

// Stores the closed state, ends the preview and gives up the MIDI binding before the panel is
// hidden. The object is not deleted here.
void ScaleExplorer::close()
{
    auto& mapping = hub.getMappingController();
    model.setOpen (false);
    hub.getPlaybackEngine().stop (PlaybackStopRequest::scaleExplorer, false);

    if (isBoundHere())
    {
        // Set only when the explorer held the binding, and before unmapAll ends it; afterwards
        // isBoundHere could no longer tell.
        mapping.rebindScaleExplorer = true;
        mapping.unmapAll();
    }

    mapping.checkMappingSource();
    setVisible (false);
    // Hiding a child does not make its parent lay itself out again, so the parent is asked to do
    // so.
    if (auto* parent = getParentComponent())
        parent->resized();
}

void ScaleExplorer::openModulation()
{
    // The hub's call is a toggle, so the fallback runs only while the modulation screen is closed;
    // otherwise the button would close an open one.
    if (onOpenModulation != nullptr)
        onOpenModulation();
    else if (! hub.getState().modulationState.isModulationOpen.get())
        hub.toggleModulationScreen();
}

// Turns a menu id back into a value and stores it. No panel is refreshed here; that is left to
// propertyChanged. The choice is stored before the display mode, so that the mode change finds it
// in place.
void ScaleExplorer::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &octaveSelector.display.comboBox)
    {
        const auto id = box->getSelectedId();
        if (id >= 1 && id <= 7)
            hub.getState().scaleExplorerState.playbackOctave = id - 1;
    }
    else if (box == &shapeSelector.display.comboBox)
    {
        const auto shape = box->getSelectedId() - 1;
        if (shape >= 0 && shape <= 4)
        {
            // One menu choice applies to every note: "9ths" in a seven-note scale stores seven
            // times the shape 2.
            IntList shapes;
            for (int i = 0; i < noteCount(); ++i)
                shapes.values.add (shape);
            model.setDiatonicShapes (shapes);
            model.setDisplayMode ("diatonic");
        }
    }
    else if (box == &voicingSelector.display.comboBox)
    {
        const auto index = box->getSelectedId() - voicingIdBase;
        const auto& sets = ChordSetTables::get().voicingSets;
        const auto set = sets.find (index);

        // With nothing selected the id is 0 and the index -10000, which matches no set, so the
        // stored voicing is cleared.
        if (index > 0 && set != sets.end() && set->second != nullptr)
        {
            model.setSelectedVoicingUuid (set->second->uuid);
            model.setDisplayMode ("voicings");
        }
        else
        {
            model.setSelectedVoicingUuid (juce::Uuid::null());
        }
    }
    else if (box == &variationsSelector.display.comboBox && scale != nullptr)
    {
        // The note is looked up under the scale's lock, but the model is called after the lock is
        // released, so nothing that reacts to the change runs while it is held. An empty scale
        // leaves the note null.
        NotePtr note;
        {
            const juce::ScopedLock sl (scale->getLock());
            const auto notes = scale->getNotes();
            // Id 0 would give -100000, a huge number as size_t. The clamp turns it into position
            // 0, the first note.
            const auto position = (size_t) juce::jmax (box->getSelectedId() - noteIdBase, 0);
            if (position < notes.size())
                note = notes[position];
        }
        model.setSelectedNote (note);
        model.setDisplayMode ("variations");
    }
}

// Brings the panels, the playback and the MIDI mapping in line with a changed property, whoever
// wrote it. A new octave keeps a running preview going, while a new shape, note, voicing or mode
// stops it.
void ScaleExplorer::propertyChanged (const juce::Identifier& property)
{
    const auto& explorerState = hub.getState().scaleExplorerState;
    auto& engine = hub.getPlaybackEngine();
    auto& mapping = hub.getMappingController();

    if (property == explorerState.playbackOctave.getPropertyID())
    {
        const auto mode = model.getDisplayMode();
        if (mode == "diatonic" && noteCount() >= 7)
            diatonicPanel.refresh();
        else if (mode == "voicings")
            voicingPanel.refresh();
        else if (mode == "variations")
            variationsPanel.refresh();

        // A running preview goes on with the chords in the new octave.
        if (engine.getPlaybackSource() == PlaybackSource::scaleExplorer && engine.getPlaybackItemIdx() >= 0)
            if (auto* panel = getCurrentPanel())
            {
                const auto chords = panel->getChords();
                engine.setItems (PlaybackEngine::ItemList (chords.begin(), chords.end()));
            }

        if (isBoundHere())
            rebindOrUnbind();

        // The octave can also change without the selector being used, so the selector is set from
        // the state.
        select (octaveSelector, explorerState.playbackOctave.get() + 1);
        resized();
        repaint();
    }
    else if (property == explorerState.diatonicShapes.getPropertyID())
    {
        engine.stop (PlaybackStopRequest::scaleExplorer, false);
        if (noteCount() == 7)
        {
            diatonicPanel.refresh();
            mapping.refreshScaleExplorerMapping();
        }
    }
    else if (property == explorerState.selectedNotePitch.getPropertyID())
    {
        engine.stop (PlaybackStopRequest::scaleExplorer, false);
        // Only the pitch classes 0 to 11 name a note. Another value, such as -1, stops the preview
        // but leaves the panel and the mapping as they are.
        if (juce::isPositiveAndBelow (explorerState.selectedNotePitch.get(), 12))
        {
            variationsPanel.refresh();
            mapping.refreshScaleExplorerMapping();
        }
    }
    else if (property == explorerState.selectedVoicingUuid.getPropertyID())
    {
        engine.stop (PlaybackStopRequest::scaleExplorer, false);
        // updateSelectorsForMode writes a null uuid whenever the mode is not "voicings"; there is
        // then no set to build chords from.
        if (! explorerState.selectedVoicingUuid.get().isNull())
        {
            voicingPanel.refresh();
            mapping.refreshScaleExplorerMapping();
        }
    }
    else if (property == explorerState.selectedDisplayMode.getPropertyID())
    {
        engine.stop (PlaybackStopRequest::scaleExplorer, false);
        // The selectors and the visible panel are switched before the mapping is refreshed for the
        // new mode.
        updateSelectorsForMode();
        mapping.refreshScaleExplorerMapping();
    }
}

//==============================================================================
juce::PopupMenu ScaleExplorer::makeBackgroundMenu()
{
    juce::PopupMenu menu;
    // The menu is shown asynchronously and can outlive the explorer. The SafePointer becomes null
    // when the component is deleted, and the action then does nothing.
    juce::Component::SafePointer<ScaleExplorer> safe (this);
    // On the panel shown when the item is chosen.
    MenuActions::add (menu, selectAllItem, "Select All",
                      [safe]
                      {
                          if (auto* panel = safe != nullptr ? safe->getCurrentPanel() : nullptr)
                              panel->getContainer().selectAll (safe->getLassoSelection());
                      });
    return menu;
}

void ScaleExplorer::handleBackgroundMenu (int result)
{
    MenuActions::run (makeBackgroundMenu(), result);
}

void ScaleExplorer::mouseDown (const juce::MouseEvent& e)
{
    // A right click opens the menu and returns before the lasso begins, so it neither starts a
    // selection nor stops the panel from following the playback.
    if (e.mods.isPopupMenu())
    {
        makeBackgroundMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
        return;
    }

    lasso.beginLasso (e, this);
    if (auto* panel = getCurrentPanel())
        panel->stopFollowPlayback();
}

void ScaleExplorer::mouseDrag (const juce::MouseEvent& e)
{
    // Drags that follow a right click end here, since no lasso was begun for them.
    if (! lasso.isLassoing())
        return;

    lasso.toFront (false);
    lasso.dragLasso (e);
    if (auto* panel = getCurrentPanel())
        panel->autoScrollForDrag (e.position);
}

void ScaleExplorer::mouseUp (const juce::MouseEvent& e)
{
    lasso.endLasso();
    // The event is converted to the panel's own coordinates, because the panel does not start at
    // the explorer's origin.
    if (auto* panel = getCurrentPanel())
        panel->mouseUp (e.getEventRelativeTo (panel));
}

// Only the current panel supplies tiles. The area is moved into its coordinates: with the panel at
// (124, 35), the point (130, 45) becomes (6, 10).
void ScaleExplorer::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    if (auto* panel = getCurrentPanel())
        panel->findLassoItemsInArea (results, area.translated (-panel->getX(), -panel->getY()));
}

//==============================================================================
void ScaleExplorer::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto& background = hub.themeImage;
    if (background.isValid())
        themeCopy.draw (g, background, {0, 0, w, h}, {0, 500, 2000, h});

    // A light sheen that fades from the top edge to nothing at half the height: at h = 200 it ends
    // at y = 100.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x0d), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), 0.0f, (float) h * 0.5f,
                                             false));
    g.fillRect (getLocalBounds());
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x05));
    g.fillRect (0, 0, w, 1);

    if (scale != nullptr && scale->getScaleType() != nullptr)
    {
        g.setFont (getRegularFont (14.0f));
        g.setColour (findColour (typeNameColourId));
        // Starts at x = 148, where the name button ends (124 + 24), and shares its top and height.
        g.drawText (scale->getScaleType()->name, 148, 6, 220, 28, juce::Justification::centredLeft, true);
    }
}

void ScaleExplorer::resized()
{
    const auto w = getWidth(), h = getHeight();

    nameButton.setBounds (124, 6, 24, 28);
    closeButton.setBounds (963, 7, 30, 30);
    playButton.setBounds (82, 76, 30, 26);
    octaveSelector.setBounds (12, 47, 100, 26);

    // The width left for four controls after 124 and 220 on the left and 54 on the right, held at
    // 0 at each step. At w = 1000 it is 602: three controls get 144 with gaps of 10, and the
    // fourth gets the remaining 140, ending at 946.
    auto left = juce::jmax (juce::jmax (juce::jmax (w - 124, 0) - 220, 0) - 54, 0);
    auto x = 344;
    const auto height = juce::jmin (h - 10, 26);
    for (juce::Component* c : {(juce::Component*) &shapeSelector, (juce::Component*) &voicingSelector,
                               (juce::Component*) &variationsSelector, (juce::Component*) &modulationButton})
    {
        const auto width = juce::jmin (144, left);
        c->setBounds (x, 10, width, height);
        left -= width;
        const auto gap = juce::jmin (10, left);
        left -= gap;
        x += width + gap;
    }

    // All three panels get the same bounds, hidden ones included. The width leaves 124 on the left
    // and 54 on the right: at w = 1000 it is 822.
    for (auto* panel : {(ScaleExplorerPanel*) &diatonicPanel, (ScaleExplorerPanel*) &variationsPanel,
                        (ScaleExplorerPanel*) &voicingPanel})
        panel->setBounds (124, 35, w - 178, h - 35);

    // Sits in the strip of 54 pixels that the panels leave free on the right: at w = 1000 it spans
    // 953 to 987.
    bindIndicator.setBounds (w - 47, 64, 34, 18);
}

} // namespace harvex
