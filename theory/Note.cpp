/*
 * Builds the twelve shared notes and the silent one on first use, and finds, spells and classifies
 * notes. Lookup by text goes through the name map of the music database, lookup by pitch class
 * through the note slots. Notes are handed out as shared pointers to const objects, so callers
 * share them and can compare or keep them freely.
 */
#include "theory/Note.h"

#include "theory/MusicDatabase.h"

namespace harvex
{

// The flat spelling comes before the sharp one. Both are plain text, so swapped arguments would
// compile unnoticed.
Note::Note (int pc, bool black, const juce::String& n, const juce::String& flat, const juce::String& sharp,
            const juce::Uuid& id)
    : PlayableItem (60 + pc, 0.7f)
    , pitchClass (pc)
    , isBlack (black)
    , name (n)
    , flatName (flat)
    , sharpName (sharp)
    , uuid (id)
{
}

juce::String Note::getSharpSpelledName() const
{
    // White keys have one-letter names and the silent note an empty one; black keys have double
    // names such as "C#/Db", which are no single spelling.
    return name.length() < 2 ? name : sharpName;
}

juce::String Note::spellWithLetter (const juce::String& letter) const
{
    const auto letterNote = getNoteByName (letter);

    if (letterNote == nullptr)
        return {};

    // The shorter way round the octave is taken. C written with B gives d = 0 - 11 = -11, so
    // eleven flats turn into 12 - 11 = 1 sharp, "B#". A distance of exactly 6 keeps its sign, and
    // 0 gives the bare letter.
    auto d = pitchClass - letterNote->pitchClass;
    auto accidental = d < 0 ? juce::String ("b") : juce::String ("#");
    auto n = std::abs (d);

    if (n > 6)
    {
        accidental = accidental == "b" ? "#" : "b";
        n = 12 - n;
    }

    return letter + juce::String::repeatedString (accidental, n);
}

//==============================================================================
const std::vector<NotePtr>& allNotes()
{
    // A local static is initialised once, even when several threads call at the same time.
    static const std::vector<NotePtr> notes = []
    {
        struct Row
        {
            int pitchClass;
            bool black;
            const char *name, *sharp, *flat, *uuid;
        };

        const Row rows[] = {
            {0, false, "C", "B#", "Dbb", "ad72b5cb-571e-401b-a882-a686c8bdaec6"},
            {1, true, "C#/Db", "C#", "Db", "d7e9a48f-e82d-4e19-93a4-5123578431ca"},
            {2, false, "D", "C##", "Ebb", "cea7d06c-355e-4089-8945-b2b5091824f8"},
            {3, true, "D#/Eb", "D#", "Eb", "43540aa4-26e7-4d4d-81e6-43405d2e4b28"},
            {4, false, "E", "D##", "Fb", "e9e30a0e-2d8b-43f0-8801-f8ac9e202093"},
            {5, false, "F", "E#", "Gbb", "2a1ee224-8319-4723-8f15-4e83eb21f3c4"},
            {6, true, "F#/Gb", "F#", "Gb", "992a4689-fcbe-4823-bc03-b011f4734aa9"},
            {7, false, "G", "F##", "Abb", "2e88c13b-77fd-4677-a5aa-ab3b891467ed"},
            {8, true, "G#/Ab", "G#", "Ab", "44ecbf63-c6de-405c-8386-b33b8eb6a115"},
            {9, false, "A", "G##", "Bbb", "86cbd097-5128-43eb-b077-6bb6bcc9c99d"},
            {10, true, "A#/Bb", "A#", "Bb", "3fc5a065-7e11-4800-ae45-124b141bccac"},
            {11, false, "B", "A##", "Cb", "dfd64d32-7927-44aa-8da1-f2a3858a3a1d"},
        };

        std::vector<NotePtr> list;

        // The rows hold the sharp spelling before the flat one, while the constructor takes the
        // flat first, so the fields are passed in swapped order.
        for (const auto& r : rows)
            list.push_back (std::make_shared<const Note> (r.pitchClass, r.black, r.name, r.flat, r.sharp,
                                                          juce::Uuid (juce::String (r.uuid).removeCharacters ("-"))));

        return list;
    }();

    return notes;
}

const NotePtr& silentNote()
{
    // This note is not part of allNotes, and its pitch class of -1 matches no real one.
    static const NotePtr note = std::make_shared<const Note> (-1, false, juce::String(), juce::String(), juce::String(),
                                                              juce::Uuid ("cb717a24bd0f4c20bbddaabf81e8be24"));
    return note;
}

NotePtr getNoteByName (const juce::String& name)
{
    const auto it = MusicDatabase::get().notesByName.find (name);
    return it != MusicDatabase::get().notesByName.end() ? it->second : NotePtr();
}

NotePtr getNoteForPitchClass (int pitchClass)
{
    return noteSlotForPitchClass (pitchClass);
}

int getWhiteKeyDegree (int pitch)
{
    // Negative pitches must leave before the remainder: -12 % 12 is 0 and would otherwise count as
    // a C.
    if (pitch < 0)
        return -1;

    // Pitch 64 gives 64 % 12 = 4, an E, and so degree 3.
    switch (pitch % 12)
    {
        case 0:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        case 7:
            return 5;
        case 9:
            return 6;
        case 11:
            return 7;
        default:
            return -1;
    }
}

} // namespace harvex
