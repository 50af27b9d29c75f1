#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace harvex
{

/**
    The preview instrument's synthesiser: a retriggered note fades its previous instance out in
    1 ms instead of overlapping it with a full release, and voice stealing runs without the
    framework's sorted list, so that it allocates nothing on the audio thread.

    A note-on is the cold path of a block that starts after a sleep, so it touches little: the
    sounds that apply to each note come from a table built when the sounds change, and the voice
    it takes is chosen in one walk over the voices, without a virtual call per voice for the
    sampler's own voices and sounds. The choice is the framework's: the first free voice, else the
    oldest voice of the note, the oldest released one, the oldest without a key down, the oldest
    of any, sparing the lowest and highest notes held.

    The sounds are changed through this class's own addSound, removeSound and clearSounds, which
    keep the table; a table that does not match the number of sounds is not used.
*/
class HarvexSynthesiser : public juce::Synthesiser
{
public:
    HarvexSynthesiser() = default;

    static constexpr float retriggerFadeSeconds = 0.001f;

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;

    juce::SynthesiserSound* addSound (const juce::SynthesiserSound::Ptr& newSound);
    void removeSound (int index);
    void clearSounds();

    /** The lock that guards the voices and sounds; rendering holds it. */
    const juce::CriticalSection& getSynthLock() const noexcept { return lock; }

protected:
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    /** For each note, the sounds that play it, in the order of the sounds: those of note n are
        sounds[first[n]] up to sounds[first[n + 1]]. */
    struct NoteZones
    {
        std::array<juce::uint16, 129> first{};
        std::vector<juce::SynthesiserSound*> sounds;
        int numSounds = -1;
    };

    static NoteZones buildZones (const juce::ReferenceCountedArray<juce::SynthesiserSound>& sounds);
    void updateZones();

    /** Ends the note's earlier instances and returns the voice to play it, or null. */
    juce::SynthesiserVoice* takeVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber);

    NoteZones zones;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSynthesiser)
};

} // namespace harvex
