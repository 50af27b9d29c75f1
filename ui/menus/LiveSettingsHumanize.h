#pragma once

#include "ui/menus/Humanize.h"

namespace harvex
{

/** The header's humanize block: its profile selector alone. */
class LiveSettingsHumanize : public Humanize
{
public:
    explicit LiveSettingsHumanize (HarvexManager& manager);

    /** Full alpha when active, else dimmed; turning active under the pointer opens its menu. */
    void setActive (bool active);
    bool isActive() const noexcept { return active; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    /** The live settings panel refreshes this block itself. */
    void propertyChanged (const juce::Identifier&) override {}

private:
    // True at first, so that the refresh run while the editor opens drops no menu open.
    bool active = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsHumanize)
};

} // namespace harvex
