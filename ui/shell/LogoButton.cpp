/*
 * Draws the logo from three SVG paths and turns mouse presses into popups or a window resize. All
 * input is handled in mouseDown, which tests Alt first, then the right button, then takes the
 * press as a plain click. The About box, the sync box and the clear question leave through the
 * replaceable showPopup function.
 */
#include "ui/shell/LogoButton.h"

#include "core/HarvexManager.h"
#include "ui/resources/Artwork.h"
#include "ui/shell/AboutPopup.h"
#include "ui/shell/SyncPopup.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/MenuActions.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ShadowCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace harvex
{

namespace
{
    juce::Path parse (const juce::String& svg)
    {
        auto path = juce::Drawable::parseSVGPath (svg);
        // With non-zero winding, overlapping outlines that run the same way stay filled instead of
        // cancelling out.
        path.setUsingNonZeroWinding (true);
        return path;
    }

    void fitInto (juce::Path& path, juce::Rectangle<float> box)
    {
        // The true keeps the proportions: the path touches the box in one direction and is centred
        // in the other.
        path.applyTransform (path.getTransformToScaleToFit (box, true, juce::Justification::centred));
    }
} // namespace

const juce::String LogoButton::clearStateQuestion = getClearStateQuestion();

LogoButton::LogoButton (HarvexManager* m)
    : symbolPath (parse (logoMarkPath))
    , wordmarkPath (parse (logoBannerPath))
    , badgePath (parse (logoBadgePath))
    , manager (m)
{
    showPopup = [this] (std::unique_ptr<juce::Component> popup)
    {
        // Without a manager the popup is simply deleted when this call ends.
        if (manager != nullptr)
            manager->showPopup (std::move (popup), PopupPlacement::wholeView);
    };
}

juce::PopupMenu LogoButton::createMenu()
{
    juce::PopupMenu menu;
    juce::Component::SafePointer<LogoButton> safe (this);
    // The answer may come after the button went (a rebuilt header, a closed editor).
    MenuActions::add (menu, clearStateItem, "Clear State",
                      [safe]
                      {
                          if (safe != nullptr && safe->manager != nullptr)
                              safe->askToClearState();
                      });
    MenuActions::add (menu, syncItem, "Sync",
                      [safe]
                      {
                          if (safe != nullptr && safe->manager != nullptr)
                              safe->showPopup (std::make_unique<SyncPopup> (*safe->manager));
                      });
    return menu;
}

std::function<void (int)> LogoButton::makeMenuCallback()
{
    return [safe = juce::Component::SafePointer<LogoButton> (this)] (int item)
    {
        if (safe != nullptr)
            safe->menuItemChosen (item);
    };
}

void LogoButton::menuItemChosen (int item)
{
    // The menu is built afresh and the id picks the action from it. Ids start at 1, so the 0 of a
    // dismissed menu matches no item.
    MenuActions::run (createMenu(), item);
}

void LogoButton::askToClearState()
{
    // Needs a manager: the menu's action checks for one before it calls this.
    showPopup (makeClearStateConfirmation (*manager));
}

void LogoButton::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the right button, so Alt with a right click resizes and opens no menu. The
    // window keeps its position, and without an editor among the parents nothing happens.
    if (e.mods.isAltDown())
    {
        if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
            editor->setBounds (editor->getX(), editor->getY(), smallestWidth, smallestHeight);
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        createMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
        return;
    }

    if (manager != nullptr)
        showPopup (std::make_unique<AboutPopup> (*manager));
}

void LogoButton::resized()
{
    // Each fit starts from the path's current bounds, so repeating it on a fitted path changes
    // nothing. Badge and symbol share the centre (20, 19): 6 + 28 / 2 and 10 + 20 / 2 across, 5 +
    // 14 and 9 + 10 down.
    fitInto (badgePath, {6.0f, 5.0f, 28.0f, 28.0f});
    fitInto (symbolPath, {10.0f, 9.0f, 20.0f, 20.0f});
    fitInto (wordmarkPath, {42.0f, 3.0f, 60.0f, 32.0f});
}

void LogoButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // Hovering lifts the shadow; pressing brings it back.
    if (! isMouseOver || isButtonDown)
    {
        ShadowCache::draw (g, badgePath, badgeShadow);
        ShadowCache::draw (g, wordmarkPath, wordmarkShadow);
    }

    // The badge is filled before the symbol, which lies within the badge's box and would otherwise
    // be covered.
    g.setColour (findColour (palette::accent));
    g.fillPath (badgePath);
    g.setColour (juce::Colours::white);
    g.fillPath (symbolPath);
    g.fillPath (wordmarkPath);
}

} // namespace harvex
