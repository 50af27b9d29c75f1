#pragma once

#include "ui/shell/kit/HarvexSelector.h"

namespace harvex
{

/** The live settings panel's articulation chooser: arpeggio, strumming or an expression mode. */
class LiveSettingsModeSelector : public HarvexSelector2
{
public:
    LiveSettingsModeSelector();

    static constexpr int arpeggioId = 2, strummingId = 3;

    /** Full alpha when active, else dimmed; turning active under the pointer opens its menu. */
    void setActive (bool active);
    bool isActive() const noexcept { return active; }

private:
    // True at first, so that the refresh run while the editor opens drops no menu open.
    bool active = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsModeSelector)
};

} // namespace harvex
