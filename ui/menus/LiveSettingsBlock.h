#pragma once

#include "ui/menus/LiveBlockStyle.h"

namespace harvex
{

class HarvexManager;

/**
    One of the header's compact performance blocks: the side menu's full block of the same feature, styled for the
    dark header and dimmed while its feature is off. When the feature turns on with the pointer over the block, the
    menu under the pointer drops open, so that its choices show at once.
*/
template <typename FullBlock>
class LiveSettingsBlock : public FullBlock
{
public:
    /** Full alpha when active, else dimmed; turning active under the pointer opens its menu. */
    void setActive (bool shouldBeActive)
    {
        liveblock::setActive (*this, active, shouldBeActive, menus, opensAnywhereOnBlock);
    }

    bool isActive() const noexcept { return active; }

    void paint (juce::Graphics&) override {}
    /** The live settings panel refreshes this block itself. */
    void propertyChanged (const juce::Identifier&) override {}

protected:
    /** opensAnywhereOnBlock: a block that is all one menu opens it wherever the pointer is on the block. */
    LiveSettingsBlock (HarvexManager& m, bool opensAnywhereOnBlock_)
        : FullBlock (m)
        , opensAnywhereOnBlock (opensAnywhereOnBlock_)
    {
    }

    /** Styles one of the block's selectors for the header, names it in its tooltips, and lets it drop open. */
    void addMenu (HarvexSelector2& selector, const juce::String& name)
    {
        liveblock::styleSelector (selector, name);
        menus.add (&selector);
    }

private:
    juce::Array<HarvexSelector2*> menus;
    const bool opensAnywhereOnBlock;
    // True at first, so that the refresh run while the editor opens drops no menu open.
    bool active = true;
};

} // namespace harvex
