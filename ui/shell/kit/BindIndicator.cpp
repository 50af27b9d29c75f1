/*
 * Draws a region's bind button with its pulsing light and turns clicks into mapping calls.
 * refresh() reads the mapping state and sets the enabled state, the bound flag and the light from
 * it; it runs at construction and on each change message. A click only asks the controller or the
 * model for a change and leaves the flag to the next refresh(). The light takes its level from the
 * instance's shared pulse and applies it as its alpha in an async update.
 */
#include "ui/shell/kit/BindIndicator.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ShadowCache.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // Entries used below: 0 for the plain letter, 1 when bound, 2 under the mouse, 4 for the box's
    // fill.
    constexpr int colourId (int entry)
    {
        return harvex::colourId (ColourGroup::bindIndicator, entry);
    }

    bool isNumberedTarget (const juce::String& target)
    {
        return target.startsWith ("Pad") || target.startsWith ("Modulation");
    }

    // Reads one character, so a target's number must have a single digit: "Pad3" gives 3.
    int lastDigit (const juce::String& target)
    {
        return target.getLastCharacters (1).getIntValue();
    }
} // namespace

//==============================================================================
BindIndicatorFlash::BindIndicatorFlash (HarvexManager* m)
    : Blinkable (m)
{
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
    setFlashMode (0);

    // Takes up the shared level at once instead of waiting up to 50 ms for the next tick.
    const auto follow = [this]
    {
        if (manager != nullptr)
            level = BlinkableTimer::of (*manager).getBlinkLevel();
        triggerAsyncUpdate();
    };
    onBlinkStart = follow;
    onBlinkStop = [this]
    {
        level = 0.0f;
        triggerAsyncUpdate();
    };
}

BindIndicatorFlash::~BindIndicatorFlash()
{
    // Cleared first, as stopBlinking() would call it and queue another update; the last line drops
    // one still pending from a tick.
    onBlinkStop = nullptr;
    stopBlinking();
    cancelPendingUpdate();
}

void BindIndicatorFlash::setFlashMode (int mode)
{
    flashMode = mode;
    const auto colour = mode == 0   ? findColour (palette::accent)
                        : mode == 1 ? findColour (palette::green)
                                    : juce::Colours::transparentBlack;
    // Both ends have the same colour, so the gradient fills solid. The colour is looked up here
    // and kept until the next call.
    flashColour = juce::ColourGradient (colour, 4.0f, 4.0f, colour, 4.0f, 4.0f, true);
}

void BindIndicatorFlash::blinkLevelChanged()
{
    if (manager != nullptr)
        level = BlinkableTimer::of (*manager).getBlinkLevel();
    triggerAsyncUpdate();
}

void BindIndicatorFlash::handleAsyncUpdate()
{
    // Uses the level of the moment, so several triggers before this runs come down to the newest
    // one.
    setAlpha (level);
}

void BindIndicatorFlash::paint (juce::Graphics& g)
{
    g.setGradientFill (flashColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 1.0f);
}

//==============================================================================
bool isBindTargetBound (const juce::String& target, bool isMapped, int source, const std::vector<int>& multiTabs)
{
    if (target == "browser")
        return isMapped && (source == 1 || source == 2);
    if (target == "scaleExplorer")
        return isMapped && source == 3;
    if (target == "progressionBuilder")
        return isMapped && source == 4;

    if (target.startsWith ("Pad"))
    {
        // A pad's source is its number plus 4, so Pad3 is bound by source 7. A multi-tab list
        // takes precedence over isMapped and source, and it counts from zero: Pad3 looks for 2.
        const int n = lastDigit (target);
        if (multiTabs.empty())
            return isMapped && source == n + 4;
        return std::find (multiTabs.begin(), multiTabs.end(), n - 1) != multiTabs.end();
    }

    if (target.startsWith ("Modulation"))
        return isMapped && source == lastDigit (target) + 11;

    return false;
}

BindIndicator::BindIndicator (HarvexManager* m, juce::String t)
    : manager (m)
    , target (std::move (t))
    , flash (m)
{
    if (target == "browser")
        letter = "A";
    else if (target == "scaleExplorer")
        letter = "B";
    else if (target == "progressionBuilder")
        letter = "C";
    else if (isNumberedTarget (target))
        letter = target.getLastCharacters (1);

    flash.setFlashMode (isNumberedTarget (target) ? 1 : 0);

    if (manager != nullptr)
        mappingWatch = subscribe (manager->getMappingController(), this);

    addAndMakeVisible (flash);
    refresh();
}

BindIndicator::~BindIndicator() = default;

int BindIndicator::targetNumber() const
{
    return lastDigit (target);
}

// Needs a manager, which refresh() has checked. Pads and rows count from 1 in the target and from
// 0 in the model; an unknown target keeps its enabled state.
bool BindIndicator::isAvailable() const
{
    auto& m = *manager;
    // The regions are enabled exactly when binding them would map chords.
    if (target == "browser")
        return m.getMappingController().isBrowserAvailable();
    if (target == "scaleExplorer")
        return m.getMappingController().isScaleExplorerAvailable();
    if (target == "progressionBuilder")
        return m.getMappingController().isBuilderAvailable();
    if (target.startsWith ("Pad"))
        return m.getProgressionModel().isPlayableTab (targetNumber() - 1);
    if (target.startsWith ("Modulation"))
        return m.getProgressionModel().isModulationRowAvailable (targetNumber() - 1);
    return isEnabled();
}

void BindIndicator::refresh()
{
    if (manager == nullptr)
        return;

    setEnabled (isAvailable());

    const auto& mapping = manager->getState().mappingState;
    bound = isBindTargetBound (target, mapping.isMapped.get(), mapping.source.get(),
                               manager->getProgressionModel().getMultiTabs());

    if (bound)
        flash.startBlinking();
    else
        flash.stopBlinking();

    repaint();
}

void BindIndicator::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

// Only the three lettered regions call unmapAll(), when they are bound already. The row number
// goes to the controller counted from 1, unlike the model's in isAvailable().
void BindIndicator::clicked()
{
    if (manager == nullptr)
        return;

    auto& mapping = manager->getMappingController();

    if (target == "browser" || target == "scaleExplorer" || target == "progressionBuilder")
    {
        if (bound)
            mapping.unmapAll();
        else if (target == "browser")
            mapping.mapBrowserChords();
        else if (target == "scaleExplorer")
            mapping.mapScaleExplorerChords();
        else
            mapping.mapBuilderSelection();
    }
    else if (target.startsWith ("Pad"))
    {
        manager->getProgressionModel().selectTab (targetNumber() - 1);
        mapping.refreshProgressionTabMapping();
    }
    else if (target.startsWith ("Modulation"))
    {
        // Leaves a binding of the same row as it is.
        mapping.mapModulationRow (targetNumber(), false);
    }
}

void BindIndicator::resized()
{
    // The box is the rightmost 18 pixels, and the light sits 6 inside it: at width 100 it starts
    // at 100 - 18 + 6 = 88 and is 6 wide. paintButton insets its two frames by 2 and 4, and jmax
    // keeps tiny buttons from negative sizes.
    const int w = juce::jmin (18, getWidth());
    flash.setBounds (getWidth() - w + 6, 6, juce::jmax (0, w - 12), juce::jmax (0, getHeight() - 12));
}

void BindIndicator::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const int W = getWidth(), H = getHeight();
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());

    // Bound wins over everything, even a disabled button; pressing drops the hover colour.
    juce::Colour letterColour;
    if (bound)
        letterColour = findColour (colourId (1));
    else if (enabled && isMouseOver && ! isButtonDown)
        letterColour = findColour (colourId (2));
    else if (enabled)
        letterColour = findColour (colourId (0));
    else
        letterColour = findColour (colourId (0)).withAlpha ((juce::uint8) 0x33);

    g.setColour (letterColour);
    g.setFont (getRegularFont (15.0f));
    g.drawText (letter, juce::Rectangle<int> (7, 0, juce::jmax (0, W - 7), H), juce::Justification::centredLeft, true);

    const int w = juce::jmin (18, W);
    const auto box = juce::Rectangle<int> (W - w + 2, 2, juce::jmax (0, w - 4), juce::jmax (0, H - 4)).toFloat();
    juce::Path boxPath;
    boxPath.addRoundedRectangle (box, 5.0f);

    // White with about 7% accent (0x12 of 255), then set to about 12% opacity. The light shadow
    // falls up and left, the dark one down and right, which makes the box look raised.
    const auto light = juce::Colours::white.overlaidWith (findColour (palette::accent).withAlpha ((juce::uint8) 0x12))
                           .withAlpha ((juce::uint8) 0x1f);
    ShadowCache::draw (
        g, boxPath, {juce::DropShadow (light, 1, {-1, -1}), juce::DropShadow (juce::Colour (0x3d000000), 1, {1, 1})});

    const auto inner = juce::Rectangle<int> (W - w + 4, 4, juce::jmax (0, w - 8), juce::jmax (0, H - 8)).toFloat();
    g.setColour (findColour (400).withAlpha ((juce::uint8) 0x1a));
    g.drawRoundedRectangle (inner, 3.0f, 0.5f);
    g.setColour (findColour (colourId (4)));
    g.fillRoundedRectangle (inner, 3.0f);
}

} // namespace harvex
