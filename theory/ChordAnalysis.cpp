#include "theory/ChordAnalysis.h"

#include "theory/ChordIdentification.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"
#include "theory/TheoryTables.h"

#include <algorithm>

namespace harvex
{

namespace
{
    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    /** The interval names in lower case, built once. */
    const juce::String& lowerCaseIntervalName (int index)
    {
        static const juce::StringArray names = []
        {
            juce::StringArray lower;

            for (const auto& n : intervalNames())
                lower.add (n.toLowerCase());

            return lower;
        }();

        return names.getReference (juce::jlimit (0, names.size() - 1, index));
    }

    const juce::String& unidentifiedName()
    {
        static const juce::String name ("?");
        return name;
    }

    /** Up to an octave the distance itself, beyond it folded into 1..12 (13 gives 1, 24 gives 12). */
    int intervalIndexOfDistance (int d)
    {
        return d <= 12 ? d : mod12 (d - 13) + 1;
    }

    void giveAdHocType (Chord& chord, const juce::String& name, const std::vector<int>& pitches, int rootPitchClass)
    {
        chord.setType (std::make_shared<const ChordType> (name, pitches, rootPitchClass));
    }

    /** The chord that sounds the pitches: a "named" voicing above MIDI 60, built at octave 3 by the
        constructor from a voicing. typeToReplace is set when the chord is left without a type (see below). */
    ChordPtr soundingChord (const std::vector<NotePtr>& notes, const std::vector<int>& pitches, bool& typeToReplace)
    {
        std::vector<int> intervals;
        intervals.reserve (pitches.size());

        for (const auto p : pitches)
            intervals.push_back (p - 60);

        auto voicing = std::make_shared<const Voicing> (std::move (intervals), voicingKinds::named(), 0, 0);

        // When the notes are the pitches' own distinct notes and every pitch sounds, identification
        // has just found nothing for exactly what the constructor would identify again. The chord is
        // then put together as the constructor would, without the second identification and without
        // its placeholder type, which the caller replaces in nearly every case; only the name the
        // placeholder gives is kept. This keeps the analysis cheap enough for the audio thread.
        std::vector<NotePtr> voicingNotes;
        voicingNotes.reserve (pitches.size());
        auto direct = true;

        for (const auto p : pitches)
        {
            if (p < 0 || p > 127)
            {
                direct = false;
                break;
            }

            voicingNotes.push_back (noteSlotForPitchClass (mod12 (p)));
        }

        if (direct)
        {
            size_t next = 0;

            for (size_t i = 0; i < voicingNotes.size(); ++i)
            {
                const auto& n = voicingNotes[i];

                if (std::find (voicingNotes.begin(), voicingNotes.begin() + (std::ptrdiff_t) i, n) !=
                    voicingNotes.begin() + (std::ptrdiff_t) i)
                    continue;

                if (next >= notes.size() || notes[next] != n)
                {
                    direct = false;
                    break;
                }

                ++next;
            }

            direct = direct && next == notes.size();
        }

        typeToReplace = direct;

        if (! direct)
            return std::make_shared<Chord> (std::move (voicing), 3, 0);

        auto root = voicingNotes.front();
        auto chord = std::make_shared<Chord> (root, ChordTypePtr(), notes, std::move (voicingNotes), voicing,
                                              voicing->intervals, 3, 0, 0);

        const auto sounding = chord->getPitches (true);
        const auto& placeholder = notes.size() == 1 ? lowerCaseIntervalName (0)
                                  : notes.size() == 2
                                      ? lowerCaseIntervalName (intervalIndexOfDistance (sounding[1] - sounding[0]))
                                      : unidentifiedName();
        chord->setProperty (Chord::chordNameProperty(), root->name + " " + placeholder);
        return chord;
    }

    bool isAcceptedTriad (const ChordType& type)
    {
        const auto& f = type.formula;

        return f.size() == 3 && f[0] == "1" && (f[1] == "b3" || f[1] == "3") &&
               (f[2] == "b5" || f[2] == "5" || f[2] == "#5");
    }

    /** Extension names in sorting order, by their semitones above the bass. */
    struct Extension
    {
        int semitones;
        const char* name;
    };

    constexpr Extension extensions[] = {
        {10, "b7"}, {11, "7"}, {13, "b9"}, {14, "9"}, {15, "#9"}, {17, "11"}, {18, "#11"}, {20, "b13"}, {21, "13"},
    };
    constexpr int numExtensions = (int) (sizeof (extensions) / sizeof (extensions[0]));

    /** The extension a pitch makes above the bass, or -1 when it has no name. */
    int extensionIndex (int pitch, int bassPitch)
    {
        const auto k = (pitch - bassPitch) % 12; // keeps the sign: a pitch below the bass stays below
        const auto v = k < 10 ? k + 12 : k;

        for (int i = 0; i < numExtensions; ++i)
            if (extensions[i].semitones == v)
                return i;

        return -1;
    }

    /** The accepted triad that the kept pitch classes make on the bass, as identification would
        choose it; empty when there is none.

        This is the outcome of naming the kept notes with the bass note as bass and keeping the
        result only when it stands on the bass as a triad: only the rotation on the bass can
        give a chord rooted on it, and it is always chosen when it exists (it is nearest the
        bass, and a triad survives the three-note rule). So one dictionary lookup settles it,
        with the type resolved by name as the chord lookup by name resolves it. */
    ChordTypePtr triadOnBass (const int* keptClasses, int numKept)
    {
        bool present[12] = {};
        const auto bassClass = keptClasses[0];

        for (int i = 0; i < numKept; ++i)
            present[mod12 (keptClasses[i] - bassClass)] = true;

        char key[40];
        size_t length = 0;

        for (int offset = 0; offset < 12; ++offset)
        {
            if (! present[offset])
                continue;

            if (length > 0)
                key[length++] = '-';

            if (offset >= 10)
                key[length++] = '1';

            key[length++] = (char) ('0' + offset % 10);
        }

        const auto found = getChordTypeById (ChordShapeDictionary::lookupId (key, length));

        if (found == nullptr)
            return {};

        const auto byName = getChordTypeByName (found->name);
        return byName != nullptr && isAcceptedTriad (*byName) ? byName : ChordTypePtr();
    }

    /** The triad on the bass with every other pitch named as an extension ("maj  b9 #11"), or
        empty text. The removed positions are tried by size, then in lexicographic order. */
    juce::String findTriadWithExtensions (const int* distinct, int n)
    {
        int classes[12];

        for (int i = 0; i < n; ++i)
            classes[i] = mod12 (distinct[i]);

        // A type of three tokens has no recognition shape of more than three tones, so only
        // candidates that keep two or three pitches can succeed: the larger ones, which come
        // first, would all fail and are not tried.
        for (int removedCount = std::max (1, n - 3); removedCount <= n - 2; ++removedCount)
        {
            // Removed positions, ascending, never the bass at 0.
            int removed[12];

            for (int i = 0; i < removedCount; ++i)
                removed[i] = i + 1;

            for (;;)
            {
                int kept[12];
                int numKept = 0;
                bool isRemoved[12] = {};

                for (int i = 0; i < removedCount; ++i)
                    isRemoved[removed[i]] = true;

                for (int i = 0; i < n; ++i)
                    if (! isRemoved[i])
                        kept[numKept++] = classes[i];

                if (const auto triad = triadOnBass (kept, numKept))
                {
                    bool named[numExtensions] = {};
                    auto allNamed = true;

                    for (int i = 0; i < removedCount && allNamed; ++i)
                    {
                        const auto e = extensionIndex (distinct[removed[i]], distinct[0]);

                        if (e < 0)
                            allNamed = false;
                        else
                            named[e] = true;
                    }

                    if (allNamed)
                    {
                        auto name = triad->name + " ";

                        for (int e = 0; e < numExtensions; ++e)
                            if (named[e])
                                name << " " << extensions[e].name;

                        return name;
                    }
                }

                // The next set of positions in lexicographic order.
                int i = removedCount - 1;

                while (i >= 0 && removed[i] == n - removedCount + i)
                    --i;

                if (i < 0)
                    break;

                ++removed[i];

                for (int j = i + 1; j < removedCount; ++j)
                    removed[j] = removed[j - 1] + 1;
            }
        }

        return {};
    }
} // namespace

//==============================================================================
ChordPtr analyseChord (const std::vector<NotePtr>& notes, const NotePtr& bass, const std::vector<int>& pitches)
{
    if (pitches.empty())
        return {};

    if (auto catalogueChord = nameChordFromNotes (notes, bass, pitches.front(), pitches))
        return catalogueChord;

    auto typeToReplace = false;
    auto chord = soundingChord (notes, pitches, typeToReplace);
    const auto first = pitches.front();

    if (pitches.size() == 1)
    {
        giveAdHocType (*chord, lowerCaseIntervalName (0), pitches, mod12 (first));
        return chord;
    }

    if (pitches.size() == 2)
    {
        giveAdHocType (*chord, lowerCaseIntervalName (intervalIndexOfDistance (std::abs (pitches[1] - first))), pitches,
                       mod12 (first));
        return chord;
    }

    // The first pitch of each pitch class, in input order.
    int distinct[12];
    int n = 0;
    bool seen[12] = {};

    for (const auto p : pitches)
    {
        const auto c = mod12 (p);

        if (! seen[c])
        {
            seen[c] = true;
            distinct[n++] = p;
        }
    }

    if (n < (int) pitches.size() && n == 1)
    {
        giveAdHocType (*chord, lowerCaseIntervalName (12), pitches, mod12 (distinct[0]));
        return chord;
    }

    if (n < (int) pitches.size() && n == 2)
    {
        giveAdHocType (*chord, lowerCaseIntervalName (intervalIndexOfDistance (std::abs (distinct[1] - distinct[0]))),
                       pitches, mod12 (distinct[0]));
        return chord;
    }

    const auto name = findTriadWithExtensions (distinct, n);

    if (name.isNotEmpty())
    {
        giveAdHocType (*chord, name, pitches, mod12 (first));
    }
    else if (typeToReplace)
    {
        // What the constructor would have given: "?" of the sounding pitches on the lowest.
        const auto sounding = chord->getPitches (true);
        giveAdHocType (*chord, unidentifiedName(), sounding, mod12 (sounding.front()));
    }

    return chord;
}

ChordPtr analyseChordFromPitches (const std::vector<int>& pitches)
{
    if (pitches.empty())
        return {};

    std::vector<NotePtr> notes;
    notes.reserve (12);

    for (const auto p : pitches)
        if (auto note = noteSlotForPitchClass (mod12 (p)))
            if (std::find (notes.begin(), notes.end(), note) == notes.end())
                notes.push_back (std::move (note));

    return analyseChord (notes, noteSlotForPitchClass (mod12 (pitches.front())), pitches);
}

std::vector<NotePtr> PlayableItem::getNotes (PlayableItem item)
{
    std::vector<NotePtr> result;

    for (auto& note : notesOfItem (item))
        if (std::find (result.begin(), result.end(), note) == result.end())
            result.push_back (std::move (note));

    return result;
}

} // namespace harvex
