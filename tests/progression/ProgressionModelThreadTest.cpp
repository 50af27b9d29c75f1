/*
 * Runs the progression model under two threads, the test's own thread editing as the message
 * thread and a second one reading as the audio thread, and measures one slot read for allocations.
 * In both threaded tests the editor draws random operations from a fixed seed while the reader
 * works until an atomic flag is set, adding what it finds wrong to atomic counters. The flag has
 * to be set before the join, and the counters are judged after it. Reads are counted too, so a run
 * in which the reader did nothing cannot pass.
 */
#include "progression/ProgressionTestSupport.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;

/** Every chord enters at octave 3, inversion 0, transposition 0 on a slot with the same settings,
    and every action moves chord and settings together: a reading that pairs a chord with another
    edit's settings breaks this. */
bool chordMatchesSettings (const PSlot::Content& content)
{
    const auto& c = content.chord;

    if (c == nullptr || c->isRest())
        return true;

    const auto& s = content.settings;
    return c->getOctave() == s.octave && c->getInversion() == s.inversion && c->getTransposition() == s.semitoneDelta;
}

/** One random edit of the kinds the builder makes, or an undo or a redo. */
void editOnce (Model& model, juce::Random& random)
{
    auto& undo = model.getUndoManager();
    const auto tabs = model.getNumTabs();
    // nextInt needs a bound above zero, so this relies on the model keeping at least one tab
    // whatever was removed before.
    const auto tab = random.nextInt (tabs);
    const auto index = random.nextInt (8);
    static const char* const names[] = {"C maj", "A min", "G 7", "F maj7", "D min"};

    // Whatever the case below performs becomes one undo step: in case 0 the removal and the chord
    // put in its place are undone together.
    undo.beginNewTransaction();

    switch (random.nextInt (12))
    {
        case 0:
            // The undo manager takes ownership of the raw pointer, here and in the other cases.
            undo.perform (new Model::RemoveSlotAt (model, index, tab, random.nextBool()));
            undo.perform (new Model::AddSlotAt (model, index, tab, getSharedChordByName (names[random.nextInt (5)])));
            break;
        case 1:
            undo.perform (new Model::SetSlotSemitoneUpAction (model.getSlot (index, tab)));
            break;
        case 2:
            undo.perform (new Model::SetSlotSemitoneDownAction (model.getSlot (index, tab)));
            break;
        case 3:
        {
            const auto slot = model.getSlot (index, tab);
            // The ranges exclude their upper end: the new octave is 2, 3 or 4 and the new
            // inversion 0, 1 or 2, each passed beside the slot's current value.
            undo.perform (new Model::SetSlotVoicingAction (slot, slot->getOctave(), random.nextInt ({2, 5}),
                                                           slot->getInversion(), random.nextInt (3)));
            break;
        }
        case 4:
            // The second slot is drawn independently of the first, so both can be the same one,
            // here and in the swap.
            undo.perform (new Model::copySlotAt (model, index, tab, random.nextInt (8), random.nextInt (tabs)));
            break;
        case 5:
            undo.perform (new Model::swapSlotAt (model, index, tab, random.nextInt (8), random.nextInt (tabs)));
            break;
        case 6:
            undo.perform (new Model::FillEmptySlotsWithRest (model, index, tab));
            break;
        case 7:
            undo.perform (new Model::AddNewTabAction (model));
            break;
        case 8:
            undo.perform (new Model::RemoveTabAction (model, tab));
            break;
        case 9:
            undo.perform (new Model::SwapTabAction (model, tab, random.nextInt (tabs)));
            break;
        case 10:
            undo.undo();
            break;
        default:
            undo.redo();
            break;
    }
}
} // namespace

// The message thread edits, undoes and redoes while the audio thread reads slots as the engine
// will: a slot by address, its content, the selected tab's chords.
TEST (TsanProgressionModel, AudioThreadReadsWholeSlotsWhileTheMessageThreadEdits)
{
    MusicDatabaseHolder database;
    HarvexState state;
    Model model{state};
    juce::Random random (19);

    for (int i = 0; i < 2; ++i)
        model.getUndoManager().perform (new Model::AddNewTabAction (model));

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::atomic<size_t> pitchesRead{0};

    // The lambda refers to the locals above, so the thread must be joined before this function
    // returns.
    std::thread audio (
        [&]
        {
            size_t checksum = 0;

            while (! done.load())
            {
                // Goes up to the tab limit, not the current count, so tabs that do not exist or
                // vanish meanwhile are asked for as well; the null test below covers them.
                for (int tab = 0; tab < Model::maxTabs; ++tab)
                {
                    for (int index = 0; index < Model::slotsPerTab; ++index)
                    {
                        if (const auto slot = model.getSlot (index, tab))
                        {
                            // Chord and settings both come from this one reading. Asking the slot
                            // twice could fall on either side of an edit and report a mismatch
                            // that was never stored.
                            const auto content = slot->read();

                            if (! chordMatchesSettings (*content))
                                ++torn;

                            if (content->chord != nullptr)
                                checksum += content->chord->getVoicedPitches (content->settings.octave).size();

                            ++reads;
                        }
                    }
                }

                for (const auto& chord : model.getSelectedTabChords())
                    checksum += static_cast<size_t> (chord->getOctave());

                // Steps 0, 1, 2, 0 without asking how many tabs are left, so the chords of a tab
                // that has been removed can be requested too.
                model.selectedTabNum = (model.selectedTabNum.load() + 1) % 3;
            }

            pitchesRead = checksum;
        });

    for (int i = 0; i < 3000; ++i)
        editOnce (model, random);

    done = true;
    audio.join();

    EXPECT_GT (reads.load(), 0);
    EXPECT_GT (pitchesRead.load(), 0u);
    EXPECT_EQ (torn.load(), 0);

    for (const auto& slot : model.getAllSlots())
        EXPECT_TRUE (chordMatchesSettings (*slot->read()));
}

// The audio thread's read of one slot allocates nothing.
TEST_F (ProgressionTest, ReadingASlotAllocatesNothing)
{
    // The test helpers take tab then slot, while getSlot below takes slot then tab: (0, 3) and (3,
    // 0) name the same slot.
    put (model, 0, 3, "C maj");
    const auto expected = slot (0, 3)->getChord();

    ScopedAllocationCounter counter;
    const auto found = model.getSlot (3, 0);
    const auto content = found->read();
    const auto isChord = content->chord == expected && content->settings.octave == 3;
    // Taken before the expectations, since the test macros may allocate on their own.
    const auto allocations = counter.getCount();

    EXPECT_TRUE (isChord);
    EXPECT_EQ (allocations, 0u);
}

// The message thread regroups slots, edits the multi-tab list and the tab list while the audio
// thread walks group runs and the multi-tab slots and steps and selects tabs.
TEST (TsanProgressionModel, GroupAndMultiTabReadsWhileTheMessageThreadEdits)
{
    MusicDatabaseHolder database;
    HarvexState state;
    Model model{state};
    juce::Random random (20);
    model.isLooping = true;

    for (int i = 0; i < 3; ++i)
        model.addNewTab (false);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, broken{0};

    std::thread audio (
        [&]
        {
            Model::GroupRun run;
            Model::MultiTabSlotList list;
            // The reader has its own generator, because juce::Random must not be shared between
            // threads without a lock. The run and the list above are reused, so a call has to
            // replace what the last pass left in them.
            juce::Random audioRandom (21);

            while (! done.load())
            {
                const auto tab = audioRandom.nextInt (Model::maxTabs);
                const auto slot = model.getSlot (audioRandom.nextInt (Model::slotsPerTab), tab);
                // The slot can be null when the tab drawn does not exist, and the call has to
                // accept that. In the check below slots 2, 3, 4 pass, 2, 4 count as broken, and a
                // run of none or one has nothing to compare.
                model.getGroupRun (slot, run);

                // A run lies in one tab, in slot order.
                for (size_t i = 1; i < run.size(); ++i)
                    if (run[i]->slotIdx != run[i - 1]->slotIdx + 1)
                        ++broken;

                model.getMultiTabSlots (audioRandom.nextBool(), list);

                if (list.size() > Model::MultiTabSlotList::capacity)
                    ++broken;

                if (model.getBindingIndexOfSlot (audioRandom.nextInt (8), tab) < 0)
                    ++broken;

                // A negative result means there is no next tab; the selection then falls back to
                // the tab drawn above.
                const auto next = model.getNextMultiTab();

                if (next >= Model::maxTabs)
                    ++broken;

                model.selectTab (next >= 0 ? next : tab);
                // The results of this call and the next are dropped; they are made for the sake of
                // their reads during the edits.
                model.isPlayableTab (tab);
                model.getFirstSlotOfGroup (audioRandom.nextInt ({1, 4}));
                ++reads;
            }
        });

    static const char* const names[] = {"C maj", "A min", "G 7", "F maj7"};

    for (int i = 0; i < 2000; ++i)
    {
        const auto tab = random.nextInt (model.getNumTabs());
        const auto index = random.nextInt (8);

        switch (random.nextInt (9))
        {
            case 0:
                model.addSlot (getSharedChordByName (names[random.nextInt (4)]), index, tab, random.nextBool(), false);
                break;
            case 1:
                model.setSlotGroupId (index, tab, random.nextInt ({1, 4}));
                break;
            case 2:
                model.setGroupIdOnSlots (model.getTabSlots (tab, true), random.nextInt ({1, 4}));
                break;
            case 3:
                // A refused add turns into a removal, so the multi-tab list both grows and
                // shrinks.
                if (! model.addTabToMulti (tab))
                    model.removeTabFromMulti (tab);
                break;
            case 4:
                state.triggerState.multiTabsShrinkBindings = random.nextBool();
                break;
            case 5:
                model.removeSlotAndShiftLeft (index, tab);
                break;
            case 6:
                // Tabs are added until the limit is reached, then one is removed, so the count
                // keeps moving near the limit.
                if (model.canAddTab())
                    model.addNewTab (true);
                else
                    model.removeTab (tab, true);
                break;
            case 7:
                model.getUndoManager().undo();
                break;
            default:
                model.clearMultiTabs();
        }
    }

    done = true;
    audio.join();
    // Gives the message loop 20 ms to deliver what was posted during the run while the model still
    // exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (broken.load(), 0);
}
