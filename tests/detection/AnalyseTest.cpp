/*
 * Checks how Analyse turns recorded items, or notes and chords set by hand, into a ranked list of
 * scales. Items go in through addItem, setItems or the XML readers; a rebuild gathers their notes
 * and chords and ranks the scales, and getResults hands out the ranking. The fixture keeps a music
 * database alive during each test and looks chords up by name. Messages to listeners arrive over
 * JUCE's message loop, so a test that counts them has to run that loop first.
 */
#include "detection/Analyse.h"
#include "data/SharedMusicDatabase.h"
#include "core/state/SharedTexts.h"
#include "theory/ChordAnalysis.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace harvex;

namespace
{
struct MessageCounter : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    juce::StringArray messages;
};

// Action messages are posted, not delivered during the call that sends them. Running the loop for
// 20 ms gives them time to arrive, and gives a message that should not have been sent time to show
// up as well.
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

class AnalyseTest : public ::testing::Test
{
protected:
    // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. An
    // unknown name is reported, and the null pointer still goes back to the caller.
    static ChordPtr chord (const juce::String& name)
    {
        auto c = getSharedChordByName (name);
        EXPECT_NE (c, nullptr) << name;
        return c;
    }

    static RecordedItemPtr chordItem (const juce::String& name)
    {
        return std::make_shared<RecordedItem> (chord (name));
    }

    static std::vector<ChordPtr> chords (const juce::StringArray& names)
    {
        std::vector<ChordPtr> result;

        for (const auto& n : names)
            result.push_back (chord (n));

        return result;
    }

    static juce::StringArray scaleNames (const std::vector<AnalyseResultPtr>& results, size_t count)
    {
        juce::StringArray names;

        for (size_t i = 0; i < std::min (count, results.size()); ++i)
            names.add (results[i]->getScale()->getName());

        return names;
    }

    MusicDatabaseHolder database;
};
} // namespace

TEST_F (AnalyseTest, RanksScalesByTheRule)
{
    // Worked out from the order: matching notes, chords in scale, first chord on the tonic, tonic
    // chords, priority (Major and Minor 100, the other modes 50), tonic found, fifth chords, fifth
    // found, root name.
    struct Row
    {
        juce::StringArray played;
        juce::StringArray best;
    };

    const Row rows[] = {
        // Every white-key mode holds all notes and chords; only C Major starts on its tonic. Lydian
        // and Mixolydian have one tonic chord; Lydian's fifth C carries a chord. Then Minor by
        // priority, Locrian by its fifth chord F, and Dorian before Phrygian by name.
        {{"C maj", "F maj", "G maj"},
         {"C Major scale", "F Lydian mode", "G Mixolydian mode", "A Minor scale", "B Locrian mode", "D Dorian mode",
          "E Phrygian mode"}},
        // Starting on A minor puts A Minor first, C Major second by priority among the tonic-chord
        // scales; Dorian and Locrian have a chord on their fifth (A min, F maj), Phrygian none.
        {{"A min", "F maj", "C maj", "G maj"},
         {"A Minor scale", "C Major scale", "F Lydian mode", "G Mixolydian mode", "B Locrian mode", "D Dorian mode",
          "E Phrygian mode"}},
        {{"A min", "D min", "E maj"}, {"A Harmonic Minor scale"}},
        {{"C maj"}, {"C Major scale"}},
    };

    for (const auto& row : rows)
    {
        Analyse calculator;
        // Only chords are given; the found notes come from them. A min, D min and E maj hold A C
        // E, D F A and E G# B, which together are the seven notes of A Harmonic Minor.
        calculator.setPlayedChords (chords (row.played));
        calculator.rankScales (true);
        const auto results = calculator.getResults();

        EXPECT_EQ (scaleNames (results, (size_t) row.best.size()), row.best) << row.played.joinIntoString (", ");

        // One result per scale holding a found note, each with its matching notes.
        const auto found = calculator.getFoundNotes();
        // Each any_of adds 1 or 0. A scale that shares no note with the chords must be absent from
        // the results, not listed last.
        size_t holding = 0;

        for (const auto& s : MusicDatabase::get().allScales)
            holding += std::any_of (found.begin(), found.end(), [&] (auto& n) { return s->containsNote (n); });

        EXPECT_EQ (results.size(), holding);

        for (const auto& r : results)
            EXPECT_FALSE (r->getMatchingNotes().empty());
    }
}

// C, E and G and the C major chord itself also lie in G Major and F Major, so matching notes and
// chords leave the three level. The chord standing on the tonic is what lifts C Major above the
// other two.
TEST_F (AnalyseTest, CMajorRanksBeforeTheOtherMajorScalesHoldingItsNotes)
{
    Analyse calculator;
    calculator.setPlayedChords (chords ({"C maj"}));
    calculator.rankScales (true);
    const auto names = scaleNames (calculator.getResults(), 1000);

    EXPECT_LT (names.indexOf ("C Major scale"), names.indexOf ("G Major scale"));
    EXPECT_LT (names.indexOf ("C Major scale"), names.indexOf ("F Major scale"));

    // Traced for C, E, G: the one chord stands on the tonic C and none stands on the fifth G, yet
    // G was heard as a note. That is why fifthChords is 0 while fifthNoteFound is 1.
    const auto best = calculator.getResults().front();
    EXPECT_EQ (best->tonicChords, 1);
    EXPECT_EQ (best->fifthChords, 0);
    EXPECT_TRUE (best->firstChordOnTonic);
    EXPECT_EQ (best->tonicNoteFound, 1);
    EXPECT_EQ (best->fifthNoteFound, 1);
    EXPECT_EQ (best->getChordsInScale().size(), 1u);
    EXPECT_EQ (best->getPlayedChords().size(), 1u);
    EXPECT_EQ (best->getAllNotes().size(), 3u);
}

TEST_F (AnalyseTest, ASingleFoundNoteRanksTheScalesRootedOnItFirst)
{
    const auto d = getNoteByName ("D");
    Analyse calculator;
    calculator.setNotes ({d});
    calculator.rankScales (true);
    const auto results = calculator.getResults();

    ASSERT_EQ (results.size(), (size_t) std::count_if (MusicDatabase::get().allScales.begin(), MusicDatabase::get().allScales.end(),
                                                       [&] (auto& s) { return s->containsNote (d); }));

    const auto rootedOnD = (size_t) MusicDatabase::get().scaleTypes.size();
    ASSERT_GT (results.size(), rootedOnD);

    // Checks both directions: the first rootedOnD places have D as root and no later place does.
    // With a lone note the root outweighs priority: G Major holds D and has priority 100, but must
    // still come after the D modes with priority 50.
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ (results[i]->getScale()->getRootNote() == d, i < rootedOnD) << i;

    EXPECT_EQ (results.front()->getScale()->getScaleType()->priority, 100);
}

TEST_F (AnalyseTest, RebuildGathersNotesAndChordsFromTheItemsInOrder)
{
    Analyse analyse;
    analyse.addItem (std::make_shared<RecordedItem> (
                         std::vector<NotePtr>{getNoteByName ("D"), getNoteByName ("C"), getNoteByName ("D")}),
                     false);
    analyse.addItem (chordItem ("C maj"), false);
    // The first two adds only store their items; this one rebuilds from all three. The notes give
    // D and C, the repeated D counting once, C maj adds E and G, and G maj adds only B, as its G
    // and D are already there.
    analyse.addItem (chordItem ("G maj"), true);

    juce::StringArray notes;

    for (const auto& n : analyse.getFoundNotes())
        notes.add (n->name);

    EXPECT_EQ (notes.joinIntoString (" "), "D C E G B");
    ASSERT_EQ (analyse.getPlayedChords().size(), 2u);
    EXPECT_EQ (analyse.getPlayedChords()[1]->getChordName(), "G maj");
    EXPECT_FALSE (analyse.getResults().empty());
    EXPECT_EQ (analyse.getLastItem(), analyse.getItems().back());

    // Clearing drops the notes and the ranking but leaves the three items, so a later rebuild can
    // derive everything again.
    analyse.clear (true);
    EXPECT_TRUE (analyse.hasNoNotes());
    EXPECT_TRUE (analyse.getResults().empty());
    EXPECT_EQ (analyse.getItems().size(), 3u);
}

TEST_F (AnalyseTest, KeepsAtMostFiveHundredItems)
{
    std::vector<RecordedItemPtr> many;

    for (int i = 0; i < 600; ++i)
        many.push_back (std::make_shared<RecordedItem> (PlayableItem (40 + i % 40, 0.5f)));

    Analyse analyse;

    // One more than the limit: the 501st add pushes out the oldest item, many[0], so many[1]
    // becomes the first.
    for (int i = 0; i < 501; ++i)
        analyse.addItem (many[(size_t) i], false);

    ASSERT_EQ (analyse.getItems().size(), 500u);
    EXPECT_EQ (analyse.getItems().front(), many[1]);
    EXPECT_EQ (analyse.getLastItem(), many[500]);

    // The third argument applies the limit. Of 600 items the last 500 stay, from index 600 - 500 =
    // 100 to 599.
    analyse.setItems (many, false, true);
    ASSERT_EQ (analyse.getItems().size(), 500u);
    EXPECT_EQ (analyse.getItems().front(), many[100]);
    EXPECT_EQ (analyse.getItems().back(), many[599]);

    // Without the limit the list is taken whole.
    analyse.setItems (many, false, false);
    EXPECT_EQ (analyse.getItems().size(), 600u);

    analyse.setItems ({}, false, true);
    EXPECT_TRUE (analyse.hasNoItems());
    EXPECT_EQ (analyse.getLastItem(), nullptr);
}

TEST_F (AnalyseTest, RemovesEveryEntryOfTheVeryItem)
{
    const auto a = chordItem ("C maj");
    const auto b = chordItem ("C maj");
    Analyse analyse;
    analyse.setItems ({a, b, a}, true, true);

    // The items a and b hold the same chord but are separate objects, so removal has to go by
    // identity: both entries of a go in one call and b stays. The single played chord afterwards
    // shows that removal also rebuilds.
    analyse.removeItem (a);

    ASSERT_EQ (analyse.getItems().size(), 1u);
    EXPECT_EQ (analyse.getItems().front(), b);
    EXPECT_EQ (analyse.getPlayedChords().size(), 1u);
}

TEST_F (AnalyseTest, TellsListenersWhenTheResultsChange)
{
    struct Row
    {
        const char* what;
        std::function<void (Analyse&)> action;
        int messages;
    };

    const auto item = chordItem ("C maj");

    // Clearing and rebuilding tell listeners once unless asked to be silent; storing an item alone
    // tells them nothing. Removing rebuilds even if the item was not in the list, hence one
    // message for the absent item.
    const Row rows[] = {
        {"clear silently", [] (Analyse& a) { a.clear (true); }, 0},
        {"clear", [] (Analyse& a) { a.clear (false); }, 1},
        {"add without rebuild", [&] (Analyse& a) { a.addItem (item, false); }, 0},
        {"add and rebuild", [&] (Analyse& a) { a.addItem (item, true); }, 1},
        {"rebuild silently", [] (Analyse& a) { a.rebuild (true); }, 0},
        {"remove an absent item", [] (Analyse& a) { a.removeItem (chordItem ("D maj")); }, 1},
        {"set items and rebuild", [&] (Analyse& a) { a.setItems ({item}, true, true); }, 1},
        {"rank silently", [] (Analyse& a) { a.rankScales (true); }, 0},
    };

    for (const auto& row : rows)
    {
        Analyse analyse;
        MessageCounter counter;
        analyse.addActionListener (&counter);

        row.action (analyse);
        deliverMessages();

        EXPECT_EQ (counter.messages.size(), row.messages) << row.what;

        for (const auto& m : counter.messages)
            EXPECT_EQ (m, texts::isRunning());

        // The counter is declared after analyse and so destroyed before it. It has to be taken off
        // the listener list here, or analyse would keep a pointer to a dead object.
        analyse.removeActionListener (&counter);
    }
}

namespace
{
// JUCE keeps only a raw pointer to the current logger, so the destructor has to clear it. That
// leaves no logger set, not the one from before.
struct CapturingLogger : juce::Logger
{
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto xml = juce::parseXML (text);
    EXPECT_NE (xml, nullptr) << text;
    return xml;
}
} // namespace

TEST_F (AnalyseTest, StoredContentRoundTrip)
{
    // A chord named from played pitches, a chord from the catalogue, a single note played twice.
    PlayableItem twice;
    twice.addNote (62, 0.5f, 0.0, 500.0);
    twice.addNote (62, 0.25f, 100.0, 50.0);

    Analyse source;
    source.setItems ({chordItem ("C maj"), std::make_shared<RecordedItem> (analyseChordFromPitches ({52, 60, 67, 71})),
                      std::make_shared<RecordedItem> (twice)},
                     true, true);

    CapturingLogger logger;
    const auto tree = source.toValueTree();
    EXPECT_TRUE (logger.lines.contains ("Analyser:: Analyse TO Tree"));
    EXPECT_EQ (tree.getType().toString(), "AnalyseContent");
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ (tree.getChild (2).getNumChildren(), 2);
    // Velocities are stored as whole MIDI values: 0.5 * 127 = 63.5, which becomes 64.
    EXPECT_EQ ((int) tree.getChild (2).getChild (0).getProperty ("velocity"), 64);

    const auto xml = tree.createXml();
    // The element a save writes is the tree's, byte for byte.
    EXPECT_EQ (source.toStateXml()->toString(), xml->toString());
    Analyse restored;
    // An item that is there before reading must be gone afterwards: three items are expected, not
    // four.
    restored.addItem (chordItem ("D maj"), false);
    restored.fromStateXml (*xml);

    EXPECT_TRUE (logger.lines.contains ("Analyser:: Analyse FROM State XML"));
    EXPECT_TRUE (logger.lines.contains ("Analyser:: RecordedItem FROM state xml"));

    const auto items = restored.getItems();
    const auto originals = source.getItems();
    ASSERT_EQ (items.size(), 3u);

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (items[i]->getKind(), originals[i]->getKind()) << i;
        EXPECT_EQ (items[i]->getPitches (true), originals[i]->getPitches (true)) << i;
        EXPECT_EQ (items[i]->getProperty ("chordName"), originals[i]->getProperty ("chordName")) << i;
    }

    EXPECT_TRUE (items[2]->isNotes());

    // Reading changes only the items: the caller rebuilds.
    EXPECT_TRUE (restored.hasNoNotes());
    restored.rebuild (true);
    EXPECT_FALSE (restored.getResults().empty());

    // An element of another name is passed over and an item without notes is dropped, so this
    // reading leaves an empty list in place of the three items.
    restored.fromStateXml (*parse ("<AnalyseContent><Other/><PlayableItem/></AnalyseContent>"));
    EXPECT_TRUE (restored.hasNoItems());
}

TEST_F (AnalyseTest, RepeatedStoredItemsReadAsEqualItemsOfTheirOwn)
{
    // The same chord three times around a single note: each comes back as reading it alone gives.
    const juce::String chord ("<PlayableItem><MidiNote number=\"52\" velocity=\"90\"/>"
                              "<MidiNote number=\"60\" velocity=\"100\"/><MidiNote number=\"67\" velocity=\"80\"/>"
                              "<MidiNote number=\"71\" velocity=\"70\"/></PlayableItem>");
    const juce::String note ("<PlayableItem><MidiNote number=\"62\" velocity=\"64\"/></PlayableItem>");

    Analyse alone;
    alone.fromStateXml (*parse ("<AnalyseContent>" + chord + "</AnalyseContent>"));
    ASSERT_EQ (alone.getItems().size(), 1u);
    const auto expected = alone.getItems().front();

    Analyse restored;
    // Covers a repeat directly after its like and one with a different item in between, at indexes
    // 0, 1 and 3.
    restored.fromStateXml (*parse ("<AnalyseContent>" + chord + chord + note + chord + "</AnalyseContent>"));
    const auto items = restored.getItems();
    ASSERT_EQ (items.size(), 4u);
    EXPECT_TRUE (items[2]->isNotes());

    for (const auto i : {0, 1, 3})
    {
        const auto& item = items[(size_t) i];
        ASSERT_TRUE (item->isChord()) << i;
        EXPECT_EQ (item->getPitches (true), expected->getPitches (true)) << i;
        EXPECT_EQ (item->getVelocities(), expected->getVelocities()) << i;
        EXPECT_EQ (item->getProperties(), expected->getProperties()) << i;
        EXPECT_EQ (item->getChord()->getName (true), expected->getChord()->getName (true)) << i;
        EXPECT_EQ (item->getChord()->getVelocities(), expected->getChord()->getVelocities()) << i;
        EXPECT_EQ (item->getChord()->getIntervals(), expected->getChord()->getIntervals()) << i;
    }

    // Items and chords are never shared: a change to one may not reach another.
    EXPECT_NE (items[0], items[1]);
    EXPECT_NE (items[0]->getChord(), items[1]->getChord());
    EXPECT_NE (items[1]->getChord(), items[3]->getChord());
}

TEST_F (AnalyseTest, StoredContentKeepsTheLastFiveHundredItems)
{
    juce::String text ("<AnalyseContent>");

    for (int i = 0; i < 520; ++i)
        text << "<PlayableItem><MidiNote number=\"" << (40 + i % 50) << "\" velocity=\"100\"/></PlayableItem>";

    // The 521st reads its first pitch as 0 and drops the one no key has.
    text << "<PlayableItem><MidiNote number=\"abc\"/><MidiNote number=\"400\"/></PlayableItem></AnalyseContent>";

    Analyse analyse;
    analyse.fromStateXml (*parse (text));
    const auto items = analyse.getItems();

    // 521 items less 500 drops the first 21, indexes 0 to 20. The first one kept was written with
    // i = 21, so its pitch is 61.
    ASSERT_EQ (items.size(), 500u);
    EXPECT_EQ (items.front()->getPitches (true), (std::vector<int>{40 + 21}));
    EXPECT_EQ (items.back()->getPitches (true), (std::vector<int>{0}));
}

TEST_F (AnalyseTest, LegacyItemsAreAppendedUpToTheLimitAndRebuilt)
{
    juce::String text ("<ANALYSE><Other/>");

    for (int i = 0; i < 700; ++i)
        text << "<RecordedItem><NOTES><NOTE pitch=\"" << (i % 12) << "\"/></NOTES></RecordedItem>";

    text << "</ANALYSE>";

    Analyse analyse;
    analyse.readLegacyItems (*parse (text));

    EXPECT_EQ (analyse.getItems().size(), 500u);
    // The pitches run through 0 to 11 over and over, so any 12 neighbouring items hold all twelve
    // notes and the cut at 500 takes none away.
    EXPECT_EQ (analyse.getFoundNotes().size(), 12u);
    EXPECT_FALSE (analyse.getResults().empty());

    Analyse small;
    small.addItem (chordItem ("C maj"), false);
    small.readLegacyItems (*parse ("<ANALYSE><RecordedItem><CHORD type=\"?\"/></RecordedItem>"
                                   "<RecordedItem><NOTES><NOTE pitch=\"2\"/></NOTES></RecordedItem></ANALYSE>"));
    // The chord with the unknown type gives no item, so the list is the old C maj plus one group
    // of notes. Pitch 2 is a D, which joins C, E and G to make four found notes.
    ASSERT_EQ (small.getItems().size(), 2u);
    EXPECT_TRUE (small.getItems()[1]->isNotes());
    EXPECT_EQ (small.getFoundNotes().size(), 4u);
}

// Run under ThreadSanitizer as well: the audio worker records items while the message thread
// reads the results and saves the items.
TEST (TsanAnalyse, RecordingWhileReadingAndSaving)
{
    MusicDatabaseHolder database;
    Analyse analyse;
    // A starting gate: each thread adds one and then waits for 2, so neither begins its loop while
    // the other is still being started.
    std::atomic<int> go{0};
    std::atomic<bool> recorded{false};
    const juce::StringArray names{"C maj", "A min", "F maj", "G 7", "E min", "D min7"};

    std::thread recorder (
        [&]
        {
            ++go;

            while (go.load() < 2)
                std::this_thread::yield();

            for (int i = 0; i < 60; ++i)
                analyse.addItem (std::make_shared<RecordedItem> (getSharedChordByName (names[i % names.size()])), true);

            recorded = true;
        });

    ++go;

    while (go.load() < 2)
        std::this_thread::yield();

    size_t seen = 0;

    // Reads until the recorder is done, then once more, so that the last read always sees results.
    for (bool last = false; ! last;)
    {
        // The flag is read before the results. If it is already true, the last add has finished
        // and this pass sees its ranking; read after them, it could end the loop on a pass that
        // began too early.
        last = recorded.load();

        for (const auto& r : analyse.getResults())
            seen += r->getMatchingNotes().size() + r->getChordsInScale().size();

        seen += (size_t) analyse.toValueTree().getNumChildren();
    }

    recorder.join();

    EXPECT_GT (seen, 0u);
    EXPECT_EQ (analyse.getItems().size(), 60u);
    // Six names over 60 items means ten of each chord; repeats are kept both as items and as
    // played chords.
    EXPECT_EQ (analyse.getPlayedChords().size(), 60u);
}
