/*
 * Plays the same events into HarvexSynthesiser and juce::Synthesiser and requires their voices to
 * agree, index by index, after each event compared. Pair holds the two synthesisers with matching
 * voices and shared sounds; apply sends an event to both and difference reports the first voice
 * that disagrees. One test walks through a table of named situations, the other runs a long
 * pseudo-random sequence while the sounds change. No audio is rendered, so a released voice stays
 * in its release until a note takes it over, and the choice of voice depends on the order of
 * events alone.
 */
#include "engine/instrument/HarvexSynthesiser.h"
#include "engine/instrument/HarvexSamplerSound.h"
#include "engine/instrument/HarvexSamplerVoice.h"
#include "engine/instrument/SamplerFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using harvex::HarvexSamplerSound;
using harvex::HarvexSamplerVoice;
using harvex::HarvexSynthesiser;

namespace
{
// Both ends are included, hence the + 1 in the count: zone (62, 62) answers one note. The sound
// comes back in a counting pointer because both synthesisers of a Pair, and the voices playing it,
// share it.
HarvexSamplerSound::Ptr zone (int lowest, int highest)
{
    juce::AudioBuffer<float> dc (1, 4800);
    for (int n = 0; n < dc.getNumSamples(); ++n)
        dc.setSample (0, n, 1.0f);
    harvex::test::MemoryReader reader (std::move (dc), 48000.0);
    juce::BigInteger keys;
    keys.setRange (lowest, highest - lowest + 1, true);
    return new HarvexSamplerSound ("zone", reader, keys, (lowest + highest) / 2, 0.0, 1.0, 1.0, 1.0f, -1, -1, 0, 1);
}

// Any other kind of sound and voice: the synthesiser takes the framework's virtual calls for them.
struct OtherSound : juce::SynthesiserSound
{
    bool appliesToNote (int note) override { return note >= 40 && note < 80; }
    bool appliesToChannel (int channel) override { return channel == 1; }
};

// Accepts any sound, so it competes with the sampler's voices for every note. A stop with a tail
// leaves the note in place, like a release that goes on; a hard stop, as when the voice is stolen,
// frees it at once.
struct OtherVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool allowTailOff) override
    {
        if (! allowTailOff)
            clearCurrentNote();
    }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
};

enum class Op
{
    on,
    off,
    sustain,
    sostenuto
};

struct Event
{
    Op op;
    int note = 0; // the pedal's state for a pedal: 1 down, 0 up
    int channel = 1;
};

/** The same voices and sounds in ours and in the framework's synthesiser, which is the reference
    for which voice each note takes. */
struct Pair
{
    Pair (int numSamplerVoices, std::vector<juce::SynthesiserSound::Ptr> zones, int numOtherVoices = 0)
    {
        // Each synthesiser deletes its own voices, so they are created separately for the two, in
        // the same order. That order matters because difference compares voices by index.
        for (auto* synth : synths())
        {
            for (int i = 0; i < numSamplerVoices; ++i)
                synth->addVoice (new HarvexSamplerVoice());
            for (int i = 0; i < numOtherVoices; ++i)
                synth->addVoice (new OtherVoice());
            synth->setCurrentPlaybackSampleRate (48000.0);
        }
        setSounds (zones);
    }

    // Calls through the base pointer suit the note and pedal functions, which are virtual in
    // juce::Synthesiser and so reach the derived class.
    std::array<juce::Synthesiser*, 2> synths() { return {&ours, &reference}; }

    void setSounds (const std::vector<juce::SynthesiserSound::Ptr>& zones)
    {
        // Sounds are changed through the members themselves and not through synths(): clearSounds
        // and addSound are not virtual in the framework, so a base pointer would go past any
        // version the derived class has. Both sides get the same pointers, which lets difference
        // compare sounds by address.
        ours.clearSounds();
        reference.clearSounds();
        for (const auto& z : zones)
        {
            ours.addSound (z);
            reference.addSound (z);
        }
    }

    void apply (const Event& e)
    {
        for (auto* synth : synths())
        {
            switch (e.op)
            {
                case Op::on:
                    synth->noteOn (e.channel, e.note, 0.8f);
                    break;
                case Op::off:
                    synth->noteOff (e.channel, e.note, 0.0f, true);
                    break;
                case Op::sustain:
                    synth->handleSustainPedal (e.channel, e.note != 0);
                    break;
                case Op::sostenuto:
                    synth->handleSostenutoPedal (e.channel, e.note != 0);
                    break;
            }
        }
    }

    /** Empty when every voice of ours is in the reference's state, else the first difference. */
    std::string difference()
    {
        // Sound, key and pedal flags are compared as well, but the text gives just note and
        // channel. If those agree in a failure message, one of the other states differs.
        for (int i = 0; i < reference.getNumVoices(); ++i)
        {
            auto* a = ours.getVoice (i);
            auto* b = reference.getVoice (i);
            const auto channel = [] (juce::SynthesiserVoice* v)
            {
                // A voice can be asked whether it plays a channel but not which one, so the 16 are
                // tried in turn; an idle voice gives 0.
                for (int c = 1; c <= 16; ++c)
                    if (v->isPlayingChannel (c))
                        return c;
                return 0;
            };
            if (a->getCurrentlyPlayingNote() != b->getCurrentlyPlayingNote() || channel (a) != channel (b) ||
                a->getCurrentlyPlayingSound() != b->getCurrentlyPlayingSound() || a->isKeyDown() != b->isKeyDown() ||
                a->isSustainPedalDown() != b->isSustainPedalDown() ||
                a->isSostenutoPedalDown() != b->isSostenutoPedalDown())
                return "voice " + std::to_string (i) + " plays " + std::to_string (a->getCurrentlyPlayingNote()) +
                       " on channel " + std::to_string (channel (a)) + ", the reference's plays " +
                       std::to_string (b->getCurrentlyPlayingNote()) + " on channel " + std::to_string (channel (b));
        }
        return {};
    }

    HarvexSynthesiser ours;
    juce::Synthesiser reference;
};

std::vector<Event> ons (std::initializer_list<int> notes)
{
    std::vector<Event> events;
    for (auto n : notes)
        events.push_back ({Op::on, n});
    return events;
}

// Takes the left side by value so that it can be extended and returned, which allows chains such
// as ons (...) + events + ons (...).
std::vector<Event> operator+ (std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (HarvexSynthesiser, EachNoteTakesTheVoiceTheFrameworkWouldChoose)
{
    const auto all = [] { return std::vector<juce::SynthesiserSound::Ptr>{zone (0, 127)}; };

    // The zones come from a function, so each case builds its own sounds when it runs.
    struct Case
    {
        const char* name;
        int voices;
        std::function<std::vector<juce::SynthesiserSound::Ptr>()> zones;
        std::vector<Event> events;
        int otherVoices = 0;
    };

    // The first case, traced: 62, 60, 66 and 64 fill the four voices. 68 takes the voice of 62,
    // the oldest between the lowest and the highest; 58 then takes that of 66, as 60 and 68 are
    // spared; 70 takes that of 60, since 58 is now the lowest.
    const std::vector<Case> cases = {
        {"the lowest and highest held notes are spared", 4, all, ons ({62, 60, 66, 64, 68, 58, 70})},
        {"a released voice goes before an older held one", 4, all,
         ons ({62, 60, 66, 64}) + std::vector<Event>{{Op::off, 64}} + ons ({68})},
        {"the oldest of several released voices goes first", 4, all,
         ons ({60, 62, 64, 66}) + std::vector<Event>{{Op::off, 64}, {Op::off, 62}, {Op::off, 60}} + ons ({70, 71})},
        {"a held note retriggered takes its own faded voice", 4, all, ons ({60, 62, 64, 66, 62, 62, 60})},
        {"a retriggered note takes a free voice while there is one", 4, all, ons ({60, 60, 60, 61, 60})},
        {"the same note on another channel", 4, all,
         std::vector<Event>{{Op::on, 60, 1},
                            {Op::on, 60, 2},
                            {Op::on, 62},
                            {Op::on, 64},
                            {Op::on, 60, 2},
                            {Op::off, 60, 1},
                            {Op::on, 67, 3}}},
        {"a note held by the sustain pedal goes before a key held down", 4, all,
         std::vector<Event>{{Op::sustain, 1}} + ons ({60, 62, 64}) +
             std::vector<Event>{{Op::sustain, 0},
                                {Op::on, 66},
                                {Op::sustain, 1},
                                {Op::off, 62},
                                {Op::on, 70},
                                {Op::off, 64},
                                {Op::sustain, 0},
                                {Op::on, 71}}},
        {"a note held by the sostenuto pedal", 4, all,
         ons ({60, 62, 64, 66}) +
             std::vector<Event>{
                 {Op::sostenuto, 1}, {Op::off, 62}, {Op::off, 64}, {Op::on, 70}, {Op::sostenuto, 0}, {Op::on, 72}}},
        {"a single held note protects only the lowest", 1, all, ons ({60, 64, 55})},
        {"only protected voices left: the highest goes", 2, all, ons ({60, 64, 67, 50})},
        {"overlapping zones each take a voice for a note in both", 6,
         [] {
             // Note 61 is in two zones and 62 in all three, so 50, 61 and 62 use 1 + 2 + 3 = 6
             // voices. From 70 on, notes have to steal.
             return std::vector<juce::SynthesiserSound::Ptr>{zone (0, 63), zone (60, 127), zone (62, 62)};
         },
         ons ({50, 61, 62, 70, 62, 61, 40, 41})},
        {"a note no zone plays takes no voice", 4,
         [] { return std::vector<juce::SynthesiserSound::Ptr>{zone (40, 60)}; }, ons ({30, 50, 70, 55})},
        {"more voices than the walk keeps", 70, all,
         []
         {
             std::vector<Event> events;
             // Notes 20 to 91 are 72 for 70 voices, so the last two already steal, from 21 and 22.
             // After the note-off, 100 takes the released voice of 40, and 101 goes back to the
             // oldest unprotected one, 23.
             for (int n = 20; n < 92; ++n)
                 events.push_back ({Op::on, n});
             events.push_back ({Op::off, 40});
             events.push_back ({Op::on, 100});
             events.push_back ({Op::on, 101});
             return events;
         }()},
        {"voices of another kind among the sampler's", 3, all,
         ons ({60, 62, 64, 66, 60}) + std::vector<Event>{{Op::off, 62}} + ons ({68, 69, 70}), 2},
        {"a sound of another kind, which the sampler's voices cannot play", 3,
         [] {
             // Notes 50, 60 and 70 on channel 1 are in both sounds and ask for two voices; 30 and
             // 90 are outside the second sound's range of 40 to 79, and it refuses the 55 on
             // channel 2.
             return std::vector<juce::SynthesiserSound::Ptr>{zone (0, 127), new OtherSound()};
         },
         ons ({30, 50, 50, 60, 70, 90}) + std::vector<Event>{{Op::on, 55, 2}}, 2},
    };

    for (const auto& c : cases)
    {
        Pair pair (c.voices, c.zones(), c.otherVoices);
        for (size_t step = 0; step < c.events.size(); ++step)
        {
            pair.apply (c.events[step]);
            const auto difference = pair.difference();
            // Stops at the first event that differs, because later choices build on the state it
            // leaves and would differ as a consequence.
            ASSERT_TRUE (difference.empty()) << c.name << ", event " << step << ": " << difference;
        }
    }

    // Without stealing a note finds no voice once all sound, as in the framework.
    Pair pair (2, all());
    for (auto* synth : pair.synths())
        synth->setNoteStealingEnabled (false);
    for (const auto& e : ons ({60, 62, 64}))
        pair.apply (e);
    EXPECT_EQ (pair.difference(), "");
    EXPECT_EQ (pair.ours.getVoice (0)->getCurrentlyPlayingNote(), 60);
    EXPECT_EQ (pair.ours.getVoice (1)->getCurrentlyPlayingNote(), 62);
}

TEST (HarvexSynthesiser, ALongPlayWithSoundChangesTakesTheFrameworksVoices)
{
    // Notes, releases and pedals on two channels, while the zones are swapped, removed and added
    // between them: the table of zones per note must follow every change.
    Pair pair (8, {zone (0, 59), zone (60, 127)});
    // The fixed seed repeats the same sequence on every run, so a failing step number can be
    // reached again.
    juce::Random random (38);

    for (int step = 0; step < 4000; ++step)
    {
        if (step % 500 == 250)
        {
            // The split is from 30 to 89, and the third zone reaches five notes to each side of
            // it, so notes close to the split sound in two zones and take two voices.
            const auto split = 30 + random.nextInt (60);
            pair.setSounds ({zone (0, split), zone (split + 1, 127), zone (split - 5, split + 5)});
        }
        if (step % 500 == 400)
        {
            // Index 0 is the zone below the split. Voices playing it keep their own reference, so
            // the sound outlives its removal.
            pair.ours.removeSound (0);
            pair.reference.removeSound (0);
        }
        if (step % 500 == 450)
        {
            // One sound goes to both synthesisers; two equal ones would have different addresses
            // and count as a difference.
            const auto extra = zone (0, 70);
            pair.ours.addSound (extra);
            pair.reference.addSound (extra);
        }

        // Half the steps start a note, 40 in 100 release one, 6 move the sustain pedal and 4 the
        // sostenuto. With 40 notes on two channels for 8 voices, stealing is frequent.
        const auto roll = random.nextInt (100);
        const auto channel = 1 + random.nextInt (2);
        const auto note = 40 + random.nextInt (40);
        if (roll < 50)
            pair.apply ({Op::on, note, channel});
        else if (roll < 90)
            pair.apply ({Op::off, note, channel});
        else if (roll < 96)
            pair.apply ({Op::sustain, random.nextInt (2), channel});
        else
            pair.apply ({Op::sostenuto, random.nextInt (2), channel});

        const auto difference = pair.difference();
        ASSERT_TRUE (difference.empty()) << "step " << step << ": " << difference;
    }
}
