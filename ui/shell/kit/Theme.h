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
    the process-wide current picture; this component keeps none of its own.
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BgImage)
};

} // namespace harvex
