/*
 * Runs the browser model on small hand-made chord set tables and the scales filter model on a
 * recorded query, so that the expected sets, pitches and queries are known in advance. For the
 * browser, a uuid written to the state picks a set from the live tables; transposition, target
 * scale and target mode then decide which chords come out. Announcements arrive through the
 * message loop, so the tests pump before reading a listener. The tables must be live before the
 * model is asked for a set, and withdrawn before they are destroyed.
 */
#include "ui/models/GrandBrowserModel.h"
#include "ui/models/ScalesFilterModel.h"

#include "data/ChordSetTables.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

struct Messages : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { received.add (message); }
    juce::StringArray received;
};

// Each inner list holds the intervals of one voicing, such as {0, 4, 7} for C major. The index and
// uuid go into the set itself; entering the set in the tables is up to the caller.
ChordSetPtr makeSet (int index, const juce::String& uuid, std::vector<std::vector<int>> voicings)
{
    std::vector<VoicingPtr> list;
    for (auto& intervals : voicings)
        list.push_back (std::make_shared<const Voicing> (std::move (intervals), voicingKinds::song(), 0, 0));
    return std::make_shared<ChordSet> ("Set " + juce::String (index), std::move (list), "Song Sets", "",
                                       juce::Uuid (uuid), index, "song", "Default", "Harvex", "");
}

const juce::String songUuid ("11111111111111111111111111111111");
const juce::String artistUuid ("22222222222222222222222222222222");
const juce::String userUuid ("33333333333333333333333333333333");
const juce::String danglingUuid ("44444444444444444444444444444444");
const juce::String silentUuid ("55555555555555555555555555555555");

/** The browser model on tables of its own: C major and A minor in the song set, the same uuid in
    the user table too, an artist set, an indexed uuid without a set, and a set of one voicing that
    sounds nothing. */
class BrowserModelTest : public testing::Test
{
protected:
    BrowserModelTest()
    {
        tables.songSets[1] = makeSet (1, songUuid, {{0, 4, 7}, {-3, 0, 4}});
        tables.songSetsByUuid[juce::Uuid (songUuid)] = 1;
        tables.songSetsByUuid[juce::Uuid (danglingUuid)] = 2;
        // Its single voicing has no intervals: the set is found, yet there are no pitches to
        // detect a key from.
        tables.songSets[3] = makeSet (3, silentUuid, {{}});
        tables.songSetsByUuid[juce::Uuid (silentUuid)] = 3;
        tables.artistSets[4] = makeSet (4, artistUuid, {{2, 5, 9}});
        tables.artistSetsByUuid[juce::Uuid (artistUuid)] = 4;
        // A set numbered 2 with the dangling uuid, but in the artist table and with no uuid entry
        // there. A lookup that took the song table's number 2 into this table would find it, and
        // the test expects no set.
        tables.artistSets[2] = makeSet (2, danglingUuid, {{0, 4, 7}});
        // Shares its uuid with song set 1. The lookup is expected to return 1, not 10000, which
        // shows that the song table comes before the user table.
        tables.userSets[10000] = makeSet (10000, songUuid, {{7, 11, 14}});
        tables.userSetsByUuid[juce::Uuid (songUuid)] = 10000;
        tables.userSets[10001] = makeSet (10001, userUuid, {{5, 9, 12}});
        tables.userSetsByUuid[juce::Uuid (userUuid)] = 10001;
        ChordSetTables::setLive (&tables);
    }

    // The body runs before the members go, so the pointer is withdrawn while the tables still
    // exist.
    ~BrowserModelTest() override { ChordSetTables::setLive (nullptr); }

    static std::vector<int> pitchesOf (const ChordPtr& chord) { return chord->getPitches (true); }

    MusicDatabaseHolder database;
    ChordSetTables tables;
    HarvexState state;
    Analyse analyse;
    GrandBrowserModel model{state, analyse};
};
} // namespace

TEST_F (BrowserModelTest, CurrentSetIsFoundByTableMembershipInOrder)
{
    EXPECT_EQ (model.getCurrentChordSet(), nullptr) << "no uuid";

    // The number is the index of the expected set, or -1 where none may be found.
    const std::vector<std::pair<juce::String, int>> cases{{songUuid, 1},
                                                          {artistUuid, 4},
                                                          {userUuid, 10001},
                                                          {danglingUuid, -1},
                                                          {"99999999999999999999999999999999", -1}};

    for (const auto& [uuid, index] : cases)
    {
        model.setChordSetUuid (juce::Uuid (uuid));
        const auto set = model.getCurrentChordSet();
        if (index < 0)
        {
            EXPECT_EQ (set, nullptr) << uuid;
            EXPECT_TRUE (model.getCurrentChords().empty()) << uuid;
        }
        else
        {
            ASSERT_NE (set, nullptr) << uuid;
            EXPECT_EQ (set->index, index) << uuid;
        }
    }

    model.clearChordSetUuid();
    EXPECT_TRUE (model.getChordSetUuid().isNull());
}

// The octave follows whole octaves of transposition, truncated toward zero, on both sides of each
// boundary; the chords sound the transposed pitches.
TEST_F (BrowserModelTest, CurrentChordsFollowTranspositionAcrossOctaveBoundaries)
{
    model.setChordSetUuid (juce::Uuid (songUuid));
    const auto base = model.getCurrentChords();
    ASSERT_EQ (base.size(), 2u);
    const auto cMajor = pitchesOf (base[0]);
    ASSERT_FALSE (cMajor.empty());

    struct Case
    {
        int transposition, octave;
    };
    // Octave 3 plus transposition / 12 in whole-number division: 23 gives 3 + 1 = 4, -11 gives 3 +
    // 0 = 3 where rounding down would give 2, and -13 gives 3 - 1 = 2.
    for (const auto c : {Case{0, 3}, Case{7, 3}, Case{11, 3}, Case{12, 4}, Case{13, 4}, Case{23, 4}, Case{24, 5},
                         Case{-1, 3}, Case{-11, 3}, Case{-12, 2}, Case{-13, 2}, Case{-24, 1}})
    {
        model.setTransposition (c.transposition);
        EXPECT_EQ (model.getCurrentOctave(), c.octave) << c.transposition;
        const auto chords = model.getCurrentChords();
        ASSERT_EQ (chords.size(), 2u) << c.transposition;
        EXPECT_EQ (chords[0]->getOctave(), c.octave) << c.transposition;

        // Whatever the octave does, the chord sounds the set's pitches moved by the transposition.
        auto expected = cMajor;
        // The octave is part of the move, not an addition to it: at 13 the octave rises by one,
        // which is 12, and the pitches rise by 13 in all, not 25.
        for (auto& p : expected)
            p += c.transposition;
        EXPECT_EQ (pitchesOf (chords[0]), expected) << c.transposition;
    }

    // Another playback octave moves every chord by twelve.
    model.resetTransposition();
    // One above the 3 seen at transposition 0. The transposition is reset first, because the -24
    // of the last case would still lower the pitches.
    state.browserState.playbackOctave = 4;
    auto higher = cMajor;
    for (auto& p : higher)
        p += 12;
    EXPECT_EQ (pitchesOf (model.getCurrentChords()[0]), higher);
}

TEST_F (BrowserModelTest, TargetModesDecideWhetherASetFitsATargetScale)
{
    model.setChordSetUuid (juce::Uuid (songUuid));
    const auto plain = model.getCurrentChords();
    const auto dMinor = getScaleByName ("D Minor scale");
    ASSERT_NE (dMinor, nullptr);

    model.setTargetScaleId (dMinor->getScaleId());
    EXPECT_TRUE (model.getCurrentChords().empty()) << "no mode with a target";

    // C E G and A C E lie wholly in D natural minor (D E F G A B flat C), so the set already fits
    // and both modes hand it over unmoved.
    for (const auto* mode : {"select", "transpose"})
    {
        model.setTargetMode (mode);
        const auto chords = model.getCurrentChords();
        ASSERT_EQ (chords.size(), plain.size()) << mode;
        EXPECT_EQ (pitchesOf (chords[0]), pitchesOf (plain[0])) << mode;
    }

    // Force reads the set in its own key (C major) and moves it degree by degree into D minor.
    model.setTargetMode ("force");
    const auto forced = model.getCurrentChords();
    ASSERT_FALSE (forced.empty());
    for (const auto& chord : forced)
        EXPECT_TRUE (dMinor->containsChord (chord)) << chord->getName (false);
    // C E G fits D minor as it is, so the containment check alone would not show that force moved
    // anything.
    EXPECT_NE (pitchesOf (forced[0]), pitchesOf (plain[0]));

    // A target the database does not hold gives nothing in any mode.
    ScaleId missing;
    missing.rootNoteUuid = juce::Uuid ("0123456789abcdef0123456789abcdef");
    missing.scaleTypeUuid = juce::Uuid ("fedcba9876543210fedcba9876543210");
    // The set passed in select mode further up, so the missing scale is the sole reason for an
    // empty result.
    model.setTargetScaleId (missing);
    model.setTargetMode ("select");
    EXPECT_TRUE (model.getCurrentChords().empty());

    // Resetting removes the properties: the set plays as it is again.
    model.resetTargetScaleId();
    model.resetTargetMode();
    EXPECT_TRUE (state.browserState.selectedTargetScaleId.isUsingDefault());
    EXPECT_TRUE (state.browserState.selectedTargetMode.isUsingDefault());
    EXPECT_EQ (model.getCurrentChords().size(), plain.size());
}

TEST_F (BrowserModelTest, ForceWithNoDetectedKeyGivesNoChords)
{
    model.setChordSetUuid (juce::Uuid (silentUuid));
    EXPECT_EQ (model.getCurrentChords().size(), 1u) << "without a target the silent chord is listed";

    model.setTargetScaleId (getScaleByName ("D Minor scale")->getScaleId());
    // Force needs a source key to count degrees from, and a lone chord without pitches gives none.
    model.setTargetMode ("force");
    EXPECT_TRUE (model.getCurrentChords().empty());
}

TEST_F (BrowserModelTest, AnalysisFollowsThePageShown)
{
    Messages heard;
    analyse.addActionListener (&heard);

    model.setChordSetUuid (juce::Uuid (songUuid));
    model.setBrowserTab (BrowserPage::song);
    // False lets the analysis announce itself; the true further down keeps it quiet.
    model.analyseCurrentTab (false);
    EXPECT_EQ (analyse.getPlayedChords().size(), 2u);
    ASSERT_FALSE (analyse.getResults().empty());
    EXPECT_EQ (analyse.getResults().front()->getScale()->getName(), "C Major scale");
    pump (20);
    EXPECT_TRUE (heard.received.contains ("isRunning"));

    // The scales page analyses nothing: the results stay.
    model.setBrowserTab (BrowserPage::scales);
    model.analyseCurrentTab (false);
    EXPECT_FALSE (analyse.getResults().empty());

    // A set that no table holds empties the record, silently when asked.
    heard.received.clear();
    model.setBrowserTab (BrowserPage::user);
    model.setChordSetUuid (juce::Uuid (danglingUuid));
    model.analyseCurrentTab (true);
    EXPECT_TRUE (analyse.getResults().empty());
    EXPECT_TRUE (analyse.getPlayedChords().empty());
    pump (20);
    EXPECT_FALSE (heard.received.contains ("isRunning"));

    // The listener is local and the analysis belongs to the fixture, so it must come off before
    // the test returns.
    analyse.removeActionListener (&heard);
}

TEST_F (BrowserModelTest, PageChangesAreAlwaysAnnounced)
{
    Messages heard;
    model.addActionListener (&heard);

    model.setBrowserTab (BrowserPage::detect);
    // The same page again: an unchanged page is not skipped, and action messages are delivered one
    // by one, so two arrive.
    model.setBrowserTab (BrowserPage::detect);
    pump (20);
    EXPECT_EQ (heard.received, juce::StringArray ({"SelectedBrowserTab", "SelectedBrowserTab"}));
    EXPECT_EQ (GrandBrowserModel::selectedBrowserTabMessage(), "SelectedBrowserTab");

    // The detect page keeps the results; the scales page clears them, announced by the record.
    model.setChordSetUuid (juce::Uuid (songUuid));
    model.setBrowserTab (BrowserPage::song);
    model.analyseCurrentChordSet (true);
    model.openDetectTab();
    EXPECT_EQ (model.getBrowserTab(), BrowserPage::detect);
    EXPECT_TRUE (model.getChordSetUuid().isNull());
    EXPECT_FALSE (analyse.getResults().empty());

    Messages record;
    // A second listener, on the analysis this time, attached after the silent run so that what it
    // hears comes from opening the scales page.
    analyse.addActionListener (&record);
    model.setChordSetUuid (juce::Uuid (songUuid));
    model.openScalesTab();
    EXPECT_EQ (model.getBrowserTab(), BrowserPage::scales);
    EXPECT_TRUE (model.getChordSetUuid().isNull());
    EXPECT_TRUE (analyse.getResults().empty());
    pump (20);
    EXPECT_TRUE (record.received.contains ("isRunning"));

    analyse.removeActionListener (&record);
    model.removeActionListener (&heard);
}

//==============================================================================
namespace
{
// JUCE merges change messages still waiting for delivery, so the count is of callbacks, not of
// changes made.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (ScalesFilterModelTest, FiltersAreWrittenAnnouncedAndTheirListsCached)
{
    MusicDatabaseHolder database;
    HarvexState state;
    std::vector<juce::String> queries;
    // Passes the query on to findScales and records it, so a call answered from the cache leaves
    // no entry in queries.
    ScalesFilterModel filters (state,
                               [&queries] (const juce::String& note, const juce::String& type, const juce::String& text)
                               {
                                   queries.push_back (note + "|" + type + "|" + text);
                                   return findScales (note, type, text);
                               });
    ChangeCounter changes;
    filters.addChangeListener (&changes);

    filters.setNoteFilter ("C");
    filters.setTypeFilter ("Major");
    filters.setTextFilter ("maj");
    filters.setTextFilter ("maj");
    pump (20);
    EXPECT_EQ (state.filterState.noteFilter.get(), "C");
    EXPECT_EQ (filters.getTypeFilter(), "Major");
    // The four writes before the pump may arrive merged, hence at least one.
    EXPECT_GE (changes.count, 1);

    changes.count = 0;
    filters.clearFilters();
    pump (20);
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (filters.getNoteFilter().isEmpty() && filters.getTypeFilter().isEmpty() &&
                 filters.getTextFilter().isEmpty());

    const auto first = filters.getFilteredScales ("C", "", "");
    const auto second = filters.getFilteredScales ("C", "", "");
    EXPECT_FALSE (first.empty());
    EXPECT_EQ (first, second);
    ASSERT_EQ (queries.size(), 1u);

    // The key joins the three values: a type and a text of the same word are different queries.
    filters.getFilteredScales ("C", "Major", "");
    // Joined without a separator, this request and the one above would both read "CMajor", and the
    // second would get the first one's scales.
    filters.getFilteredScales ("C", "", "Major");
    EXPECT_EQ (queries, std::vector<juce::String> ({"C||", "C|Major|", "C||Major"}));

    // The counter is declared after the filters and so destroyed first; it must not stay attached
    // to them.
    filters.removeChangeListener (&changes);
}
