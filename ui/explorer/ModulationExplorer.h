#pragma once

#include "core/state/HarvexState.h"
#include "ui/explorer/HarvexStateToggleButton.h"
#include "ui/explorer/ModulationToolScreen.h"
#include "ui/shell/kit/BindIndicator.h"
#include "ui/shell/kit/HarvexSelector.h"
#include "ui/shell/kit/PopupLinks.h"

#include <array>
#include <functional>
#include <memory>

namespace harvex
{

class HarvexManager;

/** The preset menu's items in menu order, as (tool id, text). */
const std::array<std::pair<int, const char*>, 5>& getModulationPresets();

/** The tool the explorer opens with: a stored 0 or PROGRESSION becomes SECONDARY SCALE when the
    selected pattern holds no chord and PROGRESSION otherwise; any other tool stays. */
int chooseInitialModulationTool (int storedToolId, bool patternHasNoChords) noexcept;

/**
    The overlay in which the user explores harmony around a scale: the current scale, the tool and
    the chord shape on the left, the tool's screen, seven markers that bind incoming MIDI keys to
    the screen's rows, and a close button whose handler the main view installs. Everything it
    shows comes from the state and the harmony engine, and every choice goes back into the state,
    so a rebuilt explorer looks the same.

    Message thread only. State it writes reaches its own listeners synchronously, so a refresh may
    run again from inside a refresh; each step reads the state afresh.
*/
class ModulationExplorer : public juce::Component,
                           public juce::ComboBox::Listener,
                           public HarvexState::PropertyListener,
                           public juce::ActionListener
{
public:
    static constexpr int numRows = 7;

    explicit ModulationExplorer (HarvexManager& manager);
    ~ModulationExplorer() override;

    //==============================================================================
    /** Shows the current tool's screen (with updateVisibility) and refreshes it. */
    void refreshScreens (bool updateVisibility, bool keepSelection);
    /** Keeps the MIDI key mapping on a row that exists. */
    void remapModulationRows();
    /** Shows the markers of the rows that exist. */
    void updateRowBindIndicators();
    /** Places the markers beside the current screen's rows; screens call it from resized(). */
    void layoutRowBindIndicators();

    int getToolId() const;
    /** The screen of a tool 1..5, else null. */
    ModulationToolScreen* getScreen (int toolId) const;
    template <class Screen>
    Screen* getScreenAs (int toolId) const
    {
        return dynamic_cast<Screen*> (getScreen (toolId));
    }

    BindIndicator& getRowBindIndicator (int row) { return *rowBindIndicators[(size_t) juce::jlimit (1, 7, row) - 1]; }

    /** The current scale as the explorer paints it: spelled root, two blanks, the type's name. */
    juce::String getScaleText() const;

    /** Called after a scale was chosen in the scale menu, before it is applied: the main view stops
        the result list following the target scale. */
    std::function<void()> onScaleChosen;

    //==============================================================================
    HarvexSelector2 scaleSelector{""};
    HarvexButton closeButton{"nobackgroundraised"};
    HarvexSelector2 presetSelector{"nobackground3"};
    HarvexSelector2 chordShapeSelector{"nobackground3"};
    HarvexStateToggleButton keepVoicingToggle, nextRowOnClickToggle;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void propertyChanged (const juce::Identifier&) override;
    void actionListenerCallback (const juce::String&) override;

private:
    void chooseScale (int menuId);
    void choosePreset();
    template <typename Fn>
    void forEachListenedProperty (Fn&& fn);

    HarvexManager& manager;
    std::array<std::unique_ptr<ModulationToolScreen>, 5> screens;
    BottomShadow topShadow{2}, bottomShadow{1};
    std::array<std::unique_ptr<BindIndicator>, numRows> rowBindIndicators;
    std::vector<SubscriptionHandle> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationExplorer)
};

} // namespace harvex
