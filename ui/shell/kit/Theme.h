#pragma once

#include "ui/shell/kit/HarvexComponent.h"

namespace harvex
{

/** The picture most recently loaded by any instance's background, which popup menus draw behind
    their items; empty once the last background that set it is gone. Message thread only. */
juce::Image getCurrentThemeImage();
void setCurrentThemeImage (const juce::Image& picture);

/**
    The back of the main view: the current theme's picture (DisplayState "backgroundColour")
    stretched over the whole component. The loaded picture lives in the manager (themeImage) and in
    the process-wide current picture; this component keeps only a copy of it drawn at its own size
    in pixels, so that a repaint copies pixels instead of resampling the picture.
*/
class BgImage : public HarvexComponent
{
public:
    explicit BgImage (HarvexManager& manager);
    ~BgImage() override;

    void propertyChanged (const juce::Identifier& property) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    /** Loads the picture of the theme a name selects ("deepgrey" for any unknown name). */
    void loadTheme (const juce::String& name, bool repaintNow);

    /** The copy the last paint drew from; invalid when it drew the picture itself. */
    const juce::Image& getScaledCopy() const noexcept { return scaled; }

private:
    juce::Image scaled, scaledFrom;
    float scaledAt = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BgImage)
};

} // namespace harvex
