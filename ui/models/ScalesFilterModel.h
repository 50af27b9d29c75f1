#pragma once

#include "core/state/HarvexState.h"
#include "theory/Scale.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <vector>

namespace harvex
{

/**
    The typed front of FilterState (the note, type and text filters of the scale lists), and a
    cache of the filtered lists: the scale database never changes, so an entry stays valid for the
    model's life. Message thread only.
*/
class ScalesFilterModel : public juce::ChangeBroadcaster
{
public:
    using ScaleFinder = std::function<std::vector<ScalePtr> (const juce::String& note, const juce::String& type,
                                                             const juce::String& text)>;

    /** The finder defaults to the database's own search. */
    explicit ScalesFilterModel (HarvexState& state, ScaleFinder finder = {});
    ~ScalesFilterModel() override;

    juce::String getNoteFilter() const;
    juce::String getTypeFilter() const;
    juce::String getTextFilter() const;

    /** Each writes its filter, then always sends a change message. */
    void setNoteFilter (const juce::String& note);
    void setTypeFilter (const juce::String& type);
    void setTextFilter (const juce::String& text);

    /** All three filters emptied, then one change message. */
    void clearFilters();

    /** A copy of the cached list for these filter values, computed on first use. */
    std::vector<ScalePtr> getFilteredScales (const juce::String& note, const juce::String& type,
                                             const juce::String& text);

private:
    HarvexState& state;
    ScaleFinder findScales;
    std::map<juce::String, std::vector<ScalePtr>> filteredScalesCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalesFilterModel)
};

} // namespace harvex
