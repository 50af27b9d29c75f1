/*
 * Hosts the modulation tools: it owns one screen per tool, shows the one whose id is in the shared
 * modulation state, and keeps the selectors, toggles and row bind markers around it in step.
 * Choosing a preset writes the tool id to the state, then refreshes the screens and lays out
 * again, in that order, because both later steps depend on the stored id. Changes to scale, chord
 * size and other modulation properties arrive through subscriptions and lead to a refresh, a
 * remapping of the MIDI rows, or a call passed on to the screens. Each refresh ends by updating
 * the markers and the key mapping, so these follow the visible tool.
 */
#include "ui/explorer/ModulationExplorer.h"

#include "core/HarvexManager.h"
#include "ui/explorer/ModulationMenus.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    constexpr int displayTextColourId = colourIds::selectorValue;

    juce::Colour white (juce::uint8 alpha)
    {
        return juce::Colours::white.withAlpha (alpha);
    }

    void setTooltips (HarvexSelector2& selector, const char* select, const char* previous, const char* next)
    {
        selector.display.setTooltip (select);
        selector.previousButton.setTooltip (previous);
        selector.nextButton.setTooltip (next);
    }

    // Clears the old ticks before marking the current item, so call it after the selection has
    // been set.
    void tickAndUpdate (HarvexSelector2& selector)
    {
        selector.clearTicks();
        selector.tickSelectedItem();
        selector.updateArrowButtons();
    }
} // namespace

// The ids double as combo box item ids and as the tool ids stored in the state, so choosePreset
// can write the selected id without translating it.
const std::array<std::pair<int, const char*>, 5>& getModulationPresets()
{
    static const std::array<std::pair<int, const char*>, 5> presets{
        {{ModulationTool::progression, "PROGRESSION"},
         {ModulationTool::secondaryScale, "SECONDARY SCALE"},
         {ModulationTool::modalInterchange, "MODAL INTERCHANGE"},
         {ModulationTool::mediants, "MEDIANTS"},
         {ModulationTool::neoRiemannian, "NEO-RIEMANNIAN"}}};
    return presets;
}

// A stored 0 counts as no choice and is treated like the progression tool. Either one opens the
// progression tool if the pattern has chords and the secondary scale tool if it has none. Other
// stored values are returned unchanged, without a validity check.
int chooseInitialModulationTool (int stored, bool patternHasNoChords) noexcept
{
    if (stored == 0 || stored == ModulationTool::progression)
        return patternHasNoChords ? ModulationTool::secondaryScale : ModulationTool::progression;
    return stored;
}

//==============================================================================
ModulationExplorer::ModulationExplorer (HarvexManager& managerToUse)
    : keepVoicingToggle (managerToUse, managerToUse.getState().modulationState.neoRiemannianTransformKeepVoicing)
    , nextRowOnClickToggle (managerToUse, managerToUse.getState().modulationState.neoRiemannianSetNextRowOnClick)
    , manager (managerToUse)
{
    auto& state = manager.getState();
    auto& modulation = state.modulationState;

    // Tool ids start at 1 and the array at 0, so tool n lives at index n - 1, as getScreen
    // expects. The screens are added hidden; refreshScreens shows the chosen one when asked to
    // update visibility.
    for (int tool = 1; tool <= (int) screens.size(); ++tool)
    {
        auto& screen = screens[(size_t) tool - 1];
        screen = makeModulationToolScreen (tool, manager, *this);
        addChildComponent (*screen);
    }

    // The character lies in Unicode's private use area, so it needs the icon font set on the next
    // line to appear as a symbol.
    closeButton.setButtonText (juce::String::charToString (0xf00d));
    closeButton.font = getIconFontSolid (8.0f);
    closeButton.autoFitText = false;
    closeButton.overrideTextColour = white (0x99);
    closeButton.overrideOverColour = white (0xcc);
    closeButton.setTooltip ("Close Modulation screen");
    addAndMakeVisible (closeButton);

    auto& presets = presetSelector.display.comboBox;
    for (const auto& [id, text] : getModulationPresets())
        presets.addItem (text, id);
    setTooltips (presetSelector, "Select modulation preset", "Previous modulation preset", "Next modulation preset");
    presets.onChange = [this] { choosePreset(); };
    // The notification is asynchronous, so choosePreset runs from the message loop once the rest
    // of this constructor has built the controls it touches. That first call stores the initial
    // tool, makes its screen visible and lays everything out.
    presetSelector.setSelectedId (chooseInitialModulationTool (modulation.selectedToolId.get(),
                                                               manager.getProgressionModel().selectedTabHasNoChords()),
                                  juce::sendNotificationAsync);
    addAndMakeVisible (presetSelector);

    auto& shapes = chordShapeSelector.display.comboBox;
    shapes.setTextWhenNothingSelected ("Triad");
    int shapeId = 1;
    for (const auto* text : {"Triads", "7ths", "9ths", "11ths", "13ths"})
        shapes.addItem (text, shapeId++);
    chordShapeSelector.display.setColour (displayTextColourId, white (0xcc));
    setTooltips (chordShapeSelector, "Select chord shape", "Previous chord shape", "Next chord shape");
    // Item ids run from 1 to 5 and triadNum is the id plus 2, so a stored 4 selects id 2, "7ths".
    // This is done silently and before subscribing, so filling the box does not count as a user's
    // choice.
    chordShapeSelector.setSelectedId (modulation.triadNum.get() - 2, juce::dontSendNotification);
    tickAndUpdate (chordShapeSelector);
    watches.push_back (subscribe (shapes, this));
    addAndMakeVisible (chordShapeSelector);

    for (int row = 1; row <= numRows; ++row)
    {
        auto& marker = rowBindIndicators[(size_t) row - 1];
        marker = std::make_unique<BindIndicator> (&manager, "Modulation" + juce::String (row));
        marker->setTooltip ("Bind incoming MIDI notes to Modulation " + juce::String (row) + (row == 7 ? " " : ""));
        addAndMakeVisible (*marker);
    }

    watches.push_back (subscribe (manager.getProgressionModel(), this));
    // The handles are kept in watches so that the subscriptions outlast this constructor.
    forEachListenedProperty ([this, &state] (auto& value) { watches.push_back (state.subscribe (this, value)); });

    auto& scales = scaleSelector.display.comboBox;
    fillScaleMenu (*scales.getRootMenu());
    // The selector's own text is hidden because paint draws the scale's root and type name in its
    // place, in two colours.
    scaleSelector.display.hideValue = true;
    scales.setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);
    // Selected before onChange is set and without notification; otherwise opening the explorer
    // would run chooseScale, which stops the browser playback.
    if (const auto current = manager.getHarmonyEngine().getCurrentScale())
        scaleSelector.setSelectedId (getScaleMenuId (*current), juce::dontSendNotification);
    tickAndUpdate (scaleSelector);
    scales.onChange = [this] { chooseScale (scaleSelector.getSelectedId()); };
    addAndMakeVisible (scaleSelector);

    // Runs when the selected scale changes, whether from this menu or elsewhere. Each screen is
    // told first, hidden ones included, so that it can react before the visible one is refreshed.
    // The menu is then matched silently, since a notification would send the same scale back
    // through chooseScale.
    watches.push_back (state.onChange (state.displayState.selectedScale,
                                       [this]
                                       {
                                           for (auto& screen : screens)
                                               screen->selectedScaleChanged();

                                           if (const auto current = manager.getHarmonyEngine().getCurrentScale())
                                               scaleSelector.setSelectedId (getScaleMenuId (*current),
                                                                            juce::dontSendNotification);
                                           refreshScreens (false, false);
                                           repaint();
                                       }));

    keepVoicingToggle.setButtonText ("Maintain Voicing");
    keepVoicingToggle.setTooltip ("Maintain Voicing of Source Chord");
    addAndMakeVisible (keepVoicingToggle);
    nextRowOnClickToggle.setButtonText ("Select on Click");
    nextRowOnClickToggle.setTooltip ("Set Next Row On Mouse Click");
    addAndMakeVisible (nextRowOnClickToggle);

    addAndMakeVisible (topShadow);
    addAndMakeVisible (bottomShadow);
}

ModulationExplorer::~ModulationExplorer() = default;

// Names the properties whose changes should reach propertyChanged; a new one must be added here to
// be subscribed. The selected scale is not among them because it has its own callback in the
// constructor.
template <typename Fn>
void ModulationExplorer::forEachListenedProperty (Fn&& fn)
{
    auto& m = manager.getState().modulationState;
    fn (m.mediants0SelectedIndex);
    fn (m.mediants1SelectedIndex);
    fn (m.mediants2SelectedIndex);
    fn (m.mediants3SelectedIndex);
    fn (m.neoRiemannian0SelectedChord);
    fn (m.neoRiemannian1SelectedChord);
    fn (m.neoRiemannian2SelectedChord);
    fn (m.neoRiemannianTransformKeepVoicing);
    fn (m.destinationScaleId);
    fn (m.suggestionNum);
}

//==============================================================================
int ModulationExplorer::getToolId() const
{
    return manager.getState().modulationState.selectedToolId.get();
}

// Returns null for an invalid tool id, so callers must check before using the screen.
ModulationToolScreen* ModulationExplorer::getScreen (int toolId) const
{
    return ModulationTool::isValid (toolId) ? screens[(size_t) toolId - 1].get() : nullptr;
}

void ModulationExplorer::choosePreset()
{
    const auto id = presetSelector.getSelectedId();
    if (! ModulationTool::isValid (id))
        return;

    // Stored before the refresh because refreshScreens takes the tool from the state, not from the
    // selector. The layout comes after it, since resized tests which screens are visible.
    manager.getState().modulationState.selectedToolId = id;
    tickAndUpdate (presetSelector);
    refreshScreens (true, false);
    resized();
    repaint();
}

// Playback stops and onScaleChosen is called for whatever id arrives, even one below the first
// scale id. Only after that are ids that stand for no scale dropped, leaving the current scale as
// it was.
void ModulationExplorer::chooseScale (int menuId)
{
    manager.getPlaybackEngine().stop (PlaybackStopRequest::browser, false);

    if (onScaleChosen != nullptr)
        onScaleChosen();

    if (menuId < firstScaleMenuId)
        return;

    if (auto scale = getScaleForMenuId (menuId))
        manager.setSelectedScale (std::move (scale));
}

void ModulationExplorer::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &chordShapeSelector.display.comboBox)
        return;

    // Reverses the constructor's offset: "Triads" has id 1 and stores 3, "13ths" has id 5 and
    // stores 7.
    manager.getState().modulationState.triadNum = chordShapeSelector.getSelectedId() + 2;
    refreshScreens (false, false);
}

// Only the current tool's screen is rebuilt; a hidden one catches up when choosePreset selects it.
// Pass updateVisibility when the tool itself has changed. The markers and the mapping come last
// because they ask the screen about its rows, which refresh may just have replaced.
void ModulationExplorer::refreshScreens (bool updateVisibility, bool keepSelection)
{
    const auto tool = getToolId();

    if (updateVisibility)
        for (auto& screen : screens)
            screen->setVisible (screen->toolId == tool);

    keepVoicingToggle.setVisible (tool == ModulationTool::neoRiemannian);
    nextRowOnClickToggle.setVisible (tool == ModulationTool::neoRiemannian);
    chordShapeSelector.setVisible (tool == ModulationTool::secondaryScale || tool == ModulationTool::modalInterchange);

    if (auto* screen = getScreen (tool))
        screen->refresh (keepSelection);

    updateRowBindIndicators();
    remapModulationRows();
}

// Decides which modulation row incoming notes should play. A screen that releases the keys clears
// the mapping altogether. Otherwise the mapped row is kept, capped at the row limit, and row 1 is
// used when nothing is mapped.
void ModulationExplorer::remapModulationRows()
{
    const auto tool = getToolId();
    auto* screen = getScreen (tool);
    auto& mappingController = manager.getMappingController();

    if (screen != nullptr && screen->releasesKeys())
    {
        mappingController.unmapAll();
        return;
    }

    const auto& mapping = manager.getState().mappingState;
    const auto mapped = mapping.isMapped.get();
    const auto source = mapping.source.get();
    const auto isModulationSource =
        source >= ChordItemLocation::firstModulation && source <= ChordItemLocation::lastModulation;
    int row = 1, limit = numRows;

    if (mapped)
    {
        // Source 12 is row 1 and source 15 is row 4; smaller sources would give zero or less, so
        // they are raised to row 1. If the screen then reports a limit of 2, source 15 ends up on
        // row 2.
        row = juce::jmax (1, source - 11);
        if (screen != nullptr && isModulationSource &&
            (tool == ModulationTool::secondaryScale || tool == ModulationTool::progression))
            limit = screen->getRowLimit();

        // The builder's and the pads' bindings stay while the explorer is open.
        if (source >= ChordItemLocation::slot && source <= ChordItemLocation::lastPad)
            return;
    }

    mappingController.mapModulationRow (juce::jmin (row, limit), true);
}

void ModulationExplorer::updateRowBindIndicators()
{
    auto* screen = getScreen (getToolId());
    if (screen == nullptr)
        return;

    for (int row = 1; row <= numRows; ++row)
        rowBindIndicators[(size_t) row - 1]->setVisible (screen->hasRow (row));
}

void ModulationExplorer::layoutRowBindIndicators()
{
    auto* screen = getScreen (getToolId());
    if (screen == nullptr)
        return;

    for (int row = 1; row <= numRows; ++row)
    {
        const auto y = screen->getRowMarkerY (row);
        // The row's y is used as an explorer coordinate, and a negative y leaves the marker where
        // it was. With a width of 800 the marker spans 753 to 787, just right of the screens,
        // which end at 746.
        if (y >= 0)
            rowBindIndicators[(size_t) row - 1]->setBounds (getWidth() - 47, y, 34, 18);
    }
}

//==============================================================================
void ModulationExplorer::resized()
{
    const auto w = getWidth(), h = getHeight();
    closeButton.setBounds (w - 34, 4, 23, 23);

    const auto columnWidth = juce::jmin (w - 14, 190);
    auto y = 35 + 46;
    presetSelector.setBounds (14, y, columnWidth, 25);
    y += 25;
    // The gap leaves space for what the tool shows below the preset. The preset ends at y = 106,
    // so the chord shape selector lands at 302 for the secondary scale tool and at 142 for modal
    // interchange. The "CHORDS:" labels in paint, at 284 and 124, sit 18 px above those positions
    // and must move with them.
    y += screens[(size_t) ModulationTool::secondaryScale - 1]->isVisible() ? 196 : 36;

    if (screens[(size_t) ModulationTool::neoRiemannian - 1]->isVisible())
    {
        keepVoicingToggle.setBounds (14, y, columnWidth, 25);
        y += 25;
        // The column's width, as the toggle above: a wider one would lie under the rows' labels and take their clicks.
        nextRowOnClickToggle.setBounds (14, y, columnWidth, 25);
        y += 25;
    }

    chordShapeSelector.setBounds (14, y, juce::jmin (w - 14, 80), 25);

    for (auto& screen : screens)
        screen->setBounds (14, 8, w - 68, h - 8);

    topShadow.setBounds (0, 0, w, juce::jmin (h, 2));
    bottomShadow.setBounds (0, h - juce::jmin (h, 2), w, juce::jmin (h, 2));
    // Repeated here because a screen whose size did not change gets no resized call, and so would
    // not ask for the markers to be placed.
    layoutRowBindIndicators();
    scaleSelector.setBounds (14, 24, 190, 20);
}

// Gives an empty string when there is no current scale or the scale has no type.
juce::String ModulationExplorer::getScaleText() const
{
    const auto scale = manager.getHarmonyEngine().getCurrentScale();
    const auto type = scale != nullptr ? scale->getScaleType() : nullptr;
    return type != nullptr ? scale->getRootSpelling() + "  " + type->name : juce::String();
}

void ModulationExplorer::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (manager.themeImage.isValid())
        g.drawImage (manager.themeImage, 0, 0, w, h, 0, 200, 2000, h);

    // The gradient has faded out by y = 75, so the part of the fill below that adds nothing
    // visible.
    g.setGradientFill (
        juce::ColourGradient (white (0x0d), 0.0f, 0.0f, juce::Colours::white.withAlpha (0.0f), 0.0f, 75.0f, false));
    g.fillRect (0, 2, w, juce::jmin (h - 2, 100));
    g.setColour (white (0x05));
    g.fillRect (0, 2, w, juce::jmin (h - 2, 1));

    g.setFont (getRegularFont (12.0f));
    g.setColour (white (0x4c));
    g.drawText ("SELECTED SCALE:", 16, 10, 220, 14, juce::Justification::centredLeft, true);
    g.drawText ("MODULATION PRESET:", 16, 65, 220, 14, juce::Justification::centredLeft, true);

    const auto tool = getToolId();
    if (tool == ModulationTool::secondaryScale)
        g.drawText ("CHORDS:", 16, 284, 220, 14, juce::Justification::centredLeft, true);
    else if (tool == ModulationTool::modalInterchange)
        g.drawText ("CHORDS:", 16, 124, 220, 14, juce::Justification::centredLeft, true);

    const auto scale = manager.getHarmonyEngine().getCurrentScale();
    const auto type = scale != nullptr ? scale->getScaleType() : nullptr;
    if (type == nullptr)
        return;

    const auto typeFont14 = getRegularFont (14.0f);
    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);
    text.append (scale->getRootSpelling() + "  ", getRegularFont (14.0f), findColour (100));
    // A type name wider than 130 px at size 14 is drawn at 12 instead, to help it fit beside the
    // root in the 174 px box.
    text.append (type->name, typeFont14.getStringWidthFloat (type->name) > 130.0f ? getRegularFont (12.0f) : typeFont14,
                 white (0xcc));
    text.draw (g, juce::Rectangle<float> (32.0f, 23.0f, 174.0f, 22.0f));
}

//==============================================================================
void ModulationExplorer::propertyChanged (const juce::Identifier& property)
{
    const auto& m = manager.getState().modulationState;

    // A new destination scale changes the content, so the screen is refreshed with its selection
    // kept.
    if (property == m.destinationScaleId.getPropertyID())
    {
        refreshScreens (false, true);
        return;
    }

    // Only the key mapping is redone for this property, as the mapped row may now lie beyond the
    // screen's row limit.
    if (property == m.suggestionNum.getPropertyID())
    {
        remapModulationRows();
        return;
    }

    // The remaining properties go to all screens, including hidden ones; each decides for itself
    // whether the change matters.
    for (auto& screen : screens)
        screen->modulationPropertyChanged (property);
}

void ModulationExplorer::actionListenerCallback (const juce::String& message)
{
    // Other tools ignore these messages. The progression screen misses nothing while hidden, since
    // choosing it refreshes it.
    if (getToolId() != ModulationTool::progression)
        return;

    if (message == "General" || message == "SelectedTabNum" || message == "RebuildTabs")
    {
        refreshScreens (false, false);
        resized();
        repaint();
    }
}

} // namespace harvex
