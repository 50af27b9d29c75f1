#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace harvex::test
{

/**
    A graphics context that draws nothing and records what it is asked to draw, in the painting
    component's coordinates: rectangle and path fills (strokes and rounded rectangles arrive as path
    fills), images, lines and glyphs, each with the fill (colour or gradient) and opacity of the
    moment. Our typefaces number their glyphs by character, so glyph runs read back as text (blanks,
    which draw no glyph, are read from the gaps).
*/
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    struct Operation
    {
        enum class Kind
        {
            fillRect,
            fillPath,
            drawImage,
            drawLine,
            glyph,
            clipToPath
        };

        Kind kind;
        juce::Rectangle<float> bounds;
        juce::Path path;
        juce::FillType fill;
        float opacity = 1.0f;
        juce::Font font;
        int glyph = 0;
        juce::AffineTransform transform;
        juce::Line<float> line;
        juce::Rectangle<float> clip; // what of the recording the operation could reach
        int textCall = 0;            // text calls ask whether their area shows first: this counts the asks

        /** The fill's colour with the opacity applied. */
        juce::Colour colour() const { return fill.colour.withMultipliedAlpha (opacity); }
        bool isGradient() const { return fill.isGradient(); }
    };

    /** Consecutive glyphs of one font and colour on one baseline. */
    struct TextRun
    {
        juce::String text;
        juce::Font font;
        juce::Colour colour;
        juce::Rectangle<float> bounds;   // from the first glyph's origin to the last one's
        juce::Rectangle<float> box;      // the glyphs' advances from ascent to descent, as drawn
        float height = 0.0f;             // the font's height as drawn, after every transform
        bool visible = false;            // some glyph lies inside the clip
        bool cut = false;                // some glyph lies partly outside the clip
        juce::Rectangle<float> cutBy;    // the clip that cut it
        juce::Rectangle<float> cutGlyph; // the first glyph it cut
        juce::Rectangle<float> shown;    // the part of the box inside the clip
        size_t firstOperation = 0, lastOperation = 0;
    };

    explicit RecordingContext (juce::Rectangle<int> area);

    std::vector<Operation> operations;

    std::vector<const Operation*> fills() const;
    /** With eachCall, glyphs of two text calls never share a run, however they line up. */
    std::vector<TextRun> textRuns (bool eachCall = false) const;
    juce::String allText() const;

    //==============================================================================
    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;
    void saveState() override { stack.push_back (stack.back()); }
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType& fill) override { stack.back().fill = fill; }
    void setOpacity (float opacity) override { stack.back().opacity = opacity; }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void setFont (const juce::Font& font) override { stack.back().font = font; }
    const juce::Font& getFont() override { return stack.back().font; }
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<float> clip; // in the recording's coordinates
        juce::FillType fill;
        float opacity = 1.0f;
        juce::Font font;
        float layerOpacity = 1.0f;
    };

    Operation make (Operation::Kind) const;
    std::vector<State> stack;
    int textCalls = 0;
};

/** Paints a component (and its children) into a recording context at its own size. */
RecordingContext recordPaint (juce::Component& component);

/** A rounded rectangle's outline as juce::Graphics builds it, to compare with recorded paths. */
juce::Path roundedRectangle (juce::Rectangle<float> area, float corner);

} // namespace harvex::test
