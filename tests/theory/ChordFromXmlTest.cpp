/*
 * Checks how a stored chord element is turned back into a chord, first through chordFromXml and
 * then through the smaller readers for intervals, voicings and single notes. The fixture parses a
 * text and hands the element on, and the tests compare the name, sounding pitches, notes and
 * voicing of the result. Damaged elements either still give a chord from what is left or give null
 * and a log line, which CapturingLogger picks up.
 */
#include "theory/ChordFromXml.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordElementReaders.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

/** Collects log lines while it lives. */
struct CapturingLogger : juce::Logger
{
    // JUCE has one current logger for the whole program. The destructor sets none instead of
    // restoring an earlier one, so two of these must not overlap: the end of the inner one would
    // leave the outer one without messages.
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// The chord's own INTERVALS are stored out of order (7, 0, 4), and the VOICING holds a second
// INTERVALS element in order, so a test can tell sorting from plain copying.
const char* const fullChord = R"(
<CHORD type="maj" octave="3" inversionIndex="1">
  <NOTE pitch="0"/>
  <NOTES><NOTE pitch="0"/><NOTE pitch="4"/><NOTE pitch="7"/></NOTES>
  <VOICINGNOTES><NOTE pitch="0"/><NOTE pitch="4"/><NOTE pitch="7"/></VOICINGNOTES>
  <VOICING type="chord" relativePitch="0"><INTERVALS 0="0" 1="4" 2="7"/></VOICING>
  <INTERVALS note0="7" note1="0" note2="4"/>
</CHORD>)";

using harvex::test::noteNames;

class ChordFromXmlTest : public ::testing::Test
{
protected:
    // Malformed text is recorded as a failure but does not stop the test here, since a gtest
    // ASSERT cannot be used in a function that returns a value. The empty pointer then keeps the
    // null element from being dereferenced.
    ChordPtr read (const juce::String& text)
    {
        const auto xml = juce::parseXML (text);
        EXPECT_NE (xml, nullptr) << text;
        return xml != nullptr ? chordFromXml (*xml) : ChordPtr();
    }

    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ChordFromXmlTest, FullElement)
{
    const auto c = read (fullChord);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getChordName(), "C maj");
    EXPECT_EQ (c->getType(), getChordTypeByName ("maj"));
    EXPECT_EQ (c->getIntervals(), (Pitches{0, 4, 7}));
    // Octave 3 puts the root C at 60, so the chord is 60, 64, 67. Inversion 1 lifts the lowest
    // pitch by an octave, 60 to 72, which leaves 64, 67, 72.
    EXPECT_EQ (c->getPitches (true), (Pitches{64, 67, 72}));
    EXPECT_EQ (c->getInversion(), 1);
    EXPECT_EQ (noteNames (c->getChordNotes()), "C E G");
    EXPECT_EQ (noteNames (c->getVoicingNotes()), "C E G");
    EXPECT_EQ (c->getVoicing()->kind, "chord");
    EXPECT_EQ (c->getVoicing()->intervals, (Pitches{0, 4, 7}));

    // The tag in other letter case reads the same.
    const auto lower = read (juce::String (fullChord).replace ("CHORD", "chord"));
    ASSERT_NE (lower, nullptr);
    EXPECT_EQ (lower->getPitches (true), (Pitches{64, 67, 72}));

    // The tag has to match as a whole; a longer name that starts with CHORD is refused.
    EXPECT_EQ (read ("<CHORDS type=\"maj\"><NOTE pitch=\"0\"/></CHORDS>"), nullptr);
}

TEST_F (ChordFromXmlTest, RestAndAnalysedTypes)
{
    const auto rest = read (juce::String (fullChord).replace ("type=\"maj\"", "type=\"Rest\""));
    ASSERT_NE (rest, nullptr);
    EXPECT_EQ (rest->getType(), restChordType());
    EXPECT_TRUE (rest->isRest());

    // "?" and unknown names are named by analysing the stored notes.
    for (const auto* type : {"?", "no such type"})
    {
        // The notes D, F, A and the intervals 0, 3, 7 both describe a minor triad on D. With the
        // root at 62 in octave 3 it sounds 62, 65, 69.
        const auto c = read (R"(<CHORD type=")" + juce::String (type) + R"(" octave="3">
            <NOTE pitch="2"/><NOTES><NOTE pitch="2"/><NOTE pitch="5"/><NOTE pitch="9"/></NOTES>
            <INTERVALS note0="0" note1="3" note2="7"/></CHORD>)");
        ASSERT_NE (c, nullptr) << type;
        EXPECT_EQ (c->getChordName(), "D min") << type;
        EXPECT_EQ (c->getPitches (true), (Pitches{62, 65, 69})) << type;
    }
}

TEST_F (ChordFromXmlTest, DamagedElements)
{
    // When name is null the loop leaves the row early, so its pitches and chordNotes are not
    // compared.
    struct Row
    {
        const char* what;
        const char* xml;
        const char* name; // nullptr: no chord
        Pitches pitches;
        const char* chordNotes;
    };

    // Two results need working out. In "C C C" only pitch 44 is dropped, because a missing pitch
    // and the text "x" both read as 0, which is C. In the last row the second NOTE makes the root
    // A, at 72 + 9 = 81 in octave 4, and the second INTERVALS 0, 3, 7 give 81, 84, 88.
    const Row rows[] = {
        // No VOICING: a "chord" voicing of the intervals on the root, so it sounds D F# A, not C E G.
        {"no voicing",
         R"(<CHORD type="maj" octave="3"><NOTE pitch="2"/><INTERVALS note0="0" note1="4" note2="7"/></CHORD>)",
         "D maj",
         {62, 66, 69},
         ""},
        {"no root",
         R"(<CHORD type="maj" octave="3"><INTERVALS note0="0" note1="4" note2="7"/></CHORD>)",
         nullptr,
         {},
         ""},
        {"root naming no note", R"(<CHORD type="maj"><NOTE pitch="12"/></CHORD>)", nullptr, {}, ""},
        {"no type and nothing to analyse", R"(<CHORD type="?"><NOTE pitch="0"/></CHORD>)", nullptr, {}, ""},
        {"no type attribute, no intervals", R"(<CHORD><NOTE pitch="0"/></CHORD>)", nullptr, {}, ""},
        {"notes naming no note are dropped",
         R"(<CHORD type="maj" octave="3"><NOTE pitch="0"/><NOTES><NOTE pitch="0"/><NOTE pitch="44"/><NOTE/><NOTE pitch="x"/></NOTES>
            <INTERVALS note0="0" note1="4" note2="7"/></CHORD>)",
         "C maj",
         {60, 64, 67},
         "C C C"},
        // Numbers beyond any chord are limited instead of overflowing; nothing sounds that high.
        {"huge octave",
         R"(<CHORD type="maj" octave="99999999999999999999" inversionIndex="-2147483648"><NOTE pitch="0"/>
            <INTERVALS note0="2147483647" note1="0" note2="4"/></CHORD>)",
         "C maj",
         {},
         ""},
        {"later children replace earlier ones",
         R"(<CHORD type="min" octave="4"><NOTE pitch="0"/><NOTE pitch="9"/><INTERVALS note0="1"/><INTERVALS note0="0" note1="3" note2="7"/></CHORD>)",
         "A min",
         {81, 84, 88},
         ""},
    };

    for (const auto& r : rows)
    {
        // Made anew for each row, so a message from an earlier row cannot satisfy the check below.
        CapturingLogger logger;
        const auto c = read (r.xml);

        if (r.name == nullptr)
        {
            EXPECT_EQ (c, nullptr) << r.what;
            EXPECT_TRUE (logger.lines.joinIntoString ("\n").contains ("gives no chord")) << r.what;
            continue;
        }

        ASSERT_NE (c, nullptr) << r.what;
        EXPECT_EQ (c->getChordName(), r.name) << r.what;
        EXPECT_EQ (c->getPitches (true), r.pitches) << r.what;
        EXPECT_EQ (noteNames (c->getChordNotes()), r.chordNotes) << r.what;
        // Holds for the rows without a VOICING element too: a chord that was read has a voicing in
        // each case.
        ASSERT_NE (c->getVoicing(), nullptr) << r.what;
    }
}

TEST_F (ChordFromXmlTest, ElementReaders)
{
    // The parsed element lives only until the end of the statement that uses it, so what a reader
    // returns must not refer back into it.
    const auto element = [] (const char* text) { return juce::parseXML (text); };

    // Attributes by index: a missing index reads 0, an unrelated attribute still counts.
    EXPECT_EQ (intervalsFromXml (*element (R"(<INTERVALS note0="5" note1="9" other="x"/>)")), (Pitches{5, 9, 0}));
    EXPECT_EQ (intervalsFromXml (*element (R"(<intervals note0="-3"/>)")), (Pitches{-3}));
    EXPECT_TRUE (intervalsFromXml (*element (R"(<NOTES note0="5"/>)")).empty());

    const auto v = voicingFromXml (
        *element (R"(<VOICING relativePitch="48"><INTERVALS 0="1" 1="2"/><INTERVALS 0="3"/></VOICING>)"));
    ASSERT_NE (v, nullptr);
    EXPECT_EQ (v->kind, "");
    EXPECT_EQ (v->relativePitch, 48);
    EXPECT_EQ (v->transposition, 0);
    // The intervals of both INTERVALS children are joined in document order.
    EXPECT_EQ (v->intervals, (Pitches{1, 2, 3}));
    EXPECT_EQ (voicingFromXml (*element ("<VOICINGS/>")), nullptr);

    // -1 is a valid value that means the silent note, while -2 names nothing. A missing pitch
    // reads as 0 and so gives C.
    EXPECT_EQ (noteFromPitch (*element (R"(<NOTE pitch="-1"/>)")), silentNote());
    EXPECT_EQ (noteFromPitch (*element (R"(<note pitch="11"/>)")), getNoteByName ("B"));
    EXPECT_EQ (noteFromPitch (*element ("<NOTE/>")), getNoteByName ("C"));
    EXPECT_EQ (noteFromPitch (*element (R"(<NOTE pitch="-2"/>)")), nullptr);
    EXPECT_EQ (noteFromPitch (*element (R"(<NOTES pitch="0"/>)")), nullptr);

    // Far more intervals than MIDI has pitches are cut off.
    juce::XmlElement many ("INTERVALS");

    for (int i = 0; i < 1000; ++i)
        many.setAttribute ("note" + juce::String (i), i);

    // Created after the element is filled, so a line found below comes from the reader.
    CapturingLogger logger;
    // MIDI pitches run from 0 to 127, so 128 of the 1000 values are kept, and the cut must leave a
    // log line.
    EXPECT_EQ (intervalsFromXml (many).size(), 128u);
    EXPECT_FALSE (logger.lines.isEmpty());
}
