#include "engine/instrument/SoundManager.h"

#include "core/settings/SoundCatalogue.h"
#include "engine/instrument/HarvexSamplerSound.h"
#include "engine/instrument/HarvexSamplerVoice.h"
#include "theory/Note.h"

namespace harvex
{

namespace
{
    // Room for the MIDI of a busy block, a panic of all channels (2,048 note-offs) and more; events
    // beyond it are dropped rather than allocated for.
    constexpr size_t midiCapacityBytes = 65536;
    constexpr int pedalPassThrough = 2;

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
    formatManager.registerBasicFormats();
    soundList =
        juce::JSON::parse (soundListJson.isEmpty() ? harvex_settings_data::getSoundCatalogueText() : soundListJson);
    if (! soundList.isArray())
        log ("the sound list is not a list; the instrument stays silent");

    chunkMidi.ensureSize (midiCapacityBytes);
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

    // Voices first: they hold the sounds, which must not be freed by a voice later.
    synth.clearVoices();
    synth.clearSounds();
}

void SoundManager::propertyChanged (const juce::Identifier& property)
{
    if (property == state.audioState.playbackSoundId.getPropertyID())
    {
        if (! loading)
            loadCurrentSound();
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

SoundManager::LoadResult SoundManager::loadCurrentSound()
{
    const juce::ScopedValueSetter<bool> guard (loading, true);
    LoadResult result;

    // Voices before sounds, so that no voice is left holding a sound of the old set.
    synth.clearVoices();
    synth.clearSounds();

    auto soundId = state.audioState.playbackSoundId.get();
    if (soundId < 1 || soundId > maxSoundId)
    {
        soundId = defaultSoundId;
        state.audioState.playbackSoundId = soundId;
    }

    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new HarvexSamplerVoice());

    const auto folder = getSoundsFolder();
    const auto* list = soundList.getArray();
    if (list == nullptr)
        return result;

    const juce::var* found = nullptr;
    for (const auto& entry : *list)
        if (entry["id"].isInt() && (int) entry["id"] == soundId)
        {
            found = &entry;
            break;
        }

    if (found == nullptr)
    {
        log ("no sound has the id " + juce::String (soundId));
        return result;
    }

    const auto& entry = *found;
    const auto& params = entry["params"];
    const auto attack = (double) params.getProperty ("attack", 0.0);
    const auto release = (double) params.getProperty ("release", 0.2);
    const auto maxLength = (double) params.getProperty ("maxSampleLength", 10.0);
    const auto gain = (float) (double) params.getProperty ("gain", 1.0);
    const auto crossfadeMode = (int) params.getProperty ("crossfadeMode", 1);
    const auto notes = readNotes (entry);
    const auto range = readOctaveRange (entry);
    const auto* loopPoints = entry["loopPoints"].getArray();

    const auto* r = entry["reverb"].getDynamicObject();
    if (r != nullptr)
    {
        juce::Reverb::Parameters p;
        p.roomSize = (float) r->getProperty ("roomSize");
        p.damping = (float) r->getProperty ("damping");
        p.wetLevel = (float) r->getProperty ("wetLevel");
        p.dryLevel = (float) r->getProperty ("dryLevel");
        p.width = (float) r->getProperty ("width");
        p.freezeMode = (float) r->getProperty ("freezeMode");
        const juce::ScopedLock sl (synth.getSynthLock());
        reverb.setParameters (p);
        reverb.reset();
    }

    // The sound decides whether its reverb is on; the property listener passes it to the audio thread.
    state.reverbState.isOn = r != nullptr;
    state.flutterState.isOn = false;
    reverbOn = r != nullptr;

    const auto numFiles = (range.highest - range.lowest + 1) * notes.size();
    int fileIndex = 0;
    int nextFreeNote = 0;

    for (int octave = range.lowest; octave <= range.highest; ++octave)
    {
        for (const auto& note : notes)
        {
            const auto index = fileIndex++;
            const auto rootNote = pitchClassOf (note) + 12 * octave + 24;
            const auto isLast = index == numFiles - 1;
            const auto lowKey = nextFreeNote;
            const auto highKey = isLast ? 127 : juce::jmin (127, rootNote + 1);
            nextFreeNote = highKey + 1;

            juce::BigInteger keys;
            if (highKey >= lowKey)
                keys.setRange (lowKey, highKey - lowKey + 1, true);

            int loopStart = -1, loopEnd = -1, crossfade = -1;
            if (loopPoints != nullptr && index < loopPoints->size())
            {
                const auto& triple = (*loopPoints)[index];
                if (triple.isArray() && triple.size() == 3)
                {
                    loopStart = (int) triple[0];
                    loopEnd = (int) triple[1];
                    crossfade = (int) triple[2];
                }
            }

            const auto relative = getSampleFileName (entry, note, octave);
            const auto file = folder == juce::File() ? juce::File() : folder.getChildFile (relative);

            // A list entry may not lead out of the sounds folder.
            if (file == juce::File() || ! file.isAChildOf (folder) || ! file.existsAsFile())
            {
                result.filesSkipped.add (relative);
                continue;
            }

            std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));
            if (reader == nullptr)
            {
                log ("cannot read " + file.getFullPathName() + "; its keys stay silent");
                result.filesSkipped.add (relative);
                continue;
            }

            auto sound = std::make_unique<HarvexSamplerSound> (note + juce::String (octave), *reader, keys, rootNote,
                                                               attack, release, maxLength, gain, loopStart, loopEnd,
                                                               crossfade, crossfadeMode);
            if (sound->getAudioData() == nullptr)
            {
                log ("no samples in " + file.getFullPathName() + "; its keys stay silent");
                result.filesSkipped.add (relative);
                continue;
            }

            synth.addSound (sound.release());
            ++result.filesLoaded;
        }
    }

    return result;
}

SoundManager::ScanResult SoundManager::scanSounds (bool showResult)
{
    ScanResult result;
    const auto folder = getSoundsFolder();

    if (const auto* list = soundList.getArray())
    {
        for (const auto& entry : *list)
        {
            const auto pack = entry["pack"].toString();
            const bool essential = pack == "essential";
            const bool extra = pack == "extra";
            result.essentialTotal += essential ? 1 : 0;
            result.extraTotal += extra ? 1 : 0;

            const auto notes = readNotes (entry);
            const auto range = readOctaveRange (entry);
            const auto expected = (range.highest - range.lowest + 1) * notes.size();

            if (folder == juce::File() || expected <= 0 ||
                ! folder.getChildFile (entry["folder"].toString()).isDirectory())
                continue;

            int present = 0;
            for (int octave = range.lowest; octave <= range.highest; ++octave)
            {
                for (const auto& note : notes)
                {
                    const auto file = folder.getChildFile (getSampleFileName (entry, note, octave));
                    if (! file.isAChildOf (folder) || ! file.existsAsFile())
                        continue;

                    if (std::unique_ptr<juce::AudioFormatReader> (formatManager.createReaderFor (file)) == nullptr)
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

    for (const auto& file : result.unreadableFiles)
        log ("cannot read " + file + "; its sound does not count as installed");

    if ((showResult || (result.essentialFound == 0 && result.extraFound == 0)) && notify != nullptr)
    {
        notify (juce::String (result.essentialFound) + "/" + juce::String (result.essentialTotal) +
                " essential sounds found.");
        notify (juce::String (result.extraFound) + "/" + juce::String (result.extraTotal) + " extra sounds found.");
    }

    return result;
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

    chunkMidi.clear();
    for (const auto meta : midi)
    {
        if (meta.samplePosition < start || (meta.samplePosition >= start + numSamples && ! lastChunk))
            continue;

        // Only channel messages play the sampler; a long system-exclusive message would be
        // copied to the heap by the synthesiser.
        if (meta.numBytes > 3 || meta.numBytes < 1 || meta.data[0] >= 0xf0)
            continue;

        if (dropPedal && (meta.data[0] & 0xf0) == 0xb0 && meta.numBytes > 1 && meta.data[1] == 64)
            continue;

        if (chunkMidi.data.size() + 16 <= (int) midiCapacityBytes)
            chunkMidi.addEvent (meta.data, meta.numBytes, juce::jmin (meta.samplePosition - start, numSamples - 1));
    }

    const auto numChannels = juce::jmin (2, buffer.getNumChannels());
    juce::AudioBuffer<float> out (scratch.getArrayOfWritePointers(), numChannels, numSamples);
    out.clear();

    {
        const juce::ScopedLock sl (synth.getSynthLock());
        synth.renderNextBlock (out, chunkMidi, 0, numSamples);

        if (reverbOn.load (std::memory_order_relaxed))
        {
            if (numChannels < 2)
                reverb.processMono (out.getWritePointer (0), numSamples);
            else
                reverb.processStereo (out.getWritePointer (0), out.getWritePointer (1), numSamples);
        }
    }

    for (int channel = 0; channel < numChannels; ++channel)
        buffer.addFrom (channel, start, out, channel, 0, numSamples, 0.5f);
}

} // namespace harvex
