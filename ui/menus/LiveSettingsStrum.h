#pragma once

#include "ui/menus/LiveSettingsBlock.h"
#include "ui/menus/Strumming.h"

namespace harvex
{

/** The header's one-line strumming block: direction and profile. */
class LiveSettingsStrum : public LiveSettingsBlock<Strumming>
{
public:
    explicit LiveSettingsStrum (HarvexManager& manager);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsStrum)
};

} // namespace harvex
