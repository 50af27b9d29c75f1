#pragma once

#include "ui/menus/Arpeggio.h"
#include "ui/menus/LiveSettingsBlock.h"

namespace harvex
{

/** The header's one-line arpeggio block: pattern and timing. */
class LiveSettingsArp : public LiveSettingsBlock<Arpeggio>
{
public:
    explicit LiveSettingsArp (HarvexManager& manager);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsArp)
};

} // namespace harvex
