/*
 * Starts drags of captured or built music from a button, and places the strip that hosts the
 * tooltips. MidiDragButton names what a drag would carry, and mouseDrag hands that name to the
 * enclosing drag container. ActionBar creates its tooltip window inside its content component, so
 * the area set in resized bounds the tooltips.
 */
#include "ui/builder/MidiDragButton.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Switches.h"

namespace harvex
{

MidiDragButton::MidiDragButton (juce::String key, HarvexManager* managerToUse)
    : HarvexButton (std::move (key))
    , manager (managerToUse)
{
}

juce::String MidiDragButton::getDragDescription() const
{
    if (manager == nullptr)
        return {};

    // A take wins over the pattern, but only with both flags set; otherwise the pattern decides.
    if (manager->getMidiCapture().dragsCapture && manager->getMidiCapture().hasTake)
        return "MIDICapture";

    auto& progression = manager->getProgressionModel();
    return progression.isTabEmpty (progression.selectedTabNum.load()) ? juce::String() : juce::String ("Progression");
}

void MidiDragButton::mouseDrag (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    const auto description = getDragDescription();

    if (description.isEmpty())
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Every drag event of one gesture comes here; only the first starts a drag.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // With a null image JUCE drags a snapshot of the button.
    container->startDragging (description, this, juce::ScaledImage(), false, nullptr, nullptr);
}

//==============================================================================
ActionBar::ActionBar (HarvexManager* managerToUse)
    : HarvexComponent (managerToUse)
{
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (content);

    if (managerToUse != nullptr && managerToUse->getState().displayState.tooltips.get())
        createTooltipWindow();
}

ActionBar::~ActionBar()
{
    // The window is a child of content, so it goes first.
    deleteTooltipWindow();
}

void ActionBar::createTooltipWindow()
{
    if (tooltipWindow != nullptr)
        return;

    tooltipWindow = std::make_unique<juce::TooltipWindow> (&content);
    tooltipWindow->setOpaque (false);
}

void ActionBar::deleteTooltipWindow()
{
    tooltipWindow.reset();
}

void ActionBar::resized()
{
    const auto w = getWidth(), h = getHeight();
    int s = 0;

    if (auto* view = findParentComponentOfClass<SideMenuHost>())
        if (view->isSideMenuShowing())
            if (auto* panel = dynamic_cast<juce::SidePanel*> (&view->getSideMenu()))
                if (auto* menuContent = panel->getContent())
                    s = menuContent->getWidth() - 148;

    // The right edge is w - 148, or w minus the menu's width while it shows. At w = 1000 without a
    // menu, right is 852 and content covers 552 to 852; a 248-pixel menu shifts that to 452 to
    // 752.
    const auto right = juce::jmax (0, w - s - 148);
    const auto width = juce::jmin (maxContentWidth, right);
    content.setBounds (right - width, 0, width, h);
}

} // namespace harvex
