/*
 * Builds chords from a root and type, from a voicing, from a voicing read in a scale, or from
 * plain pitches, and turns them into sounding notes and names. The constructors and setters fill
 * the intervals and then call rebuildNotes(), which asks getVoicedPitches() for pitches from
 * intervals, inversion, octave and voicing. The name property is kept apart from the notes and is
 * refreshed by updateName() when root or type changes. The functions after the class look chords
 * up by name in a shared cache, build what is missing, and hand out either the cached object or a
 * copy that the caller may change.
 */
#include "theory/Chord.h"

#include "theory/ChordCache.h"
#include "theory/ChordIdentification.h"
#include "theory/MusicDatabase.h"
#include "theory/Scale.h"
#include "theory/TheoryTables.h"

#include <algorithm>
#include <future>

namespace harvex
{

namespace
{
    constexpr float defaultVelocity = 0.7f;

    // The remainder is kept in 0..11 for negative input too: -1 gives 11, where % alone would give
    // -1.
    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    bool readsAsPitches (const juce::String& kind)
    {
        return kind == voicingKinds::song() || kind == voicingKinds::artist() || kind == voicingKinds::user() ||
               kind == voicingKinds::voicing();
    }

    // Narrower than readsAsPitches(): a plain "voicing" kind also holds pitches, but its own
    // transposition is not added when it sounds.
    bool addsVoicingTransposition (const juce::String& kind)
    {
        return kind == voicingKinds::song() || kind == voicingKinds::artist() || kind == voicingKinds::user();
    }

    // Null and the silent note stay as they are. Others wrap around the octave: class 11 moved by
    // 2 gives class 1.
    NotePtr movedNote (const NotePtr& note, int semitones)
    {
        if (note == nullptr || note->pitchClass < 0)
            return note;

        return noteSlotForPitchClass (mod12 (note->pitchClass + semitones));
    }

    // The blank is written even when the second text is empty, so "C" without a type becomes "C "
    // with a trailing blank. Cache keys are built in the same way.
    juce::String joinedWithBlank (const juce::String& a, const juce::String& b)
    {
        juce::String text;
        text.preallocateBytes (a.getNumBytesAsUTF8() + b.getNumBytesAsUTF8() + 1);
        text << a << ' ' << b;
        return text;
    }

    /** The interval name of a two-note distance: up to an octave directly, beyond it folded into 1..12. */
    juce::String intervalNameOfDistance (int d)
    {
        // 12 stays 12, 14 becomes 2, 24 becomes 12 and 25 starts again at 1. The limit below also
        // catches a negative distance.
        const auto index = d < 13 ? d : mod12 (d - 13) + 1;
        return intervalNames()[juce::jlimit (0, intervalNames().size() - 1, index)].toLowerCase();
    }
} // namespace

//==============================================================================
Chord::Chord (NotePtr r, ChordTypePtr t, std::vector<NotePtr> cn, std::vector<NotePtr> vn, VoicingPtr v,
              std::vector<int> i, int o, int inv, int tr)
    : root (std::move (r))
    , type (std::move (t))
    , chordNotes (std::move (cn))
    , voicingNotes (std::move (vn))
    , voicing (std::move (v))
    , intervals (std::move (i))
    , inversion (inv)
    , octave (o)
    , transposition (tr)
{
    rebuildNotes();
    updateName();
}

// Starts from a fresh base and derives notes and name again, so of the base's state only the
// velocities are carried over. The voicing is shared with the source, not duplicated.
Chord::Chord (const Chord& source)
    : PlayableItem()
    , root (source.root)
    , type (source.type)
    , chordNotes (source.chordNotes)
    , voicingNotes (source.voicingNotes)
    , voicing (source.voicing)
    , intervals (source.intervals)
    , inversion (source.inversion)
    , octave (source.octave)
    , transposition (source.transposition)
    , spelling (source.spelling)
{
    rebuildNotes();
    updateName();
    // Has to follow rebuildNotes(), which fills the notes with the default velocity.
    setVelocities (source.getVelocities());
}

Chord::Chord (const Chord& source, PristineCopy)
    : PlayableItem (source)
    , root (source.root)
    , type (source.type)
    , chordNotes (source.chordNotes)
    , voicingNotes (source.voicingNotes)
    , voicing (source.voicing)
    , intervals (source.intervals)
    , inversion (source.inversion)
    , octave (source.octave)
    , transposition (source.transposition)
    , spelling (source.spelling)
{
}

// Copies notes and properties as they stand and skips the rebuild, which is cheaper but right only
// for a source whose notes still agree with its fields.
std::shared_ptr<Chord> Chord::copyOfPristine (const Chord& source)
{
    return std::make_shared<Chord> (source, PristineCopy());
}

Chord::Chord (NotePtr r, ChordTypePtr t, int o, int inv)
    : root (std::move (r))
    , type (std::move (t))
    , inversion (inv)
    , octave (o)
{
    const auto rootClass = root != nullptr ? root->pitchClass : 0;
    auto v = std::make_shared<Voicing> (type != nullptr ? type->getSemitones() : std::vector<int>(),
                                        voicingKinds::chord(), rootClass, 0);
    // Taken before v is moved into the member on the next line.
    intervals = v->intervals;
    voicing = std::move (v);

    if (root != nullptr)
    {
        chordNotes.push_back (root);

        // Starts at 1 because the root was added already. Root class 9 with intervals 0, 4, 7 adds
        // 13 and 16, which wrap to classes 1 and 4.
        for (size_t k = 1; k < intervals.size(); ++k)
            if (auto note = noteSlotForPitchClass (mod12 (rootClass + intervals[k])))
                chordNotes.push_back (std::move (note));
    }

    voicingNotes = chordNotes;
    rebuildNotes();
    updateName();
}

Chord::Chord (VoicingPtr v, int o, int inv)
    : voicing (std::move (v))
    , inversion (inv)
    , octave (o)
{
    chordNotes = chordPitchClassNotes (voicing, false);
    voicingNotes = chordPitchClassNotes (voicing, true);

    if (voicing != nullptr)
        intervals = voicing->intervals;

    const auto identified = spellChordPlain (voicing);
    rebuildNotes();
    const auto pitches = getPitches (true);

    // Without notes there is nothing to name: root and type stay null and no name property is set.
    if (pitches.empty() || voicingNotes.empty())
        return;

    if (identified != nullptr)
    {
        takeRootAndTypeFrom (identified);
    }
    else
    {
        // An unidentified chord takes its first voicing note as root. A single note or a pair is
        // named as an interval, 60 and 67 by their distance of 7, and anything larger is called
        // "?".
        root = voicingNotes.front();
        juce::String name ("?");

        if (chordNotes.size() == 1)
            name = intervalNames()[0].toLowerCase();
        else if (chordNotes.size() == 2 && pitches.size() >= 2)
            name = intervalNameOfDistance (pitches[1] - pitches[0]);

        type = std::make_shared<const ChordType> (name, pitches, mod12 (pitches.front()));
    }

    updateName();
}

Chord::Chord (const std::shared_ptr<Scale>& scale, VoicingPtr v, int o, int inv)
    : voicing (std::move (v))
    , inversion (inv)
    , octave (o)
{
    ChordPtr identified;

    // Kinds that hold pitches are handled as in the constructor above, scale or not. For the other
    // kinds the voicing's numbers are read as degrees of the scale.
    if (voicing == nullptr || readsAsPitches (voicing->kind) || scale == nullptr)
    {
        chordNotes = chordPitchClassNotes (voicing, false);
        voicingNotes = chordPitchClassNotes (voicing, true);

        if (voicing != nullptr)
            intervals = voicing->intervals;

        identified = spellChordPlain (voicing);
    }
    else
    {
        chordNotes = spellNotesInScale (voicing, scale, false);
        voicingNotes = spellNotesInScale (voicing, scale, true);

        {
            // Keeps the scale unchanged between hasNumeral() and getNoteForNumeral(). The block
            // ends before spellChordInScale() is called, so this lock is released by then.
            const juce::ScopedLock sl (scale->getLock());

            for (const auto x : voicing->intervals)
            {
                // The letter counts from 1, hence the index letter - 1. A numeral the scale lacks
                // adds no interval. A note of class 7 one octave up, with relative pitch 2, gives
                // 7 + 12 - 2 = 17.
                const auto [degreeOctave, letter] = pitchToOctaveAndLetter (x);
                const auto numeral = romanNumerals()[letter - 1];

                if (scale->hasNumeral (numeral))
                    if (const auto note = scale->getNoteForNumeral (numeral))
                        intervals.push_back (note->pitchClass + 12 * degreeOctave - voicing->relativePitch);
            }
        }

        identified = spellChordInScale (voicing, scale);
    }

    rebuildNotes();

    if (identified != nullptr)
    {
        takeRootAndTypeFrom (identified);
    }
    else
    {
        const auto pitches = getPitches (true);
        root = voicingNotes.empty() ? NotePtr() : voicingNotes.front();
        type = std::make_shared<const ChordType> ("?", pitches, pitches.empty() ? 0 : mod12 (pitches.front()));
    }

    updateName();
}

//==============================================================================
std::vector<int> Chord::getVoicedPitches (int atOctave) const
{
    const auto n = (int) intervals.size();
    std::vector<int> out;

    if (n == 0)
        return out;

    // An inversion of n or more tones is taken modulo the number of tones (keeping its sign).
    const auto inv = inversion % n;

    if (inv == 0)
    {
        out = intervals;
    }
    else
    {
        auto list = intervals;
        const auto k = inv < 0 ? inv + n : inv;
        // Brings the new bass to the front. For 0, 4, 7 and inversion 1 the list becomes 4, 7, 0
        // and ends as 4, 7, 12. For inversion -1 it becomes 7, 0, 4, is raised to 7, 12, 16 and
        // ends an octave lower as -5, 0, 4.
        std::rotate (list.begin(), list.begin() + k, list.end());

        const auto bass = list.front();
        out.push_back (bass);

        for (size_t i = 1; i < list.size(); ++i)
        {
            auto c = list[i];

            // Lifts a tone below the bass by just enough octaves to reach it or pass it: with bass
            // 4, a 0 becomes 12.
            if (c < bass)
                c += 12 * ((bass - c - 1) / 12 + 1);

            // Two tones may land on one pitch, and the notes hold each pitch once. For 0, 4, 7, 12
            // and inversion 1, the 0 is lifted to 12, finds it taken, and moves on to 24.
            while (std::find (out.begin(), out.end(), c) != out.end())
                c += inv > 0 ? 12 : -12;

            out.push_back (c);
        }

        if (inv < 0)
            for (auto& x : out)
                x -= 12;
    }

    // Octave 3 gives 60, so intervals 0, 4, 7 with nothing added sound as 60, 64, 67.
    auto base = 12 * (atOctave + 2);

    if (voicing != nullptr)
    {
        // For a C chord moved by -1 the relative pitch is 11, so this adds mod12 (11 + 0 + 1) - 1
        // = -1. The chord sounds from 59 and not from 71.
        if (voicing->kind == voicingKinds::chord())
        {
            // The root's pitch class, kept on the side of the untransposed root that the
            // transposition points to, so the chord sounds exactly that many semitones away.
            base += mod12 (voicing->relativePitch + intervals.front() - transposition) + transposition;
        }
        else if (addsVoicingTransposition (voicing->kind))
        {
            // Drops whole octaves and keeps the sign: 14 adds 2, -14 adds -2.
            base += voicing->transposition % 12;
        }
    }

    for (auto& x : out)
        x += base;

    std::sort (out.begin(), out.end());
    return out;
}

void Chord::rebuildNotes()
{
    // Sorted first, because getVoicedPitches() takes the front interval as the lowest one and an
    // inversion counts tones from the bottom.
    std::sort (intervals.begin(), intervals.end());
    replaceNotes (getVoicedPitches (octave), defaultVelocity);
}

// Replaces only the sounding side: root, type, spelled notes and name stay as they were. A null
// voicing leaves the chord without pitches.
void Chord::setVoicing (VoicingPtr newVoicing)
{
    voicing = std::move (newVoicing);
    intervals = voicing != nullptr ? voicing->intervals : std::vector<int>();
    rebuildNotes();
}

void Chord::setOctaveAndVoicing (int newOctave, VoicingPtr newVoicing)
{
    // Set before setVoicing(), so that its single rebuild already uses the new octave.
    octave = newOctave;
    setVoicing (std::move (newVoicing));
}

// The value is absolute, not a step: going from 2 to 5 moves the notes by 3, and repeating 5 moves
// them by 0.
void Chord::setSemitoneTransposition (int newTransposition)
{
    const auto d = newTransposition - transposition;
    transposition = newTransposition;

    root = movedNote (root, d);

    for (auto& note : chordNotes)
        note = movedNote (note, d);

    for (auto& note : voicingNotes)
        note = movedNote (note, d);

    if (voicing != nullptr)
    {
        // A fresh voicing: the old one may be shared with copies, the cached chords among them.
        auto moved = std::make_shared<Voicing> (*voicing);

        if (root != nullptr && root->pitchClass >= 0)
            moved->relativePitch = root->pitchClass;

        // A "chord" voicing holds the type's tones above its root, which already moved; the
        // other kinds hold pitches, which move themselves.
        if (moved->kind != voicingKinds::chord())
            for (auto& x : moved->intervals)
                x += d;

        // The copy's intervals have to be taken before it is moved into the member. The rebuild
        // below then sounds them with the transposition already stored.
        intervals = moved->intervals;
        voicing = std::move (moved);
    }

    updateName();
    rebuildNotes();
}

void Chord::setOctave (int newOctave)
{
    octave = newOctave;
    rebuildNotes();
}

void Chord::setInversion (int newInversion)
{
    inversion = newInversion;
    rebuildNotes();
}

void Chord::setOctaveAndInversion (int newOctave, int newInversion)
{
    octave = newOctave;
    inversion = newInversion;
    rebuildNotes();
}

//==============================================================================
juce::String Chord::getChordName() const
{
    return getProperty (chordNameProperty());
}

juce::String Chord::getName (bool withBass) const
{
    // The plain name whatever spelling the chord carries: callers compare chords and key caches by it.
    return composeName (root != nullptr ? root->name : juce::String(), withBass,
                        [] (int bassClass) { return getPitchClassNameInScale (bassClass, nullptr); });
}

juce::String Chord::getNameInScale (const std::shared_ptr<Scale>& scale, bool withBass) const
{
    return composeName (getRootNameInScale (scale), withBass,
                        [this, &scale] (int bassClass) { return writeChordTone (*this, bassClass, scale.get()); });
}

// Joins root text and type name, and adds the bass when it differs from the root. The callback
// decides the bass spelling, which is all that separates the plain name from the one in a scale.
juce::String Chord::composeName (const juce::String& rootText, bool withBass,
                                 const std::function<juce::String (int)>& writeBass) const
{
    auto text = joinedWithBlank (rootText, type != nullptr ? type->name : juce::String());
    const auto& noteMap = getNotes();

    // One or two distinct pitches never get a bass part.
    if (withBass && noteMap.size() >= 3)
    {
        // The note map is ordered by pitch, so its first key is the bass: a lowest pitch of 64
        // gives class 4, and over a root of class 0 that adds a bass part.
        const auto bassClass = juce::jlimit (0, 127, noteMap.begin()->first) % 12;

        if (root == nullptr || bassClass != root->pitchClass)
            text << " / " << writeBass (bassClass);
    }

    return text;
}

juce::String Chord::getRootNameInScale (const std::shared_ptr<Scale>& scale) const
{
    return writeChordRoot (*this, scale.get());
}

bool Chord::isRest() const noexcept
{
    // Compares with the one shared rest type, so another type with the same name is no rest.
    return type == restChordType();
}

const juce::String& Chord::chordNameProperty()
{
    static const juce::String name ("chordName");
    return name;
}

// With root or type missing, the property keeps its former value.
void Chord::updateName()
{
    if (root != nullptr && type != nullptr)
        setProperty (chordNameProperty(), joinedWithBlank (root->name, type->name));
}

// Leaves notes, voicing and octave alone and does not touch the name, so the constructors call
// updateName() afterwards.
void Chord::takeRootAndTypeFrom (const std::shared_ptr<Chord>& identified)
{
    root = identified->root;
    type = identified->type;
}

//==============================================================================
ChordPtr getChordByName (const juce::String& rootText, const juce::String& typeText)
{
    // Cached chords are built from a root and a type and never changed, so they copy as they are.
    const auto cached = getCachedChordByName (rootText, typeText);
    return cached != nullptr ? Chord::copyOfPristine (*cached) : ChordPtr();
}

// Looks in the cache, then in the chord type catalogue, then among the interval names without
// regard to case. A name that fails gives null and is not remembered, so it is searched for again
// next time.
ConstChordPtr getCachedChordByName (const juce::String& rootText, const juce::String& typeText)
{
    // Unidentified types are never cached.
    if (typeText == "?")
        return {};

    const auto key = joinedWithBlank (rootText, typeText);
    auto& cache = chordCache();

    if (auto cached = cache.find (key))
        return cached;

    const auto root = getNoteByName (rootText);

    if (root == nullptr)
        return {};

    ConstChordPtr built;

    if (const auto type = getChordTypeByName (typeText))
    {
        built = std::make_shared<const Chord> (root, type);
    }
    else
    {
        const auto& names = intervalNames();

        for (int i = 0; i < names.size(); ++i)
        {
            if (names[i].equalsIgnoreCase (typeText))
            {
                const auto p = root->pitchClass;
                // Two notes above middle C's octave base: root class 7 with interval 4 gives 67
                // and 71.
                const auto adHoc =
                    std::make_shared<const ChordType> (typeText.toLowerCase(), std::vector<int>{60 + p, 60 + p + i}, p);
                built = std::make_shared<const Chord> (root, adHoc);
                break;
            }
        }
    }

    if (built == nullptr)
        return {};

    // Returns what the cache holds after the insertion, which may be an equal chord entered under
    // another spelling and not the one built here.
    return cache.insert (key, std::move (built));
}

// The result has the length and order of the names, with null where a name gives no chord.
std::vector<ConstChordPtr> getCachedChordsByName (const std::vector<std::pair<juce::String, juce::String>>& names)
{
    // Building is most of the cost and takes no lock; the chords then enter the cache one by one
    // in order, so that the first spelling of a root and type still gives the object its other
    // spellings share. A pair whose type is not in the catalogue takes the one-by-one path.
    std::vector<ConstChordPtr> built (names.size());
    const auto build = [&names, &built] (size_t begin, size_t end)
    {
        for (auto i = begin; i < end; ++i)
        {
            const auto& [rootText, typeText] = names[i];

            if (typeText == "?")
                continue;

            if (const auto root = getNoteByName (rootText))
                if (const auto type = getChordTypeByName (typeText))
                    built[i] = std::make_shared<const Chord> (root, type);
        }
    };

    constexpr size_t parts = 4;
    constexpr size_t smallestPart = 256;
    // Fewer than 512 names run on the calling thread alone. 600 names make two parts, 0 to 300 and
    // 300 to 600, and from 1024 on there are four.
    const auto count = juce::jlimit ((size_t) 1, parts, names.size() / smallestPart);
    // Declared after built on purpose for safety of lifetime: futures from std::async wait in
    // their destructor, so the tasks end before the vector they write to is destroyed.
    std::vector<std::future<void>> others;

    for (size_t part = 1; part < count; ++part)
        others.push_back (
            std::async (std::launch::async, build, names.size() * part / count, names.size() * (part + 1) / count));

    build (0, names.size() / count);

    for (auto& other : others)
        other.get();

    std::vector<ConstChordPtr> chords (names.size());
    auto& cache = chordCache();

    for (size_t i = 0; i < names.size(); ++i)
    {
        const auto& [rootText, typeText] = names[i];
        chords[i] = built[i] != nullptr ? cache.insert (joinedWithBlank (rootText, typeText), std::move (built[i]))
                                        : getCachedChordByName (rootText, typeText);
    }

    return chords;
}

// Only looks up and never builds, so a chord not yet cached is not found by its ids.
ConstChordPtr getCachedChordByIds (int rootPitchClass, int chordTypeId) noexcept
{
    return chordCache().find (rootPitchClass, chordTypeId);
}

ChordPtr getSharedChordByName (const juce::String& chordText)
{
    if (const auto cached = chordCache().find (chordText))
        return Chord::copyOfPristine (*cached);

    // Only the first blank divides root from type, so a type name may contain blanks itself: "C
    // minor 7" gives "C" and "minor 7".
    const auto blank = chordText.indexOfChar (' ');

    if (blank < 0)
        return getChordByName (chordText, {});

    return getChordByName (chordText.substring (0, blank), chordText.substring (blank + 1));
}

ChordPtr makeChordFromPitches (const std::vector<int>& pitches)
{
    if (pitches.empty())
        return {};

    const auto first = pitches.front();
    // Rounds down to the octave of the first pitch, also below zero: 62 gives 5 and a base of 60,
    // while -1 gives -1 and a base of -12.
    const auto a = (first - mod12 (first)) / 12;
    const auto base = 12 * a;

    std::vector<int> offsets;
    offsets.reserve (pitches.size());

    for (const auto p : pitches)
        offsets.push_back (p - base);

    auto chord = std::make_shared<Chord> (std::make_shared<const Voicing> (offsets, voicingKinds::voicing(), base, 0));

    static const char* const sharpNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Replaces what the constructor identified: the first pitch given becomes the root, spelled
    // with sharps, and the type is left open as "?".
    chord->root = getNoteByName (sharpNames[mod12 (first)]);
    chord->type = std::make_shared<const ChordType> ("?", pitches, mod12 (first));
    // Undoes the + 2 in getVoicedPitches(). Pitches 62, 65, 69 become offsets 2, 5, 9 at octave 3,
    // whose base of 60 brings the same pitches back. The rebuild has to come after it.
    chord->octave = a - 2;
    chord->rebuildNotes();
    return chord;
}

juce::String getPitchClassNameInScale (int pitchClass, const std::shared_ptr<Scale>& scale)
{
    if (pitchClass < 0 || pitchClass > 11)
        return {};

    const auto letter = scale != nullptr ? letterInKey (*scale, pitchClass) : -1;
    const auto written = writeWithLetter (pitchClass, letter);

    // An empty text means that the class cannot be written with that letter, or that no scale gave
    // one. The note's sharp spelling is then used.
    if (written.isNotEmpty())
        return written;

    const auto note = noteSlotForPitchClass (pitchClass);
    return note != nullptr ? note->getSharpSpelledName() : juce::String();
}

ChordPtr getRestChord()
{
    // Made once, on first use, and shared by all callers, so a change to it would be seen by each
    // of them. Its empty intervals give it no pitches at any octave.
    static const ChordPtr rest = []
    {
        const std::vector<NotePtr> silent{silentNote()};
        return std::make_shared<Chord> (
            silentNote(), restChordType(), silent, silent,
            std::make_shared<const Voicing> (std::vector<int>(), voicingKinds::rest(), 0, 0), std::vector<int>(), 3, 0,
            0);
    }();

    return rest;
}

} // namespace harvex
