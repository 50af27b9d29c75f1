/*
 * Checks how the progression model is saved, loaded, reset and exported, and how a menu index maps
 * to a scale. Helpers build small XML texts, which are parsed and handed to the model, and many
 * results are compared as text. Saving goes from model to value tree to text; loading goes from
 * text to element to model, replaces the whole progression and ends its undo history. Values
 * outside the valid range are expected to be dropped or replaced during loading.
 */
#include "core/settings/SettingsTestSupport.h"
#include "data/ChordSetTables.h"
#include "data/UserChordSets.h"
#include "progression/ExpressionScaleIndex.h"
#include "progression/ProgressionTestSupport.h"
#include "theory/MusicDatabase.h"

#include <climits>

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;

// Uses EXPECT because the fatal macros need a function returning void. After a parse failure the
// result is null, and callers dereference it at once, so the text has to be well formed.
std::unique_ptr<juce::XmlElement> xml (const juce::String& text)
{
    auto element = juce::parseXML (text);
    EXPECT_NE (element, nullptr) << text;
    return element;
}

/** A slot element with its index and the notes of a "PlayableItem" ("" for none, "rest" for a rest). */
juce::String slotXml (int idx, const juce::String& notes = {}, const juce::String& attributes = {})
{
    juce::String item;

    if (notes == "rest")
        item = "<PlayableItem/>";
    else if (notes.isNotEmpty())
    {
        item = "<PlayableItem>";

        // "60 64 67" becomes three MidiNote elements. The numbers are not checked here, which lets
        // tests pass values such as 999.
        for (const auto& n : juce::StringArray::fromTokens (notes, " ", ""))
            item << "<MidiNote number=\"" << n << "\" velocity=\"90\"/>";

        item << "</PlayableItem>";
    }

    // The attributes are inserted as they stand, so callers pass complete name and value pairs
    // with their quotes.
    return "<ProgressionSlot idx=\"" + juce::String (idx) + "\" " + attributes + ">" + item + "</ProgressionSlot>";
}

juce::String patternXml (const juce::String& name, const juce::String& slots)
{
    return "<ProgressionPattern tabName=\"" + name + "\">" + slots + "</ProgressionPattern>";
}

juce::String contentXml (const juce::String& patterns, const juce::String& attributes = {})
{
    return "<ProgressionContent " + attributes + ">" + patterns + "</ProgressionContent>";
}

/** The slots of a pattern in the form of describe(), joined by "|". */
juce::String slotsOf (const Model& model, int tab)
{
    juce::StringArray texts;

    // Empty slots are included, so a missing or shifted slot shows up as a difference in the
    // joined text.
    for (const auto& s : model.getTabSlots (tab, false))
        texts.add (describe (*s));

    return texts.joinIntoString ("|");
}

/** Legacy chord elements, as the older layout stored them. */
juce::String legacyChord()
{
    // The legacy test expects this to read as C maj: pitch 0 with notes 0, 4 and 7 above it.
    return R"(<CHORD type="maj" octave="3"><NOTE pitch="0"/><INTERVALS note0="0" note1="4" note2="7"/></CHORD>)";
}

juce::String repeated (const juce::String& text, int times)
{
    juce::String all;

    for (int i = 0; i < times; ++i)
        all << text;

    return all;
}
} // namespace

//==============================================================================
// Two patterns with a chord, rests, empty slots and a changed setting of every kind come back as
// they were, through the XML text the state document stores.
TEST_F (ProgressionTest, ProgressionRoundTripsThroughItsXml)
{
    ASSERT_TRUE (model.addNewTab (1, "Verse"));
    // Puts rests into the empty slots before index 3. The chord then goes to slot 3, and slots 4
    // to 7 stay empty, so this pattern holds all three kinds of slot.
    model.getUndoManager().perform (new Model::FillEmptySlotsWithRest (model, 3, 1));
    put (model, 1, 3, "C maj");
    put (model, 0, 0, "A min");

    // A chord whose notes carry the smallest velocity that is not silence.
    auto quiet = std::make_shared<Chord> (*slot (1, 3)->getChord());
    // There is one velocity for each note of the triad. The value must come back exactly, as
    // rounding it down to 0 would silence the chord.
    quiet->setVelocities (std::vector<float> (3, 1.0f / 127.0f));
    slot (1, 3)->setChord (quiet);

    auto settings = slot (1, 3)->getState();
    // All 19 settings of a slot get a value here. The duration of two thirds is a float widened to
    // double, because reading rounds to float; a full double would come back slightly different
    // and fail the comparison.
    const std::vector<std::pair<juce::Identifier, juce::var>> changed{
        {slotIds::octave, 4},
        {slotIds::inversion, 1},
        {slotIds::semitoneDelta, -2},
        {slotIds::durationCoefficient, static_cast<double> (2.0f / 3.0f)},
        {slotIds::repeat, 3},
        {slotIds::expressionSetUuid, "0123456789abcdef0123456789abcdef"},
        {slotIds::expressionResolutionId, 200},
        {slotIds::expressionPhrasePlayStyle, 3},
        {slotIds::expressionPhrasePlayMode, 2},
        {slotIds::expressionScaleId, "00000000000000000000000000000001,00000000000000000000000000000002"},
        {slotIds::arpTiming, 18},
        {slotIds::arpPatternId, 8},
        {slotIds::arpNoteLength, 25},
        {slotIds::arpOctaveRange, 4},
        {slotIds::strummingProfileId, 6},
        {slotIds::strummingDirectionId, 4},
        {slotIds::playbackPerformanceMode, 2},
        {slotIds::groupId, 5},
        {slotIds::groupPlaybackBehaviour, 1},
    };

    for (const auto& [id, value] : changed)
        settings.setProperty (id, value, nullptr);

    // Selection, editing position and looping are stored with the content, so they are set before
    // writing and checked after reading.
    model.selectedTabNum = 1;
    model.isEditingTabNum = 1;
    model.isEditingIndex = 3;
    model.isLooping = true;

    const auto text = model.toValueTree().toXmlString();
    const auto written = xml (text);
    ASSERT_EQ (written->getTagName(), "ProgressionContent");
    EXPECT_EQ (written->getStringAttribute ("isLooping"), "1");
    // The 19 settings and two further attributes, counted on the first slot of the first pattern.
    EXPECT_EQ (written->getChildElement (0)->getChildElement (0)->getNumAttributes(), 21);

    // Loads into a second model with its own state, so nothing can seem restored just because it
    // was still there.
    HarvexState otherState;
    Model other (otherState);
    other.getUndoManager().perform (new Model::AddNewTabAction (other));
    // Makes sure there is a history to lose; otherwise the check after loading would hold without
    // the load doing anything.
    ASSERT_TRUE (other.getUndoManager().canUndo());
    MessageLog otherLog;
    other.addActionListener (&otherLog);
    // Discards the messages so far, so that a message found later comes from the load.
    otherLog.take();

    other.initFromXml (*written);

    EXPECT_EQ (tabNames (other), "0:Pattern 1,1:Verse");
    EXPECT_EQ (slotsOf (other, 0), slotsOf (model, 0));
    EXPECT_EQ (slotsOf (other, 1), slotsOf (model, 1));
    EXPECT_TRUE (other.getSlot (0, 1)->isRest());
    EXPECT_TRUE (other.getSlot (4, 1)->isEmpty());
    EXPECT_EQ (other.selectedTabNum.load(), 1);
    EXPECT_EQ (other.isEditingTabNum.load(), 1);
    EXPECT_EQ (other.isEditingIndex.load(), 3);
    EXPECT_TRUE (other.isLooping.load());
    EXPECT_EQ (other.tabCounter.load(), 2);

    const auto read = other.getSlot (3, 1);
    EXPECT_EQ (read->getChord()->getName (false), "C maj");
    EXPECT_EQ (read->getChord()->getPitches (true), slot (1, 3)->getChord()->getPitches (true));

    for (const auto v : read->getChord()->getVelocities())
        EXPECT_EQ (v, 1.0f / 127.0f);

    // Values are compared as text, so a number and the same number read as a string count as
    // equal.
    for (const auto& [id, value] : changed)
        EXPECT_EQ (read->getState()[id].toString(), value.toString()) << id.toString();

    // The undo history addressed the replaced progression; loading ends it.
    EXPECT_FALSE (other.getUndoManager().canUndo());
    EXPECT_TRUE (otherLog.take().contains ("InitFromXML"));
    // Writing the loaded model again must give the same text, which also catches anything the
    // single checks above do not name.
    EXPECT_EQ (other.toValueTree().toXmlString(), text);
    // The log is destroyed before the model, so it has to be unregistered first.
    other.removeActionListener (&otherLog);
}

// The read defaults, except that a slot always gets a length and a count it can play.
TEST_F (ProgressionTest, SlotElementWithoutAttributesReadsItsDefaults)
{
    // The tag is in lower case on purpose: its case does not matter to the reader.
    const auto read = Model::slotFromXml (*xml ("<progressionslot/>"));
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEmpty());

    const auto& s = read->read()->settings;
    // These are not the values of a reset slot, which has octave 3 and performance mode 4; a
    // missing attribute gives 0 for both.
    EXPECT_EQ (s.octave, 0);
    EXPECT_EQ (s.repeat, 1);
    EXPECT_EQ (s.durationCoefficient, 1.0);
    EXPECT_EQ (s.expressionResolutionId, 0);
    EXPECT_EQ (s.arpTiming, 0);
    EXPECT_EQ (s.arpNoteLength, 100);
    EXPECT_EQ (s.arpOctaveRange, 1);
    EXPECT_EQ (s.playbackPerformanceMode, 0);
    EXPECT_EQ (s.groupId, 1);
    EXPECT_EQ (s.groupPlaybackBehaviour, 3);
    EXPECT_EQ (read->getState()[slotIds::expressionSetUuid].toString(), "69a50343283f4a0a8ee85c78739d9f40");
    EXPECT_EQ (read->getState()[slotIds::expressionScaleId].toString(),
               "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451");
    // The state holds all 19 settings even though the element had none of them.
    EXPECT_EQ (read->getState().getNumProperties(), 19);

    EXPECT_EQ (Model::slotFromXml (*xml ("<ProgressionPattern/>")), nullptr);
}

TEST_F (ProgressionTest, SlotTimingAndChordsReadFromOutsideValues)
{
    struct Row
    {
        const char* attributes;
        double duration;
        int repeat;
    };

    // Zero, negative, non-numeric and nan durations become 1, as do repeats below 1 or without a
    // number. The two are judged separately: nan with a repeat of 2 gives 1.0 and 2. The last row
    // shows a valid duration rounded to float.
    for (const auto& row :
         {Row{R"(durationCoefficient="0" repeat="0")", 1.0, 1}, Row{R"(durationCoefficient="-2" repeat="-3")", 1.0, 1},
          Row{R"(durationCoefficient="abc" repeat="x")", 1.0, 1},
          Row{R"(durationCoefficient="nan" repeat="2")", 1.0, 2},
          Row{R"(durationCoefficient="0.333333333333" repeat="4")", (double) 0.333333333333f, 4}})
    {
        // Copies the settings, because the slot they come from is a temporary that ends with this
        // statement.
        const auto s = Model::slotFromXml (*xml (slotXml (0, {}, row.attributes)))->read()->settings;
        EXPECT_EQ (s.durationCoefficient, row.duration) << row.attributes;
        EXPECT_EQ (s.repeat, row.repeat) << row.attributes;
    }

    // One pitch, however often, is that note; no note at all is a rest; the last item decides.
    for (const auto* notes : {"60", "60 60 60"})
    {
        const auto single = Model::slotFromXml (*xml (slotXml (0, notes)));
        ASSERT_FALSE (single->isEmpty()) << notes;
        EXPECT_FALSE (single->isRest()) << notes;
        EXPECT_EQ (single->getChord()->getPitchesOnePerPitchClass(), std::vector<int> ({60})) << notes;
    }
    EXPECT_TRUE (Model::slotFromXml (*xml (slotXml (0, "rest")))->isRest());
    // Notes were given but none lies within 0 to 127, so the slot is empty and not a rest.
    EXPECT_TRUE (Model::slotFromXml (*xml (slotXml (0, "999 -4")))->isEmpty());
    // The second item has no notes, so it turns the slot into a rest despite the two notes of the
    // first.
    EXPECT_TRUE (
        Model::slotFromXml (*xml (R"(<ProgressionSlot><PlayableItem><MidiNote number="60"/>)"
                                  R"(<MidiNote number="64"/></PlayableItem><playableitem/></ProgressionSlot>)"))
            ->isRest());
}

// Outside input is held to the model's shape: 1 to 7 patterns of 8 slots, placed by a valid,
// unique index, and a selection that names a pattern.
TEST_F (ProgressionTest, ReadingHoldsTheProgressionToItsBounds)
{
    CapturedLog captured;

    // Slots 0 to 7 are empty and a ninth element claims index 0 with a chord. It must be dropped,
    // so slot 0 is expected to be empty below.
    const auto nineSlots = []
    {
        juce::String slots;

        for (int i = 0; i < 9; ++i)
            slots << slotXml (i < 8 ? i : 0, i == 8 ? "62 65 69" : "");

        return slots;
    }();

    // Nine patterns are offered, two more than fit. "Odd" has index 5 twice and the indices -1 and
    // 8 just outside the range, and the "More" patterns have no slots at all.
    model.initFromXml (
        *xml (contentXml (patternXml ("Nine", nineSlots) +
                              patternXml ("Odd", slotXml (5, "60 64 67") + slotXml (5, "62 65 69") +
                                                     slotXml (-1, "60 64 67") + slotXml (8, "60 64 67")) +
                              repeated (patternXml ("More", ""), 7),
                          R"(selectedTabNum="5" isEditingTabNum="1" isEditingIndex="9")")));

    EXPECT_EQ (model.getNumTabs(), 7);
    EXPECT_TRUE (captured.contains ("too many patterns"));

    int slotWarnings = 0;

    // Counts exact lines, since the warning is due once, for the pattern with nine slots. Patterns
    // with fewer than eight are filled up without it.
    for (const auto& line : captured.lines)
        slotWarnings += line == "[WARN]ProgressionModel:: tab from xml, num of slots error" ? 1 : 0;

    EXPECT_EQ (slotWarnings, 1);
    EXPECT_TRUE (model.getSlot (0, 0)->isEmpty());

    // Only the first slot at index 5 counts; the others are dropped.
    EXPECT_EQ (model.getSlot (5, 1)->getChord()->getName (false), "C maj");
    EXPECT_TRUE (captured.contains ("slot index repeated: 5"));
    EXPECT_TRUE (captured.contains ("slot index out of range: -1"));
    EXPECT_TRUE (captured.contains ("slot index out of range: 8"));

    for (const auto& tab : model.getTabs())
    {
        ASSERT_EQ (tab->slots.size(), 8u);

        for (int i = 0; i < 8; ++i)
        {
            // Position, slot index and tab index have to agree for slots that were read and slots
            // that were added alike.
            EXPECT_EQ (tab->slots[static_cast<size_t> (i)]->slotIdx, i);
            EXPECT_EQ (tab->slots[static_cast<size_t> (i)]->tabIdx.load(), tab->tabIdx.load());
        }
    }

    EXPECT_EQ (model.selectedTabNum.load(), 5);
    // Pattern 1 exists but slot index 9 does not, so both halves of the editing position are
    // dropped.
    EXPECT_EQ (model.isEditingTabNum.load(), -1);
    EXPECT_EQ (model.isEditingIndex.load(), -1);

    struct Row
    {
        const char* attributes;
        int selected, editingTab, editingSlot;
    };

    // With two patterns, a selection of 5 becomes 1, the last one, and -3 becomes 0. The editing
    // position is kept whole or dropped whole: pattern 2 with slot 0 gives -1 and -1.
    for (const auto& row : {Row{R"(selectedTabNum="5")", 1, -1, -1},
                            Row{R"(selectedTabNum="-3" isEditingTabNum="1" isEditingIndex="7")", 0, 1, 7},
                            Row{R"(isEditingTabNum="2" isEditingIndex="0")", 0, -1, -1},
                            Row{R"(isEditingTabNum="-1" isEditingIndex="4")", 0, -1, -1}})
    {
        model.initFromXml (*xml (contentXml (patternXml ("A", "") + patternXml ("B", ""), row.attributes)));
        EXPECT_EQ (model.selectedTabNum.load(), row.selected) << row.attributes;
        EXPECT_EQ (model.isEditingTabNum.load(), row.editingTab) << row.attributes;
        EXPECT_EQ (model.isEditingIndex.load(), row.editingSlot) << row.attributes;
    }

    // No pattern at all gives the model the one pattern it always has; another tag changes nothing.
    model.initFromXml (*xml (contentXml ("<Other/>")));
    EXPECT_EQ (tabNames (model), "0:Pattern 1");
    EXPECT_EQ (model.getTabSlots (0, false).size(), 8u);

    // A pattern element is not progression content; had it been read, the tab would now be called
    // X.
    model.initFromXml (*xml (patternXml ("X", "")));
    EXPECT_EQ (tabNames (model), "0:Pattern 1");
    EXPECT_EQ (model.tabFromXml (*xml ("<ProgressionSlot/>")), nullptr);
}

//==============================================================================
TEST_F (ProgressionTest, LegacyLayoutFillsEightSlotsPerPattern)
{
    CapturedLog captured;

    // 20 chords split into 8, 8 and 4, so the last one is slot 3 of pattern 2 and slot 4 is the
    // first empty one.
    model.initFromOldXml (*xml ("<PROGRESSION>" + repeated (legacyChord(), 20) + "</PROGRESSION>"));
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2,2:Pattern 3");
    EXPECT_EQ (model.getTabSlots (0, true).size(), 8u);
    EXPECT_EQ (model.getTabSlots (1, true).size(), 8u);
    EXPECT_EQ (model.getTabSlots (2, true).size(), 4u);
    EXPECT_EQ (model.getSlot (3, 2)->getChord()->getName (false), "C maj");
    EXPECT_TRUE (model.getSlot (4, 2)->isEmpty());
    EXPECT_EQ (model.tabCounter.load(), 3);
    EXPECT_FALSE (model.getUndoManager().canUndo());
    EXPECT_TRUE (captured.contains ("ProgressionModel:: -- init from XML, old state with a CHORD"));

    // An "EMPTY" before a chord becomes a rest; one after it stays empty; other children take no slot.
    model.selectedTabNum = 2;
    // The model is still set to pattern 2 here, which will not exist after loading, so the
    // selection has to return to 0. The "empty" in lower case is recognised too.
    model.initFromOldXml (*xml ("<PROGRESSION><EMPTY/><Other/>" + legacyChord() + "<empty/></PROGRESSION>"));
    EXPECT_EQ (tabNames (model), "0:Pattern 1");
    EXPECT_TRUE (model.getSlot (0, 0)->isRest());
    EXPECT_EQ (model.getSlot (1, 0)->getChord()->getName (false), "C maj");
    EXPECT_TRUE (model.getSlot (2, 0)->isEmpty());
    EXPECT_EQ (model.selectedTabNum.load(), 0);
    EXPECT_TRUE (captured.contains ("ProgressionModel:: -- init from XML, old state with a EMPTY"));

    // 60 items fill seven patterns; the last four have no pattern left.
    model.initFromOldXml (*xml ("<PROGRESSION>" + repeated ("<EMPTY/>", 55) + legacyChord() +
                                repeated (legacyChord(), 4) + "</PROGRESSION>"));
    // There is room for 7 times 8, that is 56 items. The 55 leading ones become rests, because a
    // chord follows as item 56; it lands in slot 7 of pattern 6.
    EXPECT_EQ (model.getNumTabs(), 7);
    EXPECT_EQ (model.getTab (6)->tabName, "Pattern 7");
    EXPECT_EQ (model.getTabSlots (6, true).size(), 8u);
    EXPECT_TRUE (model.getSlot (6, 6)->isRest());
    EXPECT_FALSE (model.getSlot (7, 6)->isRest());

    // A chord that cannot be read leaves its slot empty and fills nothing.
    model.initFromOldXml (*xml ("<PROGRESSION><EMPTY/><CHORD/></PROGRESSION>"));
    EXPECT_TRUE (model.getSlot (0, 0)->isEmpty());
    EXPECT_TRUE (model.getSlot (1, 0)->isEmpty());
}

TEST_F (ProgressionTest, ResetLeavesOneEmptyPatternAsOneUndoableStep)
{
    model.getUndoManager().perform (new Model::AddNewTabAction (model));
    model.getUndoManager().perform (new Model::AddNewTabAction (model));
    put (model, 0, 2, "C maj");
    put (model, 2, 0, "A min");
    model.getTab (0)->tabName = "Mine";
    model.selectedTabNum = 2;
    // Drops the messages of the preparation, so the check below sees what the reset sends first.
    log.take();

    model.reset (true);

    EXPECT_EQ (tabNames (model), "0:Pattern 1");
    EXPECT_TRUE (model.isTabEmpty (0));
    EXPECT_EQ (model.selectedTabNum.load(), 0);
    EXPECT_EQ (model.tabCounter.load(), 1);
    EXPECT_TRUE (log.take().startsWith ("SelectedTabNum"));

    // The one undo has to bring back the removed patterns together with their chords.
    ASSERT_TRUE (model.getUndoManager().undo());
    EXPECT_EQ (model.getNumTabs(), 3);
    EXPECT_EQ (model.getSlot (2, 0)->getChord()->getName (false), "C maj");
    EXPECT_EQ (model.getSlot (0, 2)->getChord()->getName (false), "A min");
}

//==============================================================================
TEST (ExpressionScaleIndex, CountsScaleTypesFastestAndKeepsToTheMenu)
{
    MusicDatabaseHolder database;
    const auto& types = MusicDatabase::get().scaleTypes;
    const auto& notes = allNotes();
    // An empty list would make the lookups below read past its end.
    ASSERT_FALSE (types.empty());
    const auto t = static_cast<int> (types.size());

    // The index starts at 1 and equals note times t plus type plus 1. With t types, index t is the
    // last type of the first note and t + 1 the first type of the second.
    const auto scale = [&] (size_t note, size_t type) { return ScaleId{notes[note]->uuid, types[type]->uuid}; };

    EXPECT_EQ (scaleIdFromIndex (1), scale (0, 0));
    EXPECT_EQ (scaleIdFromIndex (2), scale (0, 1));
    EXPECT_EQ (scaleIdFromIndex (t), scale (0, static_cast<size_t> (t - 1)));
    EXPECT_EQ (scaleIdFromIndex (t + 1), scale (1, 0));
    EXPECT_EQ (scaleIdFromIndex (12 * t), scale (11, static_cast<size_t> (t - 1)));

    // Anything outside 1 to 12 * t falls back to the first scale. INT_MIN is included because
    // subtracting 1 from it before the range check would overflow.
    for (const auto outside : {0, -5, INT_MIN, 12 * t + 1, INT_MAX})
        EXPECT_EQ (scaleIdFromIndex (outside), scale (0, 0)) << outside;
}

//==============================================================================
TEST_F (ProgressionTest, ExportGivesOneChordSetPerPatternWithChords)
{
    EXPECT_TRUE (model.exportChordSets().empty());

    model.getUndoManager().perform (new Model::AddNewTabAction (model));
    model.getUndoManager().perform (new Model::AddNewTabAction (model));
    // Pattern 0 gets two chords with a gap between them, pattern 1 stays empty and pattern 2 gets
    // rests in slots 0 and 1.
    put (model, 0, 0, "A min");
    put (model, 0, 5, "C maj");
    model.getUndoManager().perform (new Model::FillEmptySlotsWithRest (model, 2, 2));

    // C major voiced at 48, 52, 55.
    auto low = std::make_shared<Chord> (*slot (0, 5)->getChord());
    // The octave is changed on a copy, which then replaces the slot's chord, so the object the
    // slot held stays as it was.
    low->setOctaveAndInversion (2, 0);
    slot (0, 5)->setChord (low);
    ASSERT_EQ (low->getPitches (true), (std::vector<int>{48, 52, 55}));

    const auto sets = model.exportChordSets();
    ASSERT_EQ (sets.size(), 2u);
    // The number in the key counts the exported sets, not the patterns: pattern 1 is empty and
    // skipped, so Pattern 3 gets 2. The skipped pattern has an empty key.
    EXPECT_EQ (sets.begin()->first, "1-Pattern 1");
    EXPECT_EQ (std::next (sets.begin())->first, "2-Pattern 3");
    EXPECT_EQ (model.exportKeyOfTab (2), "2-Pattern 3");
    EXPECT_EQ (model.exportKeyOfTab (1), "");

    const auto& first = *sets.at ("1-Pattern 1");
    EXPECT_EQ (first.getTagName(), "CHORDSET");
    EXPECT_EQ (first.getStringAttribute ("version"), "2");
    // Empty slots leave no element, so the chord from slot 5 is the second child.
    EXPECT_EQ (first.getNumChildElements(), 2);
    const auto* chord = first.getChildElement (1);
    ASSERT_EQ (chord->getNumChildElements(), 3);
    EXPECT_EQ (chord->getChildElement (0)->getStringAttribute ("MIDI"), "48");
    EXPECT_EQ (chord->getChildElement (1)->getStringAttribute ("MIDI"), "52");
    EXPECT_EQ (chord->getChildElement (2)->getStringAttribute ("MIDI"), "55");

    const auto& rests = *sets.at ("2-Pattern 3");
    // Rests are exported as elements without notes, so a pattern of rests alone still gives a set.
    EXPECT_EQ (rests.getNumChildElements(), 2);
    EXPECT_EQ (rests.getChildElement (0)->getNumChildElements(), 0);

    // Read back as a user set the chord sounds 12, 8 and 5 semitones below middle C.
    ChordSetTables tables;
    // The reader takes ownership of the element, so it gets a copy and the exported one stays
    // usable for the checks below.
    readUserChordSet (tables, std::make_unique<juce::XmlElement> (first), ".", "Mine", 10000);
    ASSERT_EQ (tables.userSets.count (10000), 1u);
    // Entry 1 is the C major chord: 48, 52 and 55 less 60 give -12, -8 and -5.
    EXPECT_EQ (tables.userSets.at (10000)->voicings.at (1)->intervals, (std::vector<int>{-12, -8, -5}));
    EXPECT_EQ (tables.userSetsByUuid.at (juce::Uuid (first.getStringAttribute ("uuid").removeCharacters ("-"))),
               10000);

    // Every export is a new set.
    const auto again = model.exportChordSets();
    EXPECT_NE (again.at ("1-Pattern 1")->getStringAttribute ("uuid"), first.getStringAttribute ("uuid"));
}
