/*
 * Edits the octave, inversion and semitone shift of one progression slot and carries a step made
 * on a selected slot over to the other selected ones. A changed octave or inversion goes through
 * writeVoicing() into the progression model, while refresh() works the other way and loads the
 * controls from the slot. Mirroring steps the other tuners' own controls, so each tuner writes its
 * own slot from its own value. The startsTransaction flag travels with each write to the model and
 * is cleared while a mirrored step runs.
 */
#include "ui/builder/VoicingTuner.h"

#include "core/HarvexManager.h"
#include "ui/builder/ProgressionBuilder2.h"

namespace harvex
{

VoicingTuner::VoicingTuner (HarvexManager& m, ChordHolder2& h)
    : SlotTuner (m, h)
    , octaveControl (m, "plusMinus", "normal")
    , inversionControl (m, "plusMinus", "normal")
    , semitoneControl (m, h.slotIdx)
{
    octaveControl.setRange (-2, 7);
    octaveControl.minusButton.setTooltip ("Play one octave down");
    octaveControl.plusButton.setTooltip ("Play one octave up");
    // Holds only until a slot with a chord is shown; refresh() then derives the range from the
    // chord's note count.
    inversionControl.setRange (0, 2);
    inversionControl.minusButton.setTooltip ("Play previous inversion");
    inversionControl.plusButton.setTooltip ("Play next inversion");
    semitoneControl.minusButton.setTooltip ("Transpose one semitone down");
    semitoneControl.plusButton.setTooltip ("Transpose one semitone up");

    octaveControl.onValueChanged = [this] { writeVoicing(); };
    inversionControl.onValueChanged = [this] { writeVoicing(); };
    octaveControl.onDecrement = [this] { mirrorStep (&VoicingTuner::octaveControl, false); };
    octaveControl.onIncrement = [this] { mirrorStep (&VoicingTuner::octaveControl, true); };
    inversionControl.onDecrement = [this] { mirrorStep (&VoicingTuner::inversionControl, false); };
    inversionControl.onIncrement = [this] { mirrorStep (&VoicingTuner::inversionControl, true); };

    const auto mirrorSemitone = [this] (bool up)
    {
        const auto tuners = selectedTunersOf<VoicingTuner> (*this);

        // A step on a tuner outside the selection concerns its own slot alone, so the selected
        // ones stay as they are.
        if (std::find (tuners.begin(), tuners.end(), this) == tuners.end())
            return;

        for (auto* t : tuners)
            if (t != this)
                up ? t->semitoneControl.stepUp (false) : t->semitoneControl.stepDown (false);
    };
    semitoneControl.onDown = [mirrorSemitone] { mirrorSemitone (false); };
    semitoneControl.onUp = [mirrorSemitone] { mirrorSemitone (true); };

    refresh();
    addAndMakeVisible (octaveControl);
    addAndMakeVisible (inversionControl);
    addAndMakeVisible (semitoneControl);
}

void VoicingTuner::writeVoicing()
{
    // Both values go out in one call, so changing the octave also writes the inversion that its
    // control holds, and the reverse.
    manager.getProgressionModel().setSlotVoicing (holder.slotIdx, (int) octaveControl.getValue(),
                                                  (int) inversionControl.getValue(), startsTransaction);
    startsTransaction = true;
}

// The member pointer picks the same control in every tuner, so one body serves octave and
// inversion.
void VoicingTuner::mirrorStep (TunerControl VoicingTuner::*control, bool up)
{
    const auto tuners = selectedTunersOf<VoicingTuner> (*this);

    if (std::find (tuners.begin(), tuners.end(), this) == tuners.end())
        return;

    for (auto* t : tuners)
    {
        if (t == this)
            continue;

        const auto slot = t->getSlot();

        // An empty slot or a rest has no voicing to step; its controls were set empty by
        // refresh().
        if (slot == nullptr || slot->getChord() == nullptr || slot->getChord()->isRest())
            continue;

        // Cleared for this one step so that its write joins the running undo step. writeVoicing()
        // raises the flag again itself; setting it below covers a step that led to no write.
        t->startsTransaction = false;
        up ? (t->*control).stepUp() : (t->*control).stepDown();
        t->startsTransaction = true;
    }
}

void VoicingTuner::refresh()
{
    const auto slot = getSlot();
    const auto chord = slot != nullptr ? slot->getChord() : nullptr;

    if (chord != nullptr && ! chord->isRest())
    {
        octaveControl.setActive();
        octaveControl.selectValue ((float) slot->getOctave());
        inversionControl.setActive();
        const auto n = (int) chord->getPitches (false).size();
        // The range depends on the chord and is set before the inversion is selected: three
        // pitches allow -2 to 2, four allow -3 to 3.
        inversionControl.setRange (1 - n, n - 1);
        inversionControl.selectValue ((float) slot->getInversion());
        semitoneControl.setActive();
        semitoneControl.setValue (slot->getSemitoneDelta());
    }
    else
    {
        octaveControl.setEmpty();
        inversionControl.setEmpty();
        semitoneControl.setValue (0);
        semitoneControl.setEmpty();
    }
}

void VoicingTuner::setHighlighted (bool highlighted)
{
    octaveControl.setHighlighted (highlighted);
    inversionControl.setHighlighted (highlighted);
    semitoneControl.setHighlighted (highlighted);
}

void VoicingTuner::resized()
{
    // Integer division: a height of 100 gives rows of 33 px at 0, 33 and 66, and the last pixel
    // stays unused.
    const auto w = getWidth(), third = getHeight() / 3;
    octaveControl.setBounds (0, 0, w, third);
    inversionControl.setBounds (0, third, w, third);
    semitoneControl.setBounds (0, 2 * third, w, third);
}

//==============================================================================
VoicingTunerListHolder::VoicingTunerListHolder (HarvexManager& manager, ProgressionBuilder2& builder)
    : list (manager, builder.getMatrixList())
{
    addAndMakeVisible (list);
}

void VoicingTunerListHolder::resized()
{
    list.setBounds (121, 0, 732, getHeight());
}

void VoicingTunerListHolder::paint (juce::Graphics& g)
{
    // The same thirds as in VoicingTuner::resized(), so each label stands level with its control
    // row. The labels end at x = 96, before the list starts at 121.
    const auto third = getHeight() / 3;
    drawTunerLabel (g, "OCTAVE", {26, 0, 70, third});
    drawTunerLabel (g, "INVERSION", {26, third, 70, third});
    drawTunerLabel (g, "SEMITONE", {26, 2 * third, 70, third});
}

} // namespace harvex
