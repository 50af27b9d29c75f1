/*
 * Lays out a column of collapsible sections and handles the clicks that open and close them. A
 * click on a header goes from the panel to its controller, which updates every panel's collapsed
 * flag and then animates all of them to freshly computed bounds. A plain resize uses the same
 * bounds without animation. Each panel draws its own header and shows its content through a
 * viewport that does not own it.
 */
#include "ui/builder/CollapsiblePanel.h"

#include "ui/shell/kit/Fonts.h"

namespace harvex
{

std::vector<juce::Rectangle<int>> CollapsibleController::getStackedBounds() const
{
    std::vector<juce::Rectangle<int>> bounds;
    const auto w = getWidth(), h = getHeight();
    int y = firstPanelY;

    for (auto* panel : panels)
    {
        // A controller too short for the open panel leaves it no room rather than a negative height.
        const auto height = panel->isCollapsed
                                ? panel->headerHeight
                                : juce::jmax (0, juce::jmin (panel->contentHeight + panel->headerHeight, h - y - 30));
        bounds.emplace_back (0, y, w, height);
        y += height;
    }

    return bounds;
}

void CollapsibleController::layoutPanels (bool animate)
{
    const auto bounds = getStackedBounds();
    auto& animator = juce::Desktop::getInstance().getAnimator();

    // The bounds are in the same order as the panels, one entry for each, so a single index serves
    // both.
    for (size_t i = 0; i < panels.size(); ++i)
    {
        if (animate)
            animator.animateComponent (panels[i], bounds[i], 1.0f, animationMs, false, 0.0, 0.0);
        else
            panels[i]->setBounds (bounds[i]);
    }
}

void CollapsibleController::onHeaderClicked (CollapsiblePanel& clicked)
{
    for (auto* panel : panels)
    {
        // Clicking the open panel closes it and leaves none open; clicking a closed one opens it
        // and closes the rest.
        panel->isCollapsed = panel == &clicked ? ! panel->isCollapsed : true;
        panel->repaint(); // the header's icon shows the flag
    }

    layoutPanels (true);
}

//==============================================================================
CollapsiblePanel::CollapsiblePanel (CollapsibleController& owner, const juce::String& titleToShow, bool collapsed,
                                    int height)
    : controller (owner)
    , title (titleToShow)
    , isCollapsed (collapsed)
    , contentHeight (height)
{
    headerButton.setTooltip ("Open/Close Panel");
    headerButton.setWantsKeyboardFocus (false);
    headerButton.setMouseClickGrabsKeyboardFocus (false);
    // At zero alpha the button draws nothing but still takes clicks, so the header drawn in paint
    // shows through it.
    headerButton.setAlpha (0.0f);
    headerButton.onClick = [this]
    {
        controller.onHeaderClicked (*this);

        // The collapsed flags are final by now, but the panels are still moving, so a callback
        // should take sizes from getStackedBounds rather than from the panels.
        if (onHeaderClicked)
            onHeaderClicked();
    };
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (3);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (headerButton);
    addAndMakeVisible (viewport);
}

CollapsiblePanel::~CollapsiblePanel()
{
    // Members are destroyed in reverse order, so the content goes before the viewport; detaching
    // it first leaves the viewport nothing to refer to.
    viewport.setViewedComponent (nullptr, false);
}

void CollapsiblePanel::setContent (std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;

    if (component.get() != content.get())
    {
        // The assignment below destroys the old content, so the viewport lets go of it first. The
        // false means the viewport does not delete what it shows; the panel keeps ownership.
        viewport.setViewedComponent (nullptr, false);
        content = std::move (component);
    }
    else
    {
        component.release(); // the same component, already owned
    }

    content->setVisible (true);
    viewport.setViewedComponent (content.get(), false);
    resized();
    repaint();
}

void CollapsiblePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    headerButton.setBounds (0, 0, w, headerHeight);
    viewport.setBounds (0, headerHeight, w, juce::jmax (0, h - headerHeight));

    // The content keeps its full height whatever room the viewport has, and that difference is
    // what makes it scroll. A closed panel leaves the viewport a height of zero.
    if (content != nullptr)
        content->setBounds (0, 0, w, contentHeight);
}

void CollapsiblePanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    // The header is a faint fill with a dark line on its first and last rows and a light line just
    // inside each.
    g.setColour (juce::Colour (0x26000000));
    g.fillRect (0, 0, w, 1);
    g.setColour (juce::Colour (0x0affffff));
    g.fillRect (0, 1, w, headerHeight - 1);
    g.setColour (juce::Colour (0x08ffffff));
    g.fillRect (0, 1, w, 1);
    g.setColour (juce::Colour (0x05ffffff));
    g.fillRect (0, headerHeight - 2, w, 1);
    g.setColour (juce::Colour (0x40000000));
    g.fillRect (0, headerHeight - 1, w, 1);

    const auto colour = juce::Colours::white.withAlpha ((juce::uint8) 0xCC);
    g.setColour (colour);
    g.setFont (getRegularFont (16.0f));
    g.drawText (title, juce::Rectangle<int> (12, 5, titleWidth, 20), juce::Justification::centredLeft, true);
    headerButton.setAlpha (0.0f);

    // Plus in a ring while closed, a disc with a bar cut out while open.
    const juce::Rectangle<float> icon ((float) w - 30.0f, 7.0f, 16.0f, 16.0f);
    juce::Path p;

    if (isCollapsed)
    {
        // Insetting by half the 1.5 px stroke keeps the ring's outer edge on the 16 px box, the
        // same size as the open state's disc. The stroke is turned into a filled outline so that
        // one fillPath draws ring and bars together.
        p.addEllipse (icon.reduced (0.75f));
        juce::PathStrokeType (1.5f).createStrokedPath (p, p);
        p.addRectangle (icon.getCentreX() - 0.75f, icon.getY() + 4.0f, 1.5f, 8.0f);
        p.addRectangle (icon.getX() + 4.0f, icon.getCentreY() - 0.75f, 8.0f, 1.5f);
    }
    else
    {
        p.addEllipse (icon);
        p.addRectangle (icon.getX() + 4.0f, icon.getCentreY() - 0.75f, 8.0f, 1.5f);
        // Under the even-odd rule the area where bar and disc overlap counts as outside, which
        // cuts the bar out.
        p.setUsingNonZeroWinding (false);
    }

    g.fillPath (p);
}

} // namespace harvex
