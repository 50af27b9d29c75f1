/*
 * Runs the scale queries against the music catalogue: lookup by id or name, the modes of a family,
 * the filtered and searched list, and the scales that hold given notes. The fixture owns a
 * MusicDatabaseHolder for the length of a test, while the queries themselves take no database
 * argument. Many expected counts rest on one product: 12 roots times 67 scale types. List order is
 * part of the contract, so several tests check positions as well as membership.
 */
#include "theory/ScaleLookups.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
class ScaleLookups : public testing::Test
{
protected:
    MusicDatabaseHolder database;

    // Reduces a result to its names in the same order, so two lists can be compared whole.
    static juce::StringArray names (const std::vector<ScalePtr>& scales)
    {
        juce::StringArray result;
        for (const auto& s : scales)
            result.add (s->getName());
        return result;
    }
};
} // namespace

TEST_F (ScaleLookups, CMajorHasItsIdAndThreeNames)
{
    const auto cMajor = getScaleByName ("C Major scale");
    ASSERT_NE (cMajor, nullptr);
    EXPECT_EQ (cMajor->getScaleId().toString(), "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451");
    EXPECT_EQ (
        getScaleById (ScaleId::fromVar ("AD72B5CB-571E-401B-A882-A686C8BDAEC6,92345c1c-9f70-49c7-b65f-bd1f80e30451")),
        cMajor);
    // An id with only the root half matches no scale.
    EXPECT_EQ (getScaleById (ScaleId::fromVar ("ad72b5cb571e401ba882a686c8bdaec6")), nullptr);
    // These alternative names are for display: looking up "B# Major scale" below finds nothing. A
    // root with two names of its own, such as C#/Db, is also found under either single spelling.
    // Lookup is case-sensitive.
    EXPECT_EQ (cMajor->getSharpName(), "B# Major scale");
    EXPECT_EQ (cMajor->getFlatName(), "Dbb Major scale");

    const auto cSharp = getScaleByName ("C#/Db Major scale");
    ASSERT_NE (cSharp, nullptr);
    EXPECT_EQ (cSharp->getName(), "C#/Db Major scale");
    EXPECT_EQ (cSharp->getSharpName(), "C# Major scale");
    EXPECT_EQ (cSharp->getFlatName(), "Db Major scale");
    EXPECT_EQ (getScaleByName ("C# Major scale"), cSharp);
    EXPECT_EQ (getScaleByName ("Db Major scale"), cSharp);
    EXPECT_EQ (getScaleByName ("c major scale"), nullptr);
    EXPECT_EQ (getScaleByName ("B# Major scale"), nullptr);
    EXPECT_EQ (getScaleByName (""), nullptr);
}

TEST_F (ScaleLookups, ModesOfAFamily)
{
    const auto major = getModesOfParentScale ("MAJOR");
    ASSERT_EQ (major.size(), 7u);
    EXPECT_EQ (major.begin()->first, 1);
    EXPECT_EQ (major.rbegin()->first, 7);
    EXPECT_EQ (major.at (1)->name, "Major scale");
    EXPECT_EQ (major.at (7)->name, "Locrian mode");

    // Asking for an unknown family must not add an empty entry to the shared map, which would show
    // as a larger size after the two misses.
    const auto before = MusicDatabase::get().modesByParentScale.size();
    EXPECT_TRUE (getModesOfParentScale ("NO SUCH FAMILY").empty());
    EXPECT_TRUE (getModesOfParentScale ("NO SUCH FAMILY").empty());
    EXPECT_EQ (MusicDatabase::get().modesByParentScale.size(), before);
}

TEST_F (ScaleLookups, UnfilteredListPutsTheMinorSecond)
{
    const auto all = names (findScales ("", "", ""));
    // 12 roots times 67 scale types.
    ASSERT_EQ (all.size(), 804);
    EXPECT_EQ (all[0], "C Major scale");
    EXPECT_EQ (all[1], "C Minor scale");
    EXPECT_EQ (all[2], "C Dorian mode");
    EXPECT_EQ (all[3], "C Phrygian mode");

    const auto ofC = findScales ("C", "", "");
    ASSERT_EQ (ofC.size(), 67u);
    EXPECT_EQ (ofC[1]->getName(), "C Minor scale");
    for (const auto& s : ofC)
        EXPECT_EQ (s->getRootNote()->pitchClass, 0);

    // Any spelling of the root filters the same.
    EXPECT_EQ (names (findScales ("Db", "", "")), names (findScales ("C#", "", "")));
    // An unknown root gives an empty list, unlike an empty root text, which means no filter.
    EXPECT_TRUE (findScales ("H", "", "").empty());
}

TEST_F (ScaleLookups, TypeFilterKeepsCatalogueOrder)
{
    // With the type fixed, the twelve roots come in pitch-class order, so the index equals the
    // pitch class.
    const auto dorian = findScales ("", "Dorian mode", "");
    ASSERT_EQ (dorian.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (dorian[(size_t) i]->getRootNote()->pitchClass, i);
        EXPECT_EQ (dorian[(size_t) i]->getScaleType()->name, "Dorian mode");
    }
    EXPECT_TRUE (findScales ("", "dorian mode", "").empty()); // exact name only
    EXPECT_EQ (findScales ("D", "Dorian mode", "").size(), 1u);
}

TEST_F (ScaleLookups, NoteNameSearchMatchesRootSpellings)
{
    const auto cSharp = findScales ("", "", "C#");
    ASSERT_EQ (cSharp.size(), 67u);
    for (const auto& s : cSharp)
        EXPECT_EQ (s->getRootNote()->pitchClass, 1);
    EXPECT_EQ (cSharp[1]->getScaleType()->name, "Minor scale");

    const auto c = findScales ("", "", "C");
    EXPECT_EQ (c.size(), 134u); // C and C#/Db, whose sharp spelling contains C
    for (const auto& s : c)
        EXPECT_LE (s->getRootNote()->pitchClass, 1);
    // Minor keeps second place in a note-name search too, as it does in the unfiltered list.
    EXPECT_EQ (c[1]->getName(), "C Minor scale");
}

TEST_F (ScaleLookups, PentatonicScalesAreFoundOnlyAsPentatonic)
{
    // Five five-note types on twelve roots give 60.
    const auto pentatonic = findScales ("", "", "pentatonic");
    EXPECT_EQ (pentatonic.size(), 60u);
    std::set<juce::String> types;
    for (const auto& s : pentatonic)
    {
        EXPECT_EQ (s->getNotes().size(), 5u);
        types.insert (s->getScaleType()->name);
    }
    EXPECT_EQ (types.size(), 5u);

    // "A Minor Pentatonic scale" contains the searched word, yet five-note scales must stay out of
    // this result.
    for (const auto& s : findScales ("", "", "Minor"))
        EXPECT_NE (s->getNotes().size(), 5u) << s->getName();
}

TEST_F (ScaleLookups, SearchIgnoresCase)
{
    const auto dorian = findScales ("", "", "dorian");
    std::set<juce::String> types;
    for (const auto& s : dorian)
    {
        EXPECT_TRUE (s->getScaleType()->name.containsIgnoreCase ("Dorian")) << s->getName();
        types.insert (s->getScaleType()->name);
    }
    // The expected number of types is counted from the catalogue with the five-note ones left out,
    // so the test holds when Dorian types are added.
    size_t expectedTypes = 0;
    for (const auto& t : MusicDatabase::get().scaleTypes)
        expectedTypes += t->name.containsIgnoreCase ("dorian") && t->semitones.size() != 5 ? 1u : 0u;
    EXPECT_EQ (types.size(), expectedTypes);
    EXPECT_EQ (dorian.size(), expectedTypes * 12);
    EXPECT_GE (types.size(), 4u);
}

TEST_F (ScaleLookups, SearchStartingWithBListsBRootsFirst)
{
    const auto found = findScales ("", "", "b");
    // The B roots alone could supply 67 scales, so a larger result proves that other roots matched
    // as well.
    ASSERT_GT (found.size(), 67u);

    // Turns false at the first root other than B and stays false, so a B root appearing later
    // fails the check.
    bool inBGroup = true;
    for (size_t i = 0; i < found.size(); ++i)
    {
        const bool isB = found[i]->getRootNote()->name == "B";
        if (! isB)
            inBGroup = false;
        EXPECT_FALSE (isB && ! inBGroup) << found[i]->getName();

        // Neighbours are compared only when both lie in the B group or both outside it. Inside a
        // group the priority falls, and equal priorities are ordered by name from high to low.
        if (i > 0 && found[i - 1]->getRootNote()->name.startsWith ("B") == isB)
        {
            const auto prevPriority = found[i - 1]->getScaleType()->priority;
            const auto priority = found[i]->getScaleType()->priority;
            EXPECT_GE (prevPriority, priority);
            if (prevPriority == priority)
            {
                EXPECT_GT (found[i - 1]->getName().compare (found[i]->getName()), 0);
            }
        }
    }
    EXPECT_EQ (found.front()->getRootNote()->name, "B");
    EXPECT_TRUE (scaleSearchLess (getScaleByName ("B Locrian mode"), getScaleByName ("A Major scale")));
    EXPECT_FALSE (scaleSearchLess (getScaleByName ("A Major scale"), getScaleByName ("B Locrian mode")));
    // Same type, hence same priority, so the descending name order puts D before C.
    EXPECT_TRUE (scaleSearchLess (getScaleByName ("D Major scale"), getScaleByName ("C Major scale")));
}

TEST_F (ScaleLookups, ScalesContainingNotes)
{
    PlayableItem triad ({48, 64, 79}, 1.0f); // C, E, G in three octaves
    const auto found = names (triad.findScalesContainingNotes());
    EXPECT_TRUE (found.contains ("C Major scale"));
    EXPECT_TRUE (found.contains ("G Major scale"));
    EXPECT_FALSE (found.contains ("D Major scale"));

    // An item without notes rules nothing out, so the whole catalogue comes back.
    EXPECT_EQ (PlayableItem().findScalesContainingNotes().size(), MusicDatabase::get().allScales.size());

    // 71 is a B. F Major has Bb instead, so it drops out although it holds the C, E and G of the
    // triad.
    const auto withB = names (findScalesContainingAll (triad, {std::make_shared<PlayableItem> (71, 1.0f)}));
    EXPECT_TRUE (withB.contains ("C Major scale"));
    EXPECT_FALSE (withB.contains ("F Major scale"));
    // 61 is a C#: some scales still hold it together with C, E and G, but C Major does not.
    EXPECT_TRUE (names (findScalesContainingAll (triad, {std::make_shared<PlayableItem> (61, 1.0f)})).isEmpty() ==
                 false);
    EXPECT_FALSE (names (findScalesContainingAll (triad, {std::make_shared<PlayableItem> (61, 1.0f)}))
                      .contains ("C Major scale"));
}
