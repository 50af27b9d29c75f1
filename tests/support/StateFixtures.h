#pragma once

#include "core/state/HarvexState.h"
#include "theory/PlayableItem.h"

#include <map>
#include <string>
#include <type_traits>

namespace harvex::test
{

/** A value of the same type that differs from the given one. */
inline bool changedValue (bool v)
{
    return ! v;
}
inline int changedValue (int v)
{
    return v + 3;
}
inline float changedValue (float v)
{
    return v + 0.25f;
}
inline juce::String changedValue (const juce::String& v)
{
    return v + "x";
}
inline juce::Uuid changedValue (const juce::Uuid&)
{
    return juce::Uuid ("1234567890abcdef1234567890abcdef");
}

inline ScaleId changedValue (const ScaleId&)
{
    ScaleId id;
    id.rootNoteUuid = juce::Uuid ("00112233445566778899aabbccddeeff");
    id.scaleTypeUuid = juce::Uuid ("ffeeddccbbaa99887766554433221100");
    return id;
}

inline IntList changedValue (const IntList&)
{
    IntList list;
    list.values = {60, 64, 67};
    return list;
}

inline IntVectorList changedValue (const IntVectorList&)
{
    IntVectorList list;
    list.values = {2, 5};
    return list;
}

inline OptionalPlayableItem changedValue (const OptionalPlayableItem&)
{
    return OptionalPlayableItem (PlayableItem ({60, 64, 67}, {0.5f, 0.75f, 1.0f}));
}

/** Writes a changed value into every property of the state's records. */
inline void changeEveryProperty (HarvexState& state)
{
    state.forEachProperty ([] (juce::ValueTree&, auto& cached, bool) { cached = changedValue (cached.get()); });
}

/** "Tree.property" -> the text of the value each property reads, for the records whose tree type
    passes the filter. */
template <typename Filter>
std::map<std::string, std::string> readEveryProperty (HarvexState& state, Filter&& include)
{
    std::map<std::string, std::string> values;

    state.forEachProperty (
        [&] (juce::ValueTree& tree, auto& cached, bool)
        {
            if (! include (tree.getType().toString()))
                return;

            using Type = std::decay_t<decltype (cached.get())>;
            const auto key = tree.getType().toString() + "." + cached.getPropertyID().toString();
            values[key.toStdString()] = juce::VariantConverter<Type>::toVar (cached.get()).toString().toStdString();
        });

    return values;
}

inline bool isKeptRecord (const juce::String& treeType)
{
    return treeType == "MultiSelectModel" || treeType == "ReverbState" || treeType == "FlutterState";
}

inline std::map<std::string, std::string> readLoadableRecords (HarvexState& state)
{
    return readEveryProperty (state, [] (const juce::String& type) { return ! isKeptRecord (type); });
}

/** The kept records, less the two switches that every sound load sets (the reverb follows the
    loaded sound, the flutter goes off), which a reset or a restore reaches through its sound. */
inline std::map<std::string, std::string> readKeptRecords (HarvexState& state)
{
    auto kept = readEveryProperty (state, [] (const juce::String& type) { return isKeptRecord (type); });
    kept.erase ("ReverbState.isOn");
    kept.erase ("FlutterState.isOn");
    return kept;
}

} // namespace harvex::test
