#include "theory/TheoryTables.h"

namespace harvex
{

// Function-local statics: built on first use (the database build touches them all), so no
// static initialisation order can reach them before they exist.

const juce::StringArray& noteLetters()
{
    static const juce::StringArray table{"C", "D", "E", "F", "G", "A", "B"};
    return table;
}

const juce::StringArray& degreeNumbers()
{
    static const juce::StringArray table{"1", "2", "3", "4", "5", "6", "7"};
    return table;
}

const juce::StringArray& degreeNames()
{
    static const juce::StringArray table{"Tonic",    "Supertonic", "Mediant",     "Subdominant",
                                         "Dominant", "Submediant", "Leading tone"};
    return table;
}

const juce::StringArray& romanNumerals()
{
    static const juce::StringArray table{"I", "II", "III", "IV", "V", "VI", "VII"};
    return table;
}

const juce::StringArray& intervalNames()
{
    static const juce::StringArray table{"Unison",      "Min Second",  "Maj Second", "Min Third", "Maj Third",
                                         "Fourth",      "Tritone",     "Fifth",      "Min Sixth", "Maj Sixth",
                                         "Min Seventh", "Maj Seventh", "Octave"};
    return table;
}

const std::map<juce::String, juce::StringArray>& commonToneNumerals()
{
    static const std::map<juce::String, juce::StringArray> table{
        {"I", {"III", "VI"}}, {"II", {"IV"}},       {"III", {"I", "VI"}}, {"IV", {"II"}},
        {"V", {"VII"}},       {"VI", {"I", "III"}}, {"VII", {"V"}},
    };
    return table;
}

const std::map<juce::String, int>& semitonesBySpelling()
{
    static const std::map<juce::String, int> table{
        {"1", 0},    {"b2", 1},  {"2", 2},    {"#2", 3},   {"bb3", 2}, {"b3", 3},   {"3", 4},   {"#3", 5},
        {"b4", 4},   {"4", 5},   {"#4", 6},   {"b5", 6},   {"5", 7},   {"#5", 8},   {"bb6", 7}, {"b6", 8},
        {"6", 9},    {"#6", 10}, {"bb7", 9},  {"b7", 10},  {"7", 11},  {"b9", 13},  {"9", 14},  {"#9", 15},
        {"b11", 16}, {"11", 17}, {"#11", 18}, {"b13", 20}, {"13", 21}, {"#13", 22},
    };
    return table;
}

int semitonesOfToken (const juce::String& token)
{
    const auto& table = semitonesBySpelling();
    const auto it = table.find (token);
    return it != table.end() ? it->second : 0;
}

const std::map<int, juce::String>& toneNameBySemitones()
{
    static const std::map<int, juce::String> table = []
    {
        const std::pair<int, const char*> pairs[] = {
            {0, "1"}, {13, "b9"}, {2, "2"},   {14, "9"},   {3, "b3"}, {15, "#9"}, {4, "3"},
            {5, "4"}, {17, "11"}, {6, "b5"},  {18, "#11"}, {7, "5"},  {8, "#5"},  {20, "b13"},
            {9, "6"}, {9, "bb7"}, {21, "13"}, {10, "b7"},  {11, "7"},
        };

        std::map<int, juce::String> m;

        for (const auto& [semitones, name] : pairs)
            m.emplace (semitones, name); // keeps the first pair of a key

        return m;
    }();
    return table;
}

} // namespace harvex
