/*
 * Stands in for the plugin around a transform: most services come from the manager of a real
 * processor, while tempo, tick resolution, play state, strum table and humanize support are the
 * host's own. It also builds simple chords for the tests.
 */
#pragma once

#include "core/HarvexAudioProcessor.h"
#include "engine/transforms/HumanizeSupport.h"
#include "engine/transforms/PerformanceProfileTable.h"
#include "engine/transformer/TransformerHost.h"

#include <initializer_list>

namespace harvex::test
{

/** A hub's services at a tempo the test sets, with a strum table of its own (a new instance). */
struct TransformTestHost : TransformerHost
{
    explicit TransformTestHost (double tempoToUse = 120.0)
        : tempo (tempoToUse)
    {
    }

    HarvexState& getState() noexcept override { return hub().getState(); }
    HarvexKeyState& getKeyState() noexcept override { return hub().getKeyState(); }
    ProgressionModel& getProgressionModel() noexcept override { return hub().getProgressionModel(); }
    MidiKeyboardState* getKeyboardState() noexcept override { return nullptr; }
    MidiCapture& getMidiCapture() noexcept override { return hub().getMidiCapture(); }
    VoicingModel& getVoicingModel() noexcept override { return hub().getVoicingModel(); }
    MappingController& getMappingController() noexcept override { return hub().getMappingController(); }
    PerformanceProfileTable& getPerformanceProfileTable() noexcept override { return table; }
    const HumanizeSupport& getHumanizeSupport() const noexcept override { return humanize; }
    double getTempo() const noexcept override { return tempo; }
    // Expected positions throughout the tests are written for this resolution; another value would
    // shift them.
    int getTicksPerBeat() const noexcept override { return 960; }
    bool isHostPlaying() const noexcept override { return false; }

    HarvexManager& hub() noexcept { return processor.getManager(); }

    // Declared first because hub() reaches through it: the table and the humanize support are
    // given this host while it is still being constructed.
    HarvexAudioProcessor processor{PluginVariant::instrument};
    PerformanceProfileTable table{*this};
    HumanizeSupport humanize{this};
    double tempo;
};

// Notes keep addNote's default position, start 0 and length 500 ticks. No chord name is set, so
// tests that need one add it.
inline EngineItem makeItem (std::initializer_list<int> pitches, float velocity = 0.8f)
{
    EngineItem item;
    for (auto p : pitches)
        item.addNote (p, velocity);
    return item;
}

} // namespace harvex::test
