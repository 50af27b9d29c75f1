/*
 * Checks how a chord gets its notes, sounding pitches and name, and how chords are looked up,
 * cached and copied. A chord is built from a root and a type, a voicing, a scale with a voicing,
 * or plain pitches, and octave, inversion and transposition then move what it sounds. Lookups by
 * name hand out copies of cached chords, so the tests also check that changing a copy or asking
 * for an unknown name leaves the cache alone. All of this rests on the database that a holder
 * builds, and the last test follows what stays when that holder goes.
 */
#include "theory/ChordCache.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordIdentification.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

#include <limits>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

using harvex::test::noteNames;

// The kind decides how a chord reads the intervals, relative pitch and transposition, so the same
// numbers can sound different under another kind.
VoicingPtr voicing (Pitches intervals, const char* kind, int relativePitch = 0, int transposition = 0)
{
    return std::make_shared<const Voicing> (std::move (intervals), kind, relativePitch, transposition);
}

class ChordTest : public ::testing::Test
{
protected:
    // A miss fails the test but still returns a chord, so the calls that follow have an object to
    // work on. It is a private copy of the rest chord, because the rest chord itself is shared and
    // a test may change what it gets.
    ChordPtr chord (const char* root, const char* type)
    {
        auto c = getChordByName (root, type);
        EXPECT_NE (c, nullptr) << root << " " << type;
        return c != nullptr ? c : std::make_shared<Chord> (*getRestChord());
    }

    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ChordTest, ChordFromRootAndType)
{
    const Chord c (getNoteByName ("C"), getChordTypeByName ("maj"));

    EXPECT_EQ (c.getChordName(), "C maj");
    EXPECT_EQ (noteNames (c.getChordNotes()), "C E G");
    EXPECT_EQ (noteNames (c.getVoicingNotes()), "C E G");
    EXPECT_EQ (c.getIntervals(), (Pitches{0, 4, 7}));
    EXPECT_EQ (c.getPitches (true), (Pitches{60, 64, 67}));
    EXPECT_EQ (c.getVelocities(), (std::vector<float>{0.7f, 0.7f, 0.7f}));
    EXPECT_EQ (c.getVoicing()->kind, "chord");
    EXPECT_EQ (c.getVoicing()->relativePitch, 0);

    // At octave 3 a catalogue chord sounds at 60 plus its root's pitch class plus each interval,
    // so D gives 60 + 2 + 0, 4 and 7.
    const Chord d (getNoteByName ("D"), getChordTypeByName ("maj"));
    EXPECT_EQ (d.getPitches (true), (Pitches{62, 66, 69}));
    EXPECT_EQ (noteNames (d.getChordNotes()), "D F#/Gb A");
}

TEST_F (ChordTest, VoicedPitchesForInversionsAndOctaves)
{
    struct Row
    {
        int octave, inversion;
        Pitches expected;
    };

    // Inversion 1 lifts the lowest tone by an octave, 60 to 72, and -1 drops the highest, 67 to
    // 55. The octave shifts the result: inversion 2 is 67, 72, 76 at octave 3 and twelve higher at
    // octave 4. The smallest int has no positive counterpart, so its sign cannot simply be turned;
    // its remainder by three is -2, which gives the pitches of the -2 row.
    const Row rows[] = {
        {3, 0, {60, 64, 67}},
        {3, 1, {64, 67, 72}},
        {3, 2, {67, 72, 76}},
        {3, -1, {55, 60, 64}},
        {3, -2, {52, 55, 60}},
        {4, 2, {79, 84, 88}},
        {2, 1, {52, 55, 60}},
        // Inversions of as many tones as the chord has or more are taken modulo the count.
        {3, 3, {60, 64, 67}},
        {3, 4, {64, 67, 72}},
        {3, -3, {60, 64, 67}},
        {3, -4, {55, 60, 64}},
        {3, std::numeric_limits<int>::min(), {52, 55, 60}},
    };

    auto c = chord ("C", "maj");

    for (const auto& r : rows)
    {
        // One chord runs through every row, so each call must replace the octave and inversion
        // left by the row before.
        c->setOctaveAndInversion (r.octave, r.inversion);
        EXPECT_EQ (c->getPitches (true), r.expected) << r.octave << " " << r.inversion;
        EXPECT_EQ (c->getVoicedPitches (r.octave), r.expected);
        // The inversion is kept as it was set: 4 sounds like 1 but is still reported as 4.
        EXPECT_EQ (c->getInversion(), r.inversion);
    }
}

TEST_F (ChordTest, VoicedPitchesOfVoicingKinds)
{
    struct Row
    {
        VoicingPtr voicing;
        int inversion;
        Pitches expected;
    };

    // Only the part of a transposition below an octave counts: -13 acts as -1, so 60 becomes 59,
    // and 14 acts as 2, so 60 becomes 62. For {0, 12} at inversion 1 the 60 rises to 72, meets the
    // tone already there and goes on to 84. A voicing without tones has nothing to invert and
    // stays empty.
    const Row rows[] = {
        // Chord-set voicings are offsets from 60, sorted.
        {voicing ({-15, 0, 9, 12, -8}, "song"), 0, {45, 52, 60, 69, 72}},
        // Their transposition counts, keeping its sign.
        {voicing ({0, 4, 7}, "artist", 0, -13), 0, {59, 63, 66}},
        {voicing ({0, 4, 7}, "user", 0, 14), 0, {62, 66, 69}},
        // Other kinds take neither the relative pitch nor the transposition.
        {voicing ({0, 4, 7}, "community", 5, 3), 0, {60, 64, 67}},
        // A tone that collides after the inversion moves on by an octave.
        {voicing ({0, 12}, "voicing"), 1, {72, 84}},
        {voicing ({}, "voicing"), 2, {}},
    };

    for (const auto& r : rows)
    {
        const Chord c (r.voicing, 3, r.inversion);
        EXPECT_EQ (c.getPitches (true), r.expected) << r.voicing->kind;
    }
}

TEST_F (ChordTest, ChordByNameSpellingsIntervalsAndMisses)
{
    struct Row
    {
        const char *root, *type, *name;
        Pitches pitches;
        const char* formula;
    };

    // The name found is the database's, not the text asked for: Db comes back as C#/Db and B# as
    // C, sounding at 60. Interval names work as types too and come back in lower case. A minor
    // second is voiced as b9, so its upper tone is 73 and not 61, and octave and unison sound a
    // single pitch.
    const Row rows[] = {
        {"C", "maj", "C maj", {60, 64, 67}, "1 3 5"},
        {"Db", "min7", "C#/Db min7", {61, 64, 68, 71}, "1 b3 5 b7"},
        {"B#", "maj", "C maj", {60, 64, 67}, "1 3 5"},
        {"E", "Fifth", "E fifth", {64, 71}, "1 5"},
        {"E", "maj third", "E maj third", {64, 68}, "1 3"},
        {"C", "Min Second", "C min second", {60, 73}, "1 b9"},
        {"C", "Octave", "C octave", {60}, "1"},
        {"C", "Unison", "C unison", {60}, "1"},
    };

    for (const auto& r : rows)
    {
        const auto c = getChordByName (r.root, r.type);
        ASSERT_NE (c, nullptr) << r.root << " " << r.type;
        EXPECT_EQ (c->getChordName(), r.name);
        EXPECT_EQ (c->getPitches (true), r.pitches) << r.name;
        EXPECT_EQ (c->getType()->formula.joinIntoString (" "), r.formula) << r.name;
    }

    // The root's letter must be upper case, the type must match in full, and neither part may be
    // empty.
    const std::pair<const char*, const char*> misses[] = {
        {"C", "?"}, {"H", "maj"}, {"C", "majj"}, {"", "maj"}, {"C", ""}, {"C", "Ninth"}, {"c", "maj"},
    };

    for (const auto& [root, type] : misses)
    {
        EXPECT_EQ (getChordByName (root, type), nullptr) << root << " " << type;
        // A failed lookup must leave no entry behind, or the cache would report a chord that does
        // not exist.
        EXPECT_FALSE (isChordCached (juce::String (root) + " " + type)) << root << " " << type;
    }
}

TEST_F (ChordTest, LookupsHandOutFreshCopies)
{
    const auto a = chord ("C", "maj");
    const auto b = chord ("C", "maj");

    EXPECT_NE (a, b);
    EXPECT_EQ (a->getPitches (true), b->getPitches (true));
    EXPECT_EQ (a->getChordName(), b->getChordName());
    // Type and root are compared as pointers: copies are separate chords but refer to the same
    // type and note objects, which is what lets other code compare types by pointer.
    EXPECT_EQ (a->getType(), b->getType());
    EXPECT_EQ (a->getRoot(), b->getRoot());

    // Changing a copy leaves the cached chord as it was.
    a->setOctaveAndInversion (5, 1);
    a->setSemitoneTransposition (3);
    EXPECT_EQ (chord ("C", "maj")->getPitches (true), (Pitches{60, 64, 67}));
}

TEST_F (ChordTest, CacheFillsOnDemand)
{
    EXPECT_TRUE (isChordCached ("C#/Db maj"));
    EXPECT_TRUE (isChordCached ("B 6(sus2) b5 b9 11"));
    // The build fills the cache with each of 254 types on each of 12 roots, 3048 chords, under the
    // database's own root names.
    EXPECT_EQ (chordCache().size(), 12u * 254u);

    EXPECT_FALSE (isChordCached ("Db maj"));
    EXPECT_FALSE (isChordCached ("Db maj")); // asking never inserts

    const auto c = chord ("Db", "maj");
    EXPECT_EQ (c->getChordName(), "C#/Db maj");
    EXPECT_TRUE (isChordCached ("Db maj"));
    // The other spelling is stored under its own key although it names a chord already present, so
    // the size grows by one.
    EXPECT_EQ (chordCache().size(), 12u * 254u + 1u);

    EXPECT_FALSE (isChordCached ("C Fifth"));
    chord ("C", "Fifth");
    EXPECT_TRUE (isChordCached ("C Fifth"));
}

TEST_F (ChordTest, SharedChordByName)
{
    const auto c = getSharedChordByName ("G# min7");
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getRoot()->name, "G#/Ab");
    EXPECT_EQ (c->getChordName(), "G#/Ab min7");

    // A type name with blanks is split at the first blank only.
    const auto d = getSharedChordByName ("Eb 7 b9 #9");
    // The split gives the root Eb and the type "7 b9 #9"; a split at the last blank would leave no
    // valid root.
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->getChordName(), "D#/Eb 7 b9 #9");

    // Without a blank there is no type to look up, so the result is empty and no default type is
    // assumed.
    EXPECT_EQ (getSharedChordByName ("C"), nullptr);
    EXPECT_EQ (getSharedChordByName (""), nullptr);
    EXPECT_EQ (getSharedChordByName ("C#/Db maj")->getChordName(), "C#/Db maj");
}

TEST_F (ChordTest, CopyKeepsVelocitiesKeyByKeyAndSharesTheVoicing)
{
    auto source = chord ("C", "maj7");
    source->setVelocities ({0.1f, 0.2f, 0.3f, 0.4f});
    source->setProperty ("other", "x");

    // The copy takes the velocities, points to the same voicing object and does not take over the
    // property "other".
    const Chord copy (*source);
    EXPECT_EQ (copy.getVelocities(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ (copy.getVoicing(), source->getVoicing());
    EXPECT_EQ (copy.getChordName(), "C maj7");
    EXPECT_TRUE (copy.getProperty ("other").isEmpty());
}

TEST_F (ChordTest, SemitoneTranspositionOfCatalogueChords)
{
    struct Row
    {
        int transposition;
        Pitches pitches;
        const char* name;
        const char* notes;
    };

    // Each step moves the chord by the difference to the last, and it sounds exactly that far
    // from where it started: C maj moves by one semitone, not two.
    const Row rows[] = {
        {1, {61, 65, 68}, "C#/Db maj", "C#/Db F G#/Ab"},   {0, {60, 64, 67}, "C maj", "C E G"},
        {-1, {59, 63, 66}, "B maj", "B D#/Eb F#/Gb"},      {11, {71, 75, 78}, "B maj", "B D#/Eb F#/Gb"},
        {-11, {49, 53, 56}, "C#/Db maj", "C#/Db F G#/Ab"}, {5, {65, 69, 72}, "F maj", "F A C"},
    };

    // The same chord goes through the rows, so each step depends on the last: from -1 to 11 it
    // moves up 12, 59 to 71, and from 11 to -11 it moves down 22, 71 to 49.
    auto c = chord ("C", "maj");

    for (const auto& r : rows)
    {
        c->setSemitoneTransposition (r.transposition);
        EXPECT_EQ (c->getTransposition(), r.transposition);
        EXPECT_EQ (c->getPitches (true), r.pitches) << r.transposition;
        EXPECT_EQ (c->getChordName(), r.name) << r.transposition;
        EXPECT_EQ (noteNames (c->getChordNotes()), r.notes) << r.transposition;
        // A catalogue chord moves through its root and octave while its intervals stay 0, 4, 7. At
        // -1 and at 11 the root is pitch class 11 both times, yet the chord sounds at 59 and at
        // 71.
        EXPECT_EQ (c->getVoicing()->relativePitch, c->getRoot()->pitchClass);
        EXPECT_EQ (c->getIntervals(), (Pitches{0, 4, 7}));
    }

    // The progression's step up from 11: octave up, then transposition 0.
    c->setSemitoneTransposition (11);
    // At 11 the chord starts on 71, and octave 4 lifts it to 83. Going back to 0 then takes off
    // the difference of 11 and lands on 72, so the octave set in between is kept.
    c->setOctave (4);
    c->setSemitoneTransposition (0);
    EXPECT_EQ (c->getPitches (true), (Pitches{72, 76, 79}));

    // An inverted B maj (root pitch class 11) moved up by one lands on C just above.
    auto b = chord ("B", "maj");
    b->setInversion (1);
    // Read before the step, as the loop below compares tone by tone. The root wraps from 11 to 0,
    // so the octave has to rise with it, or the chord would drop by 11 instead of rising by 1.
    const auto before = b->getPitches (true);
    b->setSemitoneTransposition (1);
    EXPECT_EQ (b->getChordName(), "C maj");

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (b->getPitches (true)[i], before[i] + 1);
}

TEST_F (ChordTest, SemitoneTranspositionOfChordSetChords)
{
    auto c = std::make_shared<Chord> (voicing ({-15, 0, 9, 12, -8}, "song"));
    const auto name = c->getChordName();
    const auto notes = noteNames (c->getVoicingNotes());
    // Held across the transposition to show that the chord changes a voicing of its own and not
    // the one other chords may share.
    const auto sharedVoicing = c->getVoicing();
    ASSERT_EQ (c->getPitches (true), (Pitches{45, 52, 60, 69, 72}));

    c->setSemitoneTransposition (2);
    EXPECT_EQ (c->getPitches (true), (Pitches{47, 54, 62, 71, 74}));
    // Unlike a catalogue chord, this one moves by its intervals: each is raised by 2, so -15
    // becomes -13, and they are listed in rising order.
    EXPECT_EQ (c->getIntervals(), (Pitches{-13, -6, 2, 11, 14}));
    EXPECT_NE (c->getChordName(), name);
    // The voicing it shared stays as it was.
    EXPECT_EQ (sharedVoicing->intervals, (Pitches{-15, 0, 9, 12, -8}));

    // Going back to 0 must restore pitches, name and notes exactly, so steps leave nothing behind.
    c->setSemitoneTransposition (0);
    EXPECT_EQ (c->getPitches (true), (Pitches{45, 52, 60, 69, 72}));
    EXPECT_EQ (c->getChordName(), name);
    EXPECT_EQ (noteNames (c->getVoicingNotes()), notes);
}

TEST_F (ChordTest, ChordFromVoicingIsIdentifiedOrNamedByItsInterval)
{
    struct Row
    {
        Pitches intervals;
        const char* name;
        const char* typeName; // nullptr: ad hoc
    };

    // Two tones are named by their distance within an octave: 14 counts as 2 and 13 as 1. {0, 7}
    // is an exception, since the catalogue has a type "5" for it. {7, 12, 16} has G lowest but is
    // found as C maj. Three tones that fit no type get the name "?". The rows without a type name
    // carry a type made for that chord, marked by the id 999.
    const Row rows[] = {
        {{0, 12}, "C unison", nullptr}, {{0, 2}, "C maj second", nullptr},  {{0, 14}, "C maj second", nullptr},
        {{0, 7}, "C 5", "5"},           {{4, 7, 12}, "C maj", "maj"},       {{0, 1, 2}, "C ?", nullptr},
        {{7, 12, 16}, "C maj", "maj"},  {{0, 13}, "C min second", nullptr},
    };

    for (const auto& r : rows)
    {
        const Chord c (voicing (r.intervals, "voicing"));
        EXPECT_EQ (c.getChordName(), r.name) << r.name;
        ASSERT_NE (c.getType(), nullptr) << r.name;

        if (r.typeName != nullptr)
            EXPECT_EQ (c.getType(), getChordTypeByName (r.typeName)) << r.name;
        else
            EXPECT_EQ (c.getType()->id, 999) << r.name;
    }

    // A voicing without tones gives a chord without root, type or name.
    const Chord empty (voicing ({}, "voicing"));
    // Root and type are null here, so code that takes chords from voicings has to check both
    // before using them.
    EXPECT_EQ (empty.getRoot(), nullptr);
    EXPECT_EQ (empty.getType(), nullptr);
    EXPECT_TRUE (empty.getChordName().isEmpty());
    EXPECT_EQ (empty.getNoteCount (true), 0);
}

TEST_F (ChordTest, ChordFromScaleReadsDegrees)
{
    const auto aMinor = MusicDatabase::get().scalesByName.at ("A Minor scale");
    // The numbers are looked up in the scale, which turns 0, 4, 7 into 0, 4, 9. Those are C, E and
    // A, and identification works on them, so the chord is A min. Read as pitches, the same
    // numbers give C maj, as the song kind below shows.
    const Chord c (aMinor, voicing ({0, 4, 7}, "community"), 3, 0);

    EXPECT_EQ (c.getIntervals(), (Pitches{0, 4, 9}));
    EXPECT_EQ (c.getPitches (true), (Pitches{60, 64, 69}));
    EXPECT_EQ (c.getChordName(), "A min");
    EXPECT_EQ (noteNames (c.getChordNotes()), "A C E");

    // Chord-set kinds are read as pitches.
    const Chord song (aMinor, voicing ({0, 4, 7}, "song"), 3, 0);
    EXPECT_EQ (song.getChordName(), "C maj");

    // Degrees the scale lacks drop out; with none left the chord is empty.
    const auto pentatonic = MusicDatabase::get().scalesByName.at ("C Major Pentatonic scale");
    const Chord noTones (pentatonic, voicing ({5, 11}, "community"), 3, 0);
    EXPECT_TRUE (noTones.getIntervals().empty());
    EXPECT_EQ (noTones.getRoot(), nullptr);
    EXPECT_EQ (noTones.getNoteCount (true), 0);
}

TEST_F (ChordTest, ChordFromPitches)
{
    const auto c = makeChordFromPitches ({59, 62, 67});
    ASSERT_NE (c, nullptr);
    // The octave comes from the first pitch: 59 is 48 + 11, so it belongs to octave 2, and the
    // intervals count from 48: 11, 14 and 19.
    EXPECT_EQ (c->getOctave(), 2);
    EXPECT_EQ (c->getIntervals(), (Pitches{11, 14, 19}));
    EXPECT_EQ (c->getPitches (true), (Pitches{59, 62, 67}));
    EXPECT_EQ (c->getRoot()->name, "B");
    EXPECT_EQ (c->getType()->name, "?");
    // Root and type do not come from identification: the root is the first pitch and the type is a
    // placeholder marked unidentified. The name does, so a chord can be called G maj while its
    // root is B.
    EXPECT_TRUE (c->getType()->isUnidentified);
    // The name identification found stays.
    EXPECT_EQ (c->getChordName(), "G maj");

    // Unsorted pitches sound sorted; the first pitch gives root and octave.
    const auto d = makeChordFromPitches ({64, 48, 55});
    // The order of the input matters even though the sound is sorted: 64 comes first, so root and
    // octave are E and 3, although 48 is lowest.
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->getPitches (true), (Pitches{48, 55, 64}));
    EXPECT_EQ (d->getRoot()->name, "E");
    EXPECT_EQ (d->getOctave(), 3);

    EXPECT_EQ (makeChordFromPitches ({}), nullptr);
}

TEST_F (ChordTest, RestChord)
{
    const auto rest = getRestChord();
    EXPECT_EQ (rest, getRestChord());
    EXPECT_TRUE (rest->isRest());
    EXPECT_EQ (rest->getType(), restChordType());
    EXPECT_EQ (rest->getRoot(), silentNote());
    EXPECT_EQ (rest->getChordName(), " Rest");
    EXPECT_EQ (rest->getNoteCount (true), 0);
    EXPECT_EQ (rest->getVoicing()->kind, "rest");
    EXPECT_EQ (rest->getOctave(), 3);
    EXPECT_EQ (noteNames (rest->getChordNotes()), "");
    // The list of chord notes is not empty: it holds one entry that is written as empty text,
    // while the note count is 0. Code that counts sounding tones has to use the note count.
    ASSERT_EQ (rest->getChordNotes().size(), 1u);
    EXPECT_FALSE (chord ("C", "maj")->isRest());
}

TEST_F (ChordTest, EveryCatalogueChordOnEveryRoot)
{
    ASSERT_EQ (MusicDatabase::get().chordsByRootNote.size(), 12u);

    for (const auto& note : allNotes())
    {
        const auto& list = getChordsOnRootNote (note);
        ASSERT_EQ (list.size(), 254u) << note->name;

        // Every 17th type is enough of a sample: 15 chords on each root, from index 0 to 238. The
        // index serves both lists, so the chords on a root must stand in the same order as the
        // database's types.
        for (size_t i = 0; i < list.size(); i += 17)
        {
            const auto again = getChordByName (note->name, MusicDatabase::get().chordTypes[i]->name);
            EXPECT_EQ (list[i]->getType(), MusicDatabase::get().chordTypes[i]);
            EXPECT_EQ (list[i]->getRoot(), note);
            EXPECT_EQ (list[i]->getPitches (true), again->getPitches (true));
            EXPECT_EQ (list[i]->getChordName(), again->getChordName());
        }
    }

    // A note that is no catalogue root gives an empty list, so callers can loop over the result
    // without a check.
    EXPECT_TRUE (getChordsOnRootNote (silentNote()).empty());
}

TEST (ChordDatabase, RebuildStartsWithAFreshCache)
{
    // Declared outside the inner block so that this chord outlives the database it came from. The
    // test does not use the fixture, so the end of that block is the end of the build.
    ChordPtr before;

    {
        MusicDatabaseHolder database;
        before = getChordByName ("Db", "maj");
        ASSERT_TRUE (isChordCached ("Db maj"));
    }

    // With the holder gone, cache, types and shape dictionary are empty, and a lookup by name
    // answers with an empty pointer.
    EXPECT_EQ (chordCache().size(), 0u);
    EXPECT_TRUE (MusicDatabase::get().chordTypes.empty());
    EXPECT_EQ (ChordShapeDictionary::lookup ("0-4-7"), nullptr);
    EXPECT_EQ (getChordByName ("C", "maj"), nullptr);

    MusicDatabaseHolder database;
    EXPECT_FALSE (isChordCached ("Db maj"));
    // The second build makes new type objects, so a type kept from the first never equals its
    // successor by pointer, even under the same name.
    EXPECT_NE (getChordByName ("C", "maj")->getType(), before->getType());
    // A chord kept from the earlier build still plays.
    EXPECT_EQ (before->getPitches (true), (Pitches{61, 65, 68}));
}
