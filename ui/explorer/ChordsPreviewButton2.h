#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/shell/kit/HarvexButton.h"

#include <juce_events/juce_events.h>

namespace harvex
{

class HarvexManager;

/** Plays a panel's chords; shows stop while that playback runs and play again once it stops. */
class ChordsPreviewButton2 : public HarvexButton, public juce::ActionListener
{
public:
    explicit ChordsPreviewButton2 (HarvexManager& manager);

    static constexpr juce::juce_wchar playGlyph = 0xF04B, stopGlyph = 0xF04D;

    void setPlaying (bool playing);
    /** Hears the engine until its playback stops. */
    void followPlayback();
    bool isShowingStop() const noexcept { return showingStop; }

    void actionListenerCallback (const juce::String& message) override;

private:
    HarvexManager& manager;
    bool showingStop = false;
    SubscriptionHandle playbackWatch;
};

} // namespace harvex
