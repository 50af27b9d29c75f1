/*
 * Builds a chain of four chord rows in which the chord picked in one row decides the contents of
 * the next. A press stores the tile index in the modulation state; the property callback queues an
 * update, and followSelection then fills the next row, empties those below and records the chord
 * as played. The highlighted array holds the index each row was last followed with, so following
 * the same index again does not rebuild the chain. After a refresh the stored indices are replayed
 * from the top, because each row exists only through the choice above it.
 */
#include "ui/explorer/MediantsScreen.h"

#include "core/HarvexManager.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/MenuActions.h"

namespace harvex
{

namespace
{
    // These agree with the stub positions in resized(): the first stub starts at 243, 40 px after
    // the bar's left end at 203, and the eighth at 887, 40 px before its right end at 927.
    constexpr int rowLeft = 203, rowPitch = 80, barWidth = 724;

    juce::Path barPath()
    {
        // A 2 px bar over eight tile positions, with a 4 px tick down at each end.
        juce::Path p;
        p.addRoundedRectangle (0.0f, 0.0f, (float) barWidth, 2.0f, 2.0f);
        p.addRoundedRectangle (0.0f, 0.0f, 2.0f, 6.0f, 2.0f);
        p.addRoundedRectangle ((float) barWidth - 2.0f, 0.0f, 2.0f, 6.0f, 2.0f);
        return p;
    }

    juce::Path stubPath()
    {
        juce::Path p;
        p.addRoundedRectangle (0.0f, 0.0f, 2.0f, 14.0f, 2.0f);
        return p;
    }
} // namespace

MediantsScreen::MediantsScreen (HarvexManager& hub, ModulationExplorer& owner)
    : ChordRowsScreen (hub, owner, ModulationTool::mediants)
    , lastPlayedRow (hub, 16, 0)
{
    for (int k = 0; k < 4; ++k)
    {
        auto& row = rows[(size_t) k];
        // The number 12 + k is the location type that followSelection expects of the tiles in row
        // k.
        row = std::make_unique<ModulationChordLine> (hub, 12 + k, 0);
        joinLasso (*row);
        addAndMakeVisible (*row);
        row->getContainer().onTilePressed = [this, k]
        {
            // An index outside the row, such as -1 for no tile, leaves the stored selection alone.
            // A valid one is just stored; the property callback does the rest.
            const auto index = rows[(size_t) k]->getContainer().pressedIndex;
            if (juce::isPositiveAndBelow (index, rows[(size_t) k]->getNumTiles()))
                selectionOf (k) = index;
        };
    }

    rows[0]->setChords (hub.getHarmonyEngine().getCurrentScaleChords());
    joinLasso (lastPlayedRow);
    lastPlayedRow.setChords (lastPlayedChords);
    addAndMakeVisible (lastPlayedRow);

    clearButton.setButtonText ("Clear");
    clearButton.setTooltip ("Clear Screen");
    clearButton.setEnabled (false);
    clearButton.onClick = [this] { clearScreen(); };
    addAndMakeVisible (clearButton);

    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x1f), 2, {0, 2}));
    const auto fill = juce::Colours::white.withAlpha ((juce::uint8) 0x4c);
    // Connector k joins row k to row k + 1, so four rows need three. They stay hidden until a
    // choice is followed, and let clicks through to what lies beneath.
    for (size_t k = 0; k < 3; ++k)
    {
        bars[k].setPath (barPath());
        stubs[k].setPath (stubPath());
        for (auto* connector : {&bars[k], &stubs[k]})
        {
            connector->setFill (fill);
            connector->setComponentEffect (&shadow);
            connector->setInterceptsMouseClicks (false, false);
            addChildComponent (*connector);
        }
    }
}

MediantsScreen::~MediantsScreen()
{
    // A queued update would otherwise run on rows that are being destroyed.
    cancelPendingUpdate();
}

// Returns the state's own value, so assigning to the result stores the choice and notifies
// listeners. A row outside 0 to 3 is clamped.
juce::CachedValue<int>& MediantsScreen::selectionOf (int row)
{
    auto& m = getManager().getState().modulationState;
    juce::CachedValue<int>* const all[] = {&m.mediants0SelectedIndex, &m.mediants1SelectedIndex,
                                           &m.mediants2SelectedIndex, &m.mediants3SelectedIndex};
    return *all[juce::jlimit (0, 3, row)];
}

std::vector<BaseChordItemsComponent*> MediantsScreen::getLines()
{
    return {rows[0].get(), rows[1].get(), rows[2].get(), rows[3].get(), &lastPlayedRow};
}

void MediantsScreen::modulationPropertyChanged (const juce::Identifier& property)
{
    for (int k = 0; k < 4; ++k)
        if (property == selectionOf (k).getPropertyID())
            scheduleRowUpdate (k);
}

void MediantsScreen::selectedScaleChanged()
{
    // Empties the history alone; the chain's rows are rebuilt by refresh.
    lastPlayedChords.clear();
    lastPlayedRow.setChords (lastPlayedChords);
}

void MediantsScreen::scheduleRowUpdate (int row)
{
    // Just one row is remembered: several changes before the next message-loop turn collapse into
    // one update for the last of them.
    changedRow = row;
    triggerAsyncUpdate();
}

void MediantsScreen::handleAsyncUpdate()
{
    if (changedRow < 0)
        return;

    followSelection (changedRow);
    explorer.updateRowBindIndicators();
    explorer.remapModulationRows();
    // Reset last on purpose. followSelection clears the selections of the rows below, which calls
    // scheduleRowUpdate again; with -1 here, the update queued by that returns at once.
    changedRow = -1;
}

void MediantsScreen::showConnectors (int count)
{
    for (int k = 0; k < 3; ++k)
    {
        bars[(size_t) k].setVisible (k < count);
        stubs[(size_t) k].setVisible (k < count);
    }
}

// Follows the stored choice of row j. An index with no matching tile changes no chords and only
// renews the layout.
void MediantsScreen::followSelection (int j)
{
    j = juce::jlimit (0, 3, j);
    const auto s = selectionOf (j).get();
    const auto tiles = rows[(size_t) j]->getTiles();

    if (juce::isPositiveAndBelow (s, (int) tiles.size()) && tiles[(size_t) s]->getLocationType() == 12 + j)
    {
        if (j == 0)
            clearButton.setEnabled (true);

        const auto chord = tiles[(size_t) s]->getChord();

        // An unchanged index keeps the rows below with their choices, while the chord is still
        // offered to the history.
        if (s != highlighted[(size_t) j])
        {
            highlighted[(size_t) j] = s;

            if (j < 3)
            {
                auto& hub = getManager();
                const auto mediants =
                    hub.getHarmonyEngine().getMediants (chord, hub.getState().scaleExplorerState.playbackOctave.get());

                rows[(size_t) j + 1]->title = {};
                rows[(size_t) j + 1]->setChords (mediants);
                // After a choice in row 1, row 2 holds its mediants and row 3 is emptied; both
                // forget their highlight, so the next pick there counts as new.
                for (int k = j + 1; k < 4; ++k)
                {
                    if (k > j + 1)
                        rows[(size_t) k]->setChords ({});
                    highlighted[(size_t) k] = -1;
                }
                // Runs after the loop above, so the rows and highlights are already settled when
                // these writes notify listeners.
                for (int k = j + 1; k < 4; ++k)
                {
                    rows[(size_t) k]->getContainer().pressedIndex = -1;
                    selectionOf (k) = -1;
                }
                showConnectors (j + 1);
            }
        }

        addLastPlayedChord (chord);
    }

    // Moves the stub under the newly selected tile.
    resized();
    // The history has just gained its heading, which paint draws only when there are chords.
    if (lastPlayedChords.size() == 1)
        repaint();
}

void MediantsScreen::addLastPlayedChord (const ChordPtr& chord)
{
    // Skips a chord equal to the newest one; A, B, A is kept whole, while A, A is stored once.
    if (chord == nullptr || (! lastPlayedChords.empty() && lastPlayedChords.back() == chord))
        return;

    lastPlayedChords.push_back (chord);
    if ((int) lastPlayedChords.size() > maxLastPlayed)
        lastPlayedChords.erase (lastPlayedChords.begin());

    lastPlayedRow.setChords (lastPlayedChords);
    auto& view = lastPlayedRow.getViewport();
    // Scrolls to the newest chord at the right end: a 500 px container in a 300 px view goes to
    // 200. A container narrower than the view stays at 0.
    view.setViewPosition (juce::jmax (0, lastPlayedRow.getContainer().getWidth() - view.getViewWidth()), 0);
}

void MediantsScreen::refresh (bool)
{
    rows[0]->setChords (getManager().getHarmonyEngine().getCurrentScaleChords());
    // Row 0 has new chords, so even an unchanged index must rebuild the chain.
    highlighted[0] = -1;

    // Copied before the replay, because following row 0 resets the selections below it. With 2, 1,
    // -1, -1, the first step fills row 1 and clears its choice, storing again brings back the 1,
    // and the second step fills row 2.
    for (int k = 0; k < 4; ++k)
        remembered[(size_t) k] = selectionOf (k).get();
    storeSelections();

    // Each step resets the later selections; storing them again rebuilds the chain row by row.
    for (int j = 0; j < 4; ++j)
    {
        if (rows[(size_t) j]->getContainer().pressedIndex != -1)
            followSelection (j);
        storeSelections();
    }
}

void MediantsScreen::storeSelections()
{
    for (int k = 0; k < 4; ++k)
    {
        rows[(size_t) k]->getContainer().pressedIndex = remembered[(size_t) k];
        selectionOf (k) = remembered[(size_t) k];
    }
}

void MediantsScreen::clearScreen()
{
    // These writes queue an update, which later finds -1 and does no more than the layout. Row 0
    // keeps its chords.
    for (int k = 0; k < 4; ++k)
        selectionOf (k) = -1;

    lastPlayedChords.clear();
    for (int k = 1; k < 4; ++k)
        rows[(size_t) k]->setChords ({});
    lastPlayedRow.setChords ({});
    showConnectors (0);
    // Forgetting the highlights lets a pick of the same tile build the chain again.
    highlighted.fill (-1);
    clearButton.setEnabled (false);
    repaint();
}

//==============================================================================
juce::PopupMenu MediantsScreen::makeLastPlayedMenu()
{
    juce::PopupMenu menu;
    juce::Component::SafePointer<MediantsScreen> safe (this);
    MenuActions::add (menu, selectLastPlayedItem, "Select Last Played Chords",
                      [safe]
                      {
                          if (safe != nullptr)
                              safe->lastPlayedRow.getContainer().selectAll (safe->getLassoSelection());
                      });
    return menu;
}

void MediantsScreen::handleLastPlayedMenu (int result)
{
    MenuActions::run (makeLastPlayedMenu(), result);
}

bool MediantsScreen::rightPress (const juce::MouseEvent&)
{
    if (! lastPlayedChords.empty())
    {
        makeLastPlayedMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
    }
    // The result is true whether or not there was a menu to show.
    return true;
}

void MediantsScreen::paint (juce::Graphics& g)
{
    if (lastPlayedChords.empty())
        return;

    g.setFont (getRegularFont (12.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    g.drawText ("LAST PLAYED CHORDS: ", 0, getHeight() - 57, juce::jmax (0, getWidth() - 650), 20,
                juce::Justification::centredRight, false);
}

void MediantsScreen::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto rowWidth = juce::jmax (0, w - rowLeft);

    for (int k = 0; k < 4; ++k)
    {
        const auto y = rowPitch * k;
        // Rows shrink to fit a low window: at height 280, row 3 starts at 240 and gets 40 px; a
        // row below the edge gets 0 rather than a negative height.
        rows[(size_t) k]->setBounds (rowLeft, y, rowWidth, juce::jlimit (0, 56, h - y));
    }
    lastPlayedRow.setBounds (295, 320, juce::jmax (0, rowWidth - 184), juce::jmax (0, juce::jmin (h - 320, 64)));

    explorer.layoutRowBindIndicators();
    clearButton.setBounds (w - 68, h - 62, 60, 26);

    for (int k = 0; k < 3; ++k)
    {
        bars[(size_t) k].setBounds (rowLeft, 70 + rowPitch * k, barWidth, 6);
        const auto s = selectionOf (k).get();
        // For tile 2 the stub is at 92 * 2 + 243 = 427. It spans 58 to 72 below the row's top, so
        // it just covers the 2 px bar at 70.
        stubs[(size_t) k].setBounds (92 * s + 243, 58 + rowPitch * k, 2, 14);
    }
}

} // namespace harvex
