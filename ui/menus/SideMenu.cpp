/*
 * Slides the settings panel in and out and runs its title bar. The close button, HELP and a bare
 * Escape all go through setOpen, which writes the state, moves the panel to match and then tells
 * the SettingsMenuHost among its parents. The title bar keeps no pointer to the panel: its
 * controls look up the enclosing SideMenu when they act, and search text travels on through the
 * viewport to the settings menu. After opening, a timer waits for the slide to end before the
 * panel takes the keyboard focus.
 */
#include "ui/menus/SideMenu.h"

#include "core/HarvexManager.h"
#include "ui/menus/SettingsMenuHost.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    // Carries no alpha, so as a colour it is fully transparent until withAlpha is applied.
    constexpr juce::uint32 panelShade = 0x06070a;

    // Rounds the left corners only: a square-cornered rectangle from x = 20 to w covers the
    // rounded right end. Non-zero winding fills the overlap as one shape, where even-odd filling
    // would punch it out.
    juce::Path leftRounded (juce::Rectangle<float> r, float corner, float w, float h)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        juce::Path square;
        square.addRectangle (20.0f, 0.0f, juce::jmax (0.0f, w - 20.0f), h);
        p.addPath (square);
        p.setUsingNonZeroWinding (true);
        return p;
    }

    void styleGlyphButton (HarvexButton& b)
    {
        b.overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0x99);
        b.overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0xcc);
    }
} // namespace

//==============================================================================
SideMenuTitleBar::SideMenuTitleBar()
{
    closeButton.setButtonText (juce::String::charToString (0xF00D));
    closeButton.font = getIconFontSolid (8.0f);
    closeButton.setTooltip ("Close");
    styleGlyphButton (closeButton);
    closeButton.onClick = [this]
    {
        if (auto* menu = findParentComponentOfClass<SideMenu>())
            menu->setOpen (false);
    };

    helpButton.setButtonText ("HELP");
    helpButton.font = getLightFont (14.0f);
    helpButton.setTooltip ("Open Help Popup");
    styleGlyphButton (helpButton);
    helpButton.onClick = [this] { helpClicked(); };

    auto& editor = searchField.editor;
    editor.onTextChange = [this] { searchTextChanged(); };

    // Return or Escape leaves the field, so that a further Escape closes the panel.
    const auto leaveField = [this]
    {
        // The parent is the panel itself, which accepts the focus and answers Escape in
        // keyPressed.
        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
    };
    editor.onReturnKey = leaveField;
    editor.onEscapeKey = leaveField;

    addAndMakeVisible (searchField);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (helpButton);
}

void SideMenuTitleBar::searchTextChanged()
{
    const auto text = searchField.editor.getText();

    if (auto* menu = findParentComponentOfClass<SideMenu>())
        if (auto* settings = dynamic_cast<SettingsMenu*> (menu->getViewport().getViewedComponent()))
            settings->filterRows (text);

    searchField.clearButton.setVisible (text.isNotEmpty());
    searchField.searchIcon.setVisible (text.isEmpty());
}

void SideMenuTitleBar::helpClicked()
{
    auto* menu = findParentComponentOfClass<SideMenu>();

    if (menu == nullptr)
        return;

    // The panel may be gone once the host has shown its popup, so the host is found first.
    auto* host = menu->findParentComponentOfClass<SettingsMenuHost>();
    menu->setOpen (false);

    // By now setOpen has told this same host that the menu is hiding, so it hears of that before
    // the help page is toggled.
    if (host != nullptr)
        host->toggleHelpPage();
}

void SideMenuTitleBar::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
    g.setFont (getRegularFont (14.0f));
    g.drawText ("SETTINGS",
                juce::Rectangle<int> (36, 10, juce::jmax (0, getWidth() - 36), juce::jmax (0, getHeight() - 20)),
                juce::Justification::centredLeft, true);
}

void SideMenuTitleBar::resized()
{
    const auto w = getWidth(), h = getHeight();
    // In a bar 281 wide and 40 high the controls are 24 high; HELP spans x = 91 to 131 and the
    // search field 141 to 271.
    const auto inner = juce::jmax (0, h - 16);

    closeButton.setBounds (10, 10, 21, 21);
    // A panel too narrow for a control gives it no width rather than a part of one.
    helpButton.setBounds (w - 190, 8, w >= 190 ? 40 : 0, inner);
    searchField.setBounds (w - 140, 8, w >= 140 ? 130 : 0, inner);
}

//==============================================================================
SideMenu::SideMenu (HarvexManager& m)
    : juce::SidePanel ("Settings", panelWidth, false)
    , manager (m)
    , settingsMenu (m)
{
    setShadowWidth (0);
    setTitleBarHeight (titleBarHeight);

    titleBar = new SideMenuTitleBar();
    // The first flag drops the base class's own dismiss button; the second hands it ownership of
    // the title bar, so titleBar must not be deleted here.
    setTitleBarComponent (titleBar, false, true);

    addAndMakeVisible (settingsMenu);
    // Passing false here and to setContent leaves ownership with this object, since both
    // components are members and must not be deleted by their holders.
    viewport.setViewedComponent (&settingsMenu, false);
    viewport.setScrollBarsShown (true, false, false, false);
    setContent (&viewport, false);

    setWantsKeyboardFocus (true);
}

SideMenu::~SideMenu()
{
    focusTimer.stopTimer();
}

// The order matters: the slide has to be under way before the focus timer starts, because the
// timer takes a panel that is not animating for one that has arrived.
void SideMenu::setOpen (bool open)
{
    auto& isOpen = manager.getState().displayState.isSideMenuOpen;
    isOpen.setValue (open, isOpen.getUndoManager());

    // Read back from the state, so that the panel follows what is stored and not merely what was
    // asked for.
    const auto showing = isOpen.get();
    showOrHide (showing);

    if (showing)
        toFront (true);

    startsShowingOrHiding (showing);
}

void SideMenu::startsShowingOrHiding (bool showing)
{
    if (showing)
    {
        settingsMenu.refreshViewSizeSelection();
        focusTimer.startTimer (focusTimerMs);
    }

    if (auto* host = findParentComponentOfClass<SettingsMenuHost>())
        host->sideMenuShownOrHidden (showing);
}

// Ticks repeat until the slide is over: with a slide of 250 ms, those at 100 and 200 ms return
// early and the one at 300 ms takes the focus.
void SideMenu::FocusTimer::timerCallback()
{
    // The slide moves the panel; once it has ended the panel takes the focus for good.
    if (juce::Desktop::getInstance().getAnimator().isAnimating (&owner))
        return;

    stopTimer();
    owner.grabKeyboardFocus();
}

void SideMenu::resized()
{
    // The base class goes first, because it places the content too; the bounds set below then
    // replace its choice and keep the leftmost pixel column free.
    juce::SidePanel::resized();

    const auto w = getWidth(), h = getHeight();
    viewport.setBounds (1, titleBarHeight, juce::jmax (0, w - 1), juce::jmax (0, h - titleBarHeight));
    settingsMenu.setBounds (1, 0, juce::jmax (0, w - 1), settingsMenu.getContentHeight());
}

void SideMenu::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (manager.themeImage.isValid())
    {
        // Clipped to the image so that no pixels outside it are asked for: a panel 281 wide over
        // an 800 x 900 image reads 281 x 900, stretched to the panel's height.
        const auto source =
            juce::Rectangle<int> (0, 0, getWidth(), 1400).getIntersection (manager.themeImage.getBounds());

        if (! source.isEmpty())
            g.drawImage (manager.themeImage, 2, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2),
                         source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }

    // The second fill starts one pixel further right, so the left column gets only the first
    // shade, about 14%, while the rest gets both, about 45% together.
    g.setColour (juce::Colour (panelShade).withAlpha ((juce::uint8) 0x24));
    g.fillPath (leftRounded ({0.0f, 0.0f, w, h}, 4.0f, w, h));
    g.setColour (juce::Colour (panelShade).withAlpha ((juce::uint8) 0x5c));
    g.fillPath (leftRounded ({1.0f, 0.0f, w, h}, 3.0f, w, h));
}

// Escape with a modifier, like any other key, returns false and so passes on to the parent
// components.
bool SideMenu::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCommandDown() &&
        ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        setOpen (false);
        return true;
    }

    return false;
}

} // namespace harvex
