#pragma once

#include "core/state/HarvexState.h"
#include "progression/ProgressionModel.h"
#include "data/SharedMusicDatabase.h"

#include <gtest/gtest.h>

namespace harvex::test
{

/** The model's action messages, in the order they arrive. */
struct MessageLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    /** Delivers what is queued and returns it, emptying the log. */
    juce::String take()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        auto text = messages.joinIntoString (",");
        messages.clear();
        return text;
    }

    juce::StringArray messages;
};

inline ChordPtr chordNamed (const char* name)
{
    auto chord = getSharedChordByName (name);
    EXPECT_NE (chord, nullptr) << name;
    return chord;
}

/** "-" empty, "rest", or name@octave/inversion+transposition; then the slot's voicing, mode and group. */
inline juce::String describe (const PSlot& slot)
{
    const auto content = slot.read();
    const auto& c = content->chord;
    const auto& s = content->settings;
    juce::String text = c == nullptr ? "-"
                        : c->isRest()
                            ? "rest"
                            : c->getName (false) + "@" + juce::String (c->getOctave()) + "/" +
                                  juce::String (c->getInversion()) + "+" + juce::String (c->getTransposition());
    return text + " o" + juce::String (s.octave) + " i" + juce::String (s.inversion) + " s" +
           juce::String (s.semitoneDelta) + " m" + juce::String (s.playbackPerformanceMode) + " g" +
           juce::String (s.groupId);
}

inline juce::String tabNames (const ProgressionModel& model)
{
    juce::StringArray names;

    for (const auto& tab : model.getTabs())
        names.add (juce::String (tab->tabIdx.load()) + ":" + tab->tabName);

    return names.joinIntoString (",");
}

/** Puts a chord into a slot through the undo manager, in the open transaction. */
inline void put (ProgressionModel& model, int tab, int slot, const char* chord)
{
    model.getUndoManager().perform (new ProgressionModel::AddSlotAt (model, slot, tab, chordNamed (chord)));
}

class ProgressionTest : public ::testing::Test
{
protected:
    ProgressionTest() { model.addActionListener (&log); }
    ~ProgressionTest() override { model.removeActionListener (&log); }

    ProgressionModel::SlotPtr slot (int tab, int index) const { return model.getSlot (index, tab); }
    juce::String describeSlot (int tab, int index) const { return describe (*slot (tab, index)); }

    MusicDatabaseHolder database;
    HarvexState state;
    ProgressionModel model{state};
    MessageLog log;
};

} // namespace harvex::test
