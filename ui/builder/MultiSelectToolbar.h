#pragma once

#include "ui/browser/ChordTiles.h"
#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/ViewClock.h"

namespace harvex
{

class HarvexManager;

/**
    The small "Actions" button on the first selected chord tile: it shows a while after the
    selection last changed, follows the tile as it moves or scrolls, hides once the tile leaves the
    screen and opens the tile menu for the whole selection. The main view owns one.
*/
class MultiSelectToolbar : public HarvexButton, public juce::ComponentListener, public MultiSelectToolbarHost
{
public:
    explicit MultiSelectToolbar (HarvexManager& manager);
    ~MultiSelectToolbar() override;

    static constexpr int width = 24, height = 11, checkMs = 200, fadeInMs = 120, fadeOutMs = 200;

    void followTile (ChordItem* tile);
    ChordItem* getFollowedTile() const;
    /** Where the toolbar goes for a tile whose top-left corner is at p, inside a list at cx, cw. */
    static juce::Rectangle<int> placeFor (juce::Point<int> p, int cx, int cw) noexcept;

    void selectionChanged (int delayMs) override;
    /** The delay after the last change ran out. */
    void showForSelection();
    /** The 200 ms check: a followed tile that left the screen hides the toolbar. */
    void checkFollowedTile();

    using HarvexButton::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}
    void componentMovedOrResized (juce::Component&, bool moved, bool resized) override;
    void componentParentHierarchyChanged (juce::Component&) override {}

    bool isDelayRunning() const noexcept { return delay.isTimerRunning(); }
    bool isCheckRunning() const noexcept { return check.isTimerRunning(); }

private:
    struct Step : ViewTimer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };

    void place();
    void hide();

    HarvexManager& manager;
    juce::Component::SafePointer<ChordItem> followedTile;
    juce::Component::SafePointer<juce::Component> followedParent;
    Step delay, check;
    SubscriptionHandle tileMoves, parentMoves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSelectToolbar)
};

} // namespace harvex
