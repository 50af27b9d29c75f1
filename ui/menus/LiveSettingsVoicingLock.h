#pragma once

#include "ui/menus/LiveSettingsBlock.h"
#include "ui/menus/VoicingLock.h"

namespace harvex
{

/** The header's voice grouping block: its profile selector alone. */
class LiveSettingsVoicingLock : public LiveSettingsBlock<VoicingLock>
{
public:
    explicit LiveSettingsVoicingLock (HarvexManager& manager);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsVoicingLock)
};

} // namespace harvex
