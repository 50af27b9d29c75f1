#include "core/HarvexAudioProcessor.h"
#include "engine/mapping/MappingController.h"
#include "engine/transforms/VoicingModel.h"
#include "engine/transforms/VoicingTransform.h"
#include "support/AllocationCounter.h"
#include "theory/ChordAnalysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using harvex::ChordPtr;

namespace
{
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (false);
        return info;
    }
};

// An instance with the voicing on, driven as a host drives it; it records the note-ons of each block.
struct VoicingRig
{
    explicit VoicingRig (int profile = harvex::voicingProfileIds::dropTwo)
    {
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        midi.ensureSize (65536);
        buffer.setSize (2, 512);
        state().voicingState.isVoicingPreviewOn = true;
        state().voicingState.voicingProfileId = profile;
        run();
    }

    ~VoicingRig() { processor.setPlayHead (nullptr); }

    // The blocks' note-ons, and the allocations the blocks made.
    std::set<int> run (int blocks = 1, std::size_t* allocations = nullptr)
    {
        std::set<int> on;
        for (int b = 0; b < blocks; ++b)
        {
            {
                const harvex::test::ScopedAllocationCounter counter;
                processor.processBlock (buffer, midi);
                if (allocations != nullptr)
                    *allocations += counter.getCount();
            }
            for (const auto meta : midi)
                if ((meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                    on.insert (meta.data[1]);
            midi.clear();
        }
        return on;
    }

    // What the voicing makes of the pitches and name, worked out on this thread.
    std::set<int> voiced (const std::vector<int>& pitches, const char* name)
    {
        auto& model = processor.getManager().getVoicingModel();
        const auto notes = model.voiceChord (harvex::VoicingTransform::findChord (pitches, name), model.getShape());
        return {notes.begin(), notes.end()};
    }

    void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    harvex::HarvexState& state() { return processor.getManager().getState(); }
    harvex::MappingController& mapping() { return processor.getManager().getMappingController(); }
    harvex::ProgressionModel& progression() { return processor.getManager().getProgressionModel(); }
    harvex::PlaybackEngine& playback() { return processor.getManager().getPlaybackEngine(); }

    FakePlayHead head;
    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer;
};

// Sets no chord in this process has been voiced with: an unidentified cluster, a triad with
// extensions and two catalogue chords.
const std::vector<std::vector<int>> freshChords{
    {48, 49, 54, 58, 63}, {50, 53, 57, 63, 68}, {52, 56, 59, 62, 66}, {55, 58, 62, 65, 69}};
} // namespace

//==============================================================================
TEST (VoicingPublish, ANewMappedChordIsVoicedOnTheAudioThreadWithoutAllocating)
{
    VoicingRig rig;
    std::vector<ChordPtr> chords;
    for (const auto& pitches : freshChords)
        chords.push_back (harvex::makeChordFromPitches (pitches));
    rig.mapping().mapChords (chords, 2);
    rig.pumpMessages();
    rig.run();

    // The first key warms the pass up; each later key voices a chord for the first time.
    for (size_t degree = 0; degree < chords.size(); ++degree)
    {
        const auto key = rig.mapping().getKeyForDegree ((int) degree);
        const auto* bound = rig.mapping().getItemForKey (key);
        ASSERT_NE (bound, nullptr);
        std::array<int, 128> distinct;
        const auto count = bound->getDistinctPitches (distinct);
        const auto expected = rig.voiced ({distinct.begin(), distinct.begin() + count}, bound->getChordName());

        rig.midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        std::size_t allocations = 0;
        const auto on = rig.run (1, &allocations);
        if (degree > 0)
        {
            EXPECT_EQ (allocations, 0u) << "degree " << degree;
        }
        EXPECT_EQ (on, expected) << "degree " << degree;
        EXPECT_NE (on, std::set<int> (distinct.begin(), distinct.begin() + count)) << "the voicing changed nothing";

        rig.midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        rig.run();
    }
}

// The builder's progression plays slot after slot; the user edits a slot while it plays.
TEST (VoicingPublish, APlayingProgressionChangesChordsWithoutAllocatingAcrossAnEdit)
{
    VoicingRig rig;
    for (size_t slot = 0; slot < freshChords.size(); ++slot)
        rig.progression().addSlot (harvex::makeChordFromPitches (freshChords[slot]), (int) slot, 0, false, false);
    rig.pumpMessages();
    rig.progression().isLooping = true;

    rig.playback().play ("builder", {});
    rig.run (4); // the first slot starts

    // A slot lasts 1920 ticks, about 94 blocks: the counted blocks change chords three times.
    std::size_t allocations = 0;
    const auto on = rig.run (3 * 94 + 10, &allocations);
    EXPECT_EQ (allocations, 0u);
    std::set<int> expected;
    for (size_t slot = 1; slot < freshChords.size(); ++slot)
    {
        const auto voiced = rig.voiced (
            freshChords[slot], rig.progression().getSlot ((int) slot, 0)->getChord()->getChordName().toRawUTF8());
        expected.insert (voiced.begin(), voiced.end());
    }
    for (const auto note : expected)
        EXPECT_TRUE (on.count (note) > 0) << note;

    // An edit while it plays: the new chord is published before its slot comes round again.
    const std::vector<int> edited{53, 56, 60, 61, 67};
    rig.progression().addSlot (harvex::makeChordFromPitches (edited), 2, 0, false, false);
    rig.pumpMessages();
    allocations = 0;
    const auto afterEdit = rig.run (4 * 94 + 10, &allocations);
    EXPECT_EQ (allocations, 0u);
    const auto voicedEdit =
        rig.voiced (edited, rig.progression().getSlot (2, 0)->getChord()->getChordName().toRawUTF8());
    for (const auto note : voicedEdit)
        EXPECT_TRUE (afterEdit.count (note) > 0) << note;
}

// The table the audio thread reads: pitches and name together pick the chord.
TEST (VoicingPublish, TheTableFindsByPitchesAndNameAndEachSourceReplacesOnlyItsOwn)
{
    VoicingRig rig;
    auto& model = rig.processor.getManager().getVoicingModel();
    const auto& lock = rig.processor.getManager().getTransformer().getLock();
    // The rig's own sources (an empty progression) published nothing that these keys match.
    const auto keyOf = [] (std::vector<int> pitches, const char* name)
    {
        harvex::PlayableItem item (pitches, 0.7f);
        if (name != nullptr)
            item.setProperty ("chordName", name);
        return harvex::VoicingChordTable::Key (harvex::VoicingChordTable::keyOf (item));
    };
    const auto find = [&model] (std::vector<int> pitches, const char* name)
    {
        std::array<int, 128> distinct{};
        std::copy (pitches.begin(), pitches.end(), distinct.begin());
        return model.findPublishedChord (distinct, (int) pitches.size(), name);
    };

    model.publishChords (harvex::VoicingChordSource::keyMap,
                         {keyOf ({60, 64, 67}, "C maj"), keyOf ({60, 64, 67}, nullptr), keyOf ({61, 62, 127}, nullptr)},
                         lock);
    model.publishChords (harvex::VoicingChordSource::playList, {keyOf ({62, 65, 69}, nullptr)}, lock);

    const auto* named = find ({60, 64, 67}, "C maj");
    const auto* plain = find ({60, 64, 67}, "");
    ASSERT_NE (named, nullptr);
    ASSERT_NE (plain, nullptr);
    EXPECT_NE (named, plain);
    EXPECT_EQ ((*plain)->getChordName(), harvex::VoicingTransform::findChord ({60, 64, 67}, "")->getChordName());
    EXPECT_NE (find ({61, 62, 127}, ""), nullptr);
    EXPECT_EQ (find ({60, 64}, ""), nullptr);
    EXPECT_EQ (find ({60, 64, 67}, "D min"), nullptr);

    // A new key map drops the old one's chords and keeps the play list's.
    model.publishChords (harvex::VoicingChordSource::keyMap, {keyOf ({50, 53, 57}, nullptr)}, lock);
    EXPECT_EQ (find ({60, 64, 67}, "C maj"), nullptr);
    EXPECT_NE (find ({50, 53, 57}, ""), nullptr);
    EXPECT_NE (find ({62, 65, 69}, ""), nullptr);
}

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the audio thread voices every
// published chord inside the engine's lock while the message thread publishes new key maps and
// play lists, whose tables replace the ones being read.
TEST (TsanVoicingPublish, TheMessageThreadPublishesWhileTheAudioThreadVoices)
{
    VoicingRig rig;
    auto& model = rig.processor.getManager().getVoicingModel();
    const auto& lock = rig.processor.getManager().getTransformer().getLock();
    const auto chordsFrom = [] (int root)
    {
        std::vector<std::shared_ptr<harvex::PlayableItem>> list;
        for (int n = 0; n < 8; ++n)
            list.push_back (std::make_shared<harvex::PlayableItem> (
                std::vector<int>{root + n, root + n + 3, root + n + 7, root + n + 10}, 0.7f));
        return list;
    };

    std::atomic<bool> done{false};
    std::atomic<int> passes{0}, unresolved{0};

    std::thread audio (
        [&]
        {
            harvex::VoicingTransform voicing (rig.processor.getManager());
            auto scratch = std::make_unique<harvex::VoicingTransform::Scratch>();
            auto item = std::make_unique<harvex::EngineItem>();
            auto result = std::make_unique<harvex::EngineItem>();

            while (! done.load())
            {
                const juce::ScopedLock sl (lock);
                const auto* table = model.getPublishedChords();
                if (table == nullptr)
                    continue;

                for (const auto& entry : table->getEntries())
                {
                    item->clear();
                    for (int p = 0; p < 128; ++p)
                        if ((entry.key.pitches[(size_t) (p / 64)] >> (p % 64)) & 1)
                            item->addNote (p, 0.7f);
                    item->setChordName (entry.key.name.c_str());

                    std::array<int, 128> distinct;
                    const auto count = item->getDistinctPitches (distinct);
                    if (model.findPublishedChord (distinct, count, item->getChordName()) == nullptr)
                        ++unresolved;
                    voicing.apply (*item, *result, *scratch);
                }
                ++passes;
            }
        });

    for (int round = 0; round < 60; ++round)
    {
        rig.mapping().mapItems (chordsFrom (36 + round % 24), 2);
        rig.playback().setItems (chordsFrom (60 - round % 12));
    }
    while (passes.load() < 20)
        std::this_thread::yield();

    done = true;
    audio.join();
    EXPECT_EQ (unresolved.load(), 0);
}
