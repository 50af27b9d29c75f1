#pragma once

#include "ui/browser/ChordTiles.h"
#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexComponent.h"
#include "ui/shell/kit/ViewClock.h"

#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;
class PTabbar;

/** The strip before the first tab and after every tab: a dragged tab dropped here moves there. It
    takes the mouse only while a tab drag runs; the main view switches it on and off. */
class MiniDropzone : public HarvexComponent, public juce::DragAndDropTarget
{
public:
    MiniDropzone (HarvexManager* manager, int zoneIndex);

    /** -1 before the first tab, otherwise the index of the tab it follows. */
    const int zoneIndex;
    bool isDragOver = false, movesLeft = false;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void paint (juce::Graphics&) override;
    void propertyChanged (const juce::Identifier&) override {}
};

/** What a matrix tab and a pad tab share: the name label, the selection looks, the press rules,
    the pattern menu and the drag. */
class PatternTabBase : public HarvexButton, public Lassoable
{
public:
    PatternTabBase (HarvexManager& manager, int tabIdx, const juce::String& name, const juce::String& labelTooltip);
    ~PatternTabBase() override;

    /** A tab drag starts this far from the press. */
    static constexpr int dragThreshold = 14;

    void setSelected (bool selected);
    void setUnderlined (bool underlined);
    bool isUnderlined() const;

    /** The pattern menu's items for this tab, each with its action (empty when the press opens none). */
    virtual juce::PopupMenu getPatternMenu();
    /** Runs the action of the menu's item with this id, as choosing it would. */
    void handleMenuResult (int id);

    /** The press rules of the left button and of Ctrl; right presses open the menu. */
    void press (const juce::ModifierKeys& mods);
    void onNameEdited (const juce::String& typed);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;

    int getSelectionTab() const noexcept override { return tabIdx; }

    HarvexManager& manager;
    const int tabIdx;
    juce::String tabName;
    juce::Label nameLabel;

protected:
    /** Where "Remove" goes; null where it cannot. */
    virtual PTabbar* findRemover() const = 0;
    virtual bool isRemoveEnabled() const = 0;
    virtual bool hasDetect() const { return false; }
    virtual juce::String storedName (const juce::String& typed) const = 0;
    virtual void afterPlainPress() {}
    virtual juce::String getDragDescription() const = 0;
    /** Hands the drag to the container; tests see what would be dragged. */
    virtual void beginDrag (juce::DragAndDropContainer& container, const juce::Image& image, juce::Point<int> offset,
                            const juce::MouseInputSource& mouse);

    void selectPattern();

private:
    void clearPattern();
    void detectPattern();
    void removePattern();
    void duplicatePattern();
    void unselectAllPatterns();

    SubscriptionHandle labelMice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternTabBase)
};

/** A pattern tab of the matrix bar: it also takes chord drops, and a chord held over it selects
    its pattern. */
class PTab : public PatternTabBase
{
public:
    PTab (HarvexManager& manager, int tabIdx, const juce::String& name);
    ~PTab() override;

    static constexpr int hoverSelectMs = 1000;

    Kind getSelectionKind() const noexcept override { return Kind::patternTab; }

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    /** The hover delay ran out: select the pattern without stopping playback, and blink. */
    void hoverElapsed();
    bool isHoverTimerRunning() const noexcept { return hover.isTimerRunning(); }
    bool isBlinking() const noexcept { return blink.isTimerRunning(); }

protected:
    PTabbar* findRemover() const override;
    bool isRemoveEnabled() const override;
    bool hasDetect() const override { return true; }
    juce::String storedName (const juce::String& typed) const override { return typed; }
    juce::String getDragDescription() const override { return "PTab"; }

private:
    struct Step : ViewTimer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    };

    Step hover, blink;
    int blinkSteps = 0;
};

/** A pattern row tab of the chord pads. */
class PTabBasic : public PatternTabBase
{
public:
    PTabBasic (HarvexManager& manager, int tabIdx, const juce::String& name);

    Kind getSelectionKind() const noexcept override { return Kind::padTab; }

protected:
    PTabbar* findRemover() const override;
    bool isRemoveEnabled() const override;
    juce::String storedName (const juce::String& typed) const override { return typed.toUpperCase(); }
    void afterPlainPress() override;
    juce::String getDragDescription() const override { return "PTabBasic"; }
};

/**
    The matrix's row of pattern tabs: one tab per pattern with a drop zone before the first and
    after each, and the plus that adds a pattern. Rebuilt wholesale from the model.
*/
class PTabbar : public juce::Component
{
public:
    explicit PTabbar (HarvexManager& manager);

    static constexpr int leftMargin = 111, tabWidth = 78, zoneWidth = 14;

    void rebuildTabs();
    void addTab (int tabIdx, const juce::String& name);
    void refreshSelection (int selectedTabNum);
    /** Removes a pattern and keeps the selection on the pattern the user expects. */
    void removeTabAt (int tabIdx);
    void onAddButtonClicked();

    /** Zones take the mouse only while a tab drag runs. */
    void setZonesActive (bool active);

    const std::vector<std::unique_ptr<PTab>>& getTabs() const noexcept { return tabs; }
    const std::vector<std::unique_ptr<MiniDropzone>>& getDropZones() const noexcept { return dropZones; }
    HarvexButton addButton{"nobackgroundraised"};

    void resized() override;

    /** Runs after a pattern was added (the matrix list refreshes the new pattern). */
    std::function<void (int)> onPatternAdded;

private:
    void refreshAddButton();

    HarvexManager& manager;
    std::vector<std::unique_ptr<PTab>> tabs;
    std::vector<std::unique_ptr<MiniDropzone>> dropZones;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PTabbar)
};

/** Shows the model's selection on tabs: the selected pattern alone, or the listed patterns with
    the selected one underlined (they also join the lasso set). */
void showPatternSelection (HarvexManager& manager, const std::vector<PatternTabBase*>& tabs, int selected);

} // namespace harvex
