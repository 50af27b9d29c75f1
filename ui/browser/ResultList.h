#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/browser/ScaleListRows.h"
#include "ui/shell/kit/WelcomeScreen.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace harvex
{

class HarvexManager;
class ScalesFilterModel;
class GrandBrowserModel;

/** The list box of the scale list: only the up and down arrows move its selection. */
class BasicHarvexListBox : public juce::ListBox
{
public:
    BasicHarvexListBox()
        : juce::ListBox ({}, nullptr)
    {
    }

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
};

/** The rows of the scale list: the filtered scales on the "scales" page, the detection record's
    scale results on every other page. */
class ListModel : public juce::ListBoxModel
{
public:
    explicit ListModel (HarvexManager* manager);

    bool isScaleMode() const;
    std::vector<ScalePtr> getScales() const;
    std::vector<AnalyseResultPtr> getResults() const;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

private:
    HarvexManager* manager;
};

/**
    The page under the chord browser that lists scales: the filtered scales under "SCALES" while
    the browser shows "scales", else the detected scales. It keeps its selection on the selected
    scale (or the browser's target scale in a target mode) and hosts the scale explorer of the
    selected scale under the list. Message thread only.
*/
class ResultList : public juce::Component, public juce::ChangeListener, public juce::ActionListener
{
public:
    static constexpr int headerHeight = 30, listLeft = 124, rowHeight = 28, explorerHeight = 112,
                         scrollBarThickness = 12;

    /** Makes the scale explorer shown under the list; the editor gives the real one. */
    using ExplorerFactory = std::function<std::unique_ptr<juce::Component> (HarvexManager*)>;

    explicit ResultList (HarvexManager* manager, ExplorerFactory explorerFactory = {});
    ~ResultList() override;

    void syncSelection();
    void refreshScaleExplorer (bool open);
    void refreshWelcome();
    void refreshAll();

    BasicHarvexListBox& getListBox() noexcept { return *listBox; }
    ListModel& getListModel() noexcept { return *listModel; }
    juce::Component* getScaleExplorer() noexcept { return scaleExplorer.get(); }
    juce::Component& getWelcomeScreen() noexcept { return welcome; }
    juce::BubbleMessageComponent& getBubble() noexcept { return bubble; }

    /** The header texts with their columns, as drawn. */
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> getHeaderColumns() const;

    bool followTarget = true;

    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void actionListenerCallback (const juce::String& message) override;

private:
    /** Where the scale explorer goes while the editor gives none. */
    struct ExplorerPlaceholder : juce::Component
    {
        void paint (juce::Graphics&) override;
    };

    /** A thin shade along an edge of the list. */
    struct Shade : juce::Component
    {
        explicit Shade (bool fromTop)
            : top (fromTop)
        {
            setInterceptsMouseClicks (false, false);
        }
        void paint (juce::Graphics&) override;
        bool top;
    };

    void removeScaleExplorer();
    void selectRow (int row);
    ScalesFilterModel* filters() const;

    HarvexManager* manager;
    ExplorerFactory makeExplorer;
    /** Shown on the detect page while nothing was detected. */
    WelcomeScreen welcome;
    std::unique_ptr<BasicHarvexListBox> listBox;
    Shade topShade{true}, bottomShade{false};
    std::unique_ptr<juce::Component> scaleExplorer;
    juce::BubbleMessageComponent bubble;
    std::unique_ptr<ListModel> listModel;
    SubscriptionHandle filtersWatch, scaleWatch, recordWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultList)
};

} // namespace harvex
