#pragma once

#include "progression/ProgressionTestSupport.h"

namespace harvex::test
{

/** A tab's eight slots: "-" empty, "R" a rest, else the chord's name; "" for no tab. */
inline juce::String contents (const ProgressionModel& model, int tabIdx)
{
    juce::StringArray texts;

    for (const auto& s : model.getTabSlots (tabIdx, false))
    {
        const auto chord = s->getChord();
        texts.add (chord == nullptr ? "-" : chord->isRest() ? "R" : chord->getName (false));
    }

    return texts.joinIntoString (",");
}

/** Every tab's contents, "|" between tabs. */
inline juce::String allContents (const ProgressionModel& model)
{
    juce::StringArray texts;

    for (int i = 0; i < model.getNumTabs(); ++i)
        texts.add (contents (model, i));

    return texts.joinIntoString ("|");
}

/** The model's notifications are collected; the undo history starts empty. */
class EditsTest : public ProgressionTest
{
protected:
    EditsTest()
    {
        model.setNotifier ([this] (const juce::String& text) { notifications.add (text); });
    }

    /** Fills slots from the first on, in the open transaction, then forgets the history. */
    void fill (int tab, std::initializer_list<const char*> chords)
    {
        int i = 0;

        for (const auto* name : chords)
        {
            if (juce::String (name) != "-")
                put (model, tab, i, name);

            ++i;
        }

        settle();
    }

    void addTabs (int count)
    {
        for (int i = 0; i < count; ++i)
            model.getUndoManager().perform (new ProgressionModel::AddNewTabAction (model));

        settle();
    }

    void settle()
    {
        model.getUndoManager().clearUndoHistory();
        model.getUndoManager().beginNewTransaction();
        notifications.clear();
        log.take();
    }

    juce::String takeNotifications()
    {
        auto text = notifications.joinIntoString (",");
        notifications.clear();
        return text;
    }

    bool canUndo() { return model.getUndoManager().canUndo(); }

    juce::StringArray notifications;
};

} // namespace harvex::test
