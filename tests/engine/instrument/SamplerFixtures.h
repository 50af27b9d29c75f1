/*
 * Supplies the sampler's tests with input that needs no recorded audio. sine and ramp generate
 * buffers, which reach the sampler either directly through a MemoryReader or as FLAC files made by
 * writeFlac. InstalledSound uses the same two steps to fill a sounds folder from the catalogue for
 * as long as it lives, and MemorySettings stands in for stored settings.
 */
#pragma once

#include "core/settings/ISettingsManager.h"
#include "core/settings/SettingsPaths.h"
#include "core/settings/SoundCatalogue.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <map>

namespace harvex::test
{

/** A reader over samples held in memory: the sampler's input without any file. */
class MemoryReader : public juce::AudioFormatReader
{
public:
    // There is no stream behind this reader, so the base class gets null and the body sets the
    // format fields from the buffer, which is already moved into place.
    MemoryReader (juce::AudioBuffer<float> samples, double rate)
        : juce::AudioFormatReader (nullptr, "memory")
        , buffer (std::move (samples))
    {
        sampleRate = rate;
        bitsPerSample = 32;
        // Tells callers that the int pointers passed to readSamples receive floats, which is what
        // the cast there relies on.
        usesFloatingPointData = true;
        lengthInSamples = buffer.getNumSamples();
        numChannels = (unsigned int) buffer.getNumChannels();
    }

    // Channels the buffer lacks and positions past its end read as silence, and the result is
    // still true. With 100 samples held, a read of 20 from 90 gives 10 samples and 10 zeros. start
    // must not be negative.
    bool readSamples (int* const* dest, int numDest, int startOffset, juce::int64 start, int num) override
    {
        for (int c = 0; c < numDest; ++c)
        {
            if (dest[c] == nullptr)
                continue;
            auto* out = reinterpret_cast<float*> (dest[c]) + startOffset;
            for (int n = 0; n < num; ++n)
            {
                // Kept in 64 bits until it is known to lie below the buffer's length; only then is
                // the cast to int lossless.
                const auto pos = start + n;
                out[n] = c < buffer.getNumChannels() && pos < buffer.getNumSamples() ? buffer.getSample (c, (int) pos)
                                                                                     : 0.0f;
            }
        }
        return true;
    }

    juce::AudioBuffer<float> buffer;
};

// Every channel holds the same wave, starting at phase zero. At 480 Hz and a rate of 48000 a
// period is 100 samples, so sample 25 holds the peak, which is level.
inline juce::AudioBuffer<float> sine (double frequency, double rate, int length, int channels = 1, float level = 0.5f)
{
    juce::AudioBuffer<float> b (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            b.setSample (c, n, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / rate));
    return b;
}

/** A ramp: sample n holds n, so positions and weights can be read off the output. */
inline juce::AudioBuffer<float> ramp (int length, int channels = 1)
{
    // Floats hold whole numbers exactly up to 16,777,216, so shorter ramps have no rounding.
    juce::AudioBuffer<float> b (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            b.setSample (c, n, (float) n);
    return b;
}

// Writes 16-bit samples and returns false if no writer can be made or the write fails.
inline bool writeFlac (const juce::File& file, const juce::AudioBuffer<float>& samples, double rate)
{
    file.getParentDirectory().createDirectory();
    // A FileOutputStream would otherwise append to the old file.
    file.deleteFile();
    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (
        new juce::FileOutputStream (file), rate, (unsigned int) samples.getNumChannels(), 16, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
}

inline double frequencyOf (int midiNote)
{
    // Note 69 gives 440 Hz and each 12 notes double it: 81 gives 880, 60 about 261.6.
    return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
}

/** Settings held in memory; the sounds folder is whatever the test names. */
struct MemorySettings : harvex_settings_data::ISettingsManager
{
    // Values are kept as text and parsed by each getter. A bool is stored as 1 or 0, and getBool
    // parses a number, so the word true would read as false. An unknown name reads as zero, false
    // or an empty string.
    void setValue (const juce::String& name, const juce::var& value, bool) override { values[name] = value.toString(); }
    double getDouble (const juce::String& name) override { return values[name].getDoubleValue(); }
    int getInt (const juce::String& name) override { return values[name].getIntValue(); }
    bool getBool (const juce::String& name) override { return values[name].getIntValue() != 0; }
    juce::String getString (const juce::String& name) override { return values[name]; }
    std::map<juce::String, juce::String> values;
};

/** Installs every file of one sound of the compiled-in list (tiny sines) into a sounds folder, so
    that a hub's start-up scan finds a sound and stays quiet; removes them again. */
class InstalledSound
{
public:
    // An id the list lacks installs nothing and leaves created false.
    explicit InstalledSound (juce::File soundsFolder = harvex_settings_data::getDefaultSoundsFolder(), int soundId = 54)
    {
        const auto list = juce::JSON::parse (harvex_settings_data::getSoundCatalogueText());
        for (const auto& entry : *list.getArray())
        {
            if ((int) entry["id"] != soundId)
                continue;
            folder = soundsFolder.getChildFile (entry["folder"].toString());
            // Has to be asked before the first writeFlac, which creates the folder.
            created = ! folder.exists();
            // Both ends of the range count. Folder Loop, filename Loop-, note C and octave 3 give
            // Loop/Loop-C3.flac.
            for (int octave = entry["octaveRange"][0]; octave <= (int) entry["octaveRange"][1]; ++octave)
                for (const auto& note : *entry["notes"].getArray())
                    writeFlac (soundsFolder.getChildFile (entry["folder"].toString() + "/" +
                                                          entry["filename"].toString() + note.toString() +
                                                          juce::String (octave) + ".flac"),
                               sine (440.0, 44100.0, 4410), 44100.0);
        }
    }

    ~InstalledSound()
    {
        // A folder that existed beforehand is kept, with whatever was written into it.
        if (created)
            folder.deleteRecursively();
    }

private:
    juce::File folder;
    bool created = false;
};

} // namespace harvex::test
