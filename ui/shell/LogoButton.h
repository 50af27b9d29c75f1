#pragma once

#include "ui/shell/kit/HarvexButton.h"

#include <functional>
#include <memory>

namespace harvex
{

class HarvexManager;

/**
    The product logo at the left of the header: a click opens the About box, a right click a menu
    with "Clear State" and "Sync", and Alt with any button returns the editor window to its
    smallest size.
*/
class LogoButton : public BasicHarvexTextButton
{
public:
    explicit LogoButton (HarvexManager* manager);

    enum MenuItem
    {
        clearStateItem = 1,
        syncItem = 2
    };

    static constexpr int smallestWidth = 840, smallestHeight = 588;

    /** Where the button hands its popups; the manager's main view unless a test replaces it. */
    std::function<void (std::unique_ptr<juce::Component>)> showPopup;

    /** The right-click menu, each item with its action. */
    juce::PopupMenu createMenu();

    /** What choosing an item of the menu by its id does: nothing once the button is gone (a
        rebuilt header, a closed editor) or when the menu was dismissed. */
    std::function<void (int)> makeMenuCallback();

    /** Asks before clearing: the clear cannot be undone. */
    void askToClearState();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    juce::Path symbolPath, wordmarkPath, badgePath;

    static const juce::String clearStateQuestion;

private:
    void menuItemChosen (int item);

    HarvexManager* manager;
    juce::DropShadow badgeShadow{juce::Colour (0x14000000), 1, {1, 1}};
    juce::DropShadow wordmarkShadow{juce::Colour (0x38000000), 1, {1, 1}};
};

} // namespace harvex
