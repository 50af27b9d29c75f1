/*
 * Checks how stored expression sets are replayed with the notes of a live chord. Each test builds
 * a small set, registers it through PhraseRig, applies the transform with the set's uuid and
 * compares the resulting pitches, in places also times and velocities. The rhythm and groove sets
 * put the chord's own notes on the stored events, while the phrase and bass sets carry stored
 * notes into a scale taken from the chord name or from the selected scale. The last test also
 * requires that repeated applies do not allocate.
 */
#include "core/HarvexAudioProcessor.h"
#include "engine/transforms/ExpressionTransform.h"
#include "support/AllocationCounter.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <vector>

using harvex::EngineItem;
using harvex::ExpressionSet;
using harvex::TransformerParameters;

namespace
{
// Events: {note index, velocity, position, duration} in the set's 480 ticks per beat.
struct EventSpec
{
    int noteIndex, velocity, position, duration;
};

// Builds a set four beats long: lastPosition 1920 at 480 ticks per beat. An event's noteIndex is a
// position in notes, so index 2 of {60, 64, 67} means 67. Name and subfolder are fixed, which
// leaves the folder to tell two sets in one rig apart.
std::shared_ptr<ExpressionSet> makeSet (const char* folder, std::vector<int> notes, std::vector<EventSpec> events,
                                        int octaveDiff, const char* scaleName = "C Major scale")
{
    auto set = std::make_shared<ExpressionSet>();
    set->folder = folder;
    set->subfolder = "Test";
    set->name = "Test";
    // A default juce::Uuid is a fresh random id, not a null one, so each set gets its own.
    set->uuid = juce::Uuid();
    set->octaveDiff = octaveDiff;
    set->data.ticksPerBeat = 480;
    set->data.lastPosition = 1920;
    for (auto n : notes)
        set->data.allNotes.push_back (n);
    for (const auto& e : events)
    {
        harvex::ExpressionEvent ev;
        ev.noteIndex = e.noteIndex;
        ev.velocity = e.velocity;
        ev.position = e.position;
        ev.duration = e.duration;
        set->data.events.push_back (ev);
    }
    set->scaleId = harvex::getScaleByName (scaleName)->getScaleId();
    return set;
}

// The member order matters: the manager reference comes from the processor, and the transform is
// built on that manager. Members are initialised as declared, so the processor has to stay first.
struct PhraseRig
{
    // Ids start at 1 and follow the number of sets already stored. The rebuild comes last, once
    // both tables hold the set, because that call is what hands the tables to the transform.
    juce::Uuid add (const std::shared_ptr<ExpressionSet>& set)
    {
        tables.expressionSetsById[(int) tables.expressionSetsById.size() + 1] = set;
        tables.expressionSetsByName[set->getNameKey()] = set;
        transform.rebuildPhraseBook (tables);
        return set->uuid;
    }

    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    harvex::HarvexManager& manager = processor.getManager();
    harvex::ExpressionTransform transform{manager};
    harvex::ExpressionTables tables;
};

// Without a scale name selectedScale keeps its default, which suits the mode 1 tests, where the
// chord name supplies the scale.
TransformerParameters parametersFor (const juce::Uuid& uuid, int resolution, int style, int mode,
                                     const char* scale = nullptr)
{
    TransformerParameters p;
    p.expressionSetUuid = uuid;
    p.expressionResolutionId = resolution;
    p.expressionPhrasePlayStyle = style;
    p.expressionPhrasePlayMode = mode;
    if (scale != nullptr)
        p.selectedScale = harvex::getScaleByName (scale)->getScaleId();
    return p;
}

std::vector<int> pitchesOf (const EngineItem& item)
{
    std::vector<int> out;
    for (int i = 0; i < item.getNoteCount (true); ++i)
        out.push_back (item[i].pitch);
    return out;
}

TEST (ExpressionTransform, RhythmTimingVelocitiesAndExtension)
{
    PhraseRig rig;
    // Three notes, one beat each; octaveDiff -1 plays the chord's own octave.
    const auto uuid = rig.add (makeSet ("Rhythms", {60, 64, 67}, {{0, 127, 0, 480}, {1, 0, 480, 240}, {2, 64, 960, 480}}, -1));

    EngineItem chord, result;
    chord.addNote (48, 0.7f);
    chord.addNote (52, 0.5f);
    chord.addNote (55, 0.5f);
    chord.addNote (59, 0.5f);

    // Resolution is a speed in percent, so times scale by 100 / resolution. Set ticks are also
    // doubled, from 480 to 960 per beat: the second event, at 480 for 240, starts at 960 and lasts
    // 480 at resolution 100, and starts at 1920 and lasts 960 at resolution 50.
    const std::pair<int, double> resolutions[] = {{100, 1.0}, {200, 0.5}, {50, 2.0}};
    for (auto [resolution, scale] : resolutions)
    {
        rig.transform.apply (chord, result, parametersFor (uuid, resolution, 2, 1));
        ASSERT_EQ (result.getNoteCount (true), 4) << resolution;
        // The fourth note repeats the rhythm of the note the first event names.
        EXPECT_EQ (pitchesOf (result), (std::vector<int>{48, 52, 55, 59}));
        EXPECT_DOUBLE_EQ (result[0].getStart(), 0.0);
        EXPECT_DOUBLE_EQ (result[0].getDuration(), 960.0 * scale);
        EXPECT_DOUBLE_EQ (result[1].getStart(), 960.0 * scale);
        EXPECT_DOUBLE_EQ (result[1].getDuration(), 480.0 * scale);
        EXPECT_DOUBLE_EQ (result[3].getStart(), 0.0);
        EXPECT_DOUBLE_EQ (result[3].getDuration(), 960.0 * scale);
        // The length follows lastPosition, 1920 * 2 = 3840, and not the end of the last event at
        // 1440.
        EXPECT_DOUBLE_EQ (rig.transform.getPhraseLength (4, uuid, resolution), 3840.0 * scale);
    }

    EXPECT_FLOAT_EQ (result[0].velocity, 0.85f); // 127 on 0.7
    EXPECT_FLOAT_EQ (result[1].velocity, 0.3f);  // 0 on 0.5, raised to the floor
    EXPECT_FALSE (result.hasProperties());

    EXPECT_DOUBLE_EQ (rig.transform.getPhraseLength (0, uuid, 100), 0.0);
    // A fresh random id matches no stored set. The length is then zero, and apply clears the
    // result even though it still held the notes of the previous call.
    EXPECT_DOUBLE_EQ (rig.transform.getPhraseLength (3, juce::Uuid(), 100), 0.0);
    rig.transform.apply (chord, result, parametersFor (juce::Uuid(), 100, 2, 1));
    EXPECT_TRUE (result.isEmpty());
}

TEST (ExpressionTransform, PhraseIsCarriedIntoTheScaleOfTheChordName)
{
    PhraseRig rig;
    const auto uuid = rig.add (makeSet ("Phrases", {60, 62, 64, 65, 67, 69, 71},
                                        {{0, 100, 0, 240}, {1, 100, 240, 240}, {2, 100, 480, 240}, {3, 100, 720, 240},
                                         {4, 100, 960, 240}, {5, 100, 1200, 240}, {6, 100, 1440, 240}},
                                        0));
    EngineItem chord, result;
    for (int p : {50, 53, 57, 60})
        chord.addNote (p, 0.6f);

    chord.setChordName ("D min7");
    // Pointers are compared, so the transform must return the very object the lookup gives. The
    // seven degrees of C major then map one for one onto D minor: E at 64 becomes F at 53, and B
    // at 71 becomes C at 60.
    EXPECT_EQ (rig.transform.getPhraseScale (chord, 1, {}, false), harvex::getScaleByName ("D Minor scale").get());
    rig.transform.apply (chord, result, parametersFor (uuid, 100, 3, 1));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{50, 52, 53, 55, 57, 58, 60}));

    // A type the table does not name leaves the phrase in the set's own scale.
    chord.setChordName ("D 7sus4");
    EXPECT_EQ (rig.transform.getPhraseScale (chord, 1, {}, false), nullptr);
    rig.transform.apply (chord, result, parametersFor (uuid, 100, 3, 1));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{48, 50, 52, 53, 55, 57, 59}));

    // Style 2 adds the chord's notes the phrase does not play, for the phrase's length.
    chord.setChordName ("D min7");
    // The phrase in D minor already plays D, F, A and C, so no chord note is added and the count
    // stays at seven.
    rig.transform.apply (chord, result, parametersFor (uuid, 100, 2, 1));
    EXPECT_EQ (result.getNoteCount (true), 7);
    chord.clearNotes();
    for (int p : {50, 54, 57})
        chord.addNote (p, 0.6f);
    chord.setChordName ("D maj");
    rig.transform.apply (chord, result, parametersFor (uuid, 100, 2, 1));
    ASSERT_TRUE (result.containsPitch (54));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{50, 52, 54, 55, 57, 59, 61}));
}

TEST (ExpressionTransform, BassPlaysAnOctaveLowerUnderScalesFromF)
{
    PhraseRig rig;
    const auto uuid = rig.add (makeSet ("Bass", {60, 64, 67}, {{0, 100, 0, 480}, {1, 100, 480, 480}, {2, 100, 960, 480}}, 0));
    EngineItem chord, result;
    for (int p : {48, 52, 55})
        chord.addNote (p, 0.6f);

    rig.transform.apply (chord, result, parametersFor (uuid, 100, 2, 2, "C Major scale"));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{48, 52, 55}));
    // The notes move up with the root of the scale, 48 + 4 = 52 for E. F would start at 53 and is
    // dropped an octave to 41.
    rig.transform.apply (chord, result, parametersFor (uuid, 100, 2, 2, "E Major scale"));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{52, 56, 59}));
    rig.transform.apply (chord, result, parametersFor (uuid, 100, 2, 2, "F Major scale"));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{41, 45, 48}));
}

TEST (ExpressionTransform, GroovesAndSingleNotesAndNoAllocation)
{
    PhraseRig rig;
    // Two voices: C in two octaves and G; a single pitch class chord keeps only voice 0.
    const auto groove = rig.add (makeSet ("Grooves", {48, 55, 60}, {{0, 127, 0, 480}, {1, 127, 480, 480}, {2, 127, 960, 480}}, -1));
    const auto phrase = rig.add (makeSet ("Phrases", {60, 62, 64, 67}, {{0, 100, 0, 240}, {1, 100, 240, 240}, {2, 100, 480, 240}, {3, 100, 720, 240}}, 0));

    EngineItem chord, result;
    for (int p : {50, 57})
        chord.addNote (p, 0.5f);
    rig.transform.apply (chord, result, parametersFor (groove, 100, 2, 1));
    // Voice 0 (D, offsets 0 and 1) and voice 1 (A, offset 0): pitches 50, 57, 62.
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{50, 57, 62}));

    // One note plays as with its fifth: two pitch classes, so only the events on the pitch classes
    // of the table's first two entries (C and D) sound.
    EngineItem single;
    single.addNote (60, 0.5f);
    rig.transform.apply (single, result, parametersFor (phrase, 100, 3, 2, "C Major scale"));
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{48, 50}));

    chord.setChordName ("D min");
    // Counting starts after the set-up, when result has already been filled by an earlier call.
    // parametersFor runs inside the counted loop, so it must not allocate either; it gets no scale
    // name here, which skips the lookup.
    harvex::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 10; ++i)
    {
        rig.transform.apply (chord, result, parametersFor (phrase, 200, 1, 1));
        rig.transform.apply (chord, result, parametersFor (groove, 50, 2, 1));
    }
    EXPECT_EQ (counter.getCount(), 0u);
}
} // namespace
