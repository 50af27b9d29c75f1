#pragma once

#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/** What the settings button asks of the main view that holds the side menu. */
class SideMenuHost
{
public:
    virtual ~SideMenuHost() = default;

    virtual juce::Component& getSideMenu() = 0;
    virtual bool isSideMenuShowing() = 0;
    virtual void setSideMenuOpen (bool open) = 0;
};

/** The header's cog: opens the side menu of the main view it sits in, or closes it when open. */
class SettingsButton : public HarvexButton
{
public:
    SettingsButton();

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    void toggleSideMenu();
};

/** The labelled on/off switch of the side-menu panels: a square lamp with a round light, then the text. */
class SettingsButtonToggle : public BasicHarvexToggleButton
{
public:
    SettingsButtonToggle() = default;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}
};

/** A bare square tick box with a round mark; it draws no text. */
class TickButton : public BasicHarvexToggleButton
{
public:
    TickButton() = default;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}
};

} // namespace harvex
