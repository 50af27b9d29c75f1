/*
 * Rebuilds a chord in two passes: it first collects the parts from the child elements in whatever
 * order they come, then settles the type and the voicing from them. Finding the type may need the
 * stored notes, root, intervals and octave together, so it has to wait until the children are
 * read.
 */
#include "theory/ChordFromXml.h"

#include "theory/ChordElementReaders.h"
#include "theory/ChordAnalysis.h"
#include "theory/MusicDatabase.h"

#include <algorithm>

namespace harvex
{

namespace
{
    void logSkipped (const juce::String& why)
    {
        juce::Logger::writeToLog ("[WARN]ChordDocument:: a CHORD element " + why + " gives no chord");
    }
} // namespace

ChordPtr chordFromXml (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase ("CHORD"))
        return {};

    const auto octave = readChordDocumentInt (element, "octave");
    const auto inversion = readChordDocumentInt (element, "inversionIndex");
    const auto typeText = element.getStringAttribute ("type");

    NotePtr root;
    std::vector<NotePtr> chordNotes, voicingNotes;
    VoicingPtr voicing;
    std::vector<int> intervals;

    // A later child of the same tag replaces what an earlier one gave.
    for (const auto* child : element.getChildIterator())
    {
        const auto tag = child->getTagName();

        if (tag.equalsIgnoreCase ("NOTE"))
            root = noteFromPitch (*child);
        else if (tag.equalsIgnoreCase ("NOTES"))
            chordNotes = notesFromXml (*child);
        else if (tag.equalsIgnoreCase ("VOICINGNOTES"))
            voicingNotes = notesFromXml (*child);
        else if (tag.equalsIgnoreCase ("VOICING"))
            voicing = voicingFromXml (*child);
        else if (tag.equalsIgnoreCase ("INTERVALS"))
            intervals = intervalsFromXml (*child);
    }

    // The analysis below takes ascending pitches with the bass first, and the stored intervals may
    // be in any order.
    std::sort (intervals.begin(), intervals.end());

    if (root == nullptr)
    {
        logSkipped ("without a root note");
        return {};
    }

    ChordTypePtr type;

    if (typeText == restTypeName())
        type = restChordType();
    else if (typeText != "?")
        type = getChordTypeByName (typeText);

    if (type == nullptr)
    {
        std::vector<int> pitches;
        pitches.reserve (intervals.size());

        // An octave of 3 puts intervals 0, 4 and 7 at pitches 60, 64 and 67. The reader's limit on
        // both numbers keeps the sum inside an int.
        for (const auto x : intervals)
            pitches.push_back (x + 12 * (octave + 2));

        // Only the type is taken over; the chord keeps its stored root and notes. Without
        // intervals there are no pitches, so the analysis is empty and the element is skipped.
        if (const auto analysed = analyseChord (chordNotes, root, pitches))
            type = analysed->getType();
    }

    if (type == nullptr)
    {
        logSkipped ("of type \"" + typeText + "\" with no notes to name it by");
        return {};
    }

    // A root with a negative pitch class counts as 0 here.
    if (voicing == nullptr)
        voicing = std::make_shared<const Voicing> (intervals, voicingKinds::chord(), std::max (0, root->pitchClass), 0);

    return std::make_shared<Chord> (root, type, chordNotes, voicingNotes, voicing, intervals, octave, inversion, 0);
}

} // namespace harvex
