/*
 * Checks the chord lists that the scale explorer's model builds from three inputs: the stored
 * state, the scale returned by a callback, and the loaded library tables. Tests change an input,
 * through a setter or directly in the state, and ask for the list again; no refresh call is needed
 * in between. Some getters also write to the state, so the order of the checks matters. Pitch
 * classes count from C as 0, which makes F 5 and D 2.
 */
#include "ui/models/ScaleExplorerNavigationModel.h"

#include "data/ChordSetTables.h"
#include "data/ContentLibrary.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
class ExplorerModelTest : public testing::Test
{
protected:
    // Takes the minimum rather than the first pitch, so the result does not depend on the order of
    // the pitches. A chord without pitches gives -1.
    static int lowestPitch (const ChordPtr& chord)
    {
        const auto pitches = chord->getPitches (true);
        return pitches.empty() ? -1 : *std::min_element (pitches.begin(), pitches.end());
    }

    // Declared first so that the library is there before the model is built and until after it is
    // gone.
    ContentLibraryHolder library;
    HarvexState state;
    ScalePtr selected;
    // The callback reads the member at each call, so assigning to selected in mid-test is enough
    // to change the scale. Until then it is null, which means no scale.
    ScaleExplorerNavigationModel model{state, [this] { return selected; }};
};
} // namespace

TEST_F (ExplorerModelTest, WithoutAScaleTheScaleListsAreEmpty)
{
    EXPECT_TRUE (model.getDiatonicChords().empty());
    EXPECT_TRUE (model.getVariationChords().empty());
    // With a scale, this call stores the root when no usable note is set; without one it must
    // leave the -1 alone.
    EXPECT_EQ (model.getSelectedNoteIndex(), -1);
    EXPECT_EQ (state.scaleExplorerState.selectedNotePitch.get(), -1) << "nothing written without a scale";
    EXPECT_TRUE (model.getChordsForMode ("other").empty());
}

// On F, the chords rooted on C, D and E sit an octave up so that the list climbs from the root.
TEST_F (ExplorerModelTest, DiatonicChordsClimbFromTheScaleRootInTheirShapes)
{
    selected = getScaleByName ("F Major scale");
    ASSERT_NE (selected, nullptr);

    const auto triads = model.getDiatonicChords();
    ASSERT_EQ (triads.size(), 7u);
    // The lowest pitches follow 12 * (octave + 2) + pitch class. F in octave 2 is 48 + 5 = 53 and
    // B flat 48 + 10 = 58; C would be 48, below the root, so it moves to octave 3 and gives 60.
    const std::vector<int> octaves{2, 2, 2, 2, 3, 3, 3};
    const std::vector<int> lowest{53, 55, 57, 58, 60, 62, 64};
    for (size_t i = 0; i < triads.size(); ++i)
    {
        EXPECT_EQ (triads[i]->getOctave(), octaves[i]) << i;
        EXPECT_EQ (lowestPitch (triads[i]), lowest[i]) << i;
        EXPECT_EQ (triads[i]->getPitches (true).size(), 3u) << i;
        const auto pitches = triads[i]->getPitches (true);
        EXPECT_TRUE (std::is_sorted (pitches.begin(), pitches.end())) << i;
    }

    // Sevenths on the first two degrees; the rest read past the end of the list as triads.
    IntList shapes;
    shapes.values = {1, 1};
    model.setDiatonicShapes (shapes);
    EXPECT_EQ (model.getDiatonicShape (1), 1);
    EXPECT_EQ (model.getDiatonicShape (5), 0);
    // A negative degree reads as a triad too, just like one past the end.
    EXPECT_EQ (model.getDiatonicShape (-1), 0);
    const auto sevenths = model.getDiatonicChords();
    ASSERT_EQ (sevenths.size(), 7u);
    EXPECT_EQ (sevenths[0]->getPitches (true).size(), 4u);
    EXPECT_EQ (sevenths[1]->getPitches (true).size(), 4u);
    EXPECT_EQ (sevenths[2]->getPitches (true).size(), 3u);

    // Another octave moves the whole list.
    model.resetDiatonicShapes();
    EXPECT_TRUE (state.scaleExplorerState.diatonicShapes.isUsingDefault());
    state.scaleExplorerState.playbackOctave = 3;
    // One octave above the 53 of the default octave 2: 53 + 12 = 65.
    EXPECT_EQ (lowestPitch (model.getDiatonicChords()[0]), 65);
}

TEST_F (ExplorerModelTest, SelectedNoteIndexFallsBackToTheRoot)
{
    selected = getScaleByName ("F Major scale");

    model.setSelectedNote (noteSlotForPitchClass (2));
    EXPECT_EQ (model.getSelectedNote(), noteSlotForPitchClass (2));
    // Counted from zero: F 0, G 1, A 2, B flat 3, C 4, D 5.
    EXPECT_EQ (model.getSelectedNoteIndex(), 5) << "D is the sixth note of F major";

    // -1 stands for no note, and 6 is F sharp, which F major does not contain.
    for (const auto pitch : {-1, 6})
    {
        state.scaleExplorerState.selectedNotePitch = pitch;
        // The index has to be asked for before the state is read: this call is what replaces the
        // unusable pitch with the root's 5.
        EXPECT_EQ (model.getSelectedNoteIndex(), 0) << pitch;
        EXPECT_EQ (state.scaleExplorerState.selectedNotePitch.get(), 5) << pitch;
    }

    model.setSelectedNote (nullptr);
    // Clearing stores -1, and getSelectedNote answers null without falling back to the root.
    // Asking for the index in between would store 5 again.
    EXPECT_EQ (state.scaleExplorerState.selectedNotePitch.get(), -1);
    EXPECT_EQ (model.getSelectedNote(), nullptr);
}

// The variations are the scale's chords on the degree, placed at the explorer's octave in copies:
// the scale's own chords, shared by every instance, stay as they were.
TEST_F (ExplorerModelTest, VariationsAreCopiesOnTheSelectedDegree)
{
    selected = getScaleByName ("F Major scale");
    const auto own = selected->getChordsOnNote (noteSlotForPitchClass (2));
    ASSERT_FALSE (own.empty());
    // The pitches are saved as values before the model runs. The pointers in own would show any
    // change made to the shared chords, leaving nothing to compare with.
    std::vector<std::vector<int>> ownPitches;
    for (const auto& chord : own)
        ownPitches.push_back (chord->getPitches (true));

    model.setSelectedNote (noteSlotForPitchClass (2));
    state.scaleExplorerState.playbackOctave = 5;
    const auto variations = model.getVariationChords();
    ASSERT_EQ (variations.size(), own.size());
    for (size_t i = 0; i < variations.size(); ++i)
    {
        // Compares pointers, pair by pair: the variations come in the same order as the scale's
        // chords but are other objects.
        EXPECT_NE (variations[i], own[i]);
        EXPECT_EQ (variations[i]->getRoot()->pitchClass, 2);
        // D lies below F: one octave up.
        EXPECT_EQ (variations[i]->getOctave(), 6) << i;
        EXPECT_EQ (own[i]->getPitches (true), ownPitches[i]) << i;
    }

    // No note, or one outside the scale: the root's degree.
    for (const auto pitch : {-1, 6})
    {
        state.scaleExplorerState.selectedNotePitch = pitch;
        const auto onRoot = model.getVariationChords();
        ASSERT_FALSE (onRoot.empty()) << pitch;
        for (const auto& chord : onRoot)
        {
            EXPECT_EQ (chord->getRoot()->pitchClass, 5) << pitch;
            // The root does not lie below itself, so it stays at the playback octave 5, while D
            // above went to 6.
            EXPECT_EQ (chord->getOctave(), 5) << pitch;
        }
    }
}

TEST_F (ExplorerModelTest, VoicingListIsOneOctaveUpAndFittedWhenItCanBe)
{
    EXPECT_TRUE (model.getVoicingChords().empty()) << "no voicing set chosen";
    model.setSelectedVoicingUuid (juce::Uuid ("0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE (model.getVoicingChords().empty()) << "no such set";

    const auto& tables = ChordSetTables::get();
    ASSERT_FALSE (tables.voicingSets.empty());
    const auto& [index, set] = *tables.voicingSets.begin();
    // Makes sure the chosen set comes with a scale of its own, so that the fitted half of the test
    // has one to start from.
    ASSERT_TRUE (tables.voicingSetScales.count (index) != 0 && ! tables.voicingSetScales.at (index).isNull());
    model.setSelectedVoicingUuid (set->uuid);

    // No scale is selected yet, so the set's voicings come back one for one.
    const auto unfitted = model.getVoicingChords();
    ASSERT_EQ (unfitted.size(), set->voicings.size());
    // The default playback octave 2 plus one.
    for (const auto& chord : unfitted)
        EXPECT_EQ (chord->getOctave(), 3);

    selected = getScaleByName ("E Minor scale");
    const auto fitted = model.getVoicingChords();
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_FALSE (fitted.empty());
    for (const auto& chord : fitted)
        EXPECT_TRUE (selected->containsChord (chord)) << chord->getName (false);

    // The mode name leads to the same list, so the fitting applies there as well.
    EXPECT_EQ (model.getChordsForMode ("voicings").size(), fitted.size());
}

TEST_F (ExplorerModelTest, PendingItemIsAnnouncedAndItsIndexResets)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    model.addChangeListener (&counter);

    auto item = std::make_shared<PlayableItem>();
    model.setPendingItem (item);
    model.setPendingIndex (4);
    // Change messages are asynchronous, so the loop has to run before the count is read. Changes
    // still pending together are merged, so the count of 1 covers both setters.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (model.getPendingItem(), item);
    model.resetPendingIndex();
    EXPECT_EQ (model.getPendingIndex(), -1);

    // The counter is a local and dies before the model does; the broadcaster keeps a plain
    // pointer, so it has to be removed here.
    model.removeChangeListener (&counter);
}
