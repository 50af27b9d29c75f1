/*
 * Checks the optional chord value that the state stores as JSON text, and the setters that write
 * it. The first tests go through the VariantConverter in both directions, including text that is
 * malformed in part or as a whole, then cover equality and copying. The later ones write through
 * TriggerState and ModulationState, where equality decides whether a new value replaces the old
 * one, and a change in the stored text decides whether listeners hear of it. Counter records those
 * notifications.
 */
#include "core/state/HarvexState.h"
#include "theory/PlayableItem.h"

#include <gtest/gtest.h>

using harvex::PlayableItem;

namespace
{
using Converter = juce::VariantConverter<OptionalPlayableItem>;

PlayableItem cMajor (float velocity)
{
    return PlayableItem ({60, 64, 67}, velocity);
}

struct ReadCase
{
    const char* name;
    juce::String stored;
    std::vector<int> pitches; // empty: reads as the empty value
};

struct Counter : harvex::HarvexState::StateListener
{
    void stateChanged (const juce::Identifier&, const juce::Identifier&) override { ++count; }
    int count = 0;
};
} // namespace

TEST (OptionalPlayableItem, StoredFormIsJsonOfPitchesAndVelocities)
{
    const auto stored = Converter::toVar (OptionalPlayableItem (cMajor (1.0f)));
    ASSERT_TRUE (stored.isString());
    const auto parsed = juce::JSON::parse (stored.toString());
    EXPECT_EQ (juce::JSON::toString (parsed["midiNotes"], true), "[60, 64, 67]");
    // Velocities are stored as whole numbers up to 127, so 1.0 becomes 127.
    EXPECT_EQ (juce::JSON::toString (parsed["velocities"], true), "[127, 127, 127]");

    const auto back = Converter::fromVar (stored);
    ASSERT_FALSE (back.isEmpty());
    const auto notes = back.get()->getMidiNotes();
    ASSERT_EQ (notes.size(), 3u);
    for (const auto& n : notes)
    {
        EXPECT_EQ (n.velocity, 1.0f);
        // Start and duration aren't part of the stored form. Notes read back get a start of 0 and
        // a duration of 500.
        EXPECT_EQ (n.getStart(), 0.0);
        EXPECT_EQ (n.getDuration(), 500.0);
    }

    const auto half = Converter::fromVar (Converter::toVar (OptionalPlayableItem (cMajor (0.5f))));
    // The round trip isn't exact: 0.5 * 127 = 63.5 is stored as 64 and comes back as 64 / 127,
    // about 0.504.
    EXPECT_EQ (half.get()->getMidiNoteAt (0).velocity, (float) (64 / 127.0));

    // The empty value is stored as an object without properties, not as empty text or a missing
    // value.
    EXPECT_EQ (juce::JSON::parse (Converter::toVar ({}).toString()).getDynamicObject()->getProperties().size(), 0);
}

class OptionalPlayableItemRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P (OptionalPlayableItemRead, MalformedTextReadsAsEmpty)
{
    const auto& c = GetParam();
    const auto value = Converter::fromVar (c.stored);
    if (c.pitches.empty())
    {
        EXPECT_TRUE (value.isEmpty());
        // An empty value has no item to ask for pitches, so the check ends here.
        return;
    }
    ASSERT_FALSE (value.isEmpty());
    EXPECT_EQ (value.get()->getPitches (true), c.pitches);
}

// Notes and velocities pair up by index. A wrong type anywhere, such as the text "60" or the
// fraction 0.5, empties the whole value, while a pitch out of range or a note without a velocity
// loses only that note. Surplus velocities are ignored, and a huge velocity doesn't cost its note:
// 62 survives with 99999999999.
INSTANTIATE_TEST_SUITE_P (
    Table, OptionalPlayableItemRead,
    testing::Values (ReadCase{"emptyObject", "{}", {}}, ReadCase{"emptyText", "", {}},
                     ReadCase{"notJson", "midiNotes: 60", {}}, ReadCase{"array", "[60, 64]", {}},
                     ReadCase{"onlyNotes", "{\"midiNotes\": [60]}", {}},
                     ReadCase{"fraction", "{\"midiNotes\": [60], \"velocities\": [0.5]}", {}},
                     ReadCase{"text", "{\"midiNotes\": [\"60\"], \"velocities\": [100]}", {}},
                     ReadCase{"notArrays", "{\"midiNotes\": 60, \"velocities\": 100}", {}},
                     ReadCase{"pitchOutOfRange", "{\"midiNotes\": [60, 200], \"velocities\": [100, 100]}", {60}},
                     ReadCase{
                         "hugeNumbers", "{\"midiNotes\": [99999999999, 62], \"velocities\": [1, 99999999999]}", {62}},
                     ReadCase{"extraVelocities", "{\"midiNotes\": [60], \"velocities\": [100, 20]}", {60}},
                     ReadCase{"missingVelocities", "{\"midiNotes\": [60, 64], \"velocities\": [100]}", {60}}),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (OptionalPlayableItem, EqualityIgnoresTimesAndProperties)
{
    PlayableItem a, b;
    a.addNote (60, 0.5f, 0.0, 500.0);
    b.addNote (60, 0.5f, 120.0, 20.0);
    b.setProperty ("chordName", "C");
    EXPECT_TRUE (OptionalPlayableItem (a) == OptionalPlayableItem (b));

    // The number of notes at a key counts, even when the added note repeats pitch and velocity.
    b.addNote (60, 0.5f, 0.0, 500.0); // two notes at the key
    EXPECT_FALSE (OptionalPlayableItem (a) == OptionalPlayableItem (b));
    EXPECT_FALSE (OptionalPlayableItem (a) == OptionalPlayableItem (PlayableItem (60, 0.6f)));
    EXPECT_FALSE (OptionalPlayableItem (a) == OptionalPlayableItem());
    EXPECT_TRUE (OptionalPlayableItem() == OptionalPlayableItem());
}

TEST (OptionalPlayableItem, CopiesAreDeep)
{
    OptionalPlayableItem original (cMajor (1.0f));
    OptionalPlayableItem copy (original);
    // Different pointers with equal contents: each copy owns its item.
    EXPECT_NE (copy.get(), original.get());
    EXPECT_TRUE (copy == original);

    auto& self = copy;
    // Assigning a value to itself must keep it. An assignment that dropped the old item before
    // copying would lose it here.
    copy = self;
    EXPECT_TRUE (copy == original);

    copy = OptionalPlayableItem();
    EXPECT_TRUE (copy.isEmpty());
    EXPECT_FALSE (original.isEmpty());
}

TEST (TriggerState, LastPlayableItemFollowsTheWriteRule)
{
    harvex::HarvexState state;
    Counter changes;
    state.addStateListener (&changes, state.triggerState);
    auto& trigger = state.triggerState;

    // The empty value into the absent property makes it present, as the text of an empty object.
    trigger.setLastPlayableItem (nullptr);
    // An absent property and a stored empty value differ, so this first write counts as a change
    // though both read as null.
    EXPECT_EQ (changes.count, 1);
    EXPECT_EQ (
        juce::JSON::parse (trigger.tree["lastPlayableItem"].toString()).getDynamicObject()->getProperties().size(), 0);

    auto item = cMajor (1.0f);
    trigger.setLastPlayableItem (&item);
    EXPECT_EQ (changes.count, 2);

    // Same pitches and velocities at other times: nothing changes.
    PlayableItem later;
    for (int p : {60, 64, 67})
        later.addNote (p, 1.0f, 960.0, 100.0);
    trigger.setLastPlayableItem (&later);
    EXPECT_EQ (changes.count, 2);
    // The start is still 0, not 960: an equal item isn't stored at all, so the earlier one with
    // its times stays.
    EXPECT_EQ (trigger.getLastPlayableItem()->getMidiNoteAt (0).getStart(), 0.0);

    // Two copies, neither tied to the state.
    auto first = trigger.getLastPlayableItem(), second = trigger.getLastPlayableItem();
    ASSERT_NE (first, nullptr);
    EXPECT_NE (first.get(), second.get());
    // Emptying one returned copy must reach neither the other copy nor the item in the state.
    first->clearNotes();
    EXPECT_EQ (second->getNoteCount (true), 3);
    EXPECT_EQ (trigger.getLastPlayableItem()->getNoteCount (true), 3);

    // A velocity step smaller than the stored form's replaces the value but reaches nobody.
    auto softer = cMajor (1.0f - 0.001f);
    // The velocity 0.999 differs from 1, so the item is replaced. But 0.999 * 127 = 126.87 still
    // rounds to 127, so the stored text is the same and no listener is called.
    trigger.setLastPlayableItem (&softer);
    EXPECT_EQ (changes.count, 2);
    EXPECT_EQ (trigger.getLastPlayableItem()->getMidiNoteAt (0).velocity, 1.0f - 0.001f);

    trigger.setLastPlayableItem (nullptr);
    EXPECT_EQ (changes.count, 3);
    EXPECT_EQ (trigger.getLastPlayableItem(), nullptr);
    // The listener is removed while both objects are alive; changes is destroyed before state.
    state.removeStateListener (&changes, state.triggerState);
}

TEST (ModulationState, NeoRiemannianRowsZeroToTwoOnly)
{
    harvex::HarvexState state;
    auto& modulation = state.modulationState;
    const auto item = cMajor (0.8f);

    // The rows on either side of the valid range 0..2. A write there is dropped without touching
    // the tree, and a read returns null.
    for (int row : {-1, 3})
    {
        modulation.setNeoRiemannianSelectedChord (row, &item);
        EXPECT_EQ (modulation.getNeoRiemannianSelectedChord (row), nullptr);
    }
    EXPECT_EQ (modulation.tree.getNumProperties(), 0);

    modulation.setNeoRiemannianSelectedChord (1, &item);
    // Each row has a property of its own with the row number in its name, so writing row 1 leaves
    // rows 0 and 2 unset.
    EXPECT_EQ (modulation.getNeoRiemannianSelectedChord (0), nullptr);
    ASSERT_NE (modulation.getNeoRiemannianSelectedChord (1), nullptr);
    EXPECT_EQ (modulation.getNeoRiemannianSelectedChord (1)->getPitches (true), (std::vector<int>{60, 64, 67}));
    EXPECT_TRUE (modulation.tree.hasProperty ("neoRiemannian1SelectedChord"));
    EXPECT_TRUE (modulation.neoRiemannian2SelectedChord.isUsingDefault());
}
