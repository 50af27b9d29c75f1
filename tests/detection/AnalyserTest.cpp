/*
 * Checks the live side of detection: PlayedNotes alone, Analyser against a fake manager, and
 * Analyser inside the whole processor. processMidi takes a block on the audio side,
 * takePlayedNotes fetches the latest notes on the message side and updates their label, and after
 * a delay timerCallback names the chord and records it into Analyse if recording from MIDI is on.
 * The fixture's play and elapse call these steps by hand in that order, without waiting. The
 * message loop test leaves everything after processMidi to JUCE.
 */
#include "detection/Analyser.h"
#include "core/HarvexAudioProcessor.h"
#include "core/state/HarvexState.h"
#include "core/state/SharedTexts.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordAnalysis.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
// The hub's side of detection, with switches a test sets; starting and stopping only flip the
// record's switch, as the hub does last.
struct FakeManager : HarvexAnalyserManager
{
    explicit FakeManager (HarvexState& s)
        : state (s)
    {
    }

    bool isEditingChord() override { return editing; }
    bool isBassNotationShown() override { return bass; }
    bool isMapped() override { return mapped; }
    float getElapsedSeconds() override { return 0.0f; }
    std::shared_ptr<Scale> getSelectedScale() override { return scale; }
    double getSampleRate() override { return 44100.0; }
    // Counts the call as well as setting the switch, so a test can tell a start that reached the
    // manager from one the analyser did not pass on.
    void beginDetection() override
    {
        ++begins;
        state.analyserState.isRecording = true;
    }
    void endDetection() override
    {
        ++ends;
        state.analyserState.isRecording = false;
    }

    HarvexState& state;
    bool editing = false, mapped = false, bass = false;
    ScalePtr scale;
    int begins = 0, ends = 0;
};

// Gives each event the next sample position, so the events are read back in the order they are
// listed. That matters for lists such as an all-notes-off followed by new notes.
juce::MidiBuffer bufferOf (std::initializer_list<juce::MidiMessage> events)
{
    juce::MidiBuffer buffer;
    int position = 0;
    for (const auto& e : events)
        buffer.addEvent (e, position++);
    return buffer;
}

// The cast picks JUCE's overload with a velocity from 0 to 127; the other one takes a float from 0
// to 1. A velocity of 0 builds a note-on that means a note-off.
juce::MidiMessage on (int pitch, int velocity = 100)
{
    return juce::MidiMessage::noteOn (1, pitch, (juce::uint8) velocity);
}

juce::MidiMessage off (int pitch)
{
    return juce::MidiMessage::noteOff (1, pitch);
}

juce::MidiMessage allNotesOff()
{
    return juce::MidiMessage::controllerEvent (1, 123, 0);
}

/** "C maj" for a chord item, "notes C, E" for a group of notes. */
std::vector<std::string> describe (const std::vector<RecordedItemPtr>& items)
{
    std::vector<std::string> result;
    for (const auto& item : items)
    {
        if (item->isChord())
        {
            result.push_back (item->getChord()->getName (false).toStdString());
            continue;
        }

        juce::StringArray names;
        for (const auto& note : item->getNoteList())
            names.add (note->getSharpSpelledName());
        result.push_back (("notes " + names.joinIntoString (", ")).toStdString());
    }
    return result;
}

class AnalyserTest : public ::testing::Test
{
protected:
    void SetUp() override { state.analyserState.isRecording = true; }

    /** One buffer through the audio side, then what the message thread takes of it. */
    void play (std::initializer_list<juce::MidiMessage> events)
    {
        analyser.processMidi (bufferOf (events));
        // The take has to succeed, so the events passed here must change the notes; a note
        // released and struck again counts as a change. On failure the ASSERT leaves only this
        // helper and the test goes on.
        ASSERT_TRUE (analyser.takePlayedNotes());
    }

    /** The naming delay ends: the timer must be waiting for it. */
    void elapse()
    {
        // Calls the callback directly and does not wait in real time. The checks around it hold
        // the timer to a single run: waiting before the call, stopped after it.
        ASSERT_TRUE (analyser.isTimerRunning());
        EXPECT_EQ (analyser.getTimerInterval(), Analyser::namingDelayMs);
        analyser.timerCallback();
        EXPECT_FALSE (analyser.isTimerRunning());
    }

    std::vector<std::string> recorded() { return describe (analyser.getAnalyse().getItems()); }

    juce::String notesLabel() { return analyser.getMidiNotesLabel().getText(); }
    juce::String chordLabel() { return analyser.getMidiChordLabel().getText(); }

    // The order of these members matters: manager refers to state, and analyser is built from
    // both, so destruction in reverse order takes the analyser away first and leaves it no
    // reference to a dead object.
    MusicDatabaseHolder database;
    HarvexState state;
    FakeManager manager{state};
    Analyser analyser{manager, state.analyserState};
};
} // namespace

//==============================================================================
TEST (PlayedNotes, FollowsNoteOnsOffsAndAllNotesOff)
{
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> events;
        std::vector<int> pitches; // every note, in pitch order
        std::vector<int> velocities;
    };
    // Two notes of one pitch are kept apart, like a stack: after velocities 50 and 90 a note-off
    // removes the 90 and leaves the 50. A note-off for a silent pitch takes nothing away.
    const std::vector<Case> cases{
        {"a note on any channel", {juce::MidiMessage::noteOn (9, 64, (juce::uint8) 127)}, {64}, {127}},
        {"a second note-on adds a second note", {on (60, 50), on (60, 90)}, {60, 60}, {50, 90}},
        {"a note-off takes the most recent", {on (60, 50), on (60, 90), off (60)}, {60}, {50}},
        {"velocity 0 is a note-off", {on (60), on (64), on (64, 0)}, {60}, {100}},
        {"a note-off of no sounding pitch", {on (60), off (61), off (61)}, {60}, {100}},
        {"all notes off", {on (60), on (64), allNotesOff(), on (67, 10)}, {67}, {10}},
        {"other controllers and programs",
         {on (60), juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::programChange (1, 3)},
         {60},
         {100}},
    };

    for (const auto& c : cases)
    {
        PlayedNotes notes;
        juce::MidiBuffer buffer;
        for (const auto& e : c.events)
            buffer.addEvent (e, 0);
        notes.follow (buffer);

        const auto item = notes.toPlayableItem();
        EXPECT_EQ (item.getPitches (true), c.pitches) << c.what;
        std::vector<int> velocities;
        // Velocities are held as fractions of 127, so 100 comes back as 100 / 127 * 127 in
        // floating point and needs rounding before an exact comparison.
        for (const auto& n : item.getMidiNotes())
            velocities.push_back (juce::roundToInt (n.velocity * 127.0f));
        EXPECT_EQ (velocities, c.velocities) << c.what;
    }

    PlayedNotes quiet;
    EXPECT_FALSE (quiet.follow (bufferOf ({juce::MidiMessage::controllerEvent (1, 7, 100)})));
    EXPECT_TRUE (quiet.isEmpty());
}

//==============================================================================
TEST_F (AnalyserTest, ChordPlayedAsSeparateEventsIsNamedAndRecordedOnce)
{
    // The notes label follows each block at once, while naming waits for the delay. So C alone, or
    // C with E, does not end up in the record as a group of its own.
    play ({on (60)});
    play ({on (64)});
    play ({on (67)});
    EXPECT_EQ (notesLabel(), "C, E, G");
    EXPECT_TRUE (recorded().empty()); // nothing before the delay ends

    elapse();
    EXPECT_EQ (chordLabel(), "C maj");
    EXPECT_EQ (recorded(), std::vector<std::string>{"C maj"});

    // Held on, played again the same way, or the delay ending again: still one item.
    play ({off (67), on (67)});
    elapse();
    // A release does not clear what was recorded last: the same pitches played again afterwards
    // still add nothing.
    play ({allNotesOff()});
    elapse();
    play ({on (60), on (64), on (67)});
    elapse();
    EXPECT_EQ (recorded(), std::vector<std::string>{"C maj"});

    // The item sounds the chord as it was played.
    const auto item = analyser.getAnalyse().getLastItem();
    EXPECT_EQ (item->getPitches (false), (std::vector<int>{60, 64, 67}));
}

// All three chords are C major, so the count of 3 shows that a repeat is judged by the pitches
// played, not by the chord's name.
TEST_F (AnalyserTest, OtherOctaveOrVoicingIsRecordedAgain)
{
    play ({on (60), on (64), on (67)});
    elapse();
    play ({allNotesOff(), on (72), on (76), on (79)}); // an octave up
    elapse();
    play ({allNotesOff(), on (64), on (67), on (72)}); // first inversion
    elapse();
    EXPECT_EQ (recorded().size(), 3u);
    EXPECT_EQ (analyser.getAnalyse().getLastItem()->getPitches (false), (std::vector<int>{64, 67, 72}));
}

TEST_F (AnalyserTest, ChangeWithinTheDelayNamesOnlyTheLastChord)
{
    play ({on (60), on (64), on (67)});
    // Both plays fall within one delay. At its end 57, 60 and 64 sound, which are A, C and E, and
    // the C major heard before leaves no trace in the record.
    play ({off (60), off (64), off (67), on (57), on (60), on (64)});
    elapse();
    EXPECT_EQ (chordLabel(), "A min");
    EXPECT_EQ (recorded(), std::vector<std::string>{"A min"});
}

TEST_F (AnalyserTest, OnlyTheLatestOutputOfSeveralBlocksIsTaken)
{
    // Blocks that come faster than the message thread looks leave only their last notes.
    analyser.processMidi (bufferOf ({on (60), on (64), on (67)}));
    analyser.processMidi (bufferOf ({off (67), on (69)}));
    analyser.processMidi (bufferOf ({juce::MidiMessage::pitchWheel (1, 100)})); // changes nothing
    // The pitch wheel block must not wipe out the notes still waiting, which are 60, 64 and 69.
    // The first take uses them up, so a second finds nothing new.
    ASSERT_TRUE (analyser.takePlayedNotes());
    EXPECT_FALSE (analyser.takePlayedNotes());
    EXPECT_EQ (notesLabel(), "C, E, A");
}

TEST_F (AnalyserTest, NotesThatNameNoChordAreRecordedAsAGroupOfNotes)
{
    play ({on (50)});
    elapse();
    EXPECT_EQ (chordLabel(), "-");
    EXPECT_EQ (recorded(), std::vector<std::string>{"notes D"});

    // Held on, with a cluster that no chord names: its new pitch classes join the group once,
    // at octave 4.
    play ({on (51), on (52), on (63)});
    elapse();
    EXPECT_EQ (chordLabel(), "-");
    EXPECT_EQ (recorded(), std::vector<std::string>{"notes D, D#, E"});
    // Sounding are 50, 51, 52 and 63. D is already in the group, D# sounds twice but joins once,
    // and E joins last. The newcomers are placed from middle C up, 60 + 3 = 63 and 60 + 4 = 64,
    // while the first D keeps its played pitch 50.
    EXPECT_EQ (analyser.getAnalyse().getLastItem()->getPitches (true), (std::vector<int>{50, 63, 64}));
    EXPECT_EQ (analyser.getAnalyse().getFoundNotes().size(), 3u);

    // After a release the next group is a new item.
    play ({allNotesOff()});
    elapse();
    play ({on (55)});
    elapse();
    EXPECT_EQ (recorded(), (std::vector<std::string>{"notes D, D#, E", "notes G"}));
}

TEST_F (AnalyserTest, LabelsForNoNotesNotesAndAChord)
{
    struct Case
    {
        const char* what;
        std::vector<int> pitches;
        const char* scale;
        bool mapped, editing;
        const char* notes;
        const char* chord;
    };
    // Editing outranks mapping when both are set. The scale decides the spelling: pitch 58 reads
    // Bb in F Major, in the notes as well as in the chord name.
    const std::vector<Case> cases{
        {"no notes", {}, "", false, false, "-", "-"},
        {"no notes while mapped", {}, "", true, false, "- MIDI -", "- MIDI -"},
        {"no notes while editing", {}, "", true, true, "- Edit -", "- Edit -"},
        {"one note", {61}, "", false, false, "C#", "-"},
        {"notes spelled by the scale", {58, 65}, "F Major scale", false, false, "Bb, F", "Bb 5"},
        {"a chord", {62, 66, 69}, "", false, false, "D, F#, A", "D maj"},
        {"a chord in the scale", {58, 62, 65}, "F Major scale", false, false, "Bb, D, F", "Bb maj"},
    };

    for (const auto& c : cases)
    {
        manager.scale = getScaleByName (c.scale);
        manager.mapped = c.mapped;
        manager.editing = c.editing;
        juce::MidiBuffer buffer;
        // One analyser serves all the cases, so the notes of the case before are released first.
        // Position 0 puts that ahead of the new notes at position 1.
        buffer.addEvent (allNotesOff(), 0);
        for (auto p : c.pitches)
            buffer.addEvent (on (p), 1);
        analyser.processMidi (buffer);
        analyser.takePlayedNotes(); // passed over while a chord is edited
        analyser.timerCallback();
        EXPECT_EQ (notesLabel(), c.notes) << c.what;
        EXPECT_EQ (chordLabel(), c.chord) << c.what;
    }
}

TEST_F (AnalyserTest, AChordHeardInTheAudioIsShownAsTheMidiLabelsShowIt)
{
    struct Case
    {
        std::vector<int> pitches;
        const char* scale;
        const char* notes;
        const char* chord;
    };
    // In each case the lowest pitch doubles the root an octave below, yet the label shows each
    // note name once: 50 and 62 are both D. The F# minor chord carries both spellings of its root
    // in its name, while the notes label uses F# alone.
    const std::vector<Case> cases{
        {{50, 62, 66, 69}, "", "D, F#, A", "D maj"},
        {{46, 58, 62, 65}, "F Major scale", "Bb, D, F", "Bb maj"},
        {{42, 54, 57, 61}, "", "F#, A, C#", "F#/Gb min"},
    };

    for (const auto& c : cases)
    {
        manager.scale = getScaleByName (c.scale);
        const auto chord = analyseChordFromPitches (c.pitches);
        ASSERT_NE (chord, nullptr) << c.chord;
        analyser.showAudioChord (*chord);
        EXPECT_EQ (analyser.getAudioNotesLabel().getText(), c.notes) << c.chord;
        EXPECT_EQ (analyser.getAudioChordLabel().getText(), c.chord) << c.chord;
    }

    // The MIDI labels are left to the notes that are played.
    EXPECT_EQ (notesLabel(), "-");
}

TEST_F (AnalyserTest, SourceDecidesWhatRecordsAndTheAudioLabelsFollowTheirSwitch)
{
    // The source is changed on the state, not through the analyser, so the analyser has to look it
    // up afresh and not remember it.
    state.analyserState.analyserSource = texts::sourceAudio();
    EXPECT_FALSE (analyser.isMidiSource());
    play ({on (60), on (64), on (67)});
    elapse();
    EXPECT_EQ (chordLabel(), "C maj"); // the labels still follow
    EXPECT_TRUE (recorded().empty());

    // Switching back while recording records from MIDI again.
    state.analyserState.analyserSource = texts::sourceMidi();
    EXPECT_TRUE (analyser.isMidiSource());
    play ({allNotesOff(), on (62), on (65), on (69)});
    elapse();
    EXPECT_EQ (recorded(), std::vector<std::string>{"D min"});

    // Nothing records while not recording, from either source.
    state.analyserState.isRecording = false;
    play ({allNotesOff(), on (64), on (67), on (71)});
    elapse();
    EXPECT_EQ (recorded().size(), 1u);

    auto& audioNotes = analyser.getAudioNotesLabel();
    auto& audioChord = analyser.getAudioChordLabel();
    EXPECT_EQ (audioNotes.getText(), "-");
    EXPECT_FALSE (audioNotes.takeChanged());

    state.analyserState.audioAnalyseRunning = false;
    analyser.updateAudioLabels();
    EXPECT_EQ (audioNotes.getText(), "- OFF -");
    EXPECT_EQ (audioChord.getText(), "- OFF -");
    // takeChanged reports the flag and lowers it, so the second call gives false until a different
    // text is set.
    EXPECT_TRUE (audioNotes.takeChanged());
    EXPECT_FALSE (audioNotes.takeChanged());
    analyser.updateAudioLabels(); // the same text raises no flag
    // The first update raised this label's flag and nothing has taken it yet, so the first take
    // may be true; the second has to be false.
    EXPECT_FALSE (audioChord.takeChanged() && audioChord.takeChanged());
    EXPECT_FALSE (audioNotes.isChanged());

    analyser.setAudioLabels ("G, B, D");
    EXPECT_EQ (audioChord.getText(), "G, B, D");
    state.analyserState.audioAnalyseRunning = true;
    analyser.updateAudioLabels();
    EXPECT_EQ (audioNotes.getText(), "-");
    EXPECT_EQ (audioChord.getText(), "-");
}

TEST_F (AnalyserTest, StartAndStopGoThroughTheHubOnceEach)
{
    state.analyserState.isRecording = false;
    analyser.startDetection();
    analyser.startDetection();
    EXPECT_EQ (manager.begins, 1);
    analyser.stopDetection();
    analyser.stopDetection();
    EXPECT_EQ (manager.ends, 1);

    // A start ends merging: a new group of notes is not joined to the last one.
    analyser.startDetection();
    play ({on (60)});
    elapse();
    analyser.stopDetection();
    analyser.startDetection();
    // Pitch 60 still sounds, as nothing released it, so without the new start 61 and 62 would join
    // its group. The start is what makes them a second item.
    play ({on (61), on (62)});
    elapse();
    EXPECT_EQ (recorded().size(), 2u);
}

TEST_F (AnalyserTest, RecordKeepsTheLast500ItemsWhileRecording)
{
    // Two chords in turn, so that every one is new.
    for (int i = 0; i < Analyse::maxItems + 1; ++i)
    {
        const auto root = i % 2 == 0 ? 60 : 62;
        play ({allNotesOff(), on (root), on (root + 4), on (root + 7)});
        elapse();
    }

    const auto items = recorded();
    // One chord more than the limit was played, with i from 0 to 500. The one at i = 0 is dropped,
    // so the list runs from i = 1, odd and thus D maj, to i = 500, even and thus C maj.
    ASSERT_EQ (items.size(), (size_t) Analyse::maxItems);
    EXPECT_EQ (items[0], "D maj"); // the first C major went
    EXPECT_EQ (items[(size_t) Analyse::maxItems - 1], "C maj");
}

TEST_F (AnalyserTest, NamesOnTheMessageLoopAfterTheDelay)
{
    // The relay and the timer run by themselves here.
    analyser.processMidi (bufferOf ({on (57), on (61), on (64)}));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    EXPECT_TRUE (recorded().empty());

    // Polls in steps of 10 ms and stops at the first item. The cap of 100 steps, about a second,
    // leaves room for a slow machine while a missing recording still ends the loop.
    for (int i = 0; i < 100 && recorded().empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (recorded(), std::vector<std::string>{"A maj"});
    EXPECT_FALSE (analyser.isTimerRunning());
}

//==============================================================================
TEST (AnalyserInTheHub, StartAndStopRestoreTheArticulationsAndRestoringAStateStops)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    auto& hub = p.getManager();
    auto& s = hub.getState();
    auto& analyser = hub.getAnalyser();
    EXPECT_EQ (&analyser.getAnalyse(), &hub.getAnalyse());

    // Two articulations are on and one is off. The one that is off shows later that stopping
    // restores the earlier values and does not simply switch everything on.
    s.arpState.isArpOn = true;
    s.strumState.isStrumOn = true;
    s.humanizeState.isHumanizeOn = false;
    s.triggerState.scaleLock = true;

    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi); // no request waiting

    std::vector<std::shared_ptr<harvex::PlayableItem>> chords{
        std::make_shared<harvex::PlayableItem> (std::vector<int>{60, 64, 67}, 0.8f)};
    // Mapping and playback are both made active so that the start has something to end.
    hub.getMappingController().mapItems (chords, 2);
    ASSERT_TRUE (hub.getMappingController().isMapped());
    hub.getPlaybackEngine().play (harvex::PlaybackSource::browser, chords);
    ASSERT_TRUE (hub.getPlaybackEngine().isPlaying());

    analyser.startDetection();
    EXPECT_TRUE (s.analyserState.isRecording.get());
    EXPECT_FALSE (hub.getMappingController().isMapped());
    EXPECT_FALSE (hub.getPlaybackEngine().isPlaying());
    EXPECT_FALSE (s.arpState.isArpOn.get());
    EXPECT_FALSE (s.strumState.isStrumOn.get());
    EXPECT_FALSE (s.triggerState.scaleLock.get());

    // A second start remembers nothing new: the stop still restores what was on before the first.
    analyser.startDetection();

    // The engine was asked to silence its output channel.
    midi.clear();
    // The silencing is carried out in the audio callback, so a block has to run before it can be
    // seen in the output. Either an all-notes-off or a plain note-off counts.
    p.processBlock (buffer, midi);
    bool panic = false;
    for (const auto meta : midi)
        panic = panic || juce::MidiMessage (meta.data, meta.numBytes).isAllNotesOff() ||
                juce::MidiMessage (meta.data, meta.numBytes).isNoteOff();
    EXPECT_TRUE (panic);

    analyser.stopDetection();
    EXPECT_FALSE (s.analyserState.isRecording.get());
    EXPECT_TRUE (s.arpState.isArpOn.get());
    EXPECT_TRUE (s.strumState.isStrumOn.get());
    EXPECT_FALSE (s.humanizeState.isHumanizeOn.get());
    EXPECT_FALSE (s.triggerState.scaleLock.get()); // not restored

    // Output MIDI of the callback reaches detection.
    analyser.startDetection();
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 65, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0);
    p.processBlock (buffer, midi);
    ASSERT_TRUE (analyser.takePlayedNotes());
    analyser.timerCallback();
    EXPECT_EQ (analyser.getMidiChordLabel().getText(), "F maj");
    EXPECT_EQ (hub.getAnalyse().getItems().size(), 1u);

    // A restored state ends recording and shows its audio switch.
    s.analyserState.audioAnalyseRunning = false;
    // Written while recording still runs and holds the articulations off. Once restoring has ended
    // the recording, isArpOn must be true again and not stay as recording had set it.
    auto document = p.createStateXml();
    p.restoreStateFromXml (std::move (document));
    EXPECT_FALSE (s.analyserState.isRecording.get());
    EXPECT_TRUE (s.arpState.isArpOn.get());
    EXPECT_EQ (analyser.getAudioChordLabel().getText(), "- OFF -");
    // The recorded F maj survives the restore, neither lost nor doubled.
    EXPECT_EQ (hub.getAnalyse().getItems().size(), 1u);
}
