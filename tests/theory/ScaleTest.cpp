/*
 * Checks Scale and ScaleType: spelling, numerals and degrees, membership, scale lock, next modes
 * and the behaviour of reads across threads. The fixture looks scales up by name in the shared
 * catalogue, so a test that toggles a spelling there toggles it back before it ends. The threading
 * tests share lockFreeReadsOf, which gathers the results of the lock-free reads into one vector.
 * That vector is compared once while another thread holds the scale's lock and once while another
 * thread toggles the spelling.
 */
#include "support/AllocationCounter.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace harvex;

namespace
{
// Searches with find, so an unknown name gives a null pointer and adds no entry to the map.
ScalePtr scaleNamed (const juce::String& name)
{
    const auto it = MusicDatabase::get().scalesByName.find (name);
    return it != MusicDatabase::get().scalesByName.end() ? it->second : ScalePtr();
}

// Asks the scale for the spelling of each of its notes, in scale order, so the text follows
// whichever enharmonic spelling is currently selected.
juce::String spelledNames (const Scale& scale)
{
    juce::StringArray names;

    for (const auto& note : scale.getNotes())
        names.add (scale.getSpelledNoteName (note->pitchClass));

    return names.joinIntoString (" ");
}

class ScaleTest : public ::testing::Test
{
protected:
    // Returns a reference, so it can't use ASSERT_NE, which needs a void function. An unknown name
    // is recorded as a failure and C Major stands in, which lets the test run on with a valid
    // object. That fallback is dereferenced unchecked and must exist in the catalogue.
    Scale& get (const juce::String& name)
    {
        held = scaleNamed (name);
        EXPECT_NE (held, nullptr) << name;
        return held != nullptr ? *held : *scaleNamed ("C Major scale");
    }

    // Declared before held, so it is destroyed after it and the scale pointer is released first.
    MusicDatabaseHolder database;
    // Owns just the scale of the latest get call. A reference from an earlier call relies on the
    // catalogue still holding that scale.
    ScalePtr held;
};

struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
} // namespace

TEST_F (ScaleTest, SpellingOfEnharmonicRoots)
{
    struct Case
    {
        const char *scale, *spelled, *rootSpelling;
    };

    // The spelling with fewer characters in its note names wins, spaces not counted. Db Eb F Gb Ab
    // Bb C is 2+2+1+2+2+2+1 = 12, while the C# spelling has seven two-character names, 14.
    const Case cases[] = {
        {"C#/Db Major scale", "Db Eb F Gb Ab Bb C", "Db"},  // 12 characters beat 14
        {"F#/Gb Major scale", "Gb Ab Bb Cb Db Eb F", "Gb"}, // 13 each: flats win the tie
        {"G#/Ab Minor scale", "G# A# B C# D# E F#", "G#"},  // 12 beat 14
        {"C Major scale", "C D E F G A B", "C"},
        {"C Major Blues Hexatonic Scale", "C D Eb E G A", "C"},
        {"C#/Db Major Blues Hexatonic Scale", "Db Eb Fb F Ab Bb", "Db"},
        {"C Locrian Diminished scale", "C Db Eb F Gb Ab Bbb", "C"},
        {"C Lydian mode", "C D E F# G A B", "C"},
    };

    for (const auto& c : cases)
    {
        auto& scale = get (c.scale);
        // A note takes the letter of its degree: b3 and 3 of the blues scale share one letter,
        // which on Db gives Fb F and not E F.
        EXPECT_EQ (spelledNames (scale), c.spelled) << c.scale;
        EXPECT_EQ (scale.getRootSpelling(), c.rootSpelling) << c.scale;
    }

    // Naming the letter overrides the shorter spelling. A pitch class outside the scale has an
    // empty name, and a letter that is no note gives an empty list.
    EXPECT_EQ (get ("C#/Db Major scale").spellFromLetter ("C").joinIntoString (" "), "C# D# E# F# G# A# B#");
    EXPECT_EQ (get ("C Major scale").getSpelledNoteName (1), "");
    EXPECT_TRUE (get ("C Major scale").spellFromLetter ("H").isEmpty());
}

TEST_F (ScaleTest, ToggleEnharmonicSpelling)
{
    auto& scale = get ("C#/Db Major scale");
    CountingListener listener;
    scale.addChangeListener (&listener);

    scale.toggleEnharmonicSpelling();
    // Change messages are normally delivered later by the message loop; this delivers the pending
    // one now, so the count can be checked at once.
    scale.dispatchPendingMessages();
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (scale.getRootSpelling(), "C#");
    EXPECT_EQ (scale.getAlternativeRootSpelling(), "Db");
    EXPECT_EQ (spelledNames (scale), "C# D# E# F# G# A# B#");

    scale.toggleEnharmonicSpelling();
    scale.dispatchPendingMessages();
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (spelledNames (scale), "Db Eb F Gb Ab Bb C");
    // The listener lives on the stack and the scale outlives it, so it has to be removed before
    // the test returns.
    scale.removeChangeListener (&listener);

    // A C root has no second spelling to switch to: the toggle changes nothing and sends no
    // message.
    auto& white = get ("C Major scale");
    CountingListener whiteListener;
    white.addChangeListener (&whiteListener);
    white.toggleEnharmonicSpelling();
    white.dispatchPendingMessages();
    EXPECT_EQ (whiteListener.calls, 0);
    EXPECT_EQ (white.getRootSpelling(), "C");
    white.removeChangeListener (&whiteListener);
}

TEST_F (ScaleTest, NotesNumeralsAndDegrees)
{
    auto& blues = get ("C Major Blues Hexatonic Scale");
    juce::StringArray noteNames;
    for (const auto& n : blues.getNotes())
        noteNames.add (n->name);
    EXPECT_EQ (noteNames.joinIntoString (" "), "C D D#/Eb E G A");
    EXPECT_EQ (blues.getScaleType()->numerals.joinIntoString (" "), "I II III III V VI");
    EXPECT_EQ (blues.getNoteForNumeral ("III"), allNotes()[4]); // the later 3 replaces b3
    EXPECT_EQ (blues.getNoteForNumeral ("IV"), nullptr);
    EXPECT_FALSE (blues.hasNumeral ("IV"));
    EXPECT_FALSE (blues.hasNumeral ("IV")); // a miss adds no key

    auto& major = get ("C Major scale");
    struct Case
    {
        int pitchClass, index, degree;
        const char *numeral, *degreeName;
    };
    // The index counts from 0 and the degree from 1, so G (7) is index 4, degree 5. Pitch classes
    // are not wrapped: 12 and -1 are treated as absent, like the C# that C Major lacks.
    const Case cases[] = {
        {0, 0, 1, "I", "Tonic"}, {7, 4, 5, "V", "Dominant"}, {11, 6, 7, "VII", "Leading tone"},
        {1, -1, -1, "", ""},     {12, -1, -1, "", ""},       {-1, -1, -1, "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (major.indexOfNote (c.pitchClass), c.index) << c.pitchClass;
        EXPECT_EQ (major.getDegreeOfNote (c.pitchClass), c.degree) << c.pitchClass;
        EXPECT_EQ (major.getRomanNumeralOfNote (c.pitchClass), c.numeral) << c.pitchClass;
        EXPECT_EQ (major.getDegreeNameOfNote (c.pitchClass), c.degreeName) << c.pitchClass;
    }

    auto& pentatonic = get ("C Major Pentatonic scale");
    EXPECT_TRUE (pentatonic.hasDegree ("5"));
    EXPECT_FALSE (pentatonic.hasDegree ("4"));
    EXPECT_FALSE (pentatonic.hasDegree ("x"));
    // The argument is the pitch class of a white key, which stands for the degree it has in C
    // Major: 9 is A, degree 6, which the scale has; 5 is F, degree 4, which it lacks. 1 is a black
    // key and has no degree.
    EXPECT_TRUE (pentatonic.hasWhiteKeyDegree (9));
    EXPECT_FALSE (pentatonic.hasWhiteKeyDegree (5));
    EXPECT_FALSE (pentatonic.hasWhiteKeyDegree (1));

    // Here higher octaves are reduced, 23 - 12 = 11, but a negative number gives an empty text.
    EXPECT_EQ (getWhiteKeyDegreeNumber (11), "7");
    EXPECT_EQ (getWhiteKeyDegreeNumber (23), "7");
    EXPECT_EQ (getWhiteKeyDegreeNumber (6), "");
    EXPECT_EQ (getWhiteKeyDegreeNumber (-1), "");
}

TEST_F (ScaleTest, Membership)
{
    auto& major = get ("C Major scale");
    EXPECT_EQ (major.countNotesInScale ({60, 61, 62}), 2);
    // 72 (C) and 127 (G, as 127 = 10 * 12 + 7) count. -12 would also be a C but negative pitches
    // are left out, otherwise the result would be 3.
    EXPECT_EQ (major.countNotesInScale ({-12, 72, 127, 73}), 2);
    EXPECT_TRUE (major.containsPitchClass (4));
    EXPECT_FALSE (major.containsPitchClass (3));
    // 16 is an E one octave up, but the argument must already be in 0..11.
    EXPECT_FALSE (major.containsPitchClass (16));
    EXPECT_TRUE (major.containsAllNotes ({allNotes()[0], allNotes()[7]}));
    EXPECT_FALSE (major.containsAllNotes ({allNotes()[0], allNotes()[1]}));
    // An empty list gives false, not the true that a plain "all of" test would return.
    EXPECT_FALSE (major.containsAllNotes ({}));
    EXPECT_FALSE (major.containsNote (silentNote()));
    EXPECT_EQ (major.getTritoneNote(), allNotes()[6]);
}

TEST_F (ScaleTest, ScaleLock)
{
    struct Case
    {
        const char* scale;
        int key, nearest, whiteKey;
    };

    // -1 means no note. For white keys the key picks a degree: in D Major, 60 (C) is degree 1 and
    // gives D at 62, and 71 (B) is degree 7 and gives C# at 73. For the nearest note a tie goes
    // up: 61 in C Major is one semitone from both 60 and 62 and gives 62. The pentatonic row shows
    // that a missing IV gives -1 even though E at 64 is a semitone away.
    const Case cases[] = {
        {"C Major scale", 66, 67, -1},            // F is a white key, so the tritone goes to V
        {"C Lydian mode", 66, 66, -1},            // its IV is F#
        {"C Major Pentatonic scale", 65, -1, -1}, // no IV
        {"C#/Db Major scale", 71, 72, 72},        // VII (C) is nearer an octave up
        {"D Major scale", 60, 61, 62},
        {"D Major scale", 71, 71, 73},
        {"C Major scale", 61, 62, -1},
        {"C Major scale", 0, 0, 0},
        {"B Major scale", 60, 61, 71}, // I (B) on a white C key: raised to stay above the root
        {"C Major scale", -1, -1, -1},
        {"C Major scale", -13, -1, -1},
    };

    for (const auto& c : cases)
    {
        auto& scale = get (c.scale);
        EXPECT_EQ (scale.getNearestScaleNote (c.key), c.nearest) << c.scale << " " << c.key;
        EXPECT_EQ (scale.getNoteForWhiteKey (c.key), c.whiteKey) << c.scale << " " << c.key;
    }

    // 61 is a black key, so it gives -1 even in the Bb scale, which contains Db.
    for (const auto& name : {"C Major scale", "D Dorian mode", "A#/Bb Minor Pentatonic scale"})
        EXPECT_EQ (get (name).getNoteForWhiteKey (61), -1) << name;
}

TEST_F (ScaleTest, IsMinorPitchesAndNextMode)
{
    // Minor means that the first degree token holding a 3 is exactly b3; bb3, #3 and a missing
    // third all give false.
    const std::pair<const char*, bool> minorCases[] = {
        {"C Minor scale", true},
        {"C Major Blues Hexatonic Scale", true}, // its first token holding 3 is b3
        {"C Super-Locrian bb3 scale", false},
        {"C Egyptian Pentatonic scale", false}, // no 3 at all
        {"C Major scale", false},
        {"C Persian mode 5", false}, // #3
    };
    for (const auto& [name, minor] : minorCases)
        EXPECT_EQ (get (name).isMinor(), minor) << name;

    // Pitches climb from the root in the octave from 60 and close with the root an octave higher,
    // so five notes give six pitches: 69 up to 69 + 12 = 81.
    const std::pair<const char*, std::vector<int>> pitchCases[] = {
        {"C Major scale", {60, 62, 64, 65, 67, 69, 71, 72}},
        {"A Minor Pentatonic scale", {69, 72, 74, 76, 79, 81}},
        {"B Locrian mode", {71, 72, 74, 76, 77, 79, 81, 83}},
    };
    for (const auto& [name, pitches] : pitchCases)
        EXPECT_EQ (get (name).getScalePitches(), pitches) << name;

    // The root stays and the mode advances by one; after the last mode, such as Locrian, it wraps
    // to the first.
    const std::pair<const char*, const char*> nextCases[] = {
        {"C Major scale", "C Dorian mode"},
        {"C Locrian mode", "C Major scale"},
        {"C#/Db Minor Pentatonic scale", "C#/Db Major Pentatonic scale"},
        {"G Minor Blues Hexatonic Scale", "G Major Blues Hexatonic Scale"},
        {"E Persian mode 3", "E Persian mode 4"},
    };
    for (const auto& [from, to] : nextCases)
        EXPECT_EQ (get (from).getNextModeScale(), scaleNamed (to)) << from;
}

TEST (ScaleType, DerivedFields)
{
    const ScaleType type (3, "Test scale", {"1", "b3", "#4", "bb7", "x"}, 30, {"Other"}, "TBD", 12, "harmonic minor",
                          "test", juce::Uuid ("0123456789abcdef0123456789abcdef"));

    // Semitones are the major-scale step plus accidentals: b3 is 4 - 1 = 3, #4 is 5 + 1 = 6, bb7
    // is 11 - 2 = 9. The unreadable "x" gives 0 semitones but the numeral VII.
    EXPECT_EQ (type.semitones, (std::vector<int>{0, 3, 6, 9, 0}));
    EXPECT_EQ (type.numerals.joinIntoString (" "), "I III IV VII VII");
    EXPECT_FALSE (type.hasStyle);
    EXPECT_EQ (type.getModeText(), "Harmonic minor  12th");
    EXPECT_EQ (capitaliseFirstLetter (type), "Harmonic minor");

    // 11, 12, 13 and 111 take "th" despite their last digit, while 102 goes by its last digit.
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},    {4, "4th"},
                                                    {11, "11th"}, {12, "12th"},   {13, "13th"},  {21, "21st"},
                                                    {22, "22nd"}, {111, "111th"}, {102, "102nd"}};
    for (const auto& [n, text] : ordinals)
        EXPECT_EQ (ordinalOf (n), text);

    const std::pair<const char*, int> digits[] = {{"b3", 3}, {"#4", 4}, {"bb7", 7}, {"1", 1}, {"", 0}};
    for (const auto& [token, digit] : digits)
        EXPECT_EQ (degreeDigitOf (token), digit) << token;
}

TEST (ScaleType, ToneOrdering)
{
    struct Case
    {
        const char *a, *b;
        bool less;
    };

    // Tones compare by number with accidentals skipped, so b9 counts as 9 and follows 3. A tone
    // without a number sorts last, and equal tones are not less than each other, as a sort
    // requires.
    const Case cases[] = {
        {"3", "b9", true}, {"b9", "3", false}, {"#11", "13", true}, {"1", "3", true},
        {"3", "1", false}, {"x", "3", false},  {"3", "x", true},    {"5", "5", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (toneLess (c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST_F (ScaleTest, ScaleLockAllocatesNothing)
{
    // Scale lock runs on the audio thread.
    auto& scale = get ("D Major scale");
    // Collects the results so that the calls have a visible use; it is checked after the count.
    int sum = 0;

    // Starts after the scale is fetched, because building the name string and looking it up may
    // allocate.
    test::ScopedAllocationCounter counter;

    for (int key = 0; key < 128; ++key)
        sum += scale.getNearestScaleNote (key) + scale.getNoteForWhiteKey (key) +
               (scale.containsPitchClass (key % 12) ? 1 : 0) + scale.getDegreeOfNote (key % 12);

    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_NE (sum, 0);
}

namespace
{
/** Everything scale lock and the other lock-free reads give for one scale, key by key. */
std::vector<int> lockFreeReadsOf (const Scale& scale)
{
    std::vector<int> out;
    // Three values for each of 128 keys, three for each of 12 pitch classes, then the note count
    // and the minor flag.
    out.reserve (3 * 128 + 3 * 12 + 2);

    for (int key = 0; key < 128; ++key)
        out.insert (out.end(),
                    {scale.getNearestScaleNote (key), scale.getNoteForWhiteKey (key), scale.countNotesInScale ({key})});

    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        out.insert (out.end(), {scale.containsPitchClass (pitchClass) ? 1 : 0, scale.indexOfNote (pitchClass),
                                scale.getDegreeOfNote (pitchClass)});

    out.push_back ((int) scale.getNotes().size());
    out.push_back (scale.isMinor() ? 1 : 0);
    return out;
}
} // namespace

TEST_F (ScaleTest, ReadsGoOnWhileAnotherThreadHoldsTheLock)
{
    // The message thread may hold a scale's lock (a spelling toggle, the chords on a note) while
    // the audio thread plays through scale lock: the reads of the notes must neither wait for it
    // nor differ from what the lock holder reads.
    for (const auto& scale : MusicDatabase::get().allScales)
    {
        const juce::ScopedLock sl (scale->getLock());
        const auto locked = lockFreeReadsOf (*scale);

        // The read needs its own thread: a juce::CriticalSection can be entered again by the
        // thread that holds it, so reading here would succeed even if the read took the lock.
        auto reader = std::async (std::launch::async, [&] { return lockFreeReadsOf (*scale); });

        ASSERT_EQ (reader.wait_for (std::chrono::seconds (10)), std::future_status::ready)
            << scale->getName() << ": a read waited for the lock";
        ASSERT_EQ (reader.get(), locked) << scale->getName();
    }
}

TEST (TsanScale, ScaleLockReadsWhileTheSpellingToggles)
{
    MusicDatabaseHolder database;
    // A separate Scale object, not the catalogue's, so the toggling touches nothing that is
    // shared.
    const auto fresh = std::make_shared<Scale> (getNoteByName ("Db"), getScaleTypeByName ("Major scale"));
    const auto expected = lockFreeReadsOf (*fresh);
    std::atomic<bool> done{false};

    std::thread toggler (
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                fresh->toggleEnharmonicSpelling();
                // Pitch class 1 is spelled C# or Db, two characters either way, so this holds
                // after any toggle.
                EXPECT_EQ (fresh->getSpelledNoteName (1).length(), 2);
            }

            done = true;
        });

    int rounds = 0;

    // The second condition guarantees one comparison even if the toggler finishes before this loop
    // starts.
    while (! done.load() || rounds == 0)
    {
        EXPECT_EQ (lockFreeReadsOf (*fresh), expected);
        ++rounds;
    }

    // The spelling is settled only once the toggler has ended; a std::thread must also be joined
    // before it is destroyed.
    toggler.join();
    EXPECT_EQ (fresh->getRootSpelling(), "Db"); // an even number of toggles
}
