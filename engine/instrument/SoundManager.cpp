#include "engine/instrument/SoundManager.h"

#include "core/settings/SoundCatalogue.h"
#include "core/state/MidiEventWalk.h"
#include "data/FolderPaths.h"
#include "engine/instrument/HarvexSamplerSound.h"
#include "engine/instrument/HarvexSamplerVoice.h"
#include "engine/instrument/SampleFileReader.h"
#include "engine/transformer/MidiSequenceOps.h"
#include "theory/Note.h"

#include <array>

namespace harvex
{

namespace
{
    // Room for the MIDI of a busy block, a panic of all channels (2,048 note-offs) and more; events
    // beyond it are dropped rather than allocated for.
    constexpr size_t midiCapacityBytes = 65536;
    constexpr int pedalPassThrough = 2;

    // The sampler's voices ignore the pitch wheel, pressure, program changes and all controllers
    // but the pedals and the all-off ones. Passed on, such a message would only split the voices'
    // render at its sample, and pull a note-on that follows within the synthesiser's 32-sample
    // sub-block forward to that sample.
    bool changesTheSampler (const juce::uint8* data, int numBytes) noexcept
    {
        switch (data[0] & 0xf0)
        {
            case 0x80:
            case 0x90:
                return true;
            case 0xb0:
                return numBytes > 1 && (data[1] == 64 || data[1] == 66 || data[1] == 120 || data[1] == 123);
            default:
                return false;
        }
    }

    struct OctaveRange
    {
        int lowest = 0, highest = -1;
    };

    OctaveRange readOctaveRange (const juce::var& entry)
    {
        const auto& range = entry["octaveRange"];
        if (! range.isArray() || range.size() != 2)
            return {};
        return {(int) range[0], (int) range[1]};
    }

    // The twelve notes exist from module load on; the music database may not be built yet.
    int pitchClassOf (const juce::String& name)
    {
        for (const auto& note : allNotes())
            if (note->name == name || note->sharpName == name || note->flatName == name)
                return note->pitchClass;
        return -1;
    }

    juce::StringArray readNotes (const juce::var& entry)
    {
        juce::StringArray notes;
        if (const auto* list = entry["notes"].getArray())
            for (const auto& note : *list)
                if (pitchClassOf (note.toString()) >= 0)
                    notes.add (note.toString());
        return notes;
    }

    void log (const juce::String& text)
    {
        juce::Logger::writeToLog ("Preview sounds: " + text);
    }
} // namespace

SoundManager::SoundManager (HarvexState& s, harvex_settings_data::ISettingsManager& settingsManager, Notifier notifier,
                            const juce::String& soundListJson)
    : state (s)
    , settings (settingsManager)
    , notify (std::move (notifier))
{
    soundList = soundListJson.isEmpty() ? harvex_settings_data::getSoundCatalogue() : juce::JSON::parse (soundListJson);
    if (! soundList.isArray())
        log ("the sound list is not a list; the instrument stays silent");

    chunkMidi.ensureSize (midiCapacityBytes);
    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new HarvexSamplerVoice());
    soundOutputOn = state.audioState.isSoundOutputOn.get();
    dropSustainPedal = state.triggerState.sustainPedalBehaviour.get() == pedalPassThrough;
    reverbOn = state.reverbState.isOn.get();

    state.addPropertyListener (this, state.audioState.playbackSoundId);
    state.addPropertyListener (this, state.audioState.isSoundOutputOn);
    state.addPropertyListener (this, state.triggerState.sustainPedalBehaviour);
    state.addPropertyListener (this, state.reverbState.isOn);
}

SoundManager::~SoundManager()
{
    state.removePropertyListener (this, state.audioState.playbackSoundId);
    state.removePropertyListener (this, state.audioState.isSoundOutputOn);
    state.removePropertyListener (this, state.triggerState.sustainPedalBehaviour);
    state.removePropertyListener (this, state.reverbState.isOn);

    cancelPending();
    if (pendingScan.load != nullptr)
        cache->cancel (*pendingScan.load);
    cancelPendingUpdate();

    // Voices first: they hold the sounds, which must not be freed by a voice later.
    synth.clearVoices();
    synth.clearSounds();
    cache->release (held);
}

void SoundManager::propertyChanged (const juce::Identifier& property)
{
    if (property == state.audioState.playbackSoundId.getPropertyID())
    {
        if (! loading)
            requestCurrentSound();
    }
    else if (property == state.audioState.isSoundOutputOn.getPropertyID())
    {
        soundOutputOn = state.audioState.isSoundOutputOn.get();
    }
    else if (property == state.triggerState.sustainPedalBehaviour.getPropertyID())
    {
        dropSustainPedal = state.triggerState.sustainPedalBehaviour.get() == pedalPassThrough;
    }
    else if (property == state.reverbState.isOn.getPropertyID())
    {
        reverbOn = state.reverbState.isOn.get();
    }
}

juce::File SoundManager::getSoundsFolder()
{
    const auto path = settings.getString ("soundsFolderPath");
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::String SoundManager::getSampleFileName (const juce::var& entry, const juce::String& note, int octave)
{
    return entry["folder"].toString() + "/" + entry["filename"].toString() + note + juce::String (octave) +
           entry["extension"].toString();
}

void SoundManager::requestCurrentSound()
{
    const juce::ScopedValueSetter<bool> guard (loading, true);
    cancelPending();

    auto soundId = state.audioState.playbackSoundId.get();
    if (soundId < 1 || soundId > maxSoundId)
    {
        soundId = defaultSoundId;
        state.audioState.playbackSoundId = soundId;
    }

    pending.load = std::make_shared<SharedSampleCache::Load>();
    pending.load->onFinished = [this] { triggerAsyncUpdate(); };

    const juce::var* found = nullptr;
    if (const auto* list = soundList.getArray())
    {
        for (const auto& entry : *list)
            if (entry["id"].isInt() && (int) entry["id"] == soundId)
            {
                found = &entry;
                break;
            }

        if (found == nullptr)
            log ("no sound has the id " + juce::String (soundId));
    }

    // Without an entry the load has no files: the instrument falls silent once it is "loaded".
    if (found != nullptr)
    {
        const auto& entry = *found;
        const auto& params = entry["params"];
        SharedSampleCache::FileRequest file;
        file.folder = getSoundsFolder();
        file.attack = (double) params.getProperty ("attack", 0.0);
        file.release = (double) params.getProperty ("release", 0.2);
        file.maxLength = (double) params.getProperty ("maxSampleLength", 10.0);
        file.gain = (float) (double) params.getProperty ("gain", 1.0);
        file.crossfadeMode = (int) params.getProperty ("crossfadeMode", 1);
        const auto notes = readNotes (entry);
        const auto range = readOctaveRange (entry);
        const auto* loopPoints = entry["loopPoints"].getArray();

        if (const auto* r = entry["reverb"].getDynamicObject())
        {
            pending.hasReverb = true;
            pending.reverb.roomSize = (float) r->getProperty ("roomSize");
            pending.reverb.damping = (float) r->getProperty ("damping");
            pending.reverb.wetLevel = (float) r->getProperty ("wetLevel");
            pending.reverb.dryLevel = (float) r->getProperty ("dryLevel");
            pending.reverb.width = (float) r->getProperty ("width");
            pending.reverb.freezeMode = (float) r->getProperty ("freezeMode");
        }

        const auto numFiles = (range.highest - range.lowest + 1) * notes.size();
        int fileIndex = 0;
        int nextFreeNote = 0;

        for (int octave = range.lowest; octave <= range.highest; ++octave)
        {
            for (const auto& note : notes)
            {
                const auto index = fileIndex++;
                file.rootNote = pitchClassOf (note) + 12 * octave + 24;
                const auto isLast = index == numFiles - 1;
                const auto lowKey = nextFreeNote;
                const auto highKey = isLast ? 127 : juce::jmin (127, file.rootNote + 1);
                nextFreeNote = highKey + 1;

                file.keys.clear();
                if (highKey >= lowKey)
                    file.keys.setRange (lowKey, highKey - lowKey + 1, true);

                file.loopStart = file.loopEnd = file.crossfade = -1;
                if (loopPoints != nullptr && index < loopPoints->size())
                {
                    const auto& triple = (*loopPoints)[index];
                    if (triple.isArray() && triple.size() == 3)
                    {
                        file.loopStart = (int) triple[0];
                        file.loopEnd = (int) triple[1];
                        file.crossfade = (int) triple[2];
                    }
                }

                file.name = note + juce::String (octave);
                file.relativePath = getSampleFileName (entry, note, octave);
                pending.load->files.push_back (file);
            }
        }
    }

    // The chosen sound decides at once whether its reverb is on, so that the state does not change
    // later by itself; the property listener passes it to the audio thread.
    state.reverbState.isOn = pending.hasReverb;
    state.flutterState.isOn = false;
    reverbOn = pending.hasReverb;

    cache->start (pending.load);
}

void SoundManager::cancelPending()
{
    if (pending.load == nullptr)
        return;

    cache->cancel (*pending.load);
    cache->release (pending.load->sounds);
    pending = {};
}

SoundManager::LoadResult SoundManager::finishLoading()
{
    if (pending.load == nullptr)
        return {};

    pending.load->waitUntilFinished();
    return install();
}

SoundManager::LoadResult SoundManager::loadCurrentSound()
{
    requestCurrentSound();
    return finishLoading();
}

void SoundManager::handleAsyncUpdate()
{
    if (pending.load != nullptr && pending.load->isFinished())
        install();

    if (pendingScan.load != nullptr && pendingScan.load->isFinished())
    {
        const auto result = pendingScan.result;
        pendingScan = {};
        report (*result, false);
    }
}

double SoundManager::getLoadProgress() const noexcept
{
    if (const auto* load = pending.load.get())
        return load->getProgress();
    return loadProgress.load();
}

SoundManager::LoadResult SoundManager::install()
{
    auto done = std::move (pending);
    pending = {};

    LoadResult result;
    result.filesSkipped = done.load->skipped;
    result.filesLoaded = (int) done.load->sounds.size();

    {
        const juce::ScopedLock sl (synth.getSynthLock());

        // Voices stop first, so that none is left holding a sound of the old set.
        synth.allNotesOff (0, false);
        synth.clearSounds();
        for (const auto& sound : done.load->sounds)
            synth.addSound (sound.get());

        if (done.hasReverb)
        {
            reverb.setParameters (done.reverb);
            reverb.reset();
        }
    }

    cache->release (held);
    held = std::move (done.load->sounds);
    loadProgress = 1.0;
    return result;
}

SoundManager::ScanResult SoundManager::scan (const juce::var& soundList, const juce::File& folder,
                                             const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load (std::memory_order_relaxed); };

    ScanResult result;

    if (const auto* list = soundList.getArray())
    {
        for (const auto& entry : *list)
        {
            if (stopped())
                break;

            const auto pack = entry["pack"].toString();
            const bool essential = pack == "essential";
            const bool extra = pack == "extra";
            result.essentialTotal += essential ? 1 : 0;
            result.extraTotal += extra ? 1 : 0;

            const auto notes = readNotes (entry);
            const auto range = readOctaveRange (entry);
            const auto expected = (range.highest - range.lowest + 1) * notes.size();

            if (folder == juce::File() || expected <= 0 ||
                ! FolderPaths::childOf (folder, entry["folder"].toString()).isDirectory())
                continue;

            int present = 0;
            for (int octave = range.lowest; octave <= range.highest; ++octave)
            {
                for (const auto& note : notes)
                {
                    if (stopped())
                        break;

                    const auto file = FolderPaths::childOf (folder, getSampleFileName (entry, note, octave));
                    if (! FolderPaths::isInside (file, folder) || ! file.existsAsFile())
                        continue;

                    juce::String error;
                    if (createSampleFileReader (file, error) == nullptr)
                    {
                        result.unreadableFiles.add (file.getFullPathName());
                        continue;
                    }
                    ++present;
                }
            }

            if (present == expected)
            {
                result.essentialFound += essential ? 1 : 0;
                result.extraFound += extra ? 1 : 0;
            }
        }
    }

    return result;
}

void SoundManager::report (const ScanResult& result, bool showResult)
{
    for (const auto& file : result.unreadableFiles)
        log ("cannot read " + file + "; its sound does not count as installed");

    if ((showResult || (result.essentialFound == 0 && result.extraFound == 0)) && notify != nullptr)
    {
        notify (juce::String (result.essentialFound) + "/" + juce::String (result.essentialTotal) +
                " essential sounds found.");
        notify (juce::String (result.extraFound) + "/" + juce::String (result.extraTotal) + " extra sounds found.");
    }
}

SoundManager::ScanResult SoundManager::scanSounds (bool showResult)
{
    const auto result = scan (soundList, getSoundsFolder());
    report (result, showResult);
    return result;
}

void SoundManager::scanSoundsInBackground()
{
    if (pendingScan.load != nullptr)
        cache->cancel (*pendingScan.load);

    // The task reads its own copies: the list is never written after construction.
    pendingScan.result = std::make_shared<ScanResult>();
    pendingScan.load = std::make_shared<SharedSampleCache::Load>();
    // A hub that goes while the scan runs cancels it: the scan stops at the next file rather than
    // holding the closing instance until it has read every installed sound.
    pendingScan.load->task = [result = pendingScan.result, list = soundList, folder = getSoundsFolder(),
                              stop = &pendingScan.load->cancelFlag()] { *result = scan (list, folder, stop); };
    pendingScan.load->onFinished = [this] { triggerAsyncUpdate(); };
    cache->start (pendingScan.load);
}

void SoundManager::prepare (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock sl (synth.getSynthLock());
    synth.setCurrentPlaybackSampleRate (sampleRate);
    reverb.setSampleRate (sampleRate);
    scratch.setSize (2, juce::jmax (1, maximumBlockSize), false, true, false);
}

void SoundManager::renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    if (! soundOutputOn.load (std::memory_order_relaxed) || buffer.getNumChannels() == 0 ||
        scratch.getNumSamples() == 0)
        return;

    // A block longer than the one announced is played in parts that fit the scratch buffer.
    const auto numSamples = buffer.getNumSamples();
    const auto capacity = scratch.getNumSamples();
    for (int start = 0; start < numSamples; start += capacity)
        renderChunk (buffer, midi, start, juce::jmin (capacity, numSamples - start));
}

void SoundManager::renderChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int start,
                                int numSamples)
{
    const bool dropPedal = dropSustainPedal.load (std::memory_order_relaxed);
    const bool lastChunk = start + numSamples >= buffer.getNumSamples();

    // While the message thread swaps the sounds (which stops every voice) the chunk goes without
    // the sampler rather than wait for it.
    const juce::ScopedTryLock sl (synth.getSynthLock());
    if (! sl.isLocked())
        return;

    const auto numChannels = juce::jmin (2, buffer.getNumChannels());
    juce::AudioBuffer<float> out (scratch.getArrayOfWritePointers(), numChannels, numSamples);
    out.clear();

    // The notes the voices play, a bit for each channel.
    const auto soundingNotes = [this]
    {
        std::array<juce::uint16, 128> notes{};
        for (int v = 0; v < synth.getNumVoices(); ++v)
        {
            auto* voice = synth.getVoice (v);
            const auto note = voice->getCurrentlyPlayingNote();
            if (juce::isPositiveAndBelow (note, 128))
                for (int channel = 1; channel <= 16; ++channel)
                    if (voice->isPlayingChannel (channel))
                        notes[(size_t) note] |= (juce::uint16) (1 << (channel - 1));
        }
        return notes;
    };

    // A busy block passes on only the note-offs that meet a voice: the synthesiser searches all
    // its voices for each, and one that meets none changes nothing. Judged by the bytes, as
    // counting the events would walk the whole buffer once more.
    const auto panicBytes = AllNotesOff::begins (midi) ? AllNotesOff::numBytes : 0;
    const bool filterNoteOffs =
        midi.data.size() - panicBytes > 128 * (int) (sizeof (juce::int32) + sizeof (juce::uint16) + 3);
    auto sounding = filterNoteOffs ? soundingNotes() : std::array<juce::uint16, 128>{};

    // The panic's note-offs of all channels, at the block's first sample, do what they would one
    // by one: each that meets a voice releases its note.
    const auto allNotesOff = [&]
    {
        if (start > 0)
            return;
        const auto playing = soundingNotes();
        for (int note = 0; note < 128; ++note)
            for (int channel = 1; playing[(size_t) note] != 0 && channel <= 16; ++channel)
                if ((playing[(size_t) note] & (1 << (channel - 1))) != 0)
                    synth.noteOff (channel, note, 0.0f, true);
    };

    chunkMidi.clear();
    forEachMidiEvent (midi, allNotesOff,
                      [&] (const juce::uint8* data, int numBytes, int samplePosition)
                      {
                          if (samplePosition < start || (samplePosition >= start + numSamples && ! lastChunk))
                              return;

                          // Only channel messages play the sampler; a long system-exclusive message
                          // would be copied to the heap by the synthesiser.
                          if (numBytes > 3 || numBytes < 1 || data[0] >= 0xf0)
                              return;

                          if (dropPedal && (data[0] & 0xf0) == 0xb0 && numBytes > 1 && data[1] == 64)
                              return;

                          if (! changesTheSampler (data, numBytes))
                              return;

                          if (filterNoteOffs && numBytes == 3)
                          {
                              const auto type = data[0] & 0xf0;
                              const auto bit = (juce::uint16) (1 << (data[0] & 0x0f));
                              auto& keys = sounding[(size_t) (data[1] & 0x7f)];
                              if (type == 0x90 && data[2] > 0)
                                  keys |= bit;
                              else if ((type == 0x80 || type == 0x90) && (keys & bit) == 0)
                                  return;
                          }

                          // In the block's order, so each event is appended: adding a panic's 2,048
                          // one by one would search the buffer for each of them.
                          if (chunkMidi.data.size() + 16 <= (int) midiCapacityBytes)
                              appendInOrder (chunkMidi, data, numBytes,
                                             juce::jmin (samplePosition - start, numSamples - 1));
                      });

    synth.renderNextBlock (out, chunkMidi, 0, numSamples);

    if (reverbOn.load (std::memory_order_relaxed))
    {
        if (numChannels < 2)
            reverb.processMono (out.getWritePointer (0), numSamples);
        else
            reverb.processStereo (out.getWritePointer (0), out.getWritePointer (1), numSamples);
    }

    for (int channel = 0; channel < numChannels; ++channel)
        buffer.addFrom (channel, start, out, channel, 0, numSamples, 0.5f);
}

} // namespace harvex
