/*
 * Copies single values from a first-generation state tree into cached values. Each public overload
 * passes its own conversion to importValue, which asks findValue for the raw var and writes the
 * target only when the lookup succeeds. The lookup goes two levels down, matching "name" and then
 * "id" through firstChildWith.
 */
#include "core/state/ImportVersion1Value.h"

namespace harvex
{

namespace
{
    juce::ValueTree firstChildWith (const juce::ValueTree& parent, const char* property, const juce::String& text)
    {
        // hasProperty comes first because a missing property also reads as empty text and would
        // match an empty search text.
        for (const auto& child : parent)
            if (child.hasProperty (property) && child[property].toString() == text)
                return child;
        return {};
    }

    // Returns false when the section or the item is missing.
    bool findValue (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                    juce::var& value)
    {
        const auto sectionTree = firstChildWith (source, "name", section);
        if (! sectionTree.isValid())
            return false;

        const auto itemTree = firstChildWith (sectionTree, "id", item);
        if (! itemTree.isValid())
            return false;

        value = itemTree["value"];
        return true;
    }

    template <typename T, typename Convert>
    void importValue (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                      juce::CachedValue<T>& target, Convert convert)
    {
        juce::var value;
        // Writing through the target's own undo manager makes the import undoable when the target
        // has one.
        if (findValue (source, section, item, value))
            target.setValue (convert (value), target.getUndoManager());
    }
} // namespace

void importVersion1Value (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                          juce::CachedValue<bool>& target)
{
    // Text converts too: "true", "yes" or a nonzero number such as "1" gives true.
    importValue (source, section, item, target, [] (const juce::var& v) { return (bool) v; });
}

void importVersion1Value (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                          juce::CachedValue<int>& target)
{
    importValue (source, section, item, target, [] (const juce::var& v) { return (int) v; });
}

void importVersion1Value (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                          juce::CachedValue<juce::String>& target)
{
    importValue (source, section, item, target, [] (const juce::var& v) { return v.toString(); });
}

} // namespace harvex
