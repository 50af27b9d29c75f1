/*
 * Plays a sound manager from one thread while another keeps changing the state it works from. Four
 * short FLAC files and an inline list supply two sounds. The audio thread then sends notes and
 * pedal moves block by block until a flag stops it, and the voice and sound counts are read only
 * after it has joined.
 */
#include "engine/instrument/SamplerFixtures.h"
#include "engine/instrument/SoundManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the message thread loads sounds,
// switches the sound output and the pedal rule while the audio thread renders.
TEST (TsanSoundManager, LoadsWhileTheAudioThreadRenders)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("harvex-tsan-sounds-" + juce::Uuid().toString());
    const char* notes[] = {"C", "D#", "F#", "A"};
    // Each step of k is three semitones, so the pitches 60, 63, 66 and 69 match C, D#, F# and A.
    // At 4800 samples a file lasts 0.1 s, which leaves room for the loop points ending at 4000
    // below.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE (harvex::test::writeFlac (
            folder.getChildFile ("T/T-" + juce::String (notes[k]) + "3.flac"),
            harvex::test::sine (harvex::test::frequencyOf (60 + 3 * k), 48000.0, 4800, 2), 48000.0));
    // Both entries use the same four files and differ in loop points and crossfade mode, so
    // switching ids changes the sound without needing more audio.
    const juce::String list = R"([
      {"id": 41, "name": "T", "group": "Piano", "folder": "T", "filename": "T-", "extension": ".flac", "priority": 1000,
       "pack": "essential", "params": {"attack": 0.0, "release": 0.1, "maxSampleLength": 1.0, "gain": 1.0, "crossfadeMode": 1},
       "notes": ["C", "D#", "F#", "A"], "octaveRange": [3, 3], "loopPoints": [[100, 4000, 50], [100, 4000, 50], [-1, -1, -1], [100, 4000, 0]],
       "reverb": {"roomSize": 0.5, "damping": 0.5, "wetLevel": 0.3, "dryLevel": 0.4, "width": 1.0, "freezeMode": 0.0}},
      {"id": 42, "name": "U", "group": "Piano", "folder": "T", "filename": "T-", "extension": ".flac", "priority": 1000,
       "pack": "extra", "params": {"attack": 0.0, "release": 0.1, "maxSampleLength": 1.0, "gain": 1.0, "crossfadeMode": 2},
       "notes": ["C", "D#", "F#", "A"], "octaveRange": [3, 3], "loopPoints": []}
    ])";

    harvex::HarvexState state;
    harvex::test::MemorySettings settings;
    settings.values["soundsFolderPath"] = folder.getFullPathName();
    harvex::SoundManager sounds (state, settings, nullptr, list);
    sounds.prepare (48000.0, 256);
    sounds.loadCurrentSound();

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            for (int i = 0; ! done.load(); ++i)
            {
                midi.clear();
                // Notes cycle through 55 to 74. The note-off runs ten steps ahead in the cycle, so
                // a note started in block 3 (58) is released in block 13.
                midi.addEvent (juce::MidiMessage::noteOn (1, 55 + i % 20, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, i % 2 == 0 ? 127 : 0), 10);
                midi.addEvent (juce::MidiMessage::noteOff (1, 55 + (i + 10) % 20), 100);
                buffer.clear();
                sounds.renderNextBlock (buffer, midi);
                ++blocks;
            }
        });

    for (int i = 0; i < 40; ++i)
    {
        // The periods of 2, 3 and 4 differ, so the settings meet in changing combinations that
        // repeat after 12 steps. The last pass, i = 39, leaves sound 41 selected.
        state.audioState.playbackSoundId = i % 2 == 0 ? 42 : 41;
        state.audioState.isSoundOutputOn = i % 3 != 0;
        state.triggerState.sustainPedalBehaviour = 1 + i % 2;
        state.reverbState.isOn = i % 4 < 2;
    }
    sounds.finishLoading();
    // Without this wait the changes could be over before the audio thread had rendered much at
    // all.
    while (blocks.load() < 50)
        std::this_thread::yield();
    // The flag must be set before the join, or the render loop would never end.
    done = true;
    audio.join();

    EXPECT_EQ (sounds.getSynthesiser().getNumVoices(), harvex::SoundManager::numVoices);
    // One octave of four notes gives four sounds, whichever entry is loaded.
    EXPECT_EQ (sounds.getSynthesiser().getNumSounds(), 4);
    folder.deleteRecursively();
}
