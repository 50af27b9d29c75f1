#pragma once

#include "ui/shell/kit/HarvexSelector.h"

namespace harvex
{

/** What the header's compact performance blocks share. */
namespace liveblock
{
    /** Strips a block's selector down for the dark header: no prefix, the plain frame, the Regular
        font at 12 and faint white texts; the tooltips read "Select", "Previous" and "Next" before
        the name. */
    void styleSelector (HarvexSelector2&, const juce::String& name);

    /** An idle block's alpha: plainly dimmer than an active one, still readable (3:1 on every theme). */
    constexpr float inactiveAlpha = 0.6f;

    /**
        Dims the component (inactiveAlpha) unless active. When it turns active with the pointer on it,
        the first candidate under the pointer (or, with opensWhenOverComponent, the first candidate
        whenever the pointer is anywhere on the component) drops its menu open, so that switching a
        feature on under the pointer shows its choices at once. The flag remembers the last state.
    */
    void setActive (juce::Component&, bool& activeFlag, bool active, const juce::Array<HarvexSelector2*>& candidates,
                    bool opensWhenOverComponent);
} // namespace liveblock

} // namespace harvex
