#pragma once

#include "core/state/HarvexState.h"
#include "ui/explorer/Fretboard.h"
#include "ui/explorer/Keyboard.h"
#include "ui/shell/kit/HarvexSelector.h"
#include "ui/shell/kit/ViewClock.h"

namespace harvex
{

/** The preview sound chooser: a choice loads only after 500 ms without another, so stepping
    through the sounds loads just the last; a 1-px line shows the load. */
class SoundSelectMenu : public juce::Component, public HarvexState::PropertyListener, public juce::ComboBox::Listener
{
public:
    explicit SoundSelectMenu (HarvexManager& manager);

    static constexpr int soundOffId = 9999;

    void buildSoundMenu();
    void refreshSelectedSound();

    void propertyChanged (const juce::Identifier&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    HarvexSelector2 selector{"nobackground3"};

private:
    struct Step : ViewTimer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };

    void applyChoice();
    void followLoad();

    HarvexManager& manager;
    Step choiceDelay, progressTimer, hideTimer;
    std::vector<SubscriptionHandle> watches;
};

/** The instrument strip: the piano or the fretboard, their buttons, the tuning menu and the sound chooser. */
class KeyboardPanel : public juce::Component, public HarvexState::PropertyListener
{
public:
    KeyboardPanel (MidiKeyboardState& state, HarvexManager& manager);

    void resized() override;
    void propertyChanged (const juce::Identifier&) override;

    /** The tuning menu for the fretboard's current tuning. */
    juce::PopupMenu getTuningMenu() const;

    /** The quick-navigation column at the right edge; the builder's, so the main view hands it in. */
    void setQuickNavigation (std::unique_ptr<juce::Component> column);
    juce::Component* getQuickNavigation() const noexcept { return quickNavigation.get(); }

    class InstrumentButton : public juce::Button
    {
    public:
        InstrumentButton (const juce::String& instrumentName, const juce::String& text);
        void paintButton (juce::Graphics&, bool isOver, bool isDown) override;
        const juce::String instrumentName;
    };

    CarbonKeyboard carbonKeyboard;
    Fretboard fretboard;
    SoundSelectMenu soundMenu;
    InstrumentButton pianoButton{"piano", "Keyboard"}, guitarButton{"guitar", "Fretboard"};
    KeyboardUpDownButton rangeDownButton, rangeUpButton;
    juce::TextButton tuningButton;

private:
    void showInstrument (const juce::String& name);
    void chooseInstrument (const juce::String& name);
    void openTuningMenu();

    HarvexManager& manager;
    std::unique_ptr<juce::Component> quickNavigation;
    SubscriptionHandle instrumentWatch;
};

} // namespace harvex
