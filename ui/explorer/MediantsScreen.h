#pragma once

#include "ui/explorer/ChordRowsScreen.h"
#include "ui/shell/kit/HarvexButton.h"

#include <array>

namespace harvex
{

/**
    The MEDIANTS tool: a chain of chromatic-mediant steps. A chord chosen in one row fills the next
    with its mediants, down to the fourth row; connectors show the chain, and every chosen chord
    joins the row of last played chords (the newest 100). The choices live in ModulationState
    "mediants0SelectedIndex" .. "mediants3SelectedIndex", so the chain comes back with the explorer;
    the last played chords live with the screen.
*/
class MediantsScreen : public juce::AsyncUpdater, public ChordRowsScreen
{
public:
    MediantsScreen (HarvexManager& manager, ModulationExplorer& explorer);
    ~MediantsScreen() override;

    static constexpr int maxLastPlayed = 100, selectLastPlayedItem = 1;

    void refresh (bool keepSelection) override;
    void modulationPropertyChanged (const juce::Identifier&) override;
    void selectedScaleChanged() override;

    /** The selection of row 1 + row changed; it is followed on the next message-loop turn. */
    void scheduleRowUpdate (int row);
    void followSelection (int row);
    void addLastPlayedChord (const ChordPtr& chord);
    void clearScreen();
    void storeSelections();

    /** The last-played row's menu, its item with its action. */
    juce::PopupMenu makeLastPlayedMenu();
    /** Runs the action of the menu's item with this id, as choosing it would. */
    void handleLastPlayedMenu (int result);

    ModulationChordLine& getRow (int row) { return *rows[(size_t) row]; }
    ModulationChordLine& getLastPlayedRow() noexcept { return lastPlayedRow; }
    const std::vector<ChordPtr>& getLastPlayedChords() const noexcept { return lastPlayedChords; }
    HarvexButton& getClearButton() noexcept { return clearButton; }
    juce::DrawablePath& getBar (int k) { return bars[(size_t) k]; }
    juce::DrawablePath& getStub (int k) { return stubs[(size_t) k]; }
    int getHighlightedIndex (int row) const { return highlighted[(size_t) row]; }

    void handleAsyncUpdate() override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    std::vector<BaseChordItemsComponent*> getLines() override;
    bool rightPress (const juce::MouseEvent&) override;

private:
    juce::CachedValue<int>& selectionOf (int row);
    void showConnectors (int count);

    std::array<std::unique_ptr<ModulationChordLine>, 4> rows;
    ModulationChordLine lastPlayedRow;
    std::vector<ChordPtr> lastPlayedChords;
    HarvexButton clearButton{"harvex2bt2"};
    std::array<int, 4> remembered{-1, -1, -1, -1}, highlighted{-1, -1, -1, -1};
    int changedRow = -1;
    std::array<juce::DrawablePath, 3> bars, stubs;
    juce::DropShadowEffect shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediantsScreen)
};

} // namespace harvex
