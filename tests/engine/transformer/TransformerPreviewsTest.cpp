/*
 * Renders chords through the Transformer and previews them in a running processor, then compares
 * the notes, times and files that come out. The render tests call the engine directly and look at
 * the finished item. The preview tests alternate calls such as startPreview with processed blocks,
 * because a queued preview reaches the MIDI buffer when the next block runs. The last tests turn
 * items into a MIDI sequence, write it with MidiFileWriter and check the result on disk or in
 * memory. Each test builds its own Rig, so no playback state passes from one to the next.
 */
#include "core/HarvexAudioProcessor.h"
#include "engine/playback/MidiFileWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <vector>

using harvex::EngineItem;
using harvex::PlayableItem;
using harvex::PluginVariant;
using harvex::TransformerParameters;

namespace
{
struct Rig
{
    Rig()
    {
        // prepareToPlay does not store the rate and block size in a JUCE processor; this call
        // does, so it comes first.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        midi.ensureSize (65536);
    }

    /** Note-ons (+pitch) and note-offs (-pitch) of the next blocks. */
    std::vector<int> run (int blocks = 1)
    {
        // The MIDI buffer is both input and output of a block. A note-on with velocity 0 counts as
        // a note-off, as the MIDI standard has it, and so gets the negative sign. Masking with
        // 0xf0 drops the channel, so notes of all channels land in one list.
        std::vector<int> notes;
        juce::AudioBuffer<float> buffer (2, 512);
        for (int b = 0; b < blocks; ++b)
        {
            processor.processBlock (buffer, midi);
            for (const auto meta : midi)
                if (const auto type = meta.data[0] & 0xf0; type == 0x90 || type == 0x80)
                    notes.push_back (type == 0x90 && meta.data[2] > 0 ? meta.data[1] : -meta.data[1]);
            // Without this the notes just played would go back in as the input of the next block.
            midi.clear();
        }
        return notes;
    }

    harvex::Transformer& transformer() { return processor.getManager().getTransformer(); }
    harvex::HarvexState& state() { return processor.getManager().getState(); }

    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
};

TransformerParameters arpeggio()
{
    // Two notes, eighths, up: a pattern of 960 ticks.
    TransformerParameters p;
    p.isArpOn = true;
    p.arpPatternId = 1;
    p.arpTimingId = 10;
    // At 100 percent each note fills its eighth of 480 ticks, so the second ends at 960, exactly
    // where the pattern does. The checks on the rendered end rely on this.
    p.arpNoteDurationPercentage = 100;
    p.arpOctaveRange = 1;
    return p;
}

struct Rendered
{
    std::unique_ptr<EngineItem> item = std::make_unique<EngineItem>();
    TransformerParameters parameters;

    double end() const
    {
        // The notes are not taken to be sorted by their end, so all are searched. An item without
        // notes ends at 0.
        double latest = 0.0;
        for (int i = 0; i < item->getNoteCount (true); ++i)
            latest = juce::jmax (latest, (*item)[i].getEnd());
        return latest;
    }
};

// Runs one render with its own source and scratch, which are gone when it returns; the result
// keeps the item and the parameters. The engine gets the copy in the result, and the tests read
// from there the length it settled on.
Rendered render (harvex::Transformer& transformer, const PlayableItem& item, TransformerParameters parameters)
{
    Rendered out;
    auto source = std::make_unique<EngineItem>();
    auto scratch = std::make_unique<harvex::Transformer::RenderScratch>();
    source->assignFrom (item);
    out.parameters = parameters;
    transformer.renderItem (*source, out.parameters, *out.item, *scratch);
    return out;
}

const PlayableItem twoNotes ({60, 64}, 0.8f);
} // namespace

//==============================================================================
TEST (TransformerPreviews, RenderedItemsFitTheirLength)
{
    struct Case
    {
        const char* name;
        // The plain chord has fullPattern set as well, which shows that the flag does not shorten
        // an item without an arpeggio: it still gets 1920 ticks.
        bool arp, fullPattern;
        float length;
        int notes;
    };
    // Speed factor 2: 1920 ticks unless the whole 960-tick pattern is asked for.
    const Case cases[] = {{"plain", false, true, 1920.0f, 2},
                          {"arpeggio, whole pattern", true, true, 960.0f, 2},
                          {"arpeggio, speed length", true, false, 1920.0f, 4}};

    for (const auto& c : cases)
    {
        Rig rig;
        rig.state().triggerState.exportFullPatternOnDrag = c.fullPattern;
        const auto out = render (rig.transformer(), twoNotes, c.arp ? arpeggio() : TransformerParameters{});

        EXPECT_FLOAT_EQ (out.parameters.lengthInTicks, c.length) << c.name;
        // The 960-tick pattern holds two notes. At the speed length of 1920 ticks it fits twice,
        // which gives the four notes of the last case.
        EXPECT_EQ (out.item->getNoteCount (true), c.notes) << c.name;
        // Equality rather than an upper bound: the last note must neither stick out past the
        // length nor leave a gap before it.
        EXPECT_DOUBLE_EQ (out.end(), c.length) << c.name;
    }
}

TEST (TransformerPreviews, ARepeatedSlotPlaysItsChordOncePerRepeat)
{
    Rig rig;
    TransformerParameters slot;
    // The length is that of one pass, not of the whole slot: three repeats of 960 ticks end at
    // 2880.
    slot.lengthInTicks = 960.0f;
    slot.repeat = 3;
    const auto out = render (rig.transformer(), twoNotes, slot);

    ASSERT_EQ (out.item->getNoteCount (true), 6);
    std::vector<double> starts;
    for (int i = 0; i < 6; ++i)
    {
        const auto& note = (*out.item)[i];
        EXPECT_DOUBLE_EQ (note.getDuration(), 960.0);
        starts.push_back (note.getStart());
    }
    // Sorted first, so the test does not depend on the order in which the renderer adds the notes
    // of a chord or of a repeat.
    std::sort (starts.begin(), starts.end());
    EXPECT_EQ (starts, (std::vector<double>{0, 0, 960, 960, 1920, 1920}));
    EXPECT_DOUBLE_EQ (out.end(), 2880.0);
}

TEST (TransformerPreviews, APatternWithoutLengthRendersOnceInsteadOfLooping)
{
    Rig rig;

    // A phrase set the library does not hold has no length.
    auto phrase = TransformerParameters{};
    phrase.isExpressionOn = true;
    // A default-constructed juce::Uuid is a new random one, so no set in the library can match it.
    phrase.expressionSetUuid = juce::Uuid();
    phrase.lengthInTicks = 1920.0f;
    const auto missing = render (rig.transformer(), twoNotes, phrase);
    // One pass over the chord gives at most two notes. A render that repeated the pattern to fill
    // 1920 ticks would have no length to advance by and would not come to an end.
    EXPECT_LE (missing.item->getNoteCount (true), 2);

    // An item without notes gives an arpeggio of no length.
    auto arp = arpeggio();
    arp.lengthInTicks = 1920.0f;
    const auto empty = render (rig.transformer(), PlayableItem{}, arp);
    EXPECT_TRUE (empty.item->isEmpty());
}

//==============================================================================
TEST (TransformerPreviews, APreviewStartsAndStopsOnceHoweverOftenItIsStopped)
{
    Rig rig;
    rig.run();
    auto& t = rig.transformer();

    // A stop for a preview that never started does nothing.
    t.stopPreview (twoNotes, 2, 0, 0);
    // The count is read before any block runs, so it shows what the call itself queued and not
    // what a pass has already taken out.
    EXPECT_EQ (t.getQueuedPreviewCount(), 0);

    t.startPreview (twoNotes, 2, 0, 0);
    EXPECT_TRUE (t.isPreviewPlaying (2, 0));
    EXPECT_EQ (t.getQueuedPreviewCount(), 1);
    EXPECT_EQ (rig.run(), (std::vector<int>{60, 64}));

    t.stopPreview (twoNotes, 2, 0, 0);
    // The first stop already ended the preview, so this one finds nothing to stop. Were it queued
    // too, the count below would be 2 and the chord would be released twice.
    t.stopPreview (twoNotes, 2, 0, 0);
    EXPECT_EQ (t.getQueuedPreviewCount(), 1);
    EXPECT_FALSE (t.isPreviewPlaying (2, 0));
    EXPECT_EQ (rig.run(), (std::vector<int>{-60, -64}));
}

TEST (TransformerPreviews, TheLatchedChordsPreviewStopsTheLatchAndAnotherChordsReplacesIt)
{
    Rig rig;
    auto& arp = rig.state().arpState;
    arp.isArpOn = true;
    arp.arpPatternId = 1;
    arp.arpTimingId = 13;
    arp.arpNoteDurationPercentage = 50;
    arp.arpLatchOn = true;
    // The audio thread works on its own copy of the arpeggio settings, taken when a block runs.
    // This block hands them over before the first preview starts.
    rig.run();
    auto& t = rig.transformer();

    // Reduces a run to the set of pitches that started. An arpeggio repeats its notes, and how
    // often depends on the timing, so the tests compare which pitches sound and not how many
    // note-ons there are.
    const auto pitchesOf = [] (const std::vector<int>& notes)
    {
        std::set<int> on;
        for (auto n : notes)
            if (n > 0)
                on.insert (n);
        return on;
    };

    // A click on the tile: the arpeggio starts and, latched, plays on after the release.
    t.startPreview (twoNotes, 2, 0, 0);
    rig.run();
    t.stopPreview (twoNotes, 2, 0, 0);
    // Forty blocks are 40 x 15.36 = 614.4 ticks, enough for both notes to come round after the
    // release.
    EXPECT_EQ (pitchesOf (rig.run (40)), (std::set<int>{60, 64}));

    // A click on another tile: its chord replaces the latched one.
    const PlayableItem other ({62, 65}, 0.8f);
    t.startPreview (other, 2, 1, 0);
    rig.run();
    t.stopPreview (other, 2, 1, 0);
    // The set must match exactly: a 60 or 64 here would mean that the first chord was still
    // latched beside the new one.
    EXPECT_EQ (pitchesOf (rig.run (40)), (std::set<int>{62, 65}));

    // The same tile again: the latch lets go, and the release of that click starts nothing.
    t.startPreview (other, 2, 1, 0);
    // Kept rather than discarded, because the note-off of the sounding step may already leave in
    // this block and belongs to the balance below.
    const auto stopping = rig.run();
    EXPECT_FALSE (t.isPreviewPlaying (2, 1));
    t.stopPreview (other, 2, 1, 0);
    EXPECT_EQ (t.getQueuedPreviewCount(), 0);
    std::vector<int> after = rig.run (40);
    after.insert (after.begin(), stopping.begin(), stopping.end());
    // Note-ons minus note-offs from the third click on. The sum may be negative, since a note that
    // began before the click is released after it; a positive sum would mean a note left hanging.
    int balance = 0;
    for (auto n : after)
        balance += n > 0 ? 1 : -1;
    EXPECT_TRUE (pitchesOf (rig.run (40)).empty());
    EXPECT_LE (balance, 0);
}

TEST (TransformerPreviews, PreviewsBeyondTheirFixedRoomAreDroppedWholeAndTheResetForgetsThem)
{
    Rig rig;
    rig.run();
    auto& t = rig.transformer();

    // 64 previews play at once; the queue takes 16 at a time, so the pass drains it in between.
    for (int i = 0; i < 65; ++i)
    {
        t.startPreview (twoNotes, 2, i, 0);
        // Eight previews go in between two blocks (i = 0 to 7, 8 to 15 and so on), half of what
        // the queue takes. A refusal at i = 64 therefore comes from the limit on playing previews
        // and not from a full queue.
        if (i % 8 == 7)
            rig.run();
    }
    EXPECT_TRUE (t.isPreviewPlaying (2, 63));
    EXPECT_FALSE (t.isPreviewPlaying (2, 64));
    rig.run();

    // The one dropped never started, so its stop does nothing; a stop makes room for it.
    t.stopPreview (twoNotes, 2, 64, 0);
    EXPECT_EQ (t.getQueuedPreviewCount(), 0);
    t.stopPreview (twoNotes, 2, 10, 0);
    // The neighbour of the stopped preview still plays, so freeing one place leaves the others as
    // they were.
    EXPECT_TRUE (t.isPreviewPlaying (2, 11));
    t.startPreview (twoNotes, 2, 64, 0);
    EXPECT_TRUE (t.isPreviewPlaying (2, 64));

    // This only asks for the reset; the next block carries it out, so the checks come after a run.
    t.requestResetPlayback();
    rig.run();
    EXPECT_FALSE (t.isPreviewPlaying (2, 0));
    EXPECT_FALSE (t.isPreviewPlaying (2, 64));
    // After the reset a late release from the view finds no preview, and must not queue note-offs
    // for a chord that no longer sounds.
    t.stopPreview (twoNotes, 2, 0, 0);
    EXPECT_EQ (t.getQueuedPreviewCount(), 0);
}

TEST (TransformerPreviews, AMutedChordUnderScaleLockQueuesNoPreview)
{
    Rig rig;
    auto& trigger = rig.state().triggerState;
    trigger.scaleLockMode = 3;
    trigger.scaleLockChordMuted = true;
    trigger.scaleLock = true;
    rig.run();

    rig.transformer().startPreview (twoNotes, 2, 0, 0);
    // Read before the next block, so the chord is refused when it is queued and not filtered out
    // later in the pass.
    EXPECT_EQ (rig.transformer().getQueuedPreviewCount(), 0);
    EXPECT_TRUE (rig.run().empty());
}

// The lock follows the chord last heard: a previewed chord plays as itself and becomes that chord.
TEST (TransformerPreviews, UnderScaleLockAPreviewPlaysItsOwnChordAndBecomesTheLastPlayed)
{
    Rig rig;
    auto& trigger = rig.state().triggerState;
    trigger.scaleLock = true;
    rig.run();
    auto& t = rig.transformer();

    const PlayableItem other ({62, 65}, 0.8f);
    // The second chord is the telling one. By then the first is the last played, and a lock that
    // applied to previews would move 62 and 65 onto it.
    for (const auto* item : {&twoNotes, &other})
    {
        const auto pitches = item->getPitches (true);
        t.startPreview (*item, 2, 0, 0);
        auto started = rig.run();
        std::sort (started.begin(), started.end());
        EXPECT_EQ (started, pitches);

        const auto last = trigger.getLastPlayableItem();
        ASSERT_NE (last, nullptr);
        EXPECT_EQ (last->getPitches (true), pitches);

        t.stopPreview (*item, 2, 0, 0);
        auto stopped = rig.run();
        // Descending order puts -60 before -64, so the releases line up with the ascending pitches
        // they are compared with.
        std::sort (stopped.begin(), stopped.end(), std::greater<>());
        EXPECT_EQ (stopped, (std::vector<int>{-pitches[0], -pitches[1]}));
    }
}

TEST (TransformerPreviews, ScheduledPreviewNotesStartInTheNextBlockAndEndAtTheirLength)
{
    Rig rig;
    rig.run();
    rig.transformer().schedulePreviewNotes (twoNotes, TransformerParameters{});
    EXPECT_EQ (rig.run(), (std::vector<int>{60, 64}));

    // 1920 ticks at 90 bpm, 15.36 ticks a block: 125 blocks after the last pass began.
    EXPECT_TRUE (rig.run (122).empty());
    // Counting the block before the schedule call as 0, the note-ons left in block 1 and blocks 2
    // to 123 were empty. These are blocks 124 to 127, and the release falls in 125, with a block
    // to spare before it.
    EXPECT_EQ (rig.run (4), (std::vector<int>{-60, -64}));
}

//==============================================================================
namespace
{
std::vector<PlayableItem> namedChords()
{
    PlayableItem c ({60, 64, 67}, 0.8f), d ({62, 65, 69}, 0.8f);
    c.setProperty ("chordName", "C");
    d.setProperty ("chordName", "Dm");
    return {c, d};
}

std::vector<std::pair<int, double>> noteOnsOf (const juce::MidiMessageSequence& sequence)
{
    std::vector<std::pair<int, double>> ons;
    for (const auto* event : sequence)
        if (event->message.isNoteOn())
            ons.emplace_back (event->message.getNoteNumber(), event->message.getTimeStamp());
    return ons;
}
} // namespace

TEST (TransformerPreviews, MarkersSitAtEachItemsStartOnlyWhileChordMarkersAreOn)
{
    Rig rig;
    const auto items = namedChords();
    // One set of parameters for each item, matched by position.
    const std::vector<TransformerParameters> parameters (2);
    juce::MidiMessageSequence sequence;

    // The last argument asks for the markers without the notes, which is why the sequence stays
    // empty while the setting is off and holds just two events once it is on.
    rig.transformer().renderToMidiSequence (sequence, items, parameters, 1, true);
    EXPECT_EQ (sequence.getNumEvents(), 0);

    rig.state().triggerState.exportMIDIChordMarkers = true;
    rig.transformer().renderToMidiSequence (sequence, items, parameters, 1, true);
    ASSERT_EQ (sequence.getNumEvents(), 2);
    EXPECT_EQ (sequence.getEventPointer (0)->message.getTextFromTextMetaEvent(), "C");
    EXPECT_DOUBLE_EQ (sequence.getEventPointer (0)->message.getTimeStamp(), 0.0);
    EXPECT_EQ (sequence.getEventPointer (1)->message.getTextFromTextMetaEvent(), "Dm");
    // The second marker sits where the first item ends: speed factor 2 times 960 ticks.
    EXPECT_DOUBLE_EQ (sequence.getEventPointer (1)->message.getTimeStamp(), 1920.0);
    // Meta type 6 is the marker in the MIDI file standard; other text events have other types, so
    // the text alone would not prove it.
    EXPECT_EQ (sequence.getEventPointer (1)->message.getMetaEventType(), 6);
}

TEST (TransformerPreviews, ARenderedSequenceReadsBackFromAFormatOneMidiFile)
{
    Rig rig;
    std::vector<TransformerParameters> parameters (2);
    parameters[1].repeat = 2;
    parameters[1].lengthInTicks = 960.0f;
    juce::MidiMessageSequence sequence;
    rig.transformer().renderToMidiSequence (sequence, namedChords(), parameters, 3, false);

    juce::MemoryOutputStream out;
    ASSERT_TRUE (harvex::MidiFileWriter::write (sequence, {120.0, 3, 4}, out));

    // The stream reads the memory of out without copying it, so out has to stay alive and
    // unchanged while the file is read.
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::MidiFile file;
    int type = -1;
    // The true asks JUCE to pair each note-on with its note-off on reading; the duration check
    // below needs those links.
    ASSERT_TRUE (file.readFrom (in, true, &type));
    EXPECT_EQ (type, 1);
    EXPECT_EQ (file.getTimeFormat(), 960);
    ASSERT_EQ (file.getNumTracks(), 2);

    juce::MidiMessageSequence tempo;
    file.findAllTempoEvents (tempo);
    ASSERT_EQ (tempo.getNumEvents(), 1);
    // The file stores the tempo in whole microseconds per quarter note: 120 bpm is 500,000, read
    // back as 0.5 seconds.
    EXPECT_NEAR (tempo.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 0.5, 1e-6);

    const auto* notes = file.getTrack (1);
    // The first chord takes 1920 ticks, so the second starts there, and its repeat follows 960
    // ticks later at 2880.
    const std::vector<std::pair<int, double>> expected{{60, 0},    {64, 0},    {67, 0},    {62, 1920}, {65, 1920},
                                                       {69, 1920}, {62, 2880}, {65, 2880}, {69, 2880}};
    auto ons = noteOnsOf (*notes);
    std::sort (ons.begin(), ons.end(),
               [] (auto& a, auto& b) { return std::tie (a.second, a.first) < std::tie (b.second, b.first); });
    EXPECT_EQ (ons, expected);
    for (const auto* event : *notes)
    {
        if (event->message.isNoteOn())
        {
            EXPECT_EQ (event->message.getChannel(), 3);
            ASSERT_NE (event->noteOffObject, nullptr);
            EXPECT_DOUBLE_EQ (event->noteOffObject->message.getTimeStamp() - event->message.getTimeStamp(),
                              event->message.getTimeStamp() < 1920 ? 1920.0 : 960.0);
        }
    }
}

TEST (TransformerPreviews, AMidiFileIsWrittenWholeOrNotAtAll)
{
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    juce::MidiMessageSequence sequence;
    sequence.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    sequence.addEvent (juce::MidiMessage::noteOff (1, 60), 960);

    const auto target = folder.getChildFile ("take.mid");
    // An existing file with other content shows that a write replaces the target: leftover text at
    // its start would make the read below fail.
    ASSERT_TRUE (target.replaceWithText ("old"));
    EXPECT_TRUE (harvex::MidiFileWriter::writeToFile (sequence, {}, target).wasOk());
    juce::FileInputStream in (target);
    juce::MidiFile file;
    EXPECT_TRUE (file.readFrom (in));

    // The parent folder does not exist, so the write cannot succeed. The error must name the file,
    // and nothing may be left at the target.
    const auto missing = folder.getChildFile ("no such folder").getChildFile ("take.mid");
    const auto failed = harvex::MidiFileWriter::writeToFile (sequence, {}, missing);
    EXPECT_TRUE (failed.failed());
    EXPECT_TRUE (failed.getErrorMessage().contains ("take.mid"));
    EXPECT_FALSE (missing.exists());
    folder.deleteRecursively();
}

TEST (TransformerPreviews, TheDragOutFolderIsPrivateAndNeverALink)
{
    const juce::TemporaryFile folderName;
    const auto base = folderName.getFile();
    ASSERT_TRUE (base.createDirectory());

    const auto folder = base.getChildFile ("drag");
    ASSERT_TRUE (harvex::MidiFileWriter::prepareDragOutFolder (folder).wasOk());
    struct stat info
    {
    };
    // lstat describes the entry itself, where stat would follow a link and describe its target.
    ASSERT_EQ (::lstat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps the nine permission bits and drops the file type; 0700 gives access to the
    // owner alone.
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    const auto link = base.getChildFile ("link");
    // The link leads to the folder just prepared, which has the right permissions, so the refusal
    // can only be due to the link itself.
    ASSERT_EQ (::symlink (folder.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (harvex::MidiFileWriter::prepareDragOutFolder (link).failed());
    base.deleteRecursively();
}
