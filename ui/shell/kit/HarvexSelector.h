#pragma once

#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/**
    The display of a selector: the current choice (with an optional label or icon on the left) over
    the combo box that holds the menu. A click opens the menu, or closes it when it is open; the
    arrow keys step over the enabled items without wrapping.
*/
class HarvexSelector : public juce::TextButton
{
public:
    HarvexSelector();

    juce::String label;
    juce::String icon;
    /** The item with id 1 counts as no choice, like id 0. */
    bool firstItemIsNone = false;
    bool upperCase = false;
    juce::ComboBox comboBox;
    juce::String styleKey;
    juce::String iconFontStyle{"Regular"};
    juce::Font font;
    bool hideValue = false;

    /** True when the selected id counts as a choice. */
    bool hasChoice() const;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override;
    using juce::Button::clicked;
    void clicked() override;
    bool keyPressed (const juce::KeyPress&) override;

    static bool isPlainStyle (const juce::String& key);

    /** The selector's own tip, and the whole value when the display had to shorten it. */
    juce::String getTooltip() override;

private:
    void paintBackground (juce::Graphics&, bool isMouseOver, bool isButtonDown);
    juce::String shortenedValue; // as of the last paint
    void stepToEnabledItem (int delta);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSelector)
};

/**
    The editor's drop-down chooser: a display, its menu, and two arrows that step to the previous or
    next choice without opening the menu. The arrows never choose an entry of id -1 (a heading or
    placeholder) nor a command (ids from 999999). Entries that lead to the choice through sub-menus
    are ticked with it. Arrow clicks and keys notify the combo box's listeners asynchronously.
*/
class HarvexSelector2 : public juce::Component, public juce::ComboBox::Listener, public juce::AsyncUpdater
{
public:
    explicit HarvexSelector2 (juce::String styleKey);
    ~HarvexSelector2() override;

    static constexpr int placeholderId = -1;
    static constexpr int firstCommandId = 999999;

    juce::String styleKey;
    HarvexSelector display;
    HarvexButton previousButton{"nobackground"}, nextButton{"nobackground"};
    std::function<void()> onPrevious, onNext;

    void setSelectedId (int id, juce::NotificationType notification);
    int getSelectedId() const;

    /** The colour of a chosen value: the accent when highlighted, else white. */
    void setHighlighted (bool highlighted);

    void comboBoxChanged (juce::ComboBox*) override;
    void handleAsyncUpdate() override;
    void enablementChanged() override;
    void resized() override;

    void selectNextItem (int fromIndex);
    void selectPreviousItem (int fromIndex);
    void updateArrowButtons();
    void tickSelectedItem();
    void clearTicks();

private:
    int idAt (int index) const;
    int lowestIndex() const;
    void refresh();

    SubscriptionHandle comboWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSelector2)
};

/** True when the component is visible and the main mouse position lies on it, edges included. */
bool isMouseOverComponent (juce::Component&);

} // namespace harvex
