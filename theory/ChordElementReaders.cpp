/*
 * Turns the child elements of a stored chord into notes, voicings and interval lists. Numbers go
 * through one tolerant integer parser, which yields a bounded value for whatever text it meets, so
 * the readers need no error path for them. Note and interval lists stop at a fixed number of
 * entries, and reaching that limit is logged rather than treated as a failure.
 */
#include "theory/ChordElementReaders.h"

#include "theory/MusicDatabase.h"

namespace harvex
{

namespace
{
    // Far beyond any pitch, octave or inversion, and small enough that 12 x (value + 2) plus
    // another such value stays inside an int.
    constexpr int largestMagnitude = 1 << 20;
    constexpr int mostEntries = 128;

    void logProblem (const juce::String& text)
    {
        juce::Logger::writeToLog ("[WARN]ChordDocument:: " + text);
    }

    void appendIntervals (const juce::XmlElement& element, const juce::String& prefix, std::vector<int>& intervals)
    {
        // The attribute count stands for the number of entries, and the names are built from 0 up.
        // With attributes note0, note1 and note3 the loop reads note0, note1 and note2, so the
        // third entry is 0.
        const auto count = element.getNumAttributes();

        for (int i = 0; i < count; ++i)
        {
            // The list may already hold entries from earlier INTERVALS children of a voicing, so
            // the limit covers them together.
            if ((int) intervals.size() >= mostEntries)
            {
                logProblem ("more than " + juce::String (mostEntries) + " intervals; the rest are ignored");
                return;
            }

            intervals.push_back (readChordDocumentInt (element, prefix + juce::String (i)));
        }
    }
} // namespace

int readChordDocumentInt (const juce::XmlElement& element, const juce::String& attributeName)
{
    // Parsed here rather than with getIntValue, which overflows on long digit runs.
    auto p = element.getStringAttribute (attributeName).getCharPointer();

    while (p.isWhitespace())
        ++p;

    const auto negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    juce::int64 magnitude = 0;
    auto limited = false;

    // Stops at the first character that is not a digit: "12x" gives 12 and "x" gives 0.
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        magnitude = magnitude * 10 + (juce::int64) (*p - '0');

        // Limiting inside the loop keeps magnitude at 2^20 or less before each step, so the next
        // product is at most about ten million and a digit run of any length fits.
        if (magnitude > largestMagnitude)
        {
            magnitude = largestMagnitude;
            limited = true;
        }
    }

    if (limited)
        logProblem ("attribute " + attributeName + " is out of range and was limited");

    return (int) (negative ? -magnitude : magnitude);
}

NotePtr noteFromPitch (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase ("NOTE"))
        return {};

    const auto pitch = readChordDocumentInt (element, "pitch");
    // A missing pitch attribute reads 0 and so names pitch class 0, not the silent note.
    return pitch == -1 ? silentNote() : noteSlotForPitchClass (pitch);
}

std::vector<NotePtr> notesFromXml (const juce::XmlElement& element)
{
    std::vector<NotePtr> notes;
    const auto tag = element.getTagName();

    if (! tag.equalsIgnoreCase ("NOTES") && ! tag.equalsIgnoreCase ("VOICINGNOTES"))
        return notes;

    for (const auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("NOTE"))
            continue;

        // Counts the notes kept so far; dropped ones do not use up the limit.
        if ((int) notes.size() >= mostEntries)
        {
            logProblem ("more than " + juce::String (mostEntries) + " notes in " + tag + "; the rest are ignored");
            break;
        }

        if (auto note = noteFromPitch (*child))
            notes.push_back (std::move (note));
        else
            logProblem ("a NOTE in " + tag + " with pitch \"" + child->getStringAttribute ("pitch") +
                        "\" names no note and is dropped");
    }

    return notes;
}

VoicingPtr voicingFromXml (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase ("VOICING"))
        return {};

    std::vector<int> intervals;

    for (const auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("INTERVALS"))
            appendIntervals (*child, {}, intervals);

    return std::make_shared<const Voicing> (std::move (intervals), element.getStringAttribute ("type"),
                                            readChordDocumentInt (element, "relativePitch"), 0);
}

std::vector<int> intervalsFromXml (const juce::XmlElement& element)
{
    std::vector<int> intervals;

    if (element.getTagName().equalsIgnoreCase ("INTERVALS"))
        appendIntervals (element, "note", intervals);

    return intervals;
}

} // namespace harvex
