/*
 * Runs the instrument strip: a sound chooser with a load line, and a panel that swaps between
 * piano and fretboard. User choices are written into the shared state, and the views then follow
 * the state through propertyChanged, so a change made elsewhere shows in the same way. A sound
 * choice passes from the combo box through choiceDelay to the audio state. Meanwhile progressTimer
 * and hideTimer drive the load progress, a number kept by the sound manager: negative means no
 * line, 0 to 1 its length.
 */
#include "ui/explorer/KeyboardPanel.h"

#include "core/HarvexManager.h"
#include "data/FolderPaths.h"
#include "data/GuitarTunings.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

SoundSelectMenu::SoundSelectMenu (HarvexManager& m)
    : manager (m)
{
    addAndMakeVisible (selector);
    selector.display.setTooltip ("Select Sound");
    selector.previousButton.setTooltip ("Previous Sound");
    selector.nextButton.setTooltip ("Next Sound");
    selector.display.comboBox.setTextWhenNothingSelected ("SOUNDS");
    watches.push_back (subscribe (selector.display.comboBox, this));

    // Step calls onTick without testing it, and an empty std::function throws, so the three
    // handlers are set before any timer starts.
    choiceDelay.onTick = [this] { applyChoice(); };
    progressTimer.onTick = [this] { followLoad(); };
    hideTimer.onTick = [this]
    {
        // A negative progress fails the range test in paint, which takes the line off the screen.
        manager.getSoundManager().setLoadProgress (-1.0);
        hideTimer.stopTimer();
        repaint();
    };

    // The menu is built first so that the stored sound id has an item to select.
    buildSoundMenu();
    refreshSelectedSound();
    auto& state = manager.getState();
    watches.push_back (state.subscribe (this, state.audioState.playbackSoundId));
    watches.push_back (state.subscribe (this, state.audioState.isSoundOutputOn));
    progressTimer.startTimer (50);
}

// Rebuilds the list from scratch. A sound is offered just when its C3 sample exists on disk, so
// sounds that are not installed stay out of the menu.
void SoundSelectMenu::buildSoundMenu()
{
    auto& combo = selector.display.comboBox;
    combo.clear (juce::dontSendNotification);
    // Added before the early returns below, so the menu can offer OFF even without a sound list or
    // a folder.
    combo.addItem ("OFF", soundOffId);

    const auto& list = manager.getSoundManager().getSoundList();
    if (! list.isArray())
        return;

    struct Entry
    {
        int priority, id;
        juce::String name;
    };
    std::map<juce::String, std::vector<Entry>> groups;
    const auto path = manager.getString ("soundsFolderPath");
    // juce::File expects an absolute path; an empty or relative setting leaves the menu with OFF
    // alone.
    if (! juce::File::isAbsolutePath (path))
        return;
    const juce::File folder (path);
    for (const auto& sound : *list.getArray())
    {
        // For a filename "Grand_" with the extension ".wav", the file tested is "Grand_C3.wav" in
        // the sound's own folder.
        const auto group = sound["group"].toString();
        // The sub-folder and file name come from our own list; still keep the test file inside the folder.
        const auto file = FolderPaths::childOf (FolderPaths::childOf (folder, sound["folder"].toString()),
                                                sound["filename"].toString() + "C3" + sound["extension"].toString());
        if (group != "DISABLED" && FolderPaths::isInside (file, folder) && file.existsAsFile())
            groups[group].push_back ({(int) sound["priority"], (int) sound["id"], sound["name"].toString()});
    }

    // This list fixes the order of the headings. A sound whose group has another name is collected
    // above but gets no menu item.
    for (const auto* name : {"Piano", "Synth", "Guitar", "Hybrid", "Orchestra", "Bass"})
    {
        auto& entries = groups[name];
        // Higher priority comes first, then the name: B with 5, A with 9 and A with 5 end as A
        // (9), A (5), B (5).
        std::stable_sort (entries.begin(), entries.end(),
                          [] (const Entry& a, const Entry& b)
                          { return a.priority != b.priority ? a.priority > b.priority : a.name < b.name; });
        if (entries.empty())
            continue;
        combo.addSectionHeading (name);
        for (const auto& e : entries)
            combo.addItem (e.name, e.id);
    }
}

void SoundSelectMenu::refreshSelectedSound()
{
    // While the output is off the menu shows OFF, though playbackSoundId keeps the last sound.
    // Selecting without a notification keeps this from coming back through comboBoxChanged as a
    // new choice.
    const auto& audio = manager.getState().audioState;
    selector.setSelectedId (audio.isSoundOutputOn.get() ? audio.playbackSoundId.get() : soundOffId,
                            juce::dontSendNotification);
    selector.clearTicks();
    selector.tickSelectedItem();
    selector.updateArrowButtons();
    repaint();
}

void SoundSelectMenu::comboBoxChanged (juce::ComboBox*)
{
    auto& sounds = manager.getSoundManager();
    // The combo box itself: the selector may hear of the change after this listener.
    if (selector.display.comboBox.getSelectedId() != soundOffId)
    {
        // Restarted by every choice: only the last of several quick ones loads.
        choiceDelay.startTimer (500);
        // Zero puts the progress into the visible range before loading has begun, so followLoad
        // can start moving the line during the delay.
        sounds.setLoadProgress (0.0);
        progressTimer.startTimer (50);
    }
    else
    {
        manager.getState().audioState.isSoundOutputOn = false;
        sounds.setLoadProgress (-1.0);
    }
    repaint();
}

void SoundSelectMenu::applyChoice()
{
    // Stopped first, so one choice is applied once.
    choiceDelay.stopTimer();
    auto& audio = manager.getState().audioState;
    // The id is read when the delay ends, not when the choice was made. It is stored before the
    // output is switched on, so a listener to the switch already finds the new sound.
    audio.playbackSoundId = selector.display.comboBox.getSelectedId();
    audio.isSoundOutputOn = true;
}

// Advances the line by its own small steps: 0.01 every 50 ms takes about five seconds from 0 to 1
// if nothing else sets the progress. A negative value is left as it is.
void SoundSelectMenu::followLoad()
{
    auto& sounds = manager.getSoundManager();
    const auto progress = sounds.getLoadProgress();
    if (progress >= 1.0)
    {
        // The full line stays for 120 ms before hideTimer clears it. If this timer kept ticking
        // every 50 ms, it would restart that delay each time and the line would stay.
        progressTimer.stopTimer();
        hideTimer.startTimer (120);
    }
    else if (progress >= 0.0)
    {
        sounds.setLoadProgress (progress + 0.01);
    }
    repaint();
}

void SoundSelectMenu::propertyChanged (const juce::Identifier& property)
{
    // followLoad stops the timer at the end of a load, so a new sound id has to start it again.
    if (property == manager.getState().audioState.playbackSoundId.getPropertyID())
        progressTimer.startTimer (50);
    refreshSelectedSound();
}

void SoundSelectMenu::paint (juce::Graphics& g)
{
    const auto progress = manager.getSoundManager().getLoadProgress();
    // 1.0 is included so that the full line is drawn during the hide delay. At a component width
    // of 100 and progress 0.5 the line is (100 - 8) * 0.5 = 46 px long.
    if (progress >= 0.0 && progress <= 1.0)
    {
        g.setColour (findColour (100));
        g.fillRoundedRectangle (4.0f, 0.0f, (float) (getWidth() - 8) * (float) progress, 1.0f, 1.0f);
    }
}

void SoundSelectMenu::resized()
{
    selector.setBounds (getLocalBounds());
}

//==============================================================================
KeyboardPanel::InstrumentButton::InstrumentButton (const juce::String& name, const juce::String& buttonText)
    : juce::Button (buttonText)
    , instrumentName (name)
{
}

void KeyboardPanel::InstrumentButton::paintButton (juce::Graphics& g, bool isOver, bool)
{
    // The toggled state wins over hovering, so the active instrument keeps its colour under the
    // mouse.
    const auto colour = findColour (getToggleState() ? colourIds::instrumentButtonOn
                                    : isOver         ? colourIds::instrumentButtonOver
                                                     : colourIds::instrumentButton);
    g.setColour (colour);
    // Our own simple drawings: five keys for the piano, a neck with frets for the guitar.
    const auto box = juce::Rectangle<float> (20.0f, 16.0f).withCentre (getLocalBounds().toFloat().getCentre());
    if (instrumentName == "piano")
    {
        // Keys 3.2 px wide at a 4 px pitch: the fifth runs from 16 to 19.2, inside the 20 px box.
        for (int i = 0; i < 5; ++i)
            g.fillRoundedRectangle (box.getX() + (float) i * 4.0f, box.getY(), 3.2f, box.getHeight(), 0.8f);
    }
    else if (instrumentName == "guitar")
    {
        g.fillRoundedRectangle (box.getX(), box.getCentreY() - 3.0f, box.getWidth(), 6.0f, 1.5f);
        for (int i = 1; i < 5; ++i)
            g.fillRect (box.getX() + (float) i * 4.0f, box.getY() + 2.0f, 1.0f, box.getHeight() - 4.0f);
    }
}

// The range buttons keep a reference to the keyboard, so carbonKeyboard must stay declared before
// them in the class. The manager member is initialised later than these children, which is why
// they are given the parameter m.
KeyboardPanel::KeyboardPanel (MidiKeyboardState& state, HarvexManager& m)
    : carbonKeyboard (state, m)
    , fretboard (state, m)
    , soundMenu (m)
    , rangeDownButton (carbonKeyboard.keyboard, true)
    , rangeUpButton (carbonKeyboard.keyboard, false)
    , manager (m)
{
    // Both instruments start hidden; showInstrument below makes one of them visible.
    addChildComponent (carbonKeyboard);
    addChildComponent (fretboard);
    carbonKeyboard.updateScale();
    addAndMakeVisible (soundMenu);

    pianoButton.setTooltip ("Display keyboard visualisation");
    guitarButton.setTooltip ("Display fretboard visualisation");
    rangeDownButton.setTooltip ("Move visible keyboard range down");
    rangeUpButton.setTooltip ("Move visible keyboard range up");
    tuningButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xF0D7));
    tuningButton.setTooltip ("Select Fretboard Tuning");
    tuningButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white.withAlpha (0.2f));
    tuningButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    tuningButton.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);

    for (auto* b : std::initializer_list<juce::Button*>{&pianoButton, &guitarButton, &rangeDownButton, &rangeUpButton,
                                                        &tuningButton})
        addAndMakeVisible (*b);
    // The button does not switch the view itself. It writes the state, and the toggle follows in
    // showInstrument; a click on the active instrument does nothing.
    pianoButton.onClick = [this]
    {
        if (! pianoButton.getToggleState())
            chooseInstrument ("keyboard");
    };
    guitarButton.onClick = [this]
    {
        if (! guitarButton.getToggleState())
            chooseInstrument ("fretboard");
    };
    tuningButton.onClick = [this] { openTuningMenu(); };

    // Applies the stored instrument by hand, as the subscription made next serves later changes.
    showInstrument (manager.getState().displayState.instrumentDisplayName.get());
    instrumentWatch = manager.getState().subscribe (this, manager.getState().displayState.instrumentDisplayName);
}

void KeyboardPanel::resized()
{
    // The two instruments share the same area, since showInstrument keeps just one visible.
    // Positions are fixed pixels except for the navigation column, which sticks to the right edge.
    carbonKeyboard.setBounds (124, 0, 822, 110);
    fretboard.setBounds (125, 0, 860, 110);
    pianoButton.setBounds (12, 5, 44, 28);
    guitarButton.setBounds (68, 5, 44, 28);
    rangeDownButton.setBounds (13, 33, 16, 12);
    rangeUpButton.setBounds (40, 33, 16, 12);
    tuningButton.setBounds (69, 33, 43, 12);
    soundMenu.setBounds (12, 79, 100, 26);

    if (quickNavigation != nullptr)
        quickNavigation->setBounds (getWidth() - 53, 0, 53, 110);
}

// Takes ownership of the column; null removes the present one. The old column leaves the child
// list before the assignment destroys it, and resized() then gives the new one its bounds.
void KeyboardPanel::setQuickNavigation (std::unique_ptr<juce::Component> column)
{
    if (quickNavigation != nullptr)
        removeChildComponent (quickNavigation.get());

    quickNavigation = std::move (column);

    if (quickNavigation != nullptr)
        addAndMakeVisible (*quickNavigation);

    resized();
}

void KeyboardPanel::showInstrument (const juce::String& name)
{
    // An unknown name changes nothing, so the instrument on show stays.
    if (name != "keyboard" && name != "fretboard")
        return;
    const bool piano = name == "keyboard";
    pianoButton.setToggleState (piano, juce::dontSendNotification);
    guitarButton.setToggleState (! piano, juce::dontSendNotification);
    carbonKeyboard.setVisible (piano);
    fretboard.setVisible (! piano);
}

void KeyboardPanel::propertyChanged (const juce::Identifier&)
{
    showInstrument (manager.getState().displayState.instrumentDisplayName.get());
}

juce::PopupMenu KeyboardPanel::getTuningMenu() const
{
    return buildTuningMenu (GuitarTunings::get(), fretboard.getTuning().id);
}

void KeyboardPanel::chooseInstrument (const juce::String& name)
{
    manager.getState().displayState.instrumentDisplayName = name;
}

void KeyboardPanel::openTuningMenu()
{
    // The menu is answered later, when the panel may already be gone; the safe pointer then reads
    // null. Id 0 means the menu was dismissed without a choice.
    juce::Component::SafePointer<KeyboardPanel> self (this);
    getTuningMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&tuningButton),
                                   [self] (int id)
                                   {
                                       if (self != nullptr && id != 0)
                                           self->fretboard.setTuning (id);
                                   });
}

} // namespace harvex
