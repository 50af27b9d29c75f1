#pragma once

#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexComponent.h"

namespace harvex
{

class HarvexManager;

/** The builder's button from which the user drags music out: the captured take when there is one,
    else the selected pattern when it holds a chord. One drag per gesture. */
class MidiDragButton : public HarvexButton
{
public:
    MidiDragButton (juce::String styleKey, HarvexManager* manager);

    void mouseDrag (const juce::MouseEvent&) override;

    /** What a drag would carry now; empty when none would start. */
    juce::String getDragDescription() const;

private:
    HarvexManager* manager;
};

/** The strip at the bottom of the builder that shows the editor's tooltips, in a right-aligned
    area of at most 300 pixels that stays clear of the side menu. */
class ActionBar : public HarvexComponent
{
public:
    explicit ActionBar (HarvexManager* manager);
    ~ActionBar() override;

    void createTooltipWindow();
    void deleteTooltipWindow();
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void propertyChanged (const juce::Identifier&) override {}

    juce::Component content;
    int maxContentWidth = 300;

private:
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
};

} // namespace harvex
