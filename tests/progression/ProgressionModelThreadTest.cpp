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
    const auto tab = random.nextInt (tabs);
    const auto index = random.nextInt (8);
    static const char* const names[] = {"C maj", "A min", "G 7", "F maj7", "D min"};

    undo.beginNewTransaction();

    switch (random.nextInt (12))
    {
        case 0:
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
            undo.perform (new Model::SetSlotVoicingAction (slot, slot->getOctave(), random.nextInt ({2, 5}),
                                                           slot->getInversion(), random.nextInt (3)));
            break;
        }
        case 4:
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

    std::thread audio (
        [&]
        {
            size_t checksum = 0;

            while (! done.load())
            {
                for (int tab = 0; tab < Model::maxTabs; ++tab)
                {
                    for (int index = 0; index < Model::slotsPerTab; ++index)
                    {
                        if (const auto slot = model.getSlot (index, tab))
                        {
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
    put (model, 0, 3, "C maj");
    const auto expected = slot (0, 3)->getChord();

    ScopedAllocationCounter counter;
    const auto found = model.getSlot (3, 0);
    const auto content = found->read();
    const auto isChord = content->chord == expected && content->settings.octave == 3;
    const auto allocations = counter.getCount();

    EXPECT_TRUE (isChord);
    EXPECT_EQ (allocations, 0u);
}
