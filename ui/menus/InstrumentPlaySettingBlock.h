#pragma once

#include "ui/shell/kit/HarvexComponent.h"
#include "ui/shell/kit/HarvexSelector.h"
#include "ui/shell/kit/Switches.h"

namespace harvex
{

/**
    The common base of the side menu's performance blocks (voice grouping, keys-lock, strumming,
    humanize, arpeggio, expressions). A block is a view of the instance's state and keeps nothing of
    its own: a control writes its property at once and shows a value only when the change comes back
    through propertyChanged. The owner builds a block with the hub and gives it its height; the
    block lays out its controls for whatever height it gets. Message thread only.
*/
class InstrumentPlaySettingBlock : public HarvexComponent, public juce::ComboBox::Listener, public juce::AsyncUpdater
{
public:
    /** Joins the state for each pair; a block lists its own properties, then the editing and
        recording flags. */
    InstrumentPlaySettingBlock (HarvexManager& manager, std::vector<Subscription> list);
    ~InstrumentPlaySettingBlock() override;

    /** The height of the header band, which holds the on/off toggle. */
    static constexpr int bandHeight = 20;

    /** Draws the block's frame: the whole bounds, the header band, and its darker inside. */
    void paint (juce::Graphics&) override;
    static void paintFrame (juce::Graphics&, int width, int height);

    void comboBoxChanged (juce::ComboBox*) override {}
    void handleAsyncUpdate() override {}

    /** The (tree type, property) pair of a state property. */
    template <typename T>
    static Subscription subscriptionOf (const juce::CachedValue<T>& value)
    {
        return {const_cast<juce::CachedValue<T>&> (value).getValueTree().getType(), value.getPropertyID()};
    }

    /** The texts of one selector: the text shown when nothing is chosen (may be empty), the prefix
        of its value, and the tooltips of the display and of its two arrows. */
    struct SelectorTexts
    {
        juce::String nameText, prefix, tooltip, previousTooltip, nextTooltip;
    };

    /** Selects the id without notifying anyone, then ticks it (and the sub-menus that hold it) and
        updates the arrows. An id that no item has leaves the selector showing its name text. */
    static void selectValue (HarvexSelector2& selector, int id);

protected:
    HarvexState& getState() const;

    /** Text, tooltip, what a click does, the state without notification; then shown. */
    void setUpHeaderToggle (juce::Button& toggle, const juce::String& text, const juce::String& tooltip, bool on,
                            std::function<void()> onClick);

    /** Style, name text, prefix, font and tooltips; the block as combo-box listener when listen is
        true (else the owner gives the combo box its own callback); then shown. The caller adds the
        items and selects the value. */
    void setUpSelector (HarvexSelector2& selector, const SelectorTexts& texts, bool listen);

    /** Arpeggio, strumming and expressions exclude each other: before one is switched, the other
        two are switched off (each only while on), in the order given. */
    static void switchOff (juce::CachedValue<bool>& first, juce::CachedValue<bool>& second);

    /** Enabled exactly while nothing records (and, when editingDisables, no chord is being edited). */
    void applyEnableRule (bool editingDisables);

    /** True for the editing and recording flags, the two properties every block follows last. */
    bool isEnableRuleProperty (const juce::Identifier& property) const;

private:
    // The derived block owns the selectors and deletes them first; the handles watch them, and a
    // selector tells its listeners only from the message loop, never while it is being deleted.
    std::vector<SubscriptionHandle> selectorWatches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentPlaySettingBlock)
};

} // namespace harvex
