/*
 * Checks which letter a chord's root and bass are written with, for pitch classes that have more
 * than one name. The early tests cover the rules from the bottom up: one letter for one pitch
 * class, then the triads of a scale, then chords written in a selected key. Later tests store a
 * spelling on a chord and follow it through copies, transposition, mediants and Neo-Riemannian
 * moves, where the letter comes from the source chord and not from the selected key. The lookups
 * by name need the database that the fixture holds.
 */
#include "theory/ChordSpelling.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"
#include "theory/NeoRiemannian.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
class ChordSpellingTest : public ::testing::Test
{
protected:
    static ScalePtr scale (const juce::String& name)
    {
        auto s = getScaleByName (name);
        EXPECT_NE (s, nullptr) << name;
        return s;
    }

    // The inversion is set on the chord that was looked up, and a miss fails the test and returns
    // an empty pointer.
    static ChordPtr chord (const char* root, const char* type, int inversion = 0)
    {
        auto c = getChordByName (root, type);
        EXPECT_NE (c, nullptr) << root << " " << type;
        if (c != nullptr)
            c->setInversion (inversion);
        return c;
    }

    /** The roots of a scale's diatonic triads as written where another scale is selected. */
    static juce::String writtenRoots (const Scale& s, const ScalePtr& selected)
    {
        // The chords come from one scale and are named for another, so the text shows whose
        // letters win.
        juce::StringArray roots;
        for (const auto& c : s.getDiatonicChords (3, 3))
            roots.add (c->getRootNameInScale (selected));
        return roots.joinIntoString (" ");
    }

    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ChordSpellingTest, WritingAPitchClassWithALetterTakesAtMostOneAccidental)
{
    struct Case
    {
        // The pitch class runs from 0 to 11 and the letter from 0 for C to 6 for B.
        int pitchClass, letter;
        const char* written;
    };
    // One accidental is allowed: 11 on the letter C is Cb. Where two would be needed the plain
    // name is used: B is 11, so 9 lies two below it and becomes A. Pitch class 6 is six semitones
    // from C and gives empty text, as do letters and pitch classes out of range, such as -1, 7 or
    // 12.
    const Case cases[] = {
        {11, 0, "Cb"}, {0, 6, "B#"}, {5, 2, "E#"}, {3, 1, "D#"}, {3, 2, "Eb"}, {4, 2, "E"}, {9, 6, "A"}, // Bbb
        {7, 3, "G"},                                                                                     // F##
        {10, 0, "Bb"},                                                                                   // Cbb
        {1, 6, "C#"},                                                                                    // B##
        {6, 0, ""},    {0, -1, ""},  {12, 0, ""},  {-1, 0, ""},  {0, 7, ""},
    };

    for (const auto& c : cases)
        EXPECT_EQ (writeWithLetter (c.pitchClass, c.letter), c.written) << c.pitchClass << " " << c.letter;

    // Only the letter counts, so the flat in Bb is ignored and B gives 6. Lower case and empty
    // text give -1, which writeWithLetter answers with empty text.
    EXPECT_EQ (letterOf ("Bb"), 6);
    EXPECT_EQ (letterOf ("c"), -1);
    EXPECT_EQ (letterOf (""), -1);
}

// Each of the 12 roots in the seven modes of the major family, the rows the modal interchange
// screen shows: every triad's root as a musician writes the mode (the spelling with fewer
// accidentals; on a tie, the flat side). C major stays selected, so the rows show that a chord of
// a scale keeps that scale's letters wherever it is shown.
TEST_F (ChordSpellingTest, EveryModeOnEveryRootIsWrittenInItsOwnLetters)
{
    // Each row uses the seven letters once, which is why white keys can turn into Cb. C#/Db Major
    // is written from Db with five flats, since C# would need seven sharps. F#/Gb Major needs six
    // of either, so the flat side wins: its root is Gb and its fourth is Cb, not B. The scale
    // names on the left are the database's own and show both names of a black key.
    const std::pair<const char*, const char*> rows[] = {
        {"C Major scale", "C D E F G A B"},
        {"C#/Db Major scale", "Db Eb F Gb Ab Bb C"},
        {"D Major scale", "D E F# G A B C#"},
        {"D#/Eb Major scale", "Eb F G Ab Bb C D"},
        {"E Major scale", "E F# G# A B C# D#"},
        {"F Major scale", "F G A Bb C D E"},
        {"F#/Gb Major scale", "Gb Ab Bb Cb Db Eb F"},
        {"G Major scale", "G A B C D E F#"},
        {"G#/Ab Major scale", "Ab Bb C Db Eb F G"},
        {"A Major scale", "A B C# D E F# G#"},
        {"A#/Bb Major scale", "Bb C D Eb F G A"},
        {"B Major scale", "B C# D# E F# G# A#"},
        {"C Dorian mode", "C D Eb F G A Bb"},
        {"C#/Db Dorian mode", "C# D# E F# G# A# B"},
        {"D Dorian mode", "D E F G A B C"},
        {"D#/Eb Dorian mode", "Eb F Gb Ab Bb C Db"},
        {"E Dorian mode", "E F# G A B C# D"},
        {"F Dorian mode", "F G Ab Bb C D Eb"},
        {"F#/Gb Dorian mode", "F# G# A B C# D# E"},
        {"G Dorian mode", "G A Bb C D E F"},
        {"G#/Ab Dorian mode", "Ab Bb Cb Db Eb F Gb"},
        {"A Dorian mode", "A B C D E F# G"},
        {"A#/Bb Dorian mode", "Bb C Db Eb F G Ab"},
        {"B Dorian mode", "B C# D E F# G# A"},
        {"C Phrygian mode", "C Db Eb F G Ab Bb"},
        {"C#/Db Phrygian mode", "C# D E F# G# A B"},
        {"D Phrygian mode", "D Eb F G A Bb C"},
        {"D#/Eb Phrygian mode", "D# E F# G# A# B C#"},
        {"E Phrygian mode", "E F G A B C D"},
        {"F Phrygian mode", "F Gb Ab Bb C Db Eb"},
        {"F#/Gb Phrygian mode", "F# G A B C# D E"},
        {"G Phrygian mode", "G Ab Bb C D Eb F"},
        {"G#/Ab Phrygian mode", "G# A B C# D# E F#"},
        {"A Phrygian mode", "A Bb C D E F G"},
        {"A#/Bb Phrygian mode", "Bb Cb Db Eb F Gb Ab"},
        {"B Phrygian mode", "B C D E F# G A"},
        {"C Lydian mode", "C D E F# G A B"},
        {"C#/Db Lydian mode", "Db Eb F G Ab Bb C"},
        {"D Lydian mode", "D E F# G# A B C#"},
        {"D#/Eb Lydian mode", "Eb F G A Bb C D"},
        {"E Lydian mode", "E F# G# A# B C# D#"},
        {"F Lydian mode", "F G A B C D E"},
        {"F#/Gb Lydian mode", "Gb Ab Bb C Db Eb F"},
        {"G Lydian mode", "G A B C# D E F#"},
        {"G#/Ab Lydian mode", "Ab Bb C D Eb F G"},
        {"A Lydian mode", "A B C# D# E F# G#"},
        {"A#/Bb Lydian mode", "Bb C D E F G A"},
        {"B Lydian mode", "B C# D# E# F# G# A#"},
        {"C Mixolydian mode", "C D E F G A Bb"},
        {"C#/Db Mixolydian mode", "Db Eb F Gb Ab Bb Cb"},
        {"D Mixolydian mode", "D E F# G A B C"},
        {"D#/Eb Mixolydian mode", "Eb F G Ab Bb C Db"},
        {"E Mixolydian mode", "E F# G# A B C# D"},
        {"F Mixolydian mode", "F G A Bb C D Eb"},
        {"F#/Gb Mixolydian mode", "F# G# A# B C# D# E"},
        {"G Mixolydian mode", "G A B C D E F"},
        {"G#/Ab Mixolydian mode", "Ab Bb C Db Eb F Gb"},
        {"A Mixolydian mode", "A B C# D E F# G"},
        {"A#/Bb Mixolydian mode", "Bb C D Eb F G Ab"},
        {"B Mixolydian mode", "B C# D# E F# G# A"},
        {"C Minor scale", "C D Eb F G Ab Bb"},
        {"C#/Db Minor scale", "C# D# E F# G# A B"},
        {"D Minor scale", "D E F G A Bb C"},
        {"D#/Eb Minor scale", "Eb F Gb Ab Bb Cb Db"},
        {"E Minor scale", "E F# G A B C D"},
        {"F Minor scale", "F G Ab Bb C Db Eb"},
        {"F#/Gb Minor scale", "F# G# A B C# D E"},
        {"G Minor scale", "G A Bb C D Eb F"},
        {"G#/Ab Minor scale", "G# A# B C# D# E F#"},
        {"A Minor scale", "A B C D E F G"},
        {"A#/Bb Minor scale", "Bb C Db Eb F Gb Ab"},
        {"B Minor scale", "B C# D E F# G A"},
        {"C Locrian mode", "C Db Eb F Gb Ab Bb"},
        {"C#/Db Locrian mode", "C# D E F# G A B"},
        {"D Locrian mode", "D Eb F G Ab Bb C"},
        {"D#/Eb Locrian mode", "D# E F# G# A B C#"},
        {"E Locrian mode", "E F G A Bb C D"},
        {"F Locrian mode", "F Gb Ab Bb Cb Db Eb"},
        {"F#/Gb Locrian mode", "F# G A B C D E"},
        {"G Locrian mode", "G Ab Bb C Db Eb F"},
        {"G#/Ab Locrian mode", "G# A B C# D E F#"},
        {"A Locrian mode", "A Bb C D Eb F G"},
        {"A#/Bb Locrian mode", "A# B C# D# E F# G#"},
        {"B Locrian mode", "B C D E F G A"},
    };

    const auto cMajor = scale ("C Major scale");

    // A scale that is not found fails inside scale() and its row is skipped, so the remaining rows
    // still run.
    for (const auto& [name, written] : rows)
        if (const auto s = scale (name))
            EXPECT_EQ (writtenRoots (*s, cMajor), written) << name;
}

// Chords of no scale of their own (a chord set's, a detected one) are written in the selected
// key: its own letters inside it, outside it a black key by its chromatic degree from the tonic
// (b2 b3 #4 b6 b7), a white key by its name. Pitch classes 0 to 11, in order.
TEST_F (ChordSpellingTest, ChordsWithoutASpellingAreWrittenInTheSelectedKey)
{
    // In D Major, pitch class 10 lies eight semitones above the tonic and is b6, so Bb, while 8
    // lies six above and is #4, so G#. Membership comes first for white keys: 11 is Cb in F#/Gb
    // Major, which contains it, but stays B in D#/Eb Major, where it is only a chromatic b6. A
    // Minor writes 1 as C#, the major third above A.
    const std::pair<const char*, const char*> keys[] = {
        {"C Major scale", "C Db D Eb E F F# G Ab A Bb B"},      {"A Minor scale", "C C# D D# E F F# G G# A Bb B"},
        {"D Major scale", "C C# D Eb E F F# G G# A Bb B"},      {"E Minor scale", "C C# D D# E F F# G G# A A# B"},
        {"F Major scale", "C Db D Eb E F Gb G Ab A Bb B"},      {"D#/Eb Major scale", "C Db D Eb E F Gb G Ab A Bb B"},
        {"F#/Gb Major scale", "C Db D Eb E F Gb G Ab A Bb Cb"}, {"B Major scale", "C C# D D# E F F# G G# A A# B"},
        {"G#/Ab Minor scale", "C C# D D# E F F# G G# A A# B"},
    };

    for (const auto& [name, written] : keys)
    {
        const auto key = scale (name);
        juce::StringArray roots;
        // A major chord stands on each pitch class, looked up under the database's own note name.
        // The type has no part in the result, because only the root's name is read.
        for (int pc = 0; pc < 12; ++pc)
            roots.add (getChordByName (getNoteForPitchClass (pc)->name, "maj")->getRootNameInScale (key));
        EXPECT_EQ (roots.joinIntoString (" "), written) << name;
    }

    // The bass is a tone of the chord: it takes its degree's letter above the root's.
    const auto dbMajor = scale ("C#/Db Major scale");
    // C# maj7 is 1, 5, 8, 0, so inversion 2 puts 8 lowest. The root is written Db, a fifth above
    // the letter D is A, and 8 on the letter A is Ab.
    EXPECT_EQ (chord ("C#", "maj7", 2)->getNameInScale (dbMajor, true), "Db maj7 / Ab");
    EXPECT_EQ (chord ("C#", "maj", 1)->getNameInScale (dbMajor, true), "Db maj / F");
    // The bass of inversion 3 is 9, the chord's seventh. A seventh above C is the letter B, which
    // would need two flats, so the plain name A is used.
    EXPECT_EQ (chord ("C", "dim7", 3)->getNameInScale (scale ("C Minor scale"), true), "C dim7 / A") << "Bbb";
    // C Major alone would write pitch class 10 as Bb. As the third of F# maj it takes the letter
    // A, so the chord's own degree goes before the key.
    EXPECT_EQ (chord ("F#", "maj", 1)->getNameInScale (scale ("C Major scale"), true), "F# maj / A#");

    // Without a key or a spelling: the plain name, and the sharp spelling for the bass.
    EXPECT_EQ (chord ("Bb", "maj", 1)->getNameInScale (nullptr, true), "A#/Bb maj / D");
    EXPECT_EQ (chord ("Bb", "maj", 1)->getName (true), "A#/Bb maj / D");
}

TEST_F (ChordSpellingTest, AChordKeepsItsSpellingUntilItsRootMoves)
{
    const auto dbMajor = scale ("C#/Db Major scale"), eMajor = scale ("E Major scale");
    auto seventh = chord ("C#", "maj7", 2);
    // Stores the letter on the chord itself: root 1 is Db in this key. The names below are asked
    // for in E Major, which would write the same root as C#, so a Db there can come only from the
    // stored spelling.
    keepSpellingOfKey (*seventh, dbMajor.get());

    // Carried through a copy, whatever key is selected, and never part of the plain name.
    const auto copy = std::make_shared<Chord> (*seventh);
    EXPECT_EQ (copy->getNameInScale (eMajor, true), "Db maj7 / Ab");
    EXPECT_EQ (copy->getNameInScale (nullptr, true), "Db maj7 / Ab");
    EXPECT_EQ (Chord::copyOfPristine (*seventh)->getRootNameInScale (eMajor), "Db");
    EXPECT_EQ (copy->getName (true), "C#/Db maj7 / G#");

    // A spelling it carries is not replaced by another key's.
    keepSpellingOfKey (*copy, eMajor.get());
    // E Major contains C#, so a second call that overwrote the first would show C# here.
    EXPECT_EQ (copy->getRootNameInScale (eMajor), "Db");

    // A transposed chord has another root: the old letter would misname it.
    copy->setSemitoneTransposition (1);
    // The root moved from 1 to 2. With the stored letter gone the selected key decides, and D, a
    // white key outside E Major, is written by its name; without a key the result is the same.
    EXPECT_EQ (copy->getRootNameInScale (eMajor), "D");
    EXPECT_EQ (copy->getRootNameInScale (nullptr), "D");
}

TEST_F (ChordSpellingTest, MediantsAreWrittenAThirdFromTheirSource)
{
    // The source is a pitch class in its key, and the mediant lies semitonesUp above it: 3 and 4
    // are thirds up, 8 and 9 are thirds down, raised by an octave.
    struct Case
    {
        const char* key;
        int root, semitonesUp;
        const char* written;
    };
    // From F, 8 semitones up is 13, which wraps to 1. A third below the letter F is D, so it is Db
    // and not C#. From Eb, 8 up is 11 on the letter C, so Cb. From Db the letter is B, and 9 would
    // be Bbb, so the plain A is written. Five semitones is no third, so no spelling is set and the
    // text stays empty.
    const Case cases[] = {
        {"F Major scale", 5, 8, "Db"},  {"F Major scale", 5, 9, "D"},      {"F Major scale", 5, 3, "Ab"},
        {"F Major scale", 5, 4, "A"},   {"D Major scale", 2, 8, "Bb"},     {"D Major scale", 2, 3, "F"},
        {"D Major scale", 2, 4, "F#"},  {"D#/Eb Major scale", 3, 8, "Cb"}, {"D#/Eb Major scale", 3, 3, "Gb"},
        {"E Major scale", 4, 9, "C#"},  {"E Major scale", 4, 8, "C"},      {"C#/Db Major scale", 1, 8, "A"}, // Bbb
        {"B Major scale", 11, 4, "D#"}, {"C Major scale", 0, 5, ""},
    };

    for (const auto& c : cases)
    {
        // The source must be spelled in its key first, because the mediant's letter is counted
        // from the source's letter and not from its pitch class.
        const auto source = spellingInKey (*scale (c.key), c.root);
        const auto mediant = spellingAThirdAway (source, c.semitonesUp);
        // The spelling supplies the letter and the pitch class is worked out here; without % 12 a
        // sum such as 4 + 9 would leave the range that writeWithLetter accepts.
        const auto written =
            mediant.isSet() ? writeWithLetter ((c.root + c.semitonesUp) % 12, mediant.rootLetter) : juce::String();
        EXPECT_EQ (written, c.written) << c.key << " +" << c.semitonesUp;
    }

    // A source without a spelling gives none, even for a distance that is a third.
    EXPECT_FALSE (spellingAThirdAway ({}, 3).isSet());
}

TEST_F (ChordSpellingTest, NeoRiemannianResultsAreWrittenByTheLettersTheirVoiceLeadingKeeps)
{
    struct Case
    {
        const char* key;
        const char *root, *type;
        const char* results; // P, L, R, N, S
    };
    // For C maj, P keeps the root C, L goes to E, R to A, N to F and S to C#. S keeps the root's
    // letter while its pitch moves by a semitone, so Bb maj leads to B min and G min to Gb maj.
    const Case cases[] = {
        {"F Major scale", "Bb", "maj", "Bb min, D min, G min, Eb min, B min"},
        {"F Major scale", "G", "min", "G maj, Eb maj, Bb maj, D maj, Gb maj"},
        {"C Major scale", "C", "maj", "C min, E min, A min, F min, C# min"},
        {"C Major scale", "A", "min", "A maj, F maj, C maj, E maj, Ab maj"},
        {"D#/Eb Major scale", "Eb", "maj", "Eb min, G min, C min, Ab min, E min"},
        {"C#/Db Major scale", "Db", "maj", "Db min, F min, Bb min, Gb min, D min"},
        {"E Major scale", "C#", "min", "C# maj, A maj, E maj, G# maj, C maj"},
    };

    // The selected key differs from the source keys on purpose: G Major contains F#, so Gb maj in
    // the second row shows that a result keeps the letter it got from its source.
    const auto gMajor = scale ("G Major scale");

    for (const auto& c : cases)
    {
        juce::StringArray names;
        // The results are read in the order of the transforms. An empty one is written as "none",
        // so it shows as a mismatch in the text and the loop can go on.
        for (const auto& result : getNeoRiemannianTransforms (chord (c.root, c.type), false, scale (c.key).get()))
            names.add (result != nullptr ? result->getNameInScale (gMajor, false) : "none");
        EXPECT_EQ (names.joinIntoString (", "), c.results) << c.key << ": " << c.root << " " << c.type;
    }

    // Steps count letters from the source's root, and the flag says whether the source is minor. L
    // takes C maj up two letters to E, and A min down two to F, so the sign turns with the mode; R
    // and N turn likewise. P and S stay on the letter, and an unknown name gives 0.
    const std::tuple<const char*, bool, int> steps[] = {
        {"P", false, 0}, {"L", false, 2}, {"L", true, -2}, {"R", false, -2}, {"R", true, 2},
        {"N", false, 3}, {"N", true, -3}, {"S", false, 0}, {"S", true, 0},   {"X", false, 0},
    };
    for (const auto& [t, minor, expected] : steps)
        EXPECT_EQ (neoRiemannianLetterSteps (t, minor), expected) << t << minor;
}

TEST_F (ChordSpellingTest, EachKeyIsWrittenAsItsMajorOrMinorDestination)
{
    // Pitch classes 0 to 11.
    const juce::StringArray majors = juce::StringArray::fromTokens ("C Db D Eb E F Gb G Ab A Bb B", " ", "");
    // The two lists differ at 1, 6 and 8: Db, Gb and Ab as major keys, C#, F# and G# as minor
    // ones. Pitch classes 3 and 10 are Eb and Bb in both.
    const juce::StringArray minors = juce::StringArray::fromTokens ("C C# D Eb E F F# G G# A Bb B", " ", "");

    for (int pc = 0; pc < 12; ++pc)
    {
        EXPECT_EQ (writeKeyRoot (pc, false), majors[pc]) << pc;
        EXPECT_EQ (writeKeyRoot (pc, true), minors[pc]) << pc;
    }

    // 12 is not wrapped to C; a pitch class out of range gives empty text.
    EXPECT_EQ (writeKeyRoot (12, false), "");
}
