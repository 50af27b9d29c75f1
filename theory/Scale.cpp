/*
 * Derives a scale's notes from a root and a type, then answers questions about degrees, spelling,
 * scale-lock keys and chords from them. The constructor fills the notes first, because the mask,
 * the root spelling and the numeral lookups are all worked out from them. Degree lookups go from
 * pitch class to position in the note list, from there to the formula digit, and from the digit to
 * a numeral. Chord building uses the same numerals: thirds are stacked, named, then voiced and
 * spelled to fit the scale. Only the root spelling and the cached chords change later, both under
 * the lock.
 */
#include "theory/Scale.h"

#include "theory/ChordAnalysis.h"
#include "theory/ChordSpelling.h"
#include "theory/MusicDatabase.h"
#include "theory/TheoryTables.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // Measures how many accidentals a spelling needs: each name has one letter, so further
    // characters are sharps or flats. Db major (Db Eb F Gb Ab Bb C) counts 12, C# major (C# D# E#
    // F# G# A# B#) 14.
    int countCharacters (const juce::StringArray& names)
    {
        int count = 0;

        for (const auto& n : names)
            count += n.length();

        return count;
    }

    juce::String firstCharacterOf (const juce::String& text)
    {
        return text.substring (0, 1);
    }

    // The numeral index (I = 0) that a white key selects, or -1 for a black key.
    int numeralIndexForWhiteKey (int remainder) noexcept
    {
        switch (remainder)
        {
            case 0:
                return 0;
            case 2:
                return 1;
            case 4:
                return 2;
            case 5:
                return 3;
            case 7:
                return 4;
            case 9:
                return 5;
            case 11:
                return 6;
            default:
                return -1;
        }
    }

    // Starts at 1 because getNearestScaleNote takes the root note itself for the first degree.
    enum NumeralIndex
    {
        numeralII = 1,
        numeralIII,
        numeralIV,
        numeralV,
        numeralVI,
        numeralVII
    };
} // namespace

//==============================================================================
Scale::Scale (NotePtr root, ScaleTypePtr type)
    : rootNote (std::move (root))
    , scaleType (std::move (type))
{
    const juce::ScopedLock sl (lock);
    jassert (rootNote != nullptr && scaleType != nullptr);

    // The double modulo keeps the result in 0..11 for negative offsets too: root 0 with offset -1
    // gives 11, root 11 with offset 4 gives 3.
    for (auto s : scaleType->semitones)
        notes.push_back (noteSlotForPitchClass ((((rootNote->pitchClass + s) % 12) + 12) % 12));

    // C major sets bits 0, 2, 4, 5, 7, 9 and 11, which makes 2741. An empty slot sets no bit.
    for (const auto& n : notes)
        if (n != nullptr)
            pitchClassMask = (juce::uint16) (pitchClassMask | (1u << n->pitchClass));

    rootPitchClass = rootNote->pitchClass;
    fifthDegreePitchClass = notes.size() >= 5 && notes[4] != nullptr ? notes[4]->pitchClass : -1;
    priority = scaleType->priority;

    if (rootNote->isBlack)
    {
        // A black key can be written two ways, so the whole scale is spelled from both letters and
        // the shorter result wins. A tie goes to the flat name: F# major and Gb major both count
        // 13, so Gb is preferred. The notes must be filled by now, since spellFromLetter reads
        // them.
        const auto sharpSpelled = spellFromLetter (firstCharacterOf (rootNote->sharpName));
        const auto flatSpelled = spellFromLetter (firstCharacterOf (rootNote->flatName));
        const auto sharpWins = countCharacters (sharpSpelled) < countCharacters (flatSpelled);

        preferredRootSpelling = sharpWins ? rootNote->sharpName : rootNote->flatName;
        alternativeRootSpelling = sharpWins ? rootNote->flatName : rootNote->sharpName;
    }
    else
    {
        preferredRootSpelling = rootNote->name;
        alternativeRootSpelling = rootNote->name;
    }

    spellingLetter = firstCharacterOf (preferredRootSpelling);

    // The two lists may differ in length, so only positions present in both are paired.
    const auto count = std::min ((size_t) scaleType->numerals.size(), notes.size());

    for (size_t i = 0; i < count; ++i)
    {
        const auto& numeral = scaleType->numerals[(int) i];
        noteByNumeral[numeral] = notes[i];

        const auto index = romanNumerals().indexOf (numeral);

        // A numeral absent from romanNumerals() can still be found by its text but gets no slot
        // here, so the scale-lock methods do not see it.
        if (index >= 0)
            noteByNumeralIndex[(size_t) index] = notes[i];
    }
}

NotePtr Scale::noteForNumeralIndex (int index) const noexcept
{
    // A degree the scale lacks and an index out of range both give an empty pointer, so callers
    // need to test only the result.
    return index >= 0 && index < 7 ? noteByNumeralIndex[(size_t) index] : NotePtr();
}

Scale::~Scale() = default;

//==============================================================================
NotePtr Scale::getRootNote() const
{
    return rootNote;
}

ScaleTypePtr Scale::getScaleType() const
{
    return scaleType;
}

ScaleId Scale::getScaleId() const
{
    return {rootNote->uuid, scaleType->uuid};
}

juce::String Scale::getName() const
{
    return rootNote->name + " " + scaleType->name;
}

juce::String Scale::getSharpName() const
{
    return rootNote->sharpName + " " + scaleType->name;
}

juce::String Scale::getFlatName() const
{
    return rootNote->flatName + " " + scaleType->name;
}

std::vector<NotePtr> Scale::getNotes() const
{
    return notes;
}

juce::String Scale::getRootSpelling() const
{
    const juce::ScopedLock sl (lock);
    return preferredRootSpelling;
}

juce::String Scale::getAlternativeRootSpelling() const
{
    const juce::ScopedLock sl (lock);
    return alternativeRootSpelling;
}

juce::String Scale::getSpellingLetter() const
{
    const juce::ScopedLock sl (lock);
    return spellingLetter;
}

//==============================================================================
bool Scale::containsNote (const NotePtr& note) const
{
    if (note == nullptr)
        return false;

    // Notes are matched as objects, not by pitch class, so the caller's note must be one of the
    // shared slots that filled the list.
    return std::find (notes.begin(), notes.end(), note) != notes.end();
}

bool Scale::containsPitchClass (int pitchClass) const
{
    return containsNote (noteSlotForPitchClass (pitchClass));
}

bool Scale::containsAllNotes (const std::vector<NotePtr>& list) const
{
    if (list.empty())
        return false;

    for (const auto& n : list)
        if (! containsNote (n))
            return false;

    return true;
}

int Scale::countNotesInScale (const std::vector<int>& pitches) const
{
    int count = 0;

    // Octave doublings count separately: 60 and 72 add two when C is in the scale. Negative
    // pitches are skipped first, as their remainder could be negative.
    for (auto p : pitches)
        if (p >= 0 && containsPitchClass (p % 12))
            ++count;

    return count;
}

//==============================================================================
int Scale::indexOfNote (int pitchClass) const
{
    const auto note = noteSlotForPitchClass (pitchClass);

    if (note == nullptr)
        return -1;

    const auto it = std::find (notes.begin(), notes.end(), note);
    return it != notes.end() ? (int) std::distance (notes.begin(), it) : -1;
}

int Scale::getDegreeOfNote (int pitchClass) const
{
    const auto index = indexOfNote (pitchClass);
    // Formula and notes run in parallel, so a note's position also picks its formula token. In C
    // minor, pitch class 3 stands at index 2, where b3 gives degree 3.
    return index >= 0 ? degreeDigitOf (scaleType->formula[index]) : -1;
}

juce::String Scale::getRomanNumeralOfNote (int pitchClass) const
{
    const auto d = getDegreeOfNote (pitchClass);
    // Degrees above 7 fold back, so a 9 would read as II, whereas getDegreeNameOfNote returns an
    // empty name for them.
    return d < 1 ? juce::String() : romanNumerals()[(d - 1) % 7];
}

juce::String Scale::getDegreeNameOfNote (int pitchClass) const
{
    const auto d = getDegreeOfNote (pitchClass);
    return d >= 1 && d <= 7 ? degreeNames()[d - 1] : juce::String();
}

bool Scale::hasNumeral (const juce::String& numeral) const
{
    return noteByNumeral.find (numeral) != noteByNumeral.end();
}

NotePtr Scale::getNoteForNumeral (const juce::String& numeral) const
{
    const auto it = noteByNumeral.find (numeral);
    return it != noteByNumeral.end() ? it->second : NotePtr();
}

bool Scale::hasDegree (const juce::String& digitText) const
{
    const auto wanted = digitText.getIntValue();

    for (const auto& token : scaleType->formula)
        if (degreeDigitOf (token) == wanted)
            return true;

    return false;
}

bool Scale::hasWhiteKeyDegree (int pitchClass) const
{
    // A black key gives empty text, which getIntValue reads as 0, so hasDegree then looks for the
    // digit 0.
    return hasDegree (getWhiteKeyDegreeNumber (pitchClass));
}

juce::String getWhiteKeyDegreeNumber (int pitchClass)
{
    if (pitchClass < 0)
        return {};

    // Octaves fold away: 64 reduces to 4, the pitch class of E, and gives "3".
    const auto degree = getWhiteKeyDegree (pitchClass % 12);
    return degree > 0 ? degreeNumbers()[degree - 1] : juce::String();
}

//==============================================================================
juce::StringArray Scale::spellFromLetter (const juce::String& letter) const
{
    const auto k = noteLetters().indexOf (letter);

    if (k < 0)
        return {};

    // The given letter stands for degree 1, so the loop starts at 2. A token holding digit c takes
    // the letter c - 1 steps on, so two forms of one degree, such as b3 and 3, share a letter.
    // From D, the third is written with F whatever its accidental.
    juce::StringArray letters{letter};

    for (int c = 2; c <= 7; ++c)
        for (const auto& token : scaleType->formula)
            if (token.containsChar ((juce::juce_wchar) ('0' + c)))
                letters.add (noteLetters()[(k + c - 1) % 7]);

    juce::StringArray result;
    const auto count = std::min ((size_t) letters.size(), notes.size());

    // Letters, in degree order, are joined to the notes by position. An empty slot still adds an
    // empty name, so that the positions keep matching those from indexOfNote.
    for (size_t i = 0; i < count; ++i)
        result.add (notes[i] != nullptr ? notes[i]->spellWithLetter (letters[(int) i]) : juce::String());

    return result;
}

juce::String Scale::getSpelledNoteName (int pitchClass) const
{
    const juce::ScopedLock sl (lock);
    const auto index = indexOfNote (pitchClass);

    if (index < 0)
        return {};

    // Should fewer names than notes be spelled, juce::StringArray returns an empty string for the
    // position past its end.
    return spellFromLetter (spellingLetter)[index];
}

void Scale::toggleEnharmonicSpelling()
{
    {
        const juce::ScopedLock sl (lock);

        if (! rootNote->isBlack)
            return;

        // The letter has to follow the swap under the same lock, or note names would be spelled
        // from the old root: going from Db to C# moves it from D to C.
        std::swap (preferredRootSpelling, alternativeRootSpelling);
        spellingLetter = firstCharacterOf (preferredRootSpelling);
    }

    // The inner scope has released the lock by now. A white-key root has already returned, so
    // listeners are told only of a swap.
    sendChangeMessage();
}

//==============================================================================
int Scale::getNoteForWhiteKey (int midiNote) const
{
    if (midiNote < 0)
        return -1;

    const auto numeralIndex = numeralIndexForWhiteKey (midiNote % 12);

    if (numeralIndex < 0)
        return -1;

    const auto note = noteForNumeralIndex (numeralIndex);

    if (note == nullptr)
        return -1;

    // In D major, key 64 (E) selects III, F#, and gives 60 + 6 = 66. Key 71 (B) selects VII, C#,
    // whose pitch class 1 is below the root's 2, so an octave is added: 60 + 1 + 12 = 73. Without
    // it the upper degrees would drop below the root.
    return 12 * (midiNote / 12) + note->pitchClass + (note->pitchClass < rootNote->pitchClass ? 12 : 0);
}

int Scale::getNearestScaleNote (int midiNote) const
{
    if (midiNote < 0)
        return -1;

    // The distance above the root in semitones picks a degree, and the scale's numeral then
    // supplies the actual note. In D major, key 60 gives -2, wrapped to 10, which picks VII, so
    // the answer is C# at 61.
    auto i = midiNote % 12 - rootNote->pitchClass;

    if (i < 0)
        i += 12;

    NotePtr target;

    switch (i)
    {
        case 0:
            target = rootNote;
            break;
        case 1:
        case 2:
            target = noteForNumeralIndex (numeralII);
            break;
        case 3:
        case 4:
            target = noteForNumeralIndex (numeralIII);
            break;
        case 5:
            target = noteForNumeralIndex (numeralIV);
            break;
        case 6:
        {
            // Six semitones lie between IV and V. A black-key IV is taken, while a white-key IV
            // passes the choice to V: key 71 in F major goes down to Bb (70), key 66 in C major up
            // to G (67). Without a IV there is no target and the result is -1.
            const auto fourth = noteForNumeralIndex (numeralIV);
            target = fourth != nullptr && ! fourth->isBlack ? noteForNumeralIndex (numeralV) : fourth;
            break;
        }
        case 7:
            target = noteForNumeralIndex (numeralV);
            break;
        case 8:
        case 9:
            target = noteForNumeralIndex (numeralVI);
            break;
        case 10:
        case 11:
            target = noteForNumeralIndex (numeralVII);
            break;
        default:
            break;
    }

    if (target == nullptr)
        return -1;

    // The target is first placed in the key's own octave, counted from C, but may be closer in a
    // neighbouring one. In Bb major, key 71 selects C: 60 is 11 away and 72 only 1, so 72 is
    // returned. Equal distances keep r.
    const auto r = target->pitchClass + 12 * (midiNote / 12);
    const auto distance = [midiNote] (int candidate) { return std::abs (candidate - midiNote); };

    if (distance (r + 12) < distance (r))
        return r + 12;

    if (distance (r - 12) < distance (r))
        return r - 12;

    return r;
}

//==============================================================================
std::vector<int> Scale::getScalePitches() const
{
    const auto root = rootNote->pitchClass + 60;
    std::vector<int> pitches{root};

    // The root is already in the list, so offsets are read from index 1. On D the list starts at
    // 62 and closes with 74.
    for (size_t i = 1; i < scaleType->semitones.size(); ++i)
        pitches.push_back (root + scaleType->semitones[i]);

    pitches.push_back (root + 12);
    return pitches;
}

NotePtr Scale::getTritoneNote() const
{
    return noteSlotForPitchClass ((rootNote->pitchClass + 6) % 12);
}

bool Scale::isMinor() const
{
    for (const auto& token : scaleType->formula)
        if (token.contains ("3"))
            return token == "b3";

    return false;
}

std::shared_ptr<Scale> Scale::getNextModeScale() const
{
    const auto family = MusicDatabase::get().modesByParentScale.find (scaleType->parentScale);

    if (family == MusicDatabase::get().modesByParentScale.end() || family->second.empty())
        return {};

    const auto& modes = family->second;
    // Degrees count from 1, so the modulo wraps the last mode to the first: in a family of seven,
    // 3 leads to 4 and 7 to 1.
    const auto nextDegree = (scaleType->degree % (int) modes.size()) + 1;
    const auto next = modes.find (nextDegree);

    if (next == modes.end() || next->second == nullptr)
        return {};

    // The text must be put together exactly as getName does it, because that is the key of the
    // map.
    const auto found = MusicDatabase::get().scalesByName.find (rootNote->name + " " + next->second->name);
    return found != MusicDatabase::get().scalesByName.end() ? found->second : ScalePtr();
}

//==============================================================================
std::vector<NotePtr> distinctNotesOf (const ConstChordPtr& chord)
{
    std::vector<NotePtr> result;

    if (chord == nullptr)
        return result;

    // Doubled notes are dropped so that comparisons between chords count different notes rather
    // than voices.
    for (const auto& n : chord->getChordNotes())
        if (n != nullptr && std::find (result.begin(), result.end(), n) == result.end())
            result.push_back (n);

    return result;
}

namespace
{
    int countSharedNotes (const std::vector<NotePtr>& notes, const ConstChordPtr& chord)
    {
        int count = 0;

        for (const auto& n : distinctNotesOf (chord))
            if (std::find (notes.begin(), notes.end(), n) != notes.end())
                ++count;

        return count;
    }
} // namespace

bool moreSharedNotes (const std::vector<NotePtr>& notes, const ConstChordPtr& a, const ConstChordPtr& b)
{
    // Strictly greater, so two chords with equal counts compare false both ways, as a sort
    // comparator requires.
    return countSharedNotes (notes, a) > countSharedNotes (notes, b);
}

bool Scale::containsChord (const ConstChordPtr& chord) const
{
    const auto chordNotes = distinctNotesOf (chord);

    if (chordNotes.empty())
        return false;

    for (const auto& n : chordNotes)
        if (! containsNote (n))
            return false;

    return true;
}

StackedChord Scale::stackThirdsOnDegree (const NotePtr& degreeNote, int shape, int octave) const
{
    StackedChord stacked;

    if (degreeNote == nullptr)
        return stacked;

    const auto d = getDegreeOfNote (degreeNote->pitchClass);

    if (d < 1)
        return stacked;

    // Moves two numerals at a time and is folded only when read: a seventh from II runs through 1,
    // 3, 5 and 7, giving II, IV, VI and I.
    auto j = (d - 1) % 7;
    const auto base = 12 * octave + 24;
    auto previous = -1;

    for (int step = 0; step < shape; ++step, j += 2)
    {
        const auto& numeral = romanNumerals()[j % 7];

        // Skipping still advances the step, so a gap leaves fewer notes than the shape asks for,
        // which is how buildChordOnDegree notices it.
        if (! hasNumeral (numeral))
            continue;

        const auto note = getNoteForNumeral (numeral);
        auto p = note->pitchClass + base;

        // Lifts each tone above the one before it. The seventh on D in C major at octave 3 has
        // base 60: D 62, F 65, A 69, then C goes from 60 to 72.
        while (p <= previous)
            p += 12;

        stacked.notes.push_back (note);
        stacked.pitches.push_back (p);
        previous = p;
    }

    return stacked;
}

ChordPtr Scale::buildChordOnDegree (const NotePtr& degreeNote, int shape, int octave) const
{
    const auto stacked = stackThirdsOnDegree (degreeNote, shape, octave);

    // The shape needs its own test: a shape of 0 stacks nothing and would pass the size
    // comparison.
    if (shape < 1 || (int) stacked.notes.size() < shape)
        return {};

    auto chord = analyseChord (stacked.notes, degreeNote, stacked.pitches);

    if (chord == nullptr)
        return {};

    // The recognised chord may sound its notes in another arrangement. It is then given the
    // stacked pitches as a voicing relative to the octave's base, so at octave 3 the pitches 62,
    // 65, 69 become 2, 5, 9.
    if (chord->getPitches (true) != stacked.pitches)
    {
        juce::Logger::writeToLog ("This chord is not displayed as a Diatonic Chord");

        const auto base = 12 * octave + 24;
        std::vector<int> relative;

        for (auto p : stacked.pitches)
            relative.push_back (p - base);

        chord->setVoicing (std::make_shared<const Voicing> (std::move (relative), voicingKinds::named(), 0, 0));

        // The new voicing is read from the octave it was made for.
        if (chord->getOctave() != octave)
            chord->setOctave (octave);
    }

    // A chord of the scale is written with the scale's letters wherever it goes.
    if (const auto& root = chord->getRoot())
        chord->setSpelling (spellingInKey (*this, root->pitchClass));

    return chord;
}

std::vector<ChordPtr> Scale::getDiatonicChords (int shape, int octave) const
{
    std::vector<ChordPtr> result;

    for (const auto& note : notes)
    {
        auto chord = buildChordOnDegree (note, shape, octave);

        if (chord == nullptr)
            continue;

        // In G major a chord rooted on C has pitch class 0, below the root's 7, and moves up. The
        // root of the named chord is tested, not the degree note it was stacked on.
        if (chord->getRoot() != nullptr && chord->getRoot()->pitchClass < rootNote->pitchClass)
            chord->setOctave (chord->getOctave() + 1);

        result.push_back (std::move (chord));
    }

    return result;
}

std::vector<ChordPtr> Scale::getDiatonicTriads (int octave) const
{
    std::vector<ChordPtr> result;

    for (const auto& note : notes)
        if (auto chord = buildChordOnDegree (note, 3, octave))
            result.push_back (std::move (chord));

    return result;
}

void Scale::buildChordsOnNotes() const
{
    const juce::ScopedLock sl (lock);

    if (chordsBuilt)
        return;

    for (const auto& note : notes)
    {
        // A note met a second time already has its list, and filling it again would double the
        // chords.
        if (note == nullptr || chordsOnNote.find (note) != chordsOnNote.end())
            continue;

        for (const auto& chord : getChordsOnRootNote (note))
            if (chord != nullptr && containsChord (chord))
                chordsOnNote[note].push_back (std::make_shared<Chord> (*chord));
    }

    // Set last and still under the lock, so another caller either waits or finds the finished map.
    chordsBuilt = true;
}

std::vector<ChordPtr> Scale::getChordsOnNote (const NotePtr& note) const
{
    const juce::ScopedLock sl (lock);
    // Takes the lock a second time, which works because juce::CriticalSection is re-entrant. The
    // list returned below is a copy, but its pointers lead to the scale's own chords.
    buildChordsOnNotes();

    const auto it = chordsOnNote.find (note);
    return it != chordsOnNote.end() ? it->second : std::vector<ChordPtr>();
}

std::vector<ChordPtr> Scale::getChordsOnNumeralSharingNotes (const ConstChordPtr& chord,
                                                             const juce::String& numeral) const
{
    const juce::ScopedLock sl (lock);

    if (chord == nullptr || ! containsNote (chord->getRoot()) || ! hasNumeral (numeral))
        return {};

    const auto shared = distinctNotesOf (chord);
    // For C E G two common notes suffice: A C E shares two and A C E G three, so the latter is
    // listed first. From four distinct notes upwards, three are required.
    const auto needed = shared.size() >= 4 ? 3 : 2;
    std::vector<std::pair<int, ChordPtr>> kept;

    for (auto& candidate : getChordsOnNote (getNoteForNumeral (numeral)))
    {
        const auto count = countSharedNotes (shared, candidate);

        // The candidates belong to a temporary copy of the list, so moving them out leaves the
        // cache intact.
        if (count >= needed)
            kept.emplace_back (count, std::move (candidate));
    }

    // Stable, so chords with equal counts keep their cached order.
    std::stable_sort (kept.begin(), kept.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<ChordPtr> result;
    result.reserve (kept.size());

    for (auto& k : kept)
        result.push_back (std::move (k.second));

    return result;
}

std::vector<ChordPtr> Scale::getChordVariations (const ConstChordPtr& chord) const
{
    const juce::ScopedLock sl (lock);

    if (chord == nullptr || chord->getRoot() == nullptr)
        return {};

    const auto d = getDegreeOfNote (chord->getRoot()->pitchClass);

    if (d < 1)
        return {};

    const auto related = commonToneNumerals().find (romanNumerals()[(d - 1) % 7]);

    if (related == commonToneNumerals().end())
        return {};

    std::vector<ChordPtr> result;

    // Lists are joined numeral by numeral, so the most-shared-first order holds within one
    // numeral's chords, not across the whole result.
    for (const auto& numeral : related->second)
        for (auto& c : getChordsOnNumeralSharingNotes (chord, numeral))
            result.push_back (std::move (c));

    return result;
}

} // namespace harvex
