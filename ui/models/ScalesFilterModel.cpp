/*
 * Filter values live in the shared state, and every setter writes there before it broadcasts. The
 * filtered lists are cached separately, keyed by the arguments passed in rather than by the stored
 * filters, so changing a filter does not disturb the cache.
 */
#include "ui/models/ScalesFilterModel.h"

#include "theory/ScaleLookups.h"

namespace harvex
{

// The qualified name is needed because the member findScales hides the free function of the same
// name.
ScalesFilterModel::ScalesFilterModel (HarvexState& stateToUse, ScaleFinder finder)
    : state (stateToUse)
    , findScales (finder != nullptr ? std::move (finder) : ScaleFinder (&harvex::findScales))
{
}

ScalesFilterModel::~ScalesFilterModel() = default;

juce::String ScalesFilterModel::getNoteFilter() const
{
    return state.filterState.noteFilter.get();
}
juce::String ScalesFilterModel::getTypeFilter() const
{
    return state.filterState.typeFilter.get();
}
juce::String ScalesFilterModel::getTextFilter() const
{
    return state.filterState.textFilter.get();
}

void ScalesFilterModel::setNoteFilter (const juce::String& note)
{
    state.filterState.noteFilter = note;
    sendChangeMessage();
}

void ScalesFilterModel::setTypeFilter (const juce::String& type)
{
    state.filterState.typeFilter = type;
    sendChangeMessage();
}

void ScalesFilterModel::setTextFilter (const juce::String& text)
{
    state.filterState.textFilter = text;
    sendChangeMessage();
}

void ScalesFilterModel::clearFilters()
{
    // Change messages are asynchronous, so listeners run after all three writes and do not see a
    // half-cleared state.
    state.filterState.noteFilter = juce::String();
    state.filterState.typeFilter = juce::String();
    state.filterState.textFilter = juce::String();
    sendChangeMessage();
}

std::vector<ScalePtr> ScalesFilterModel::getFilteredScales (const juce::String& note, const juce::String& type,
                                                            const juce::String& text)
{
    // Note "C", type "Major" and text "dor" give the key "C-Major-dor". Case counts, so "Dor" gets
    // its own entry.
    const auto key = note + "-" + type + "-" + text;
    auto it = filteredScalesCache.find (key);

    // An empty result is cached too, so a search without matches runs once.
    if (it == filteredScalesCache.end())
        it = filteredScalesCache.emplace (key, findScales (note, type, text)).first;

    return it->second;
}

} // namespace harvex
