#pragma once

#include "ui/menus/LiveSettingsBlock.h"
#include "ui/menus/ScaleLock.h"

namespace harvex
{

/** The header's keys-lock block: its mode selector alone. */
class LiveSettingsScaleLock : public LiveSettingsBlock<ScaleLock>
{
public:
    explicit LiveSettingsScaleLock (HarvexManager& manager);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsScaleLock)
};

} // namespace harvex
