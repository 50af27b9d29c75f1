/*
 * Finds text that a user could not read in a painted component: too small, cut off, running into
 * other text or lying under a button. findIllegibleText records one paint, then trims each text
 * run by the opaque fills and pictures painted after it. What is left in sight is checked against
 * the other runs and against the buttons and scrolling views collected from the component tree.
 * Everything is compared in the root's coordinates.
 */
#include "support/ui/Legibility.h"

#include "support/ui/RecordingContext.h"

namespace harvex::test
{
namespace
{
    using Kind = RecordingContext::Operation::Kind;

    // Icons are exempt from the minimum height. They are known by their font's name or by a first
    // character in Unicode's private use area; the caller has already dropped blank runs.
    bool isIcon (const RecordingContext::TextRun& run)
    {
        const auto first = run.text.trim()[0];
        return run.font.getTypefaceName().containsIgnoreCase ("awesome") || (first >= 0xe000 && first <= 0xf8ff);
    }

    // isShowing knows nothing of alpha, so the parents are walked for it: a transparent parent
    // hides its children. isShowing also needs a window at the top, so the button check finds
    // buttons only when the root is on the desktop.
    bool showsAtAll (const juce::Component& c)
    {
        for (auto* p = &c; p != nullptr; p = p->getParentComponent())
            if (! p->isVisible() || p->getAlpha() <= 0.0f)
                return false;

        return c.isShowing();
    }

    /** The deepest showing component at that point, as the eye sees it (whether it takes the mouse or not). */
    juce::Component* topmostAt (juce::Component& parent, juce::Point<float> at)
    {
        // Later children are painted over earlier ones, so the search runs from the last to the
        // first.
        for (int i = parent.getNumChildComponents(); --i >= 0;)
        {
            auto* child = parent.getChildComponent (i);

            if (child->isVisible() && child->getAlpha() > 0.0f && child->getBoundsInParent().toFloat().contains (at))
                return topmostAt (*child, child->getLocalPoint (&parent, at));
        }

        return &parent;
    }

    void collect (juce::Component& root, juce::Component& c, std::vector<juce::Component*>& buttons,
                  std::vector<juce::Rectangle<float>>& scrollAreas)
    {
        // A hidden component takes its whole subtree out of the search.
        if (! c.isVisible() || c.getAlpha() <= 0.0f)
            return;

        // A root that is itself a button is left out, or its own content would count as lying
        // under it.
        if (dynamic_cast<juce::Button*> (&c) != nullptr && &c != &root)
            buttons.push_back (&c);

        // The area is that of the viewed component's parent, the holder that clips it, and not the
        // whole viewport with its scroll bars.
        if (auto* viewport = dynamic_cast<juce::Viewport*> (&c))
            if (auto* viewed = viewport->getViewedComponent();
                viewed != nullptr && viewed->getParentComponent() != nullptr)
                scrollAreas.push_back (
                    root.getLocalArea (viewed->getParentComponent(), viewed->getParentComponent()->getLocalBounds())
                        .toFloat());

        for (auto* child : c.getChildren())
            collect (root, *child, buttons, scrollAreas);
    }

    /** The part of a run that reads as its letters: from a little under the ascent to the baseline. */
    juce::Rectangle<float> inkOf (const RecordingContext::TextRun& run)
    {
        // A box 20 high loses 4.4 at the top and at the bottom, leaving 11.2, so that lines set
        // close together do not count as colliding.
        const auto h = run.box.getHeight();
        return run.box.withTrimmedTop (0.22f * h).withTrimmedBottom (0.22f * h).reduced (0.5f, 0.0f);
    }

    float coverage (juce::Rectangle<float> area, juce::Rectangle<float> of)
    {
        const auto shared = area.getIntersection (of);
        return of.isEmpty() ? 0.0f : shared.getWidth() * shared.getHeight() / (of.getWidth() * of.getHeight());
    }
} // namespace

juce::String IllegibleText::describe() const
{
    juce::String shown;

    // Icon characters would not print in a test's message, so they appear as their code, such as
    // <icon f013>.
    for (auto c : text)
        shown << (c >= 0xe000 && c <= 0xf8ff ? "<icon " + juce::String::toHexString ((int) c) + ">"
                                             : juce::String::charToString (c));

    return "\"" + shown + "\" at " + box.toNearestInt().toString() + ": " + problem;
}

juce::String describe (const std::vector<IllegibleText>& found)
{
    juce::StringArray lines;

    for (const auto& f : found)
        lines.add (f.describe());

    return lines.joinIntoString ("\n");
}

std::vector<IllegibleText> findIllegibleText (juce::Component& root, float minimumHeight)
{
    const auto recording = recordPaint (root);
    const auto& ops = recording.operations;

    // What could cover text painted before it: fills and pictures that let little through.
    std::vector<std::pair<size_t, juce::Rectangle<float>>> covers;

    for (size_t i = 0; i < ops.size(); ++i)
    {
        const auto& op = ops[i];
        const auto fills = op.kind == Kind::fillRect || op.kind == Kind::fillPath || op.kind == Kind::drawImage;
        // A gradient covers only when all its colours are opaque. A picture is judged by the
        // opacity it is drawn with, not by its own pixels.
        const auto alpha = op.kind == Kind::drawImage ? op.opacity
                           : op.isGradient()          ? (op.fill.gradient->isOpaque() ? op.opacity : 0.0f)
                                                      : op.colour().getFloatAlpha();

        // Kept in painting order, which the binary search below relies on.
        if (fills && alpha >= 0.6f)
            covers.emplace_back (i, op.bounds.getIntersection (op.clip));
    }

    std::vector<std::pair<RecordingContext::TextRun, juce::Rectangle<float>>> seen; // with the ink left in sight

    for (auto& run : recording.textRuns (true))
    {
        // Text this faint is dropped entirely: it is neither reported nor counted as something
        // another run collides with.
        if (! run.visible || run.colour.getFloatAlpha() < 0.15f || run.text.trim().isEmpty())
            continue;

        auto ink = inkOf (run).getIntersection (run.shown);
        // Finds the first cover painted after the run's last operation: with covers at 3, 9 and 14
        // and a run ending at 9, it is the one at 14. Earlier ones lie behind the text.
        const auto later = std::upper_bound (covers.begin(), covers.end(), run.lastOperation,
                                             [] (size_t index, const auto& cover) { return index < cover.first; });

        for (auto cover = later; cover != covers.end() && ! ink.isEmpty(); ++cover)
        {
            const auto& c = cover->second;

            if (! c.intersects (ink))
                continue;

            // A cover across the whole height takes a side off; one that holds it all hides it.
            if (c.getY() <= ink.getY() && c.getBottom() >= ink.getBottom())
            {
                // Ink from x 10 to 50 under a cover from 0 to 30 keeps 30 to 50; a cover from 5 to
                // 60 leaves no width. A cover that touches neither side, or only takes a corner,
                // leaves the ink whole, since the rest would not be a rectangle.
                if (c.getX() <= ink.getX())
                    ink.setLeft (juce::jmin (ink.getRight(), c.getRight()));
                else if (c.getRight() >= ink.getRight())
                    ink.setRight (juce::jmax (ink.getX(), c.getX()));
            }
            else if (c.getX() <= ink.getX() && c.getRight() >= ink.getRight())
            {
                if (c.getY() <= ink.getY())
                    ink.setTop (juce::jmin (ink.getBottom(), c.getBottom()));
                else if (c.getBottom() >= ink.getBottom())
                    ink.setBottom (juce::jmax (ink.getY(), c.getY()));
            }
        }

        // Text covered down to a pixel or less counts as hidden on purpose, like a page behind a
        // panel, and is not reported.
        if (ink.getWidth() > 1.0f && ink.getHeight() > 1.0f)
            seen.emplace_back (run, ink);
    }

    std::vector<juce::Component*> buttons;
    std::vector<juce::Rectangle<float>> scrollAreas;
    collect (root, root, buttons, scrollAreas);

    // The buttons that show, where they show.
    std::vector<std::pair<juce::Button*, juce::Rectangle<float>>> shownButtons;

    // The cast holds because collect puts only buttons in this list.
    for (auto* button : buttons)
        if (showsAtAll (*button))
            shownButtons.emplace_back (static_cast<juce::Button*> (button),
                                       root.getLocalArea (button, button->getLocalBounds()).toFloat());

    std::vector<IllegibleText> found;
    const auto report = [&found] (const RecordingContext::TextRun& run, const juce::String& problem) {
        found.push_back ({run.text, problem, run.box});
    };

    for (size_t i = 0; i < seen.size(); ++i)
    {
        const auto& [run, ink] = seen[i];

        // The 0.01 allows for float rounding in the recorded height.
        if (! isIcon (run) && run.height < minimumHeight - 0.01f)
            report (run, "drawn at " + juce::String (run.height, 1) + ", below " + juce::String (minimumHeight, 0));

        if (run.cut)
        {
            // Which edge cut it: a scrolling view's own edge cuts what scrolls out of sight.
            const auto& c = run.cutBy;
            const auto& g = run.cutGlyph;
            const auto near = [] (float a, float b) { return std::abs (a - b) < 1.0f; };
            const auto scrolls =
                std::any_of (scrollAreas.begin(), scrollAreas.end(),
                             [&] (const auto& area)
                             {
                                 // The glyph must stick out past the same edge of the clip that
                                 // coincides, within a pixel, with the scrolling view's edge. A
                                 // glyph ending at 205, clipped at 200 in a view ending at 200.4,
                                 // has just scrolled out of sight.
                                 return (g.getX() < c.getX() && near (area.getX(), c.getX())) ||
                                        (g.getRight() > c.getRight() && near (area.getRight(), c.getRight())) ||
                                        (g.getY() < c.getY() && near (area.getY(), c.getY())) ||
                                        (g.getBottom() > c.getBottom() && near (area.getBottom(), c.getBottom()));
                             });
            if (! scrolls)
                report (run, "cut at the edge of " + c.toNearestInt().toString());
        }

        // Starting after i reports each pair once, under the earlier run. An overlap of a pixel or
        // less either way is let through.
        for (size_t j = i + 1; j < seen.size(); ++j)
        {
            const auto shared = ink.getIntersection (seen[j].second);

            if (shared.getWidth() > 1.0f && shared.getHeight() > 1.0f)
                report (run,
                        "runs into \"" + seen[j].first.text + "\" at " + seen[j].first.box.toNearestInt().toString());
        }

        for (const auto& [button, area] : shownButtons)
        {
            const auto shared = ink.getIntersection (area);

            // Ink wholly inside the button, give or take a pixel, is taken for its label; only
            // text that crosses the button's edge goes on.
            if (shared.getWidth() <= 1.0f || shared.getHeight() <= 1.0f || area.expanded (1.0f).contains (ink))
                continue;

            // Only a button the eye sees there: not one a popup or a panel covers.
            auto* top = topmostAt (root, shared.getCentre());

            // The topmost component may be a child of the button, which still means that the
            // button is what shows there.
            if (top == button || button->isParentOf (top))
                report (run, "runs under the button at " + area.toNearestInt().toString() + " (\"" +
                                 button->getButtonText() + "\")");
        }
    }

    return found;
}

} // namespace harvex::test
