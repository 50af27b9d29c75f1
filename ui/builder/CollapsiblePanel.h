#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

class CollapsiblePanel;

/** Stacks its panels from the top and keeps at most one of them open. The owner creates, adds and
    owns the panels and appends them here from top to bottom. */
class CollapsibleController : public juce::Component
{
public:
    static constexpr int firstPanelY = 16, animationMs = 120;

    std::vector<CollapsiblePanel*> panels;

    /** The panels' bounds for a controller of this height, top to bottom. */
    std::vector<juce::Rectangle<int>> getStackedBounds() const;
    void layoutPanels (bool animate);
    /** A header was clicked: that panel flips, every other one closes. */
    void onHeaderClicked (CollapsiblePanel& panel);

    void resized() override { layoutPanels (false); }
};

/** A titled section whose 30 px header opens and closes its content, which scrolls when taller
    than the room it gets. */
class CollapsiblePanel : public juce::Component
{
public:
    CollapsiblePanel (CollapsibleController& controller, const juce::String& title, bool collapsed, int contentHeight);
    ~CollapsiblePanel() override;

    static constexpr int titleWidth = 300;

    /** Takes the component over; null changes nothing. */
    void setContent (std::unique_ptr<juce::Component> component);
    juce::Component* getContent() const noexcept { return content.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Runs after the controller has stacked the panels for a header click. */
    std::function<void()> onHeaderClicked;

    CollapsibleController& controller;
    juce::String title;
    bool isCollapsed;
    int contentHeight;
    const int headerHeight = 30;
    juce::TextButton headerButton{"triggerArea"};
    juce::Viewport viewport;

private:
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollapsiblePanel)
};

} // namespace harvex
