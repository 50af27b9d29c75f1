/*
 * Turns the chord elements of the older XML layouts into voicings, notes and interval lists. Each
 * public element reader checks the tag first and gives an empty result for a foreign element, so
 * callers can pass elements unchecked. Numbers all go through one attribute parser, and a note
 * list is built by running the single-note reader over the matching children. Nothing is kept
 * between calls.
 */
#include "data/VoicingElementReaders.h"

#include "theory/MusicDatabase.h"

namespace harvex
{

namespace
{
    bool isNamed (const juce::XmlElement& element, const char* tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }

    // The count comes from the number of attributes, the values from the numbered names, so a
    // stray attribute adds a 0 where its numbered name is missing.
    void appendNumberedValues (const juce::XmlElement& element, const juce::String& prefix, std::vector<int>& out)
    {
        const auto count = element.getNumAttributes();

        // Looking values up by their built name makes the result independent of the order of the
        // attributes in the file.
        for (int i = 0; i < count; ++i)
            out.push_back (integerAttribute (element, prefix + juce::String (i), 0));
    }
} // namespace

int integerAttribute (const juce::XmlElement& element, const juce::String& name, int defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;

    // juce::String::getIntValue reads a leading '-' but not a leading '+'.
    const auto text = element.getStringAttribute (name).trimStart();
    if (! text.startsWithChar ('+'))
        return text.getIntValue();

    const auto digits = text.substring (1);
    // The digit test refuses a second sign: "+7" gives 7, but "+-7" gives 0 rather than -7. A lone
    // "+" leaves an empty text, whose first character is the terminating null and no digit.
    return juce::CharacterFunctions::isDigit (digits[0]) ? digits.getIntValue() : 0;
}

VoicingPtr voicingFromXml (const juce::XmlElement& element)
{
    if (! isNamed (element, "VOICING"))
        return {};

    std::vector<int> intervals;

    // Several INTERVALS children are joined into one list; each of them counts its attributes from
    // "0" again.
    for (auto* child : element.getChildIterator())
        if (isNamed (*child, "INTERVALS"))
            appendNumberedValues (*child, {}, intervals);

    return std::make_shared<const Voicing> (std::move (intervals), element.getStringAttribute ("type"),
                                            integerAttribute (element, "relativePitch", 0), 0);
}

std::vector<NotePtr> notesFromXml (const juce::XmlElement& element)
{
    std::vector<NotePtr> notes;

    if (! (isNamed (element, "NOTES") || isNamed (element, "VOICINGNOTES")))
        return notes;

    for (auto* child : element.getChildIterator())
    {
        if (! isNamed (*child, "NOTE"))
            continue;

        // An empty entry would be dereferenced by whoever builds a chord from the list.
        if (auto note = noteFromPitch (*child))
            notes.push_back (std::move (note));
        else
            juce::Logger::writeToLog ("[WARN]ContentLibrary:: notesFromXml :: dropped a NOTE whose pitch " +
                                      child->getStringAttribute ("pitch").quoted() + " names no note");
    }

    return notes;
}

NotePtr noteFromPitch (const juce::XmlElement& element)
{
    if (! isNamed (element, "NOTE"))
        return {};

    // A missing or non-numeric pitch reads 0, so such a NOTE becomes pitch class 0 instead of
    // being dropped.
    const auto pitch = integerAttribute (element, "pitch", 0);

    if (pitch == -1)
        return silentNote();

    return noteSlotForPitchClass (pitch);
}

std::vector<int> intervalsFromXml (const juce::XmlElement& element)
{
    std::vector<int> intervals;

    // note0="0", note1="4", note2="7" give 0, 4, 7; the bare names "0", "1", "2" would give three
    // zeros here.
    if (isNamed (element, "INTERVALS"))
        appendNumberedValues (element, "note", intervals);

    return intervals;
}

} // namespace harvex
