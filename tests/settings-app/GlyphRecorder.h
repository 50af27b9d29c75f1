#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace harvex::test
{

/** A graphics context that draws nothing and writes down every glyph: its number and where its
    ink lands, in the coordinates of the component painted into it. */
class GlyphRecorder : public juce::LowLevelGraphicsContext
{
public:
    struct Glyph
    {
        int number;
        juce::Rectangle<float> ink;
    };

    std::vector<Glyph> glyphs;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { addTransform (juce::AffineTransform::translation (o)); }
    void addTransform (const juce::AffineTransform& t) override { state.transform = t.followedBy (state.transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return {-100000, -100000, 200000, 200000}; }
    bool isClipEmpty() const override { return false; }
    void saveState() override { saved.push_back (state); }
    void restoreState() override
    {
        if (! saved.empty())
        {
            state = saved.back();
            saved.pop_back();
        }
    }
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& f) override { state.font = f; }
    const juce::Font& getFont() override { return state.font; }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        // As the software renderer places a glyph: the outline of height 1, scaled to the font.
        juce::Path outline;
        state.font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, outline);
        const auto h = state.font.getHeight();
        const auto placed = juce::AffineTransform::scale (h * state.font.getHorizontalScale(), h)
                                .followedBy (t)
                                .followedBy (state.transform);
        glyphs.push_back ({glyphNumber, outline.getBoundsTransformed (placed)});
    }

    /** Paints the component alone, as its parent would, and gives what it drew. */
    static std::vector<Glyph> record (juce::Component& c)
    {
        GlyphRecorder recorder;
        juce::Graphics g (recorder);
        c.paintEntireComponent (g, true);
        return recorder.glyphs;
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Font font;
    };

    State state;
    std::vector<State> saved;
};

} // namespace harvex::test
