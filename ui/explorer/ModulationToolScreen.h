#pragma once

#include "ui/browser/ChordItemRows.h"

#include <memory>

namespace harvex
{

class HarvexManager;
class ModulationExplorer;

/** The tools of the modulation explorer, by ModulationState "selectedToolId". */
namespace ModulationTool
{
    enum : int
    {
        secondaryScale = 1,
        modalInterchange = 2,
        mediants = 3,
        progression = 4,
        neoRiemannian = 5
    };

    inline bool isValid (int tool) noexcept
    {
        return tool >= secondaryScale && tool <= neoRiemannian;
    }
} // namespace ModulationTool

/**
    The screen of one explorer tool. The explorer owns one per tool, shows the current tool's, and
    asks it which of the seven modulation rows exist and where their markers go. The defaults
    answer from the state alone, as the modal interchange, mediants and Neo-Riemannian tools'
    rows do; a screen with its own rows overrides them.

    Each screen lays out its rows from x 203 and calls ModulationExplorer::layoutRowBindIndicators
    at the end of its resized(). The tiles of its k-th row carry the location 11 + k.
*/
class ModulationToolScreen : public BaseChordItemsSelector
{
public:
    ModulationToolScreen (HarvexManager& manager, ModulationExplorer& explorer, int toolId);
    ~ModulationToolScreen() override;

    const int toolId;

    /** Shows the tool's rows afresh from the state; keepSelection keeps what the user picked on
        the screen itself (the destination key and row 1). */
    virtual void refresh (bool keepSelection);

    /** Whether modulation row 1..7 exists now; its marker is shown exactly then. */
    virtual bool hasRow (int row) const;
    /** The y of row 1..7's marker in the explorer, or -1 to leave the marker where it is. */
    virtual int getRowMarkerY (int row) const;
    /** How many rows a binding to a vanished row may fall back over. */
    virtual int getRowLimit() const { return 7; }
    /** When true, the keys are released instead of bound to a row. */
    virtual bool releasesKeys() const { return false; }

    /** A ModulationState property the explorer listens to has changed (every screen hears it). */
    virtual void modulationPropertyChanged (const juce::Identifier&) {}
    /** The selected scale changed; the explorer refreshes the screens next. */
    virtual void selectedScaleChanged() {}

protected:
    HarvexManager& getManager() const noexcept { return *manager; }
    ModulationExplorer& explorer;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationToolScreen)
};

/** Builds the screen of a tool; a tool without a screen of its own gets a blank one. */
std::unique_ptr<ModulationToolScreen> makeModulationToolScreen (int toolId, HarvexManager& manager,
                                                                ModulationExplorer& explorer);

} // namespace harvex
