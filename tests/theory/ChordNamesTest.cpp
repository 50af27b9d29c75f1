/*
 * Checks how chords are written as text and how typed text is split back into a root and chord
 * types. The fixture's holder keeps the music database filled during a test, and the helpers fetch
 * a chord by root and type or a scale by the way it writes a pitch class. Naming tests set an
 * inversion and compare the name with and without its bass part, first plain, then in a scale. The
 * last two tests work on raw strings, where upper and lower case, blanks and leftover text decide
 * the split.
 */
#include "data/SharedMusicDatabase.h"
#include "theory/ChordAnalysis.h"
#include "theory/ChordNameInput.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace harvex;

namespace
{
class ChordNamesTest : public ::testing::Test
{
protected:
    ChordPtr chord (const char* root, const char* type, int inversion = 0)
    {
        auto c = getChordByName (root, type);
        EXPECT_NE (c, nullptr) << root << " " << type;
        c->setInversion (inversion);
        return c;
    }

    // Takes the first scale in database order that writes the pitch class exactly this way, so
    // callers rely on the spelling and not on which scale it is. With no match it fails the test
    // and returns an empty pointer.
    ScalePtr scaleSpelling (int pitchClass, const char* spelling)
    {
        const auto it =
            std::find_if (MusicDatabase::get().allScales.begin(), MusicDatabase::get().allScales.end(),
                          [&] (const ScalePtr& s) { return s->getSpelledNoteName (pitchClass) == spelling; });
        EXPECT_NE (it, MusicDatabase::get().allScales.end()) << spelling;
        return it != MusicDatabase::get().allScales.end() ? *it : ScalePtr();
    }

    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ChordNamesTest, DisplayNamesWithAndWithoutBass)
{
    EXPECT_EQ (chord ("C", "maj")->getName (true), "C maj");
    EXPECT_EQ (chord ("C", "maj", 1)->getName (true), "C maj / E");
    EXPECT_EQ (chord ("C", "maj", 1)->getName (false), "C maj");
    EXPECT_EQ (chord ("C", "maj", 2)->getName (true), "C maj / G");
    EXPECT_EQ (chord ("Bb", "maj", 1)->getName (true), "A#/Bb maj / D");
    // C# min7 has the pitch classes 1, 4, 8 and 11, so inversion 3 puts 11 lowest, which is B.
    EXPECT_EQ (chord ("C#", "min7", 3)->getName (true), "C#/Db min7 / B");

    // Two distinct pitches never get a bass part, whatever is lowest.
    const auto twoKeys = analyseChordFromPitches ({52, 60});
    // 52 is E and 60 is C: E is the lowest tone of a C chord, yet no "/ E" follows.
    ASSERT_NE (twoKeys, nullptr);
    EXPECT_EQ (twoKeys->getName (true), "C maj(no5)");

    // The root lowest, whatever the other voicing: no bass part.
    const auto open = analyseChordFromPitches ({48, 64, 67, 72});
    ASSERT_NE (open, nullptr);
    EXPECT_EQ (open->getName (true), "C maj");
}

TEST_F (ChordNamesTest, NamesSpelledInAScale)
{
    const auto flatB = scaleSpelling (10, "Bb");
    ASSERT_NE (flatB, nullptr);
    EXPECT_EQ (chord ("Bb", "maj", 1)->getNameInScale (flatB, true), "Bb maj / D");
    EXPECT_EQ (chord ("Bb", "maj", 1)->getNameInScale (nullptr, true), "A#/Bb maj / D");

    // B Lydian writes F as E#: the bass F of C# maj, and a root F alike.
    const auto eSharp = MusicDatabase::get().scalesByName.at ("B Lydian mode");
    // The checks below need the scale to write pitch class 5 as E#, so the test stops here if it
    // does not. C# maj is 1, 5, 8, and inversion 1 puts that 5 in the bass.
    ASSERT_EQ (eSharp->getSpelledNoteName (5), "E#");
    EXPECT_EQ (chord ("C#", "maj", 1)->getNameInScale (eSharp, true), "C# maj / E#");
    EXPECT_EQ (chord ("F", "min")->getNameInScale (eSharp, true), "E# min");
    EXPECT_EQ (chord ("F", "min")->getRootNameInScale (eSharp), "E#");

    // A black-key root the scale lacks takes the letter of its degree from the tonic (bIII).
    const auto cMajor = MusicDatabase::get().scalesByName.at ("C Major scale");
    EXPECT_EQ (chord ("Eb", "maj")->getRootNameInScale (cMajor), "Eb");
    EXPECT_EQ (getPitchClassNameInScale (3, cMajor), "Eb");
    // Without a scale this function gives the sharp name alone, while a chord's name shows both,
    // as in A#/Bb.
    EXPECT_EQ (getPitchClassNameInScale (3, nullptr), "D#");
    EXPECT_EQ (getPitchClassNameInScale (4, cMajor), "E");
    // 12 is outside 0 to 11 and gives an empty name; it is not wrapped round to C.
    EXPECT_EQ (getPitchClassNameInScale (12, cMajor), "");
}

TEST_F (ChordNamesTest, RootPrefix)
{
    // The case of the letter does not matter, and a "b" after the letter is read as a flat: "b"
    // alone is B, "Bb7" is Bb. An unknown letter, a leading blank or empty text gives no root.
    const std::pair<const char*, const char*> rows[] = {
        {"dbmaj", "Db"}, {"c#", "C#"}, {"Cm", "C"}, {"H7", ""},    {"Cb", "Cb"},
        {"cbm", "Cb"},   {"", ""},     {"b", "B"},  {"Bb7", "Bb"}, {" C", ""},
    };

    for (const auto& [text, root] : rows)
        EXPECT_EQ (findRootPrefix (text), root) << text;
}

TEST_F (ChordNamesTest, TypedNameSearch)
{
    // True for an empty list as well, so the contains checks beside each use are what prove that
    // types were found.
    const auto allStartWith = [] (const juce::StringArray& names, const char* start)
    { return std::all_of (names.begin(), names.end(), [&] (const juce::String& n) { return n.startsWith (start); }); };

    // After the root, "maj7" remains. The list holds maj, with which that text begins, and
    // maj7(sus2), which begins with that text; maj add 13 is neither.
    const auto maj7 = parseChordNameInput ("Cmaj7");
    EXPECT_EQ (maj7.rootText, "C");
    EXPECT_TRUE (maj7.typeNames.contains ("maj"));
    EXPECT_TRUE (maj7.typeNames.contains ("maj7"));
    EXPECT_TRUE (maj7.typeNames.contains ("maj7(sus2)"));
    EXPECT_FALSE (maj7.typeNames.contains ("maj add 13"));
    EXPECT_TRUE (allStartWith (maj7.typeNames, "maj"));
    // In catalogue order.
    EXPECT_LT (maj7.typeNames.indexOf ("maj"), maj7.typeNames.indexOf ("maj7"));

    // "dim" first takes the root D, but "im" fits nothing: the whole text names the types.
    const auto dim = parseChordNameInput ("dim");
    EXPECT_EQ (dim.rootText, "");
    EXPECT_TRUE (dim.typeNames.contains ("dim"));
    EXPECT_TRUE (dim.typeNames.contains ("dim7"));
    EXPECT_TRUE (allStartWith (dim.typeNames, "dim"));

    const auto blanks = parseChordNameInput ("C  min");
    EXPECT_EQ (blanks.rootText, "C");
    EXPECT_TRUE (blanks.typeNames.contains ("min7"));
    EXPECT_TRUE (allStartWith (blanks.typeNames, "min"));

    // With nothing after the root no types are listed. In "Am7" neither "m7" nor the whole text
    // fits a type, so the root A stays, unlike in "dim".
    for (const auto* text : {"C", "C ", "Am7"})
    {
        const auto r = parseChordNameInput (text);
        EXPECT_EQ (r.rootText, juce::String (text).substring (0, 1)) << text;
        EXPECT_TRUE (r.typeNames.isEmpty()) << text;
    }

    const auto empty = parseChordNameInput ("");
    EXPECT_EQ (empty.rootText, "");
    EXPECT_TRUE (empty.typeNames.isEmpty());
}
