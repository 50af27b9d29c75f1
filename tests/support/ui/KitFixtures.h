#pragma once

#include "core/GlobalFontSizeOffset.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/RecordingContext.h"
#include "ui/shell/kit/HarvexLookAndFeel.h"

#include <gtest/gtest.h>

namespace harvex::test
{

/** A test with the editor's look installed as the default, the font state as a fresh process has
    it (Saira, no user step). */
class KitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setGlobalFontSizeOffset (0.0f);
        look = std::make_unique<HarvexLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        look.reset();
        setGlobalFontSizeOffset (0.0f);
        juce::Typeface::clearTypefaceCache();
    }

    std::unique_ptr<HarvexLookAndFeel> look;
};

/** A left click on a component as the mouse makes it: down, then up, at its top-left corner. The
    component may be gone when this returns. */
inline void clickWithMouse (juce::Component& component)
{
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {},
                              juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                              &component, {}, {}, {}, 1, false);
    juce::Component::SafePointer<juce::Component> watch (&component);
    component.mouseDown (e);

    if (watch != nullptr)
        component.mouseUp (e.withNewPosition (juce::Point<float>()));
}

/** Counts the repaints a component asks for: JUCE hands each to its cached image (install it with
    setCachedComponentImage, which itself asks for one; the component then paints nothing). */
struct RepaintCounter : juce::CachedComponentImage
{
    int* count;
    explicit RepaintCounter (int& c)
        : count (&c)
    {
    }
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++*count, true; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++*count, true; }
    void releaseResources() override {}
};

/** A dark ground such as the views put behind the kit's widgets. */
struct KitGround : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (findColour (200)); }
};

/** Compares a picture with its golden; a small widget's is also written at three times its size,
    for a reviewer's eyes. */
inline void expectGoldenPicture (const juce::Image& picture, const juce::String& name)
{
    const auto result = compareWithGolden (picture, name);
    EXPECT_TRUE (result.matches) << name << ": " << result.message;

    if (picture.getWidth() < 400)
        writeScreenshot (picture.rescaled (picture.getWidth() * 3, picture.getHeight() * 3,
                                           juce::Graphics::lowResamplingQuality),
                         name + "-x3");
}

/**
    For pictures a user would see: the component goes on the headless display (suites named
    Display* run under Xvfb, label display), is painted by the software renderer, and its
    snapshot is compared with a golden and written to build/test-artifacts.
*/
class DisplayTest : public KitTest
{
protected:
    void TearDown() override
    {
        // A component the test body made on its stack is gone by now, and left the desktop as it went.
        for (auto& c : shown)
            if (c != nullptr && c->isOnDesktop())
                c->removeFromDesktop();

        shown.clear();
        KitTest::TearDown();
    }

    /** Puts the component on the desktop at that size and lets the message loop settle. */
    void showOnDesktop (juce::Component& component, int width, int height)
    {
        component.setBounds (0, 0, width, height);
        component.setOpaque (true);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        shown.push_back (&component);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    juce::Image snapshot (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    /** Fails unless the build compiled the typefaces in: pictures are only golden with our fonts. */
    static bool haveFonts() { return HARVEX_HAVE_FONTS != 0; }

private:
    std::vector<juce::Component::SafePointer<juce::Component>> shown;
};

} // namespace harvex::test
