/*
 * Draws a popup item as centred text in the font its subclass supplies, while the frame, the tick
 * and the size rule come from the shared look.
 */
#pragma once

#include "settings-app/StateManager.h"

/** A popup item that draws its own text in the font it names (a family, or a size). */
template <typename Value>
class ComboBoxCustomLabel : public juce::PopupMenu::CustomComponent
{
public:
    /* Passing true makes a click on the item choose it and close the menu, with no mouse code
       here. */
    ComboBoxCustomLabel (Value itemValue, StateManager& m)
        : juce::PopupMenu::CustomComponent (true)
        , manager (&m)
        , value (itemValue)
    {
    }

    /** The font the item's text is drawn in. */
    virtual juce::Font getItemFont() const = 0;

    void paint (juce::Graphics& g) override
    {
        /* Without an item, the row is drawn as enabled, unticked and empty. */
        const auto* held = getItem();
        const auto enabled = held == nullptr || held->isEnabled;
        const auto ticked = held != nullptr && held->isTicked;
        const auto text = held != nullptr ? held->text : juce::String();
        const auto textArea = manager->getLookAndFeel().drawPopupItemFrame (g, getLocalBounds(), enabled,
                                                                            isItemHighlighted(), ticked, false);
        /* The text is centred on the whole row, so the clip keeps long text out of the tick
           column. */
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (textArea);
        g.setColour (juce::Colours::white);
        g.setFont (getItemFont());
        g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
    }

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        /* The standard height of 0 lets the font decide the row height. */
        const auto* held = getItem();
        HarvexCoreLookAndFeel::getIdealItemSize (getItemFont(), held != nullptr ? held->text : juce::String(),
                                                 held != nullptr && held->isSeparator, 0, idealWidth, idealHeight);
    }

protected:
    StateManager* manager;
    Value value;
};
