#pragma once

#include "ui/menus/InstrumentPlaySettingBlock.h"

namespace harvex
{

/**
    The expressions block: plays chords and notes through the expression library's patterns;
    excludes arpeggio and strumming. Every change of its properties reaches the controls through one
    asynchronous refresh of the whole block, so a burst of changes (a mode writes a new set) ends
    in one refresh.
*/
class Expressions : public InstrumentPlaySettingBlock
{
public:
    explicit Expressions (HarvexManager& manager);
    ~Expressions() override;

    /** Refills the pattern menu with the catalogue of the current set's type and selects the set;
        without a current set the menu stays as it is. */
    void refreshPatternMenu();

    /** Names the style and play mode selectors after the mode (Phrase, Bass or Melody) and enables
        them only for phrases, bass and melody while expressions are on. */
    virtual void updateStyleSelectors();

    void propertyChanged (const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void handleAsyncUpdate() override;
    void resized() override;

    BasicHarvexToggleButton headerToggle;
    SettingsButtonToggle latchSwitch, chordsOnlySwitch, quantizeSwitch;
    HarvexSelector2 modeSelector{"nobackground2"};
    HarvexSelector2 patternSelector{"nobackground2"};
    HarvexSelector2 resolutionSelector{"nobackground2"};
    HarvexSelector2 styleSelector{"nobackground2"};
    HarvexSelector2 playModeSelector{"nobackground2"};

private:
    /** A switch that shows and writes one boolean property. */
    void setUpSwitch (SettingsButtonToggle&, const juce::String& text, const juce::String& tooltip,
                      juce::CachedValue<bool>& property);
    void selectCurrentValues();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Expressions)
};

} // namespace harvex
