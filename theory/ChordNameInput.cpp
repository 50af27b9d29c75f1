/*
 * Splits typed text into a chord root and the chord-type names that fit it, ignoring case. The
 * root is cut off first, then one pass over the database's chord types compares each name with the
 * remainder or, when there is no root, with the whole text. Text that is only a root yields no
 * type names.
 */
#include "theory/ChordNameInput.h"

#include "theory/MusicDatabase.h"
#include "theory/TheoryTables.h"

namespace harvex
{

namespace
{
    bool eitherStartsWith (const juce::String& a, const juce::String& b)
    {
        return a.startsWithIgnoreCase (b) || b.startsWithIgnoreCase (a);
    }
} // namespace

juce::String findRootPrefix (const juce::String& text)
{
    // The matching candidate is returned, not the typed characters, so the casing comes from
    // noteLetters().
    for (const auto& letter : noteLetters())
        for (const auto* accidental : {"b", "#", ""})
            if (const auto candidate = letter + accidental; text.startsWithIgnoreCase (candidate))
                return candidate;

    return {};
}

ChordNameInput parseChordNameInput (const juce::String& text)
{
    ChordNameInput result;

    if (text.isEmpty())
        return result;

    result.rootText = findRootPrefix (text);

    auto rest = text.substring (result.rootText.length());

    while (rest.startsWithChar (' '))
        rest = rest.substring (1);

    for (const auto& type : MusicDatabase::get().chordTypes)
    {
        if (type == nullptr)
            continue;

        const auto& name = type->name;

        if (result.rootText.isEmpty())
        {
            if (eitherStartsWith (text, name))
                result.typeNames.add (name);
        }
        else if (rest.isNotEmpty())
        {
            if (eitherStartsWith (rest, name))
            {
                result.typeNames.add (name);
            }
            else if (eitherStartsWith (text, name))
            {
                // Clearing the root sends the remaining types through the first branch, where they
                // are compared with the whole text.
                result.rootText.clear();
                result.typeNames.add (name);
            }
        }
    }

    return result;
}

} // namespace harvex
