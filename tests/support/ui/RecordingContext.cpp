#include "support/ui/RecordingContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex::test
{

RecordingContext::RecordingContext (juce::Rectangle<int> area)
{
    State initial;
    initial.clip = area.toFloat();
    stack.push_back (initial);
}

RecordingContext::Operation RecordingContext::make (Operation::Kind kind) const
{
    Operation op;
    op.kind = kind;
    op.fill = stack.back().fill;
    op.opacity = stack.back().opacity * stack.back().layerOpacity;
    op.font = stack.back().font;
    op.clip = stack.back().clip;
    op.textCall = textCalls;
    return op;
}

void RecordingContext::setOrigin (juce::Point<int> p)
{
    addTransform (juce::AffineTransform::translation (p.toFloat()));
}

void RecordingContext::addTransform (const juce::AffineTransform& t)
{
    stack.back().transform = t.followedBy (stack.back().transform);
}

bool RecordingContext::clipToRectangle (const juce::Rectangle<int>& r)
{
    auto& s = stack.back();
    s.clip = s.clip.getIntersection (r.toFloat().transformedBy (s.transform));
    return ! s.clip.isEmpty();
}

bool RecordingContext::clipToRectangleList (const juce::RectangleList<int>& list)
{
    return clipToRectangle (list.getBounds());
}

void RecordingContext::clipToPath (const juce::Path& path, const juce::AffineTransform& t)
{
    auto op = make (Operation::Kind::clipToPath);
    op.path = path;
    op.path.applyTransform (t.followedBy (stack.back().transform));
    op.bounds = op.path.getBounds();
    stack.back().clip = stack.back().clip.getIntersection (op.bounds);
    operations.push_back (std::move (op));
}

void RecordingContext::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    auto& s = stack.back();
    s.clip = s.clip.getIntersection (image.getBounds().toFloat().transformedBy (t.followedBy (s.transform)));
}

bool RecordingContext::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    ++textCalls;
    return stack.back().clip.intersects (r.toFloat().transformedBy (stack.back().transform));
}

juce::Rectangle<int> RecordingContext::getClipBounds() const
{
    const auto& s = stack.back();
    return s.clip.transformedBy (s.transform.inverted()).getSmallestIntegerContainer();
}

bool RecordingContext::isClipEmpty() const
{
    return stack.back().clip.isEmpty();
}

void RecordingContext::restoreState()
{
    if (stack.size() > 1)
        stack.pop_back();
}

void RecordingContext::beginTransparencyLayer (float opacity)
{
    saveState();
    stack.back().layerOpacity *= opacity;
}

void RecordingContext::endTransparencyLayer()
{
    restoreState();
}

void RecordingContext::fillRect (const juce::Rectangle<int>& r, bool)
{
    fillRect (r.toFloat());
}

void RecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    auto op = make (Operation::Kind::fillRect);
    op.bounds = r.transformedBy (stack.back().transform);
    operations.push_back (std::move (op));
}

void RecordingContext::fillRectList (const juce::RectangleList<float>& list)
{
    for (const auto& r : list)
        fillRect (r);
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    auto op = make (Operation::Kind::fillPath);
    op.path = path;
    op.path.applyTransform (t.followedBy (stack.back().transform));
    op.bounds = op.path.getBounds();
    operations.push_back (std::move (op));
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    auto op = make (Operation::Kind::drawImage);
    op.transform = t.followedBy (stack.back().transform);
    op.bounds = image.getBounds().toFloat().transformedBy (op.transform);
    operations.push_back (std::move (op));
}

void RecordingContext::drawLine (const juce::Line<float>& line)
{
    auto op = make (Operation::Kind::drawLine);
    const auto& t = stack.back().transform;
    op.line = {line.getStart().transformedBy (t), line.getEnd().transformedBy (t)};
    op.bounds = juce::Rectangle<float> (op.line.getStart(), op.line.getEnd());
    operations.push_back (std::move (op));
}

void RecordingContext::drawGlyph (int glyphNumber, const juce::AffineTransform& t)
{
    auto op = make (Operation::Kind::glyph);
    op.glyph = glyphNumber;
    op.transform = t.followedBy (stack.back().transform);
    op.bounds = juce::Rectangle<float> (op.transform.getTranslationX(), op.transform.getTranslationY(), 0.0f, 0.0f);
    operations.push_back (std::move (op));
}

//==============================================================================
std::vector<const RecordingContext::Operation*> RecordingContext::fills() const
{
    std::vector<const Operation*> result;

    for (const auto& op : operations)
        if (op.kind == Operation::Kind::fillRect || op.kind == Operation::Kind::fillPath)
            result.push_back (&op);

    return result;
}

std::vector<RecordingContext::TextRun> RecordingContext::textRuns (bool eachCall) const
{
    std::vector<TextRun> runs;
    const Operation* previous = nullptr;
    const Operation* previousAdvanceOf = nullptr;
    float previousAdvance = 0.0f;

    for (size_t i = 0; i < operations.size(); ++i)
    {
        const auto& op = operations[i];

        if (op.kind != Operation::Kind::glyph)
        {
            previous = nullptr;
            continue;
        }

        const auto sameRun = previous != nullptr && previous->font == op.font && previous->colour() == op.colour() &&
                             std::abs (previous->bounds.getY() - op.bounds.getY()) < 0.01f &&
                             (! eachCall || previous->textCall == op.textCall);
        // The previous glyph's advance is the one measured a step before.
        const auto previousGlyphAdvance = previousAdvanceOf == previous ? previousAdvance : 0.0f;
        const auto advance = op.font.getStringWidthFloat (juce::String::charToString ((juce::juce_wchar) op.glyph));
        previousAdvanceOf = &op;
        previousAdvance = advance;
        const auto glyphBox = juce::Rectangle<float> (0.0f, -op.font.getAscent(), advance, op.font.getHeight())
                                  .transformedBy (op.transform);
        // Side bearings and rounding: a glyph may reach a little past its advance without being cut.
        const auto tolerance = 0.15f * glyphBox.getHeight();
        const auto inside = op.clip.intersects (glyphBox.reduced (tolerance));
        const auto whole =
            op.clip.expanded (tolerance, tolerance).contains (glyphBox.reduced (0.0f, 0.25f * glyphBox.getHeight()));

        if (! sameRun)
        {
            TextRun run;
            run.font = op.font;
            run.colour = op.colour();
            run.bounds = op.bounds;
            run.box = glyphBox;
            run.height = op.font.getHeight() * std::hypot (op.transform.mat01, op.transform.mat11);
            run.firstOperation = i;
            runs.push_back (run);
        }
        else
        {
            // Blanks draw no glyph: a gap wider than the previous glyph's advance stands for them.
            const auto gap = op.bounds.getX() - (previous->bounds.getX() + previousGlyphAdvance);

            if (gap > 0.1f * op.font.getHeight())
                runs.back().text << " ";
        }

        auto& run = runs.back();
        run.text << juce::String::charToString ((juce::juce_wchar) op.glyph);
        auto& b = run.bounds;
        b = juce::Rectangle<float>::leftTopRightBottom (juce::jmin (b.getX(), op.bounds.getX()), b.getY(),
                                                        juce::jmax (b.getRight(), op.bounds.getX()), b.getBottom());
        run.box = run.box.getUnion (glyphBox);
        run.lastOperation = i;
        run.visible = run.visible || inside;

        if (inside)
            run.shown = run.shown.isEmpty() ? glyphBox.getIntersection (op.clip)
                                            : run.shown.getUnion (glyphBox.getIntersection (op.clip));

        if (inside && ! whole && ! run.cut)
        {
            run.cut = true;
            run.cutBy = op.clip;
            run.cutGlyph = glyphBox;
        }

        previous = &op;
    }

    return runs;
}

juce::String RecordingContext::allText() const
{
    juce::String text;

    for (const auto& run : textRuns())
        text << run.text;

    return text;
}

RecordingContext recordPaint (juce::Component& component)
{
    RecordingContext context (component.getLocalBounds());
    juce::Graphics g (context);
    component.paintEntireComponent (g, true);
    return context;
}

juce::Path roundedRectangle (juce::Rectangle<float> area, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (area, corner);
    return p;
}

} // namespace harvex::test
