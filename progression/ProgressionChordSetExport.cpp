// The progression as user chord sets: one version-2 "CHORDSET" document per pattern with a chord.

#include "progression/ProgressionModel.h"

#include <algorithm>

namespace harvex
{

namespace
{
    bool holdsAnyChord (const PTabModel& tab)
    {
        return std::any_of (tab.slots.begin(), tab.slots.end(), [] (const auto& slot) { return ! slot->isEmpty(); });
    }

    // The number in front keeps patterns with the same name apart, as in "1-Verse" and "2-Verse".
    juce::String exportKey (int number, const PTabModel& tab)
    {
        return juce::String (number) + "-" + tab.tabName;
    }

    std::unique_ptr<juce::XmlElement> chordSetOf (const PTabModel& tab)
    {
        auto document = std::make_unique<juce::XmlElement> ("CHORDSET");

        for (const auto& slot : tab.slots)
        {
            const auto chord = slot->getChord();

            if (chord == nullptr)
                continue;

            // A rest gives a chord without notes, so the positions of the later chords stay apart.
            auto* element = document->createNewChildElement ("CHORD");

            // Pitches outside the MIDI range are moved to its nearest end, so 130 is written as
            // 127.
            for (const auto pitch : chord->getPitches (true))
                element->createNewChildElement ("NOTE")->setAttribute ("MIDI", juce::jlimit (0, 127, pitch));
        }

        document->setAttribute ("version", "2");
        // A new id on each export, so two exports of the same pattern differ here.
        document->setAttribute ("uuid", juce::Uuid().toDashedString());
        return document;
    }
} // namespace

// Numbers count only the patterns that hold a chord: if the first and third do, they become 1 and
// 2. The map sorts its keys as text, so "10-" comes before "2-".
std::map<juce::String, std::unique_ptr<juce::XmlElement>> ProgressionModel::exportChordSets() const
{
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> sets;
    int number = 1;

    for (const auto& tab : getTabs())
        if (holdsAnyChord (*tab))
            sets.emplace (exportKey (number++, *tab), chordSetOf (*tab));

    return sets;
}

// Must skip and count tabs just as exportChordSets does, or the key would not match its entry. A
// tab without a chord, or an unknown index, gives an empty string.
juce::String ProgressionModel::exportKeyOfTab (int tabIdx) const
{
    int number = 1;

    for (const auto& tab : getTabs())
    {
        if (! holdsAnyChord (*tab))
            continue;

        if (tab->tabIdx == tabIdx)
            return exportKey (number, *tab);

        ++number;
    }

    return {};
}

} // namespace harvex
