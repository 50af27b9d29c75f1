#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/menus/BindOctaveControl2.h"

#include <array>

namespace harvex
{

class HarvexManager;

/**
    The MIDI binding block: binds the incoming keys to the chords of one view (a section of the main
    view, a pattern of the pads view or a row of the modulation explorer) through the mapping
    controller, which owns the binding. The whole block is a button that ends or renews the binding;
    its toggles choose the target and its two small buttons shift the bound octave. The toggles of
    the view that is open show. Message thread only.
*/
class BindController : public HarvexButton, public juce::ChangeListener
{
public:
    explicit BindController (HarvexManager& manager);

    static constexpr int rows = 7;

    /** The target of a mapping source: "browser", "scaleExplorer", "progressionBuilder",
        "Pad1" .. "Pad7", "Mod1" .. "Mod7", or empty when unmapped or for another source. */
    static juce::String targetOfSource (bool mapped, int source);

    /** Stores a new target and binds it, then sets the toggles from it. */
    void setTarget (const juce::String& newTarget);
    const juce::String& getTarget() const noexcept { return target; }

    /** Binds the target unless that binding is already in place; an empty target unbinds. */
    void applyTarget();

    /** Shows the toggles of the open view and enables those whose chords can be bound. */
    void refreshTargets();

    /** A section toggle is on and enabled, or the pads view or modulation explorer is open while no
        chord is being edited. */
    bool isBindingActive() const;

    /** "BIND MIDI", with the open view's name. */
    juce::String getTitle() const;
    juce::String getTooltipText() const;

    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    BindOctaveControl2 octaveDownButton{0xF068}, octaveUpButton{0xF067};
    BasicHarvexToggleButton sectionA, sectionB, sectionC;
    std::array<BasicHarvexToggleButton, rows> padToggles, modulationToggles;

private:
    bool isPadsViewOpen() const;
    bool isModulationOpen() const;
    void stepOctave (int delta);

    HarvexManager& manager;
    juce::String target;
    SubscriptionHandle mappingWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BindController)
};

} // namespace harvex
