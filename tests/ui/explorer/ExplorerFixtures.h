#pragma once

#include "support/ui/BrowserViewFixtures.h"

namespace harvex::test
{

/** An instance with the editor's look, for the instrument views. */
using InstrumentViewTest = BrowserViewFixture<KitTest>;

inline juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<float> pos, juce::Point<float> down,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, false);
}

/** The note events waiting in the keyboard state for the engine, as (note-on?, note, velocity). */
struct PendingNote
{
    bool on;
    int note, velocity;
    bool operator== (const PendingNote& o) const { return on == o.on && note == o.note && velocity == o.velocity; }
};

inline std::vector<PendingNote> takePending (MidiKeyboardState& state)
{
    juce::MidiBuffer buffer;
    state.takePendingEvents (buffer);
    std::vector<PendingNote> notes;
    for (const auto meta : buffer)
    {
        const auto m = meta.getMessage();
        if (m.isNoteOnOrOff())
            notes.push_back ({m.isNoteOn(), m.getNoteNumber(), m.getVelocity()});
    }
    return notes;
}

} // namespace harvex::test
