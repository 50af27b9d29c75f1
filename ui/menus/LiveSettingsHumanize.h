#pragma once

#include "ui/menus/Humanize.h"
#include "ui/menus/LiveSettingsBlock.h"

namespace harvex
{

/** The header's humanize block: its profile selector alone. */
class LiveSettingsHumanize : public LiveSettingsBlock<Humanize>
{
public:
    explicit LiveSettingsHumanize (HarvexManager& manager);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsHumanize)
};

} // namespace harvex
