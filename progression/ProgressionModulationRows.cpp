/*
 * Works out which modulation rows each tab can offer and publishes the answer as one packed bit
 * mask. startPublishing subscribes to the modulation state and to the model's own action messages,
 * and either one triggers a full rebuild through refreshModulationRows. getModulationRows decides
 * the bits of one tab from the selected tool, and isModulationRowAvailable reads them back with
 * nothing but atomic loads. stopPublishing takes the subscriptions down again.
 */
#include "progression/ProgressionModel.h"

#include "theory/ScaleLookups.h"

namespace harvex
{

namespace
{
    constexpr int modulationRows = 7;

    juce::uint32 firstRows (int count)
    {
        return (1u << count) - 1u;
    }
} // namespace

//==============================================================================
void ProgressionModel::startPublishing()
{
    // Readers off the message thread never touch the tree: what they read is mirrored whenever it changes.
    const auto follow = [this] (auto& value, std::function<void()> callback)
    {
        // The stored removal keeps a reference to the value, so stopPublishing has to run while
        // the state is still alive.
        const auto handle = state.addPropertyCallback (value, std::move (callback));
        stateCallbackRemovals.push_back ([this, &value, handle] { state.removePropertyCallback (value, handle); });
    };

    follow (state.progressionState.multiTabs, [this] { publishMultiTabs(); });
    follow (state.triggerState.multiTabsShrinkBindings, [this] { publishMultiTabs(); });

    const auto refresh = [this] { refreshModulationRows(); };
    auto& modulation = state.modulationState;
    follow (modulation.selectedToolId, refresh);
    follow (modulation.destinationScaleId, refresh);
    follow (modulation.mediants0SelectedIndex, refresh);
    follow (modulation.mediants1SelectedIndex, refresh);
    follow (modulation.mediants2SelectedIndex, refresh);
    follow (modulation.neoRiemannian0SelectedChord, refresh);
    follow (modulation.neoRiemannian1SelectedChord, refresh);
    follow (modulation.neoRiemannian2SelectedChord, refresh);
    follow (state.displayState.selectedScale, refresh);
    follow (state.scaleExplorerState.playbackOctave, refresh);

    // Every edit, undo, load and tab change is announced, so the rows follow the progression too.
    addActionListener (&modulationRowsFollower);

    publishMultiTabs();
    refreshModulationRows();
}

void ProgressionModel::stopPublishing()
{
    removeActionListener (&modulationRowsFollower);

    for (const auto& remove : stateCallbackRemovals)
        remove();

    stateCallbackRemovals.clear();
}

// The message text is ignored: any announcement leads to a full rebuild. Action messages are
// delivered asynchronously, so the rows catch up shortly after an edit, not inside the call.
void ProgressionModel::ModulationRowsFollower::actionListenerCallback (const juce::String&)
{
    model.refreshModulationRows();
}

void ProgressionModel::setModulationPathsTest (ModulationPathsTest test)
{
    modulationPathsTest = std::move (test);
    refreshModulationRows();
}

//==============================================================================
bool ProgressionModel::isModulationRowAvailable (int row) const noexcept
{
    const auto tabIdx = selectedTabNum.load();

    if (row < 0 || row >= modulationRows || tabIdx < 0 || tabIdx >= maxTabs)
        return false;

    // Each tab owns modulationRows bits, so tab 1, row 2 reads bit 1 * 7 + 2 = 9. The range check
    // above keeps the shift from going negative or running into another tab's bits.
    return ((publishedModulationRows.load() >> (tabIdx * modulationRows + row)) & 1u) != 0;
}

juce::uint32 ProgressionModel::getModulationRows (int tabIdx)
{
    const auto& modulation = state.modulationState;
    const auto destination = modulation.destinationScaleId.get();
    const auto destinationSet = ! destination.isNull();

    const auto pathsExist = [&] (int octave)
    {
        if (! destinationSet || ! modulationPathsTest)
            return false;

        const auto from = getScaleById (state.displayState.selectedScale.get());
        const auto to = getScaleById (destination);
        return from != nullptr && to != nullptr && modulationPathsTest (from, to, octave);
    };

    const auto bit = [] (int row, bool on) { return on ? 1u << row : 0u; };

    // Bit n stands for row n. With tool 3 and only the first and third mediants chosen, the result
    // is 1 + 2 + 8 = 11.
    switch (modulation.selectedToolId.get())
    {
        case 1:
            return bit (0, true) | bit (1, destinationSet) |
                   bit (2, pathsExist (state.scaleExplorerState.playbackOctave.get()));
        case 2:
            return firstRows (modulationRows);
        case 3:
            return bit (0, true) | bit (1, modulation.mediants0SelectedIndex.get() >= 0) |
                   bit (2, modulation.mediants1SelectedIndex.get() >= 0) |
                   bit (3, modulation.mediants2SelectedIndex.get() >= 0);
        // Only this tool depends on the tab: one without a real chord offers no rows, and the
        // octave comes from the tab's own chords.
        case 4:
            if (tabHasNoChords (tabIdx))
                return 0;

            return bit (0, true) | bit (1, destinationSet) | bit (2, pathsExist (getTabOctave (tabIdx)));
        case 5:
            return bit (0, true) | bit (1, ! modulation.neoRiemannian0SelectedChord.get().isEmpty()) |
                   bit (2, ! modulation.neoRiemannian1SelectedChord.get().isEmpty()) |
                   bit (3, ! modulation.neoRiemannian2SelectedChord.get().isEmpty());
        default:
            return 0;
    }
}

void ProgressionModel::refreshModulationRows()
{
    // Per tab, so that a tab the audio thread selects finds its rows already there.
    juce::uint64 rows = 0;

    // The widening cast has to come before the shift, since tab 5 starts at bit 35, past the end
    // of a 32-bit value.
    for (int tabIdx = 0; tabIdx < maxTabs; ++tabIdx)
        if (tabIdx == 0 || tabExists (tabIdx))
            rows |= static_cast<juce::uint64> (getModulationRows (tabIdx)) << (tabIdx * modulationRows);

    // A single store of the finished mask means a reader sees either the old rows or the new ones,
    // not a partly built set.
    publishedModulationRows = rows;
}

} // namespace harvex
