#include "ui/builder/QuickNavigation.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

namespace
{
    /** A shape from (x0, y0) to (x1, y1) with rounded left corners and square right ones. */
    juce::Path leftRounded (float x0, float y0, float x1, float y1, float radius)
    {
        const auto r = juce::jmin (radius, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f);
        juce::Path p;
        p.addRoundedRectangle (x0, y0, x1 - x0, y1 - y0, r, r, true, false, true, false);
        return p;
    }
} // namespace

QuickNavButton::QuickNavButton (juce::String n, const juce::String& buttonText)
    : juce::TextButton (buttonText)
    , number (std::move (n))
{
}

void QuickNavButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto accent = findColour (100);
    const auto on = getToggleState();
    const auto white = juce::Colours::white;

    const auto outer = leftRounded (1.0f, 1.0f, w, h - 1.0f, 6.0f);
    ShadowCache::draw (
        g, outer,
        {juce::DropShadow (accent.interpolatedWith (white, 0.95f).withAlpha ((juce::uint8) 0x12), 1, {-1, -1}),
         juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x4c), 1, {1, 1})});

    const auto inner = leftRounded (2.0f, 2.0f, w - 1.0f, h - 2.0f, 3.0f);
    g.setGradientFill (juce::ColourGradient (findColour (51), 0.0f, 0.0f, findColour (50), 0.0f, h, false));
    g.fillPath (inner);
    g.setColour (white.withAlpha ((juce::uint8) 0x12));
    g.strokePath (inner, juce::PathStrokeType (0.5f));

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, w - 4.0f, 0.0f,
                                             juce::Colours::black.withAlpha ((juce::uint8) 0x4c), w, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (w - 4.0f, 0.0f, 4.0f, h));

    g.setFont (getBoldFont (12.0f));
    g.setColour (on ? accent : white.withAlpha ((juce::uint8) (isMouseOver ? 0x99 : 0x59)));
    g.drawText (number, juce::Rectangle<int> (6, 0, 10, 21), juce::Justification::centredLeft, false);
    g.setColour (on ? accent : isMouseOver ? white : white.withAlpha ((juce::uint8) 0xcc));
    g.drawText (getButtonText(), juce::Rectangle<int> (16, 0, getWidth() - 17, 21), juce::Justification::centredLeft,
                false);
}

//==============================================================================
QuickNavigationComponent::QuickNavigationComponent (HarvexManager& m)
    : manager (m)
{
    const std::pair<QuickNavButton*, const char*> tips[] = {{&mainButton, "Quick access main panel"},
                                                            {&padButton, "Quick access chord pads"},
                                                            {&editButton, "Quick access playback matrix"},
                                                            {&modButton, "Quick access modulation screen"},
                                                            {&chordButton, "Quick access edit chord"}};
    for (auto& [button, tip] : tips)
    {
        button->setTooltip (tip);
        addAndMakeVisible (*button);
    }

    mainButton.onClick = [this] { showMain(); };
    padButton.onClick = [this] { togglePads(); };
    editButton.onClick = [this] { toggleMatrix(); };
    modButton.onClick = [this] { toggleModulation(); };
    chordButton.onClick = [this] { toggleChordEditor(); };

    auto& state = manager.getState();
    watches.push_back (state.subscribe (this, state.progressionState.isPadOpen));
    watches.push_back (state.subscribe (this, state.progressionState.isMatrixOpen));
    watches.push_back (state.subscribe (this, state.modulationState.isModulationOpen));
    watches.push_back (state.subscribe (this, state.displayState.isEditingChord));
    refreshToggles();
}

void QuickNavigationComponent::resized()
{
    // Top down in screen order; a short column clips the lower buttons.
    int y = 0;
    for (auto* b : {&mainButton, &editButton, &chordButton, &padButton, &modButton})
    {
        const auto h = juce::jlimit (0, 21, getHeight() - y);
        b->setBounds (0, y, getWidth(), h);
        y = juce::jmin (getHeight(), y + h + 1);
    }
}

void QuickNavigationComponent::propertyChanged (const juce::Identifier&)
{
    refreshToggles();
}

void QuickNavigationComponent::refreshToggles()
{
    auto& state = manager.getState();
    const bool pad = state.progressionState.isPadOpen.get();
    const bool matrix = state.progressionState.isMatrixOpen.get();
    const bool mod = state.modulationState.isModulationOpen.get();
    const bool edit = state.displayState.isEditingChord.get();
    // An overlay behind the open pads or matrix is not what the user sees.
    const bool builderOpen = pad || matrix;

    mainButton.setToggleState (! (pad || matrix || mod || edit), juce::dontSendNotification);
    padButton.setToggleState (pad, juce::dontSendNotification);
    editButton.setToggleState (matrix, juce::dontSendNotification);
    modButton.setToggleState (mod && ! builderOpen, juce::dontSendNotification);
    chordButton.setToggleState (edit && ! builderOpen, juce::dontSendNotification);
}

void QuickNavigationComponent::closeSideMenu()
{
    if (manager.getState().displayState.isSideMenuOpen.get())
        manager.toggleSideMenu();
}

void QuickNavigationComponent::showMain()
{
    closeSideMenu();
    auto& state = manager.getState();

    if (state.progressionState.isPadOpen.get())
        manager.toggleChordPads();
    if (state.progressionState.isMatrixOpen.get())
        manager.toggleMatrixPanel();
    if (state.modulationState.isModulationOpen.get())
        manager.toggleModulationScreen();
    if (state.displayState.isEditingChord.get())
        manager.setChordEditorOpen (false);
}

void QuickNavigationComponent::togglePads()
{
    closeSideMenu();
    manager.toggleChordPads();
}

void QuickNavigationComponent::toggleMatrix()
{
    closeSideMenu();
    manager.toggleMatrixPanel();
}

void QuickNavigationComponent::toggleModulation()
{
    closeSideMenu();
    auto& state = manager.getState();

    if (! state.modulationState.isModulationOpen.get() && state.displayState.isEditingChord.get())
        manager.setChordEditorOpen (false);

    manager.toggleModulationScreen();
}

void QuickNavigationComponent::toggleChordEditor()
{
    closeSideMenu();
    auto& state = manager.getState();

    if (state.displayState.isEditingChord.get())
    {
        manager.setChordEditorOpen (false);
        return;
    }

    if (state.modulationState.isModulationOpen.get())
        manager.toggleModulationScreen();

    // The editor opens on the first slot of the selected pattern.
    auto& model = manager.getProgressionModel();
    model.isEditingTabNum.exchange (model.selectedTabNum.load());
    model.isEditingIndex.exchange (0);
    manager.setChordEditorOpen (true);
}

} // namespace harvex
