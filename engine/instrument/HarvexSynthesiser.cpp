/*
 * Starts and stops the synthesiser's voices and renders them, keeping a table of which sounds play
 * each note. noteOn finds the note's sounds in that table, or by scanning the list when the table
 * does not fit, and for each one takeVoice ends earlier instances of the note and chooses a voice.
 * noteOff releases the matching voices unless a pedal holds them, and renderVoices prefetches for
 * the sampler's voices before it renders. The sounds change first in the base class and then in
 * the table, and the number of sounds stored with the table shows whether the two agree.
 */
#include "engine/instrument/HarvexSynthesiser.h"

#include "engine/instrument/HarvexSamplerSound.h"
#include "engine/instrument/HarvexSamplerVoice.h"

#include <limits>
#include <typeinfo>

namespace harvex
{

namespace
{
    // Both classes are final, so the exact type is the whole test: a pointer comparison, where a
    // cast would walk the class tree.
    bool isSamplerVoice (const juce::SynthesiserVoice& voice) noexcept
    {
        // On a reference to a polymorphic object, typeid gives the dynamic type. The static_casts
        // to HarvexSamplerVoice below rely on this test.
        return typeid (voice) == typeid (HarvexSamplerVoice);
    }

    bool isSamplerSound (const juce::SynthesiserSound& sound) noexcept
    {
        return typeid (sound) == typeid (HarvexSamplerSound);
    }
} // namespace

HarvexSynthesiser::NoteZones
HarvexSynthesiser::buildZones (const juce::ReferenceCountedArray<juce::SynthesiserSound>& sounds)
{
    // Only the sampler's sounds answer every channel and never change which notes they play.
    NoteZones built;
    // One other kind of sound rules the table out: it goes back with numSounds at -1, which no
    // list size equals, so noteOn scans instead.
    for (auto* sound : sounds)
        if (! isSamplerSound (*sound))
            return built;

    for (int note = 0; note < 128; ++note)
    {
        for (auto* sound : sounds)
            if (sound->appliesToNote (note))
                built.sounds.push_back (sound);

        // The offsets are 16 bits wide. With 600 sounds on all 128 notes there would be 76800
        // entries, above 65535, so an unusable table is returned and noteOn scans.
        if (built.sounds.size() > std::numeric_limits<juce::uint16>::max())
            return {};

        // If sound A plays notes 60 and 61 and sound B only 61, the list is A, A, B with first[60]
        // = 0, first[61] = 1 and first[62] = 3, so note 61 reads entries 1 and 2.
        built.first[(size_t) note + 1] = (juce::uint16) built.sounds.size();
    }

    // Set last, so that only a complete table carries a matching count. An empty list gives 0,
    // which matches and plays nothing.
    built.numSounds = sounds.size();
    return built;
}

void HarvexSynthesiser::updateZones()
{
    // Built before the lock is taken, and the old table freed after it is given back.
    auto built = buildZones (sounds);
    const juce::ScopedLock sl (lock);
    std::swap (zones, built);
}

juce::SynthesiserSound* HarvexSynthesiser::addSound (const juce::SynthesiserSound::Ptr& newSound)
{
    // Until updateZones swaps the new table in, the old count differs from the list's size, so a
    // note-on in between scans the list.
    auto* added = juce::Synthesiser::addSound (newSound);
    updateZones();
    return added;
}

void HarvexSynthesiser::removeSound (int index)
{
    // The table holds plain pointers without a reference, and a removed sound may be freed here.
    // The count that no longer matches keeps noteOn away from them until the rebuild.
    juce::Synthesiser::removeSound (index);
    updateZones();
}

void HarvexSynthesiser::clearSounds()
{
    juce::Synthesiser::clearSounds();
    updateZones();
}

void HarvexSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    // takeVoice may return null when no voice can be had. The framework's startVoice does nothing
    // with a null voice, so that sound is simply not played.
    const auto play = [&] (juce::SynthesiserSound* sound)
    { startVoice (takeVoice (sound, midiChannel, midiNoteNumber), sound, midiChannel, midiNoteNumber, velocity); };

    // No channel test is needed on this path, as a usable table holds sampler sounds only. Notes
    // outside 0 to 127 would index past the table and take the scan.
    if (zones.numSounds == sounds.size() && juce::isPositiveAndBelow (midiNoteNumber, 128))
    {
        for (int i = zones.first[(size_t) midiNoteNumber]; i < zones.first[(size_t) midiNoteNumber + 1]; ++i)
            play (zones.sounds[(size_t) i]);
        return;
    }

    for (auto* sound : sounds)
        if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
            play (sound);
}

juce::SynthesiserVoice* HarvexSynthesiser::takeVoice (juce::SynthesiserSound* sound, int midiChannel,
                                                      int midiNoteNumber)
{
    // What the choice needs to know of a busy voice, copied during the walk, so that the passes
    // after it ask the voice itself only for its age.
    struct Candidate
    {
        juce::SynthesiserVoice* voice;
        int note;
        bool released, keyDown;
    };

    // A fixed array on the stack avoids allocation. A full array counts as overflow, so exactly 64
    // candidates also go to findVoiceToSteal.
    constexpr int maxCandidates = 64;
    std::array<Candidate, maxCandidates> candidates;
    int numCandidates = 0, numReleased = 0;
    bool sameNote = false;
    juce::SynthesiserVoice* freeVoice = nullptr;

    const bool samplerSound = sound != nullptr && isSamplerSound (*sound);

    // Ending the note's earlier instances leaves the voices as they were for the choice that
    // follows, so both happen in the same walk.
    for (auto* voice : voices)
    {
        const auto note = voice->getCurrentlyPlayingNote();
        bool released = false;

        if (isSamplerVoice (*voice))
        {
            auto* samplerVoice = static_cast<HarvexSamplerVoice*> (voice);
            if (note == midiNoteNumber && samplerVoice->isPlayingChannel (midiChannel))
                samplerVoice->fadeOut (retriggerFadeSeconds);

            // This stands in for canPlaySound, pairing sampler voices with sampler sounds only. It
            // comes after the fade, so earlier instances end even when this voice is not up for
            // choice.
            if (freeVoice != nullptr || ! samplerSound)
                continue;

            if (note < 0)
            {
                // Kept rather than returned, because voices later in the list may still play the
                // same note and have to be ended.
                freeVoice = voice;
                continue;
            }

            // The note is known to be active here, so this equals isPlayingButReleased. A voice
            // with its key up but the sustain pedal down is not released.
            released = ! (voice->isKeyDown() || voice->isSostenutoPedalDown() || voice->isSustainPedalDown());
        }
        else
        {
            // Another voice type may end at once on this call, so isVoiceActive is asked only
            // afterwards and can then report it free.
            if (note == midiNoteNumber && voice->isPlayingChannel (midiChannel))
                stopVoice (voice, 1.0f, true);

            if (freeVoice != nullptr || ! voice->canPlaySound (sound))
                continue;

            if (! voice->isVoiceActive())
            {
                freeVoice = voice;
                continue;
            }

            released = voice->isPlayingButReleased();
        }

        if (numCandidates == maxCandidates)
            continue;

        auto& candidate = candidates[(size_t) numCandidates++];
        candidate = {voice, voice->getCurrentlyPlayingNote(), released, voice->isKeyDown()};
        // Unlike the test that ends earlier instances, this match ignores the channel.
        sameNote = sameNote || candidate.note == midiNoteNumber;
        numReleased += released ? 1 : 0;
    }

    if (freeVoice != nullptr)
        return freeVoice;

    if (! isNoteStealingEnabled())
        return nullptr;

    // More voices than the walk keeps: the scanning search over all of them.
    if (numCandidates == maxCandidates)
        return findVoiceToSteal (sound, midiChannel, midiNoteNumber);

    // Returns null when no candidate passes, which lets the choices below fall through from one to
    // the next.
    const auto oldest = [&] (auto&& accepts) -> juce::SynthesiserVoice*
    {
        juce::SynthesiserVoice* found = nullptr;
        for (int i = 0; i < numCandidates; ++i)
        {
            const auto& candidate = candidates[(size_t) i];
            if (accepts (candidate) && (found == nullptr || candidate.voice->wasStartedBefore (*found)))
                found = candidate.voice;
        }
        return found;
    };

    // With no free voice, a retriggered note takes the oldest instance of itself, including one
    // that the walk has just begun to fade.
    if (sameNote)
        return oldest ([&] (const Candidate& c) { return c.note == midiNoteNumber; });

    // A released voice is never protected, so the protected ones matter only when none is released.
    if (numReleased > 0)
        return oldest ([] (const Candidate& c) { return c.released; });

    // The lowest and highest notes held are protected; a single held note protects only the lowest.
    const Candidate* low = nullptr;
    // Strict comparisons keep the first voice of equal notes. Held notes 48, 60, 60 and 72 protect
    // 48 and 72; with only 60 and 60, low and top are the same voice and top is dropped.
    const Candidate* top = nullptr;
    for (int i = 0; i < numCandidates; ++i)
    {
        const auto& candidate = candidates[(size_t) i];
        if (low == nullptr || candidate.note < low->note)
            low = &candidate;
        if (top == nullptr || candidate.note > top->note)
            top = &candidate;
    }

    if (top == low)
        top = nullptr;

    const auto unprotected = [&] (const Candidate& c) { return &c != low && &c != top; };

    // No candidate is released at this point, so a key that is up means a pedal holds the voice.
    if (auto* v = oldest ([&] (const Candidate& c) { return unprotected (c) && ! c.keyDown; }))
        return v;

    if (auto* v = oldest (unprotected))
        return v;

    // Reached only when every candidate is protected, so at most two remain. With 40 and 64 held,
    // 64 is taken and the bass note stays.
    if (top != nullptr)
        return top->voice;

    return low != nullptr ? low->voice : nullptr;
}

void HarvexSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    // The walk goes on after a match, since a note can have one voice for each sound that plays
    // it.
    for (auto* voice : voices)
    {
        if (voice->getCurrentlyPlayingNote() != midiNoteNumber || ! voice->isPlayingChannel (midiChannel))
            continue;

        // The sampler voice's own pointer to its sound spares the reference count's two atomic steps.
        bool applies = false;
        if (isSamplerVoice (*voice))
        {
            const auto* sound = static_cast<HarvexSamplerVoice*> (voice)->getPlayingSound();
            applies = sound != nullptr && sound->playsNote (midiNoteNumber);
        }
        else if (auto sound = voice->getCurrentlyPlayingSound())
        {
            applies = sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel);
        }

        if (applies)
        {
            // Cleared even when a pedal keeps the voice sounding: the framework ends it when the
            // pedal lifts only if the key is up, and stealing prefers such a voice to one with its
            // key down.
            voice->setKeyDown (false);

            if (! (voice->isSustainPedalDown() || voice->isSostenutoPedalDown()))
                stopVoice (voice, velocity, allowTailOff);
        }
    }
}

void HarvexSynthesiser::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    // A pass of its own, because prefetching inside the render loop would start each voice's fetch
    // only after the previous voice had rendered.
    for (auto* voice : voices)
        if (isSamplerVoice (*voice))
            static_cast<HarvexSamplerVoice*> (voice)->prefetch (numSamples);

    for (auto* voice : voices)
    {
        if (isSamplerVoice (*voice))
            static_cast<HarvexSamplerVoice*> (voice)->renderNextBlock (outputAudio, startSample, numSamples);
        else
            voice->renderNextBlock (outputAudio, startSample, numSamples);
    }
}

// Serves takeVoice when its array is full, and the framework's own search. It expects no usable
// voice to be free: an idle voice has note -1 and would count as the lowest.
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

    // Released voices were skipped when low and top were found, so they all pass this test.
    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = oldest ([&] (auto* voice) { return voice->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;

    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice) && voice->isPlayingButReleased(); }))
        return v;

    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice) && ! voice->isKeyDown(); }))
        return v;

    if (auto* v = oldest ([&] (auto* voice) { return unprotected (voice); }))
        return v;

    // Gives up the highest note before the lowest, and returns null when no voice can play the
    // sound.
    return top != nullptr ? top : low;
}

} // namespace harvex
