#pragma once

#include "ui/browser/ChordTiles.h"
#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/ViewClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;

/** A lasso like JUCE's, whose drag start the row can move while it scrolls under the lasso. */
template <class SelectableItemType>
class LassoComponent : public juce::Component
{
public:
    void beginLasso (const juce::MouseEvent& e, juce::LassoSource<SelectableItemType>* lassoSource)
    {
        jassert (source == nullptr && lassoSource != nullptr);
        if (lassoSource == nullptr || getParentComponent() == nullptr)
            return;

        source = lassoSource;
        originalSelection = lassoSource->getLassoSelection().getItemArray();
        setSize (0, 0);
        dragStartPos = e.getMouseDownPosition();
    }

    void dragLasso (const juce::MouseEvent& e)
    {
        if (source == nullptr)
            return;

        setBounds (juce::Rectangle<int> (dragStartPos, e.getPosition()));
        setVisible (true);

        juce::Array<SelectableItemType> itemsInLasso;
        source->findLassoItemsInArea (itemsInLasso, getBounds());

        if (e.mods.isShiftDown())
        {
            itemsInLasso.removeValuesIn (originalSelection);
            itemsInLasso.addArray (originalSelection);
        }
        else if (e.mods.isCommandDown() || e.mods.isAltDown())
        {
            auto originalMinusNew = originalSelection;
            originalMinusNew.removeValuesIn (itemsInLasso);
            itemsInLasso.removeValuesIn (originalSelection);
            itemsInLasso.addArray (originalMinusNew);
        }

        source->getLassoSelection() = juce::SelectedItemSet<SelectableItemType> (itemsInLasso);
    }

    void endLasso()
    {
        source = nullptr;
        originalSelection.clear();
        setVisible (false);
    }

    bool isLassoing() const noexcept { return source != nullptr; }

    juce::Point<int> dragStartPos;

private:
    juce::Array<SelectableItemType> originalSelection;
    juce::LassoSource<SelectableItemType>* source = nullptr;
};

/** The lasso the tile views draw: it takes no mouse hits and lets the look-and-feel paint it. */
class HarvexLasso6 : public LassoComponent<Lassoable*>
{
public:
    HarvexLasso6() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override { getLookAndFeel().drawLasso (g, *this); }
};

/** The base of every view that lasso-selects tiles. */
class BaseChordItemsSelector : public juce::Component, public juce::LassoSource<Lassoable*>
{
public:
    /** Without a shared selection the selector keeps one of its own. */
    BaseChordItemsSelector (HarvexManager* manager, int viewportTop, LassoableSelection* selection = nullptr);
    ~BaseChordItemsSelector() override;

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void resized() override {}

    void findLassoItemsInArea (juce::Array<Lassoable*>&, const juce::Rectangle<int>&) override {}
    LassoableSelection& getLassoSelection() override { return *selection; }

    HarvexLasso6& getLasso() noexcept { return lasso; }
    int getViewportTop() const noexcept { return viewportTop; }

protected:
    HarvexManager* manager;
    int viewportTop;
    HarvexLasso6 lasso;

private:
    std::unique_ptr<LassoableSelection> ownSelection;
    LassoableSelection* selection;
};

/** A viewport that reports every change of its visible area. */
class EasyCallBackViewport : public juce::Viewport
{
public:
    std::function<void (const juce::Rectangle<int>&)> callback;

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override
    {
        if (callback != nullptr)
            callback (newVisibleArea);
    }
};

/** The strip of a tile row: it holds the tiles and lays them out. */
class ChordItemsContainer : public juce::Component
{
public:
    static constexpr int chordPitch = 92, notePitch = 45, gap = 12;
    /** Note tiles sit near the bottom of the 56 px band. */
    static constexpr int noteTop = 29;

    ChordItemsContainer (HarvexManager* manager, int detectedItemsMode, int locationType, int firstIndex);

    void setChords (const std::vector<ChordPtr>& chords);
    void setItems (const std::vector<std::shared_ptr<RecordedItem>>& items);
    std::vector<ChordPtr> getChords() const;
    std::vector<std::shared_ptr<ChordItem>> getChordItems() const { return chordItems; }
    const std::vector<std::shared_ptr<NoteItem>>& getNoteItems() const noexcept { return noteItems; }
    void clear();

    void selectAll (LassoableSelection& selection);
    void selectAllNotes (LassoableSelection& selection);

    /** The strip's width for its tiles: chord tiles every 92 px, note tiles every 45, less the last gap. */
    int getContentWidth() const noexcept;
    int getDetectedItemsMode() const noexcept { return detectedItemsMode; }

    int pressedIndex = -1;
    std::function<void()> onTilePressed;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    /** Shows the tile; the strip hears its presses while the handle lives. */
    [[nodiscard]] SubscriptionHandle addTile (juce::Component& tile);

    HarvexManager* manager;
    int detectedItemsMode, locationType, firstIndex;
    std::vector<std::pair<juce::String, int>> order;
    std::vector<std::shared_ptr<ChordItem>> chordItems;
    std::vector<std::shared_ptr<NoteItem>> noteItems;
    std::vector<std::shared_ptr<PlayableItem>> items;
    std::vector<SubscriptionHandle> chordTileMice, noteTileMice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordItemsContainer)
};

/**
    A horizontally scrolling row of tiles: it lasso-selects them, scrolls by itself while a drag
    nears its edges, follows the browser's playback one tile per chord, and rebuilds its tiles when
    the selected scale changes so that their names follow it. The timers run on the view clock.
*/
class BaseChordItemsComponent : public BaseChordItemsSelector
{
public:
    static constexpr int viewportHeight = 64, stripHeight = 56, edgeZone = 20, autoScrollIntervalMs = 80;

    BaseChordItemsComponent (HarvexManager* manager, int detectedItemsMode, int locationType, int viewportTop,
                             int firstIndex, LassoableSelection* selection = nullptr);
    ~BaseChordItemsComponent() override;

    void setChords (const std::vector<ChordPtr>& chords);
    void setItems (const std::vector<std::shared_ptr<RecordedItem>>& items);
    std::vector<ChordPtr> getChords() const { return container.getChords(); }
    void clear() { container.clear(); }
    bool isEmpty() const { return getChords().empty(); }

    /** Follows the browser's playback, one tile per chord, while the engine plays. */
    void startFollowPlayback();
    void stopFollowPlayback();
    bool isFollowingPlayback() const noexcept { return followTimer.isTimerRunning(); }
    int getPlayingStep() const noexcept { return playingStep; }
    /** The follow period in whole milliseconds: the speed factor (0.5 to 16) times a beat, per step. */
    static int followPeriodMs (float speedFactor, double bpm, int stepsPerChord);

    /** Starts or stops the edge scrolling for a drag at this position, in the parent's coordinates. */
    void autoScrollForDrag (juce::Point<float> positionInParent);
    bool isAutoScrolling() const noexcept { return autoScrollTimer.isTimerRunning(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;

    ChordItemsContainer& getContainer() noexcept { return container; }
    EasyCallBackViewport& getViewport() noexcept { return viewport; }
    int getScrollRange() const noexcept { return scrollRange; }

    bool lassoFromParent = false;

protected:
    void autoScrollTick();
    void followTick();
    HarvexLasso6& activeLasso();

    EasyCallBackViewport viewport;
    ChordItemsContainer container;
    int detectedItemsMode, locationType, firstIndex;
    int scrollRange = 0;
    int scrollStep = 20;
    int stepsPerChord = 1;
    int playingStep = -1;
    int scrollDirection = 1;
    int viewportLeft = 0, viewportRight = 0;

private:
    struct Tick : ViewTimer
    {
        explicit Tick (std::function<void()> f)
            : run (std::move (f))
        {
        }
        void timerCallback() override { run(); }
        std::function<void()> run;
    };

    Tick autoScrollTimer{[this] { autoScrollTick(); }};
    Tick followTimer{[this] { followTick(); }};
    SubscriptionHandle scaleWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseChordItemsComponent)
};

} // namespace harvex
