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

    /** "C unison" .. "B octave" and "C ?" .. "B ?": the names that the constructor from a voicing
        gives an unidentified chord of one, two or more pitch classes, built once per root and
        interval so that the analysis never builds them. */
    const juce::String& placeholderChordName (int rootPitchClass, int intervalIndex)
    {
        static constexpr int numNames = 14; // the thirteen intervals, then "?"

        static const std::vector<juce::String> names = []
        {
            std::vector<juce::String> all;
            all.reserve (12 * numNames);

            for (int r = 0; r < 12; ++r)
            {
                const auto note = noteSlotForPitchClass (r);
                const auto rootName = note != nullptr ? note->name : juce::String();

                for (int i = 0; i < numNames; ++i)
                    all.push_back (rootName + " " + (i < 13 ? lowerCaseIntervalName (i) : unidentifiedName()));
            }

            return all;
        }();

        const auto i = intervalIndex < 0 || intervalIndex >= 13 ? 13 : intervalIndex;
        return names[(size_t) (juce::jlimit (0, 11, rootPitchClass) * numNames + i)];
    }

    /** The "named" voicing of the pitches above MIDI 60. */
    VoicingPtr namedVoicingAbove60 (const std::vector<int>& pitches)
    {
        std::vector<int> intervals;
        intervals.reserve (pitches.size());

        for (const auto p : pitches)
            intervals.push_back (p - 60);

        return std::make_shared<const Voicing> (std::move (intervals), voicingKinds::named(), 0, 0);
    }

    /** The chord that sounds the pitches: a "named" voicing above MIDI 60, built at octave 3 by the
        constructor from a voicing. typeToReplace is set when the chord is left without a type (see below). */
    ChordPtr soundingChord (const std::vector<NotePtr>& notes, const std::vector<int>& pitches, bool& typeToReplace)
    {
        auto voicing = namedVoicingAbove60 (pitches);

        // When the notes are the pitches' own distinct notes and every pitch sounds, identification
        // has just found nothing for exactly what the constructor would identify again. The chord is
        // then put together as the constructor would, without the second identification and without
        // its placeholder type, which the caller replaces in nearly every case; only the name the
        // placeholder gives is kept. This keeps the analysis cheap enough for the audio thread.
        auto direct = true;
        bool seen[12] = {};
        size_t next = 0;

        for (const auto p : pitches)
        {
            if (p < 0 || p > 127)
            {
                direct = false;
                break;
            }

            const auto c = mod12 (p);

            if (seen[c])
                continue;

            seen[c] = true;

            if (next >= notes.size() || notes[next] != noteSlotForPitchClass (c))
            {
                direct = false;
                break;
            }

            ++next;
        }

        direct = direct && next == notes.size();
        typeToReplace = direct;

        if (! direct)
            return std::make_shared<Chord> (std::move (voicing), 3, 0);

        std::vector<NotePtr> voicingNotes;
        voicingNotes.reserve (pitches.size());

        for (const auto p : pitches)
            voicingNotes.push_back (noteSlotForPitchClass (mod12 (p)));

        const auto rootClass = mod12 (pitches.front());
        auto chord = std::make_shared<Chord> (voicingNotes.front(), ChordTypePtr(), notes, std::move (voicingNotes),
                                              voicing, voicing->intervals, 3, 0, 0);

        // The interval of a two-note chord is read from its lowest two sounding pitches.
        auto placeholder = 13;

        if (notes.size() == 1)
        {
            placeholder = 0;
        }
        else if (notes.size() == 2)
        {
            const auto& keys = chord->getNotes();
            const auto lowest = keys.begin();
            const auto second = lowest->second.size() > 1 ? lowest : std::next (lowest);
            placeholder = intervalIndexOfDistance (second->first - lowest->first);
        }

        chord->setProperty (Chord::chordNameProperty(), placeholderChordName (rootClass, placeholder));
        return chord;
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

    /** The extension names as texts made once: appending a character pointer would build a text
        for each. */
    const juce::String& extensionName (int index)
    {
        static const std::vector<juce::String> names = []
        {
            std::vector<juce::String> all;

            for (const auto& e : extensions)
                all.emplace_back (e.name);

            return all;
        }();

        return names[(size_t) index];
    }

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
        choose it; nullptr when there is none.

        This is the outcome of naming the kept notes with the bass note as bass and keeping the
        result only when it stands on the bass as a triad: only the rotation on the bass can
        give a chord rooted on it, and it is always chosen when it exists (it is nearest the
        bass, and a triad survives the three-note rule). So one lookup of the shape's bits
        settles it, with the type resolved by name as the chord lookup by name resolves it (a
        fact the dictionary looked up once). */
    const ChordTypePtr* triadOnBass (const int* keptClasses, int numKept)
    {
        const auto bassClass = keptClasses[0];
        auto bits = 0;

        for (int i = 0; i < numKept; ++i)
            bits |= 1 << mod12 (keptClasses[i] - bassClass);

        const auto* facts = ChordShapeDictionary::getTypeFacts (ChordShapeDictionary::lookupIdOfIntervalBits (bits));
        return facts != nullptr && facts->acceptedTriad ? &facts->byName : nullptr;
    }

    /** A triad on the bass and the extensions above it (bit e for extensions[e]). */
    struct TriadWithExtensions
    {
        ChordTypePtr triad;
        int extensionBits = 0;

        /** The type name: the triad's, one blank, then a blank before each extension ("maj  b9 #11"). */
        juce::String getName() const
        {
            juce::String name;
            name.preallocateBytes (triad->name.getNumBytesAsUTF8() + 1 + 4 * (size_t) numExtensions);
            name << triad->name << ' ';

            for (int e = 0; e < numExtensions; ++e)
                if ((extensionBits & (1 << e)) != 0)
                    name << ' ' << extensionName (e);

            return name;
        }
    };

    /** The triad on the bass with every other pitch named as an extension; no triad when there
        is none. The removed positions are tried by size, then in lexicographic order. */
    TriadWithExtensions findTriadWithExtensions (const int* distinct, int n)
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

                if (const auto* triad = triadOnBass (kept, numKept))
                {
                    auto bits = 0;
                    auto allNamed = true;

                    for (int i = 0; i < removedCount && allNamed; ++i)
                    {
                        const auto e = extensionIndex (distinct[removed[i]], distinct[0]);

                        if (e < 0)
                            allNamed = false;
                        else
                            bits |= 1 << e;
                    }

                    if (allNamed)
                        return {*triad, bits};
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

    /** The cached catalogue chord of a root and a type found by its shape, as the lookup by name
        resolves the type: found by ids, so no name is built once the cache holds it. */
    template <typename RootNote>
    ConstChordPtr cachedCatalogueChord (int rootPitchClass, const ChordShapeDictionary::TypeFacts& facts,
                                        RootNote&& rootNote)
    {
        const auto& type = facts.byName;

        if (auto cached = getCachedChordByIds (rootPitchClass, type->id))
            if (cached->getType() == type && cached->getRoot() != nullptr &&
                cached->getRoot()->pitchClass == rootPitchClass)
                return cached;

        const NotePtr root = rootNote();
        return root != nullptr ? getCachedChordByName (root->name, type->name) : ConstChordPtr();
    }

    enum class Identification
    {
        found,
        none,
        notHandled
    };

    /** As chooseIdentifiedChord: for three notes the three-tone types if any, then the root nearest
        the bass, the earlier on a tie. */
    void chooseCandidate (const ConstChordPtr* candidates, size_t numCandidates, size_t numNotes, int bassClass,
                          ConstChordPtr& chosen)
    {
        auto onlyThreeTones = false;

        if (numNotes == 3)
            for (size_t i = 0; i < numCandidates; ++i)
                if (candidates[i]->getType() != nullptr && candidates[i]->getType()->formula.size() == 3)
                    onlyThreeTones = true;

        const ConstChordPtr* best = nullptr;
        auto bestDistance = 0;

        for (size_t i = 0; i < numCandidates; ++i)
        {
            const auto& c = candidates[i];

            if (onlyThreeTones && (c->getType() == nullptr || c->getType()->formula.size() != 3))
                continue;

            const auto distance = c->getRoot() != nullptr ? std::abs (c->getRoot()->pitchClass - bassClass) : 12;

            if (best == nullptr || distance < bestDistance)
            {
                best = &c;
                bestDistance = distance;
            }
        }

        chosen = *best;
    }

    /** What nameChordFromNotes chooses for notes of distinct pitch classes (classes, in the notes'
        order; numNotes counts the list as given), found by each rotation's interval bits: no key
        text, no type looked up by name. rootNote (i) gives the Note of classes[i], asked only when
        the chord cache lacks a catalogue chord by its ids. */
    template <typename RootNote>
    Identification identifyDistinctClasses (const int* classes, int n, size_t numNotes, int bassClass,
                                            RootNote&& rootNote, ConstChordPtr& chosen)
    {
        if (n == 0)
            return Identification::none;

        auto bits = 0;

        for (int i = 0; i < n; ++i)
            bits |= 1 << classes[i];

        // Each rotation proposes its first note as the root: the last note first, the first note last.
        ConstChordPtr candidates[12];
        size_t numCandidates = 0;

        for (int i = n - 1; i >= 0; --i)
        {
            const auto r = classes[i];
            const auto intervals = ((bits >> r) | (bits << (12 - r))) & 0xfff;
            const auto id = ChordShapeDictionary::lookupIdOfIntervalBits (intervals);

            if (const auto* facts = ChordShapeDictionary::getTypeFacts (id))
                if (auto chord = cachedCatalogueChord (r, *facts, [&rootNote, i] { return rootNote (i); }))
                    candidates[numCandidates++] = std::move (chord);
        }

        if (numCandidates == 0)
            return Identification::none;

        chooseCandidate (candidates, numCandidates, numNotes, bassClass, chosen);
        return Identification::found;
    }

    /** What nameChordFromNotes chooses for the notes and the bass, as the cached chord that it
        copies, found without copying a chord or building a key text. notHandled for more notes
        than pitch classes, which only the general path takes. */
    Identification identifyCatalogueChord (const std::vector<NotePtr>& notes, const NotePtr& bass,
                                           ConstChordPtr& chosen)
    {
        constexpr size_t maxNotes = 12;

        if (notes.size() > maxNotes)
            return Identification::notHandled;

        const auto bassClass = bass != nullptr ? bass->pitchClass : 0;
        int counts[12] = {};
        int classes[maxNotes];
        int n = 0;
        auto distinct = true;
        // The positions of the usable notes in the list, for the rotation's root note.
        size_t positions[maxNotes];

        for (size_t i = 0; i < notes.size(); ++i)
        {
            const auto& note = notes[i];

            if (note != nullptr && note->pitchClass >= 0 && note->pitchClass < 12)
            {
                distinct = distinct && counts[note->pitchClass] == 0;
                ++counts[note->pitchClass];
                positions[n] = i;
                classes[n++] = note->pitchClass;
            }
        }

        if (n == 0)
            return Identification::none;

        if (distinct)
            return identifyDistinctClasses (
                classes, n, notes.size(), bassClass, [&notes, &positions] (int i) { return notes[positions[i]]; },
                chosen);

        // A pitch class more than once: its shape has repeated intervals, which only the key text holds.
        ConstChordPtr candidates[maxNotes];
        size_t numCandidates = 0;
        char key[3 * maxNotes];

        for (int i = n - 1; i >= 0; --i)
        {
            const auto& root = notes[positions[i]];
            const auto length = ChordShapeDictionary::writeKey (counts, root->pitchClass, key, sizeof (key));
            const auto id = ChordShapeDictionary::lookupId (key, length);

            if (const auto* facts = ChordShapeDictionary::getTypeFacts (id))
                if (auto chord = cachedCatalogueChord (root->pitchClass, *facts, [&root] { return root; }))
                    candidates[numCandidates++] = std::move (chord);
        }

        if (numCandidates == 0)
            return Identification::none;

        chooseCandidate (candidates, numCandidates, notes.size(), bassClass, chosen);
        return Identification::found;
    }

    /** The chosen catalogue chord sounding exactly the pitches, as nameChordFromNotes makes it: a
        "named" voicing at the octave of the first pitch; root, type, chord notes and name are the
        cached chord's. Built once, with the name shared rather than rebuilt. */
    ChordPtr catalogueChordSounding (const Chord& cached, const std::vector<int>& pitches)
    {
        const auto first = pitches.front();
        const auto octave = (first - mod12 (first)) / 12 - 2;
        const auto base = 12 * (octave + 2);

        std::vector<int> intervals;
        std::vector<NotePtr> voicingNotes;
        intervals.reserve (pitches.size());
        voicingNotes.reserve (pitches.size());

        for (const auto p : pitches)
        {
            intervals.push_back (p - base);
            voicingNotes.push_back (noteSlotForPitchClass (mod12 (p)));
        }

        auto voicing = std::make_shared<const Voicing> (std::move (intervals), voicingKinds::named(), base, 0);
        auto chord = std::make_shared<Chord> (cached.getRoot(), ChordTypePtr(), cached.getChordNotes(),
                                              std::move (voicingNotes), voicing, voicing->intervals, octave, 0, 0);
        chord->setType (cached.getType());
        chord->setProperty (Chord::chordNameProperty(), cached.getChordName());
        return chord;
    }
} // namespace

//==============================================================================
namespace
{
    /** The rest of the search, once identification has run for the pitches. */
    bool completeShape (Identification identification, const std::vector<int>& pitches, ChordShape& shape) noexcept
    {
        switch (identification)
        {
            case Identification::found:
                shape.kind = ChordShape::Kind::catalogue;
                return true;
            case Identification::notHandled:
                shape.generalNamingFirst = true;
                break;
            case Identification::none:
                break;
        }

        const auto first = pitches.front();
        shape.rootPitchClass = mod12 (first);

        if (pitches.size() == 1)
        {
            shape.kind = ChordShape::Kind::interval;
            shape.intervalIndex = 0;
            return true;
        }

        if (pitches.size() == 2)
        {
            shape.kind = ChordShape::Kind::interval;
            shape.intervalIndex = intervalIndexOfDistance (std::abs (pitches[1] - first));
            return true;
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

        if (n < (int) pitches.size() && (n == 1 || n == 2))
        {
            shape.kind = ChordShape::Kind::interval;
            shape.rootPitchClass = mod12 (distinct[0]);
            shape.intervalIndex = n == 1 ? 12 : intervalIndexOfDistance (std::abs (distinct[1] - distinct[0]));
            return true;
        }

        auto found = findTriadWithExtensions (distinct, n);

        if (found.triad != nullptr)
        {
            shape.kind = ChordShape::Kind::triadWithExtensions;
            shape.triad = std::move (found.triad);
            shape.extensionBits = found.extensionBits;
            return true;
        }

        shape.kind = ChordShape::Kind::unidentified;
        return true;
    }
} // namespace

bool analyseChordShape (const std::vector<NotePtr>& notes, const NotePtr& bass, const std::vector<int>& pitches,
                        ChordShape& shape)
{
    shape = {};

    if (pitches.empty())
        return false;

    return completeShape (identifyCatalogueChord (notes, bass, shape.catalogueChord), pitches, shape);
}

bool analyseChordShapeFromPitches (const std::vector<int>& pitches, ChordShape& shape) noexcept
{
    shape = {};

    if (pitches.empty())
        return false;

    // The pitch classes in order of first occurrence: the distinct notes the pitches make.
    int classes[12];
    int n = 0;
    auto seen = 0;

    for (const auto p : pitches)
    {
        const auto c = mod12 (p);

        if ((seen & (1 << c)) == 0)
        {
            seen |= 1 << c;
            classes[n++] = c;
        }
    }

    const auto identification = identifyDistinctClasses (
        classes, n, (size_t) n, classes[0], [&classes] (int i) { return noteSlotForPitchClass (classes[i]); },
        shape.catalogueChord);

    return completeShape (identification, pitches, shape);
}

juce::String getAnalysedChordName (const ChordShape& shape, const std::vector<int>& pitches)
{
    if (shape.kind == ChordShape::Kind::catalogue && shape.catalogueChord != nullptr)
        return shape.catalogueChord->getChordName();

    const auto chord = analyseChordFromPitches (pitches);
    return chord != nullptr ? chord->getChordName() : juce::String();
}

ChordPtr makeAnalysedChord (const ChordShape& shape, const std::vector<NotePtr>& notes, const NotePtr& bass,
                            const std::vector<int>& pitches)
{
    if (pitches.empty() || shape.kind == ChordShape::Kind::none)
        return {};

    if (shape.kind == ChordShape::Kind::catalogue && shape.catalogueChord != nullptr)
        return catalogueChordSounding (*shape.catalogueChord, pitches);

    if (shape.generalNamingFirst)
        if (auto named = nameChordFromNotes (notes, bass, pitches.front(), pitches))
            return named;

    auto typeToReplace = false;
    auto chord = soundingChord (notes, pitches, typeToReplace);

    switch (shape.kind)
    {
        case ChordShape::Kind::interval:
            giveAdHocType (*chord, lowerCaseIntervalName (shape.intervalIndex), pitches, shape.rootPitchClass);
            break;

        case ChordShape::Kind::triadWithExtensions:
            giveAdHocType (*chord, TriadWithExtensions{shape.triad, shape.extensionBits}.getName(), pitches,
                           shape.rootPitchClass);
            break;

        case ChordShape::Kind::unidentified:
            if (typeToReplace)
            {
                // What the constructor would have given: "?" of the sounding pitches on the lowest.
                const auto sounding = chord->getPitches (true);
                giveAdHocType (*chord, unidentifiedName(), sounding, mod12 (sounding.front()));
            }
            break;

        case ChordShape::Kind::none:
        case ChordShape::Kind::catalogue:
            break;
    }

    return chord;
}

ChordPtr analyseChord (const std::vector<NotePtr>& notes, const NotePtr& bass, const std::vector<int>& pitches)
{
    ChordShape shape;

    if (! analyseChordShape (notes, bass, pitches, shape))
        return {};

    return makeAnalysedChord (shape, notes, bass, pitches);
}

bool analyseChordShapeFromPitches (const std::vector<int>& pitches, std::vector<NotePtr>& notes, ChordShape& shape)
{
    notes.clear();

    for (const auto p : pitches)
        if (auto note = noteSlotForPitchClass (mod12 (p)))
            if (std::find (notes.begin(), notes.end(), note) == notes.end())
                notes.push_back (std::move (note));

    return analyseChordShape (notes, pitches.empty() ? NotePtr() : noteSlotForPitchClass (mod12 (pitches.front())),
                              pitches, shape);
}

ChordPtr analyseChordFromPitches (const std::vector<int>& pitches)
{
    ChordShape shape;

    if (! analyseChordShapeFromPitches (pitches, shape))
        return {};

    std::vector<NotePtr> notes;
    notes.reserve (12);

    for (const auto p : pitches)
        if (auto note = noteSlotForPitchClass (mod12 (p)))
            if (std::find (notes.begin(), notes.end(), note) == notes.end())
                notes.push_back (std::move (note));

    return makeAnalysedChord (shape, notes, noteSlotForPitchClass (mod12 (pitches.front())), pitches);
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
