/*
 * Rebuilds a stack of chord rows from the harmony engine each time the screen is refreshed.
 * refresh reads the current scale and chord size, makes one line component per returned chord list
 * and pairs it with a title by index. It then calls resized, which stacks the rows and has the
 * explorer move its bind markers to match, while paint draws the titles.
 */
#include "ui/explorer/ModalInterchangeScreen.h"

#include "core/HarvexManager.h"
#include "theory/ScaleLookups.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

juce::StringArray getModalInterchangeTitles (const ScalePtr& scale)
{
    juce::StringArray titles;

    for (const auto& mode : HarmonyEngine::getModalInterchangeModes (scale))
        titles.add (mode.title);

    return titles;
}

//==============================================================================
ModalInterchangeScreen::ModalInterchangeScreen (HarvexManager& hub, ModulationExplorer& owner)
    : ChordRowsScreen (hub, owner, ModulationTool::modalInterchange)
{
}

void ModalInterchangeScreen::refresh (bool)
{
    auto& hub = getManager();
    auto& engine = hub.getHarmonyEngine();
    const auto scale = engine.getCurrentScale();
    const auto lists = engine.getModalInterchangeChords (scale, hub.getState().modulationState.triadNum.get());
    const auto titles = getModalInterchangeTitles (scale);

    // Destroys the old line components, so pointers handed out earlier by getLines dangle from
    // here on.
    rows.clear();
    for (size_t i = 0; i < lists.size(); ++i)
    {
        // Locations start at 12 because remapModulationRows subtracts 11: the third row has i = 2
        // and location 14, giving row 3.
        auto row = std::make_unique<ModulationChordLine> (hub, 12 + (int) i, 0);
        joinLasso (*row);
        row->setChords (lists[i]);
        row->title = titles[(int) i].toUpperCase();
        addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    // Called directly because the new rows need bounds even when this component's own size is
    // unchanged.
    resized();
    repaint();
}

std::vector<BaseChordItemsComponent*> ModalInterchangeScreen::getLines()
{
    std::vector<BaseChordItemsComponent*> lines;
    for (auto& row : rows)
        lines.push_back (row.get());
    return lines;
}

void ModalInterchangeScreen::resized()
{
    const auto w = getWidth();
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (203, rowHeight * (int) i, w - 124, rowHeight);
    explorer.layoutRowBindIndicators();
}

void ModalInterchangeScreen::paint (juce::Graphics& g)
{
    if (rows.empty())
        return;

    const auto w = getWidth();
    g.setFont (getRegularFont (12.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    for (size_t i = 0; i < rows.size(); ++i)
        g.drawText (rows[i]->title, w - 90, rowHeight * (int) i, 95, rowHeight, juce::Justification::centredLeft,
                    false);
}

} // namespace harvex
