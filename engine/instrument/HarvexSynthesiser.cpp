#include "engine/instrument/HarvexSynthesiser.h"

#include "engine/instrument/HarvexSamplerVoice.h"

#include <typeinfo>

namespace harvex
{

void HarvexSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    for (auto* sound : sounds)
    {
        if (! (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel)))
            continue;

        for (auto* voice : voices)
        {
            if (voice->getCurrentlyPlayingNote() == midiNoteNumber && voice->isPlayingChannel (midiChannel))
            {
                if (auto* samplerVoice = dynamic_cast<HarvexSamplerVoice*> (voice))
                    samplerVoice->fadeOut (retriggerFadeSeconds);
                else
                    stopVoice (voice, 1.0f, true);
            }
        }

        startVoice (findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled()), sound, midiChannel,
                    midiNoteNumber, velocity);
    }
}

void HarvexSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        if (voice->getCurrentlyPlayingNote() != midiNoteNumber || ! voice->isPlayingChannel (midiChannel))
            continue;

        if (auto sound = voice->getCurrentlyPlayingSound())
        {
            if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
            {
                voice->setKeyDown (false);

                if (! (voice->isSustainPedalDown() || voice->isSostenutoPedalDown()))
                    stopVoice (voice, velocity, allowTailOff);
            }
        }
    }
}

void HarvexSynthesiser::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    // The exact type is a pointer comparison, where a cast would walk the class tree per voice.
    for (auto* voice : voices)
        if (typeid (*voice) == typeid (HarvexSamplerVoice))
            static_cast<HarvexSamplerVoice*> (voice)->prefetch (numSamples);

    juce::Synthesiser::renderVoices (outputAudio, startSample, numSamples);
}

juce::SynthesiserVoice* HarvexSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int,
                                                             int midiNoteNumber) const
{
    // The lowest and highest notes still held are protected; a single held note protects only the lowest.
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay) || voice->isPlayingButReleased())
            continue;

        const auto note = voice->getCurrentlyPlayingNote();

        if (low == nullptr || note < low->getCurrentlyPlayingNote())
            low = voice;

        if (top == nullptr || note > top->getCurrentlyPlayingNote())
            top = voice;
    }

    if (top == low)
        top = nullptr;

    // The oldest usable voice that passes the test, found by scanning rather than sorting.
    const auto oldest = [&] (auto&& accepts) -> juce::SynthesiserVoice*
    {
        juce::SynthesiserVoice* found = nullptr;

        for (auto* voice : voices)
            if (voice->canPlaySound (soundToPlay) && accepts (voice) &&
                (found == nullptr || voice->wasStartedBefore (*found)))
                found = voice;

        return found;
    };

    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = oldest ([&] (auto* voice) { return voice->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;

    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice) && voice->isPlayingButReleased(); }))
        return v;

    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice) && ! voice->isKeyDown(); }))
        return v;

    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice); }))
        return v;

    return top != nullptr ? top : low;
}

} // namespace harvex
