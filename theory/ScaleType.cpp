#include "theory/ScaleType.h"

#include "theory/TheoryTables.h"

#include <unordered_map>

namespace harvex
{

namespace
{
    juce::String withCapitalFirst (const juce::String& text)
    {
        if (text.isEmpty())
            return text;

        return juce::String::charToString (juce::CharacterFunctions::toUpperCase (text[0])) + text.substring (1);
    }

    juce::StringArray numeralsOf (const juce::StringArray& formula)
    {
        juce::StringArray result;

        for (const auto& token : formula)
        {
            const auto index = (((degreeDigitOf (token) - 1) % 7) + 7) % 7;
            result.add (romanNumerals()[index]);
        }

        return result;
    }
} // namespace

//==============================================================================
ScaleType::ScaleType (int i, const juce::String& n, const juce::StringArray& f, int p, const juce::StringArray& alt,
                      const juce::String& s, int d, const juce::String& parent, const juce::String& display,
                      const juce::Uuid& u)
    : id (i)
    , name (n)
    , formula (f)
    , priority (p)
    , semitones (formulaToIntervals (f))
    , altNames (alt)
    , style (s)
    , degree (d)
    , parentScale (parent)
    , modDisplayName (display)
    , hasStyle (s != "TBD")
    , numerals (numeralsOf (f))
    , uuid (u)
    , modeText (withCapitalFirst (parent) + "  " + ordinalOf (d))
{
}

//==============================================================================
std::vector<int> formulaToIntervals (const juce::StringArray& formula)
{
    std::vector<int> result;
    result.reserve ((size_t) formula.size());

    for (const auto& token : formula)
        result.push_back (degreeToSemitones (token));

    return result;
}

int degreeToSemitones (const juce::String& token)
{
    // Every chord and scale built reads its formula through here; a hashed copy of the table
    // spares the ordered string compares.
    static const std::unordered_map<juce::String, int> table (semitonesBySpelling().begin(),
                                                              semitonesBySpelling().end());
    const auto it = table.find (token);
    return it != table.end() ? it->second : 0;
}

int degreeDigitOf (const juce::String& token)
{
    return token.length() >= 2 ? token.getLastCharacters (1).getIntValue() : token.getIntValue();
}

bool toneLess (const juce::String& a, const juce::String& b)
{
    const auto x = degreeToSemitones (a);
    const auto y = degreeToSemitones (b);

    if (x > 0 && y > 0)
        return x < y;

    return a.compare (b) < 0;
}

juce::String ordinalOf (int number)
{
    const auto lastTwo = number % 100;
    const char* suffix = "th";

    if (lastTwo < 10 || lastTwo > 19)
    {
        switch (number % 10)
        {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }

    return juce::String (number) + suffix;
}

juce::String capitaliseFirstLetter (const ScaleType& type)
{
    return withCapitalFirst (type.parentScale);
}

} // namespace harvex
