/*
 * Supplies the default values of slot settings, reads them for playback, and copies, resets and
 * edits them on one slot or several. Getters take their value from the reading that read()
 * returns, while changes go through setSlotProperty into the slot's state tree with the shared
 * undo manager. The set methods for performance and timing write inside a ScopedBatch where
 * several properties change together, then finish with performMarker; the resets of the selected
 * tab send an action message instead. Helpers such as copyPerformanceSettings,
 * pastePlaybackPerformances and resetSlotPerformance open no transaction, so their changes join
 * the caller's current undo step. Argument order varies: getSlot takes the slot index first,
 * hasSlot the tab index.
 */
#include "progression/ProgressionSlotSettings.h"

#include "core/state/SharedTexts.h"
#include "progression/ProgressionModel.h"

namespace harvex
{

//==============================================================================
namespace slotSettings
{
    // Built once, on the first call, from the shared settings list, so the ids follow the order of
    // that list and a setting added there appears here without further work.
    const std::vector<juce::Identifier>& getPropertyIds()
    {
#define HARVEX_SLOT_ID_ENTRY(name, kind, value) slotIds::name,
        static const std::vector<juce::Identifier> ids{HARVEX_SLOT_PROPERTIES (HARVEX_SLOT_ID_ENTRY)};
#undef HARVEX_SLOT_ID_ENTRY
        return ids;
    }

    // Expands to one comparison per listed setting and returns at the first match. A property
    // outside the list gives a void var, which would read as 0 or empty text if it were stored.
    juce::var getNewSlotValue (const juce::Identifier& property)
    {
// Stays defined past this function because getValueWhenAbsent expands the same test over its own
// list.
#define HARVEX_SLOT_VALUE_ENTRY(name, kind, value)                                                                     \
    if (property == slotIds::name)                                                                                     \
        return value;
        HARVEX_SLOT_PROPERTIES (HARVEX_SLOT_VALUE_ENTRY)
        return {};
    }

    // Draws on the same list as the table the XML loader uses for missing attributes. It is
    // separate from the new-slot list, so a setting may have one value in a fresh slot and another
    // when a stored slot lacks it.
    juce::var getValueWhenAbsent (const juce::Identifier& property)
    {
        HARVEX_SLOT_PROPERTIES_WHEN_ABSENT (HARVEX_SLOT_VALUE_ENTRY)
#undef HARVEX_SLOT_VALUE_ENTRY
        return {};
    }
} // namespace slotSettings

//==============================================================================
int PSlot::getPlaybackPerformanceMode() const
{
    // Each getter takes a reading of its own, so two calls in a row may see different states if an
    // edit falls between them. Code that needs values that belong together should take
    // read()->settings once, as copyPerformanceSettings does.
    return read()->settings.playbackPerformanceMode;
}
juce::Uuid PSlot::getExpressionSetUuid() const
{
    // Typed here, though the state tree holds it as text: the setters write it with toString().
    return read()->settings.expressionSetUuid;
}
int PSlot::getExpressionResolutionId() const
{
    return read()->settings.expressionResolutionId;
}
int PSlot::getExpressionPhrasePlayStyle() const
{
    return read()->settings.expressionPhrasePlayStyle;
}
int PSlot::getExpressionPhrasePlayMode() const
{
    return read()->settings.expressionPhrasePlayMode;
}
ScaleId PSlot::getExpressionScaleId() const
{
    // Also stored as text in the tree and handed out here as a ScaleId.
    return read()->settings.expressionScaleId;
}
int PSlot::getArpTiming() const
{
    return read()->settings.arpTiming;
}
int PSlot::getArpPatternId() const
{
    return read()->settings.arpPatternId;
}
int PSlot::getArpNoteLength() const
{
    return read()->settings.arpNoteLength;
}
int PSlot::getArpOctaveRange() const
{
    return read()->settings.arpOctaveRange;
}
int PSlot::getStrummingProfileId() const
{
    return read()->settings.strummingProfileId;
}
int PSlot::getStrummingDirectionId() const
{
    return read()->settings.strummingDirectionId;
}
float PSlot::getDurationCoefficient() const
{
    // Kept as a double and narrowed on the way out. The timing setters widen a float to a double,
    // which is exact, so a length set through them comes back unchanged.
    return static_cast<float> (read()->settings.durationCoefficient);
}
int PSlot::getRepeat() const
{
    return read()->settings.repeat;
}
int PSlot::getGroupId() const
{
    return read()->settings.groupId;
}
int PSlot::getGroupPlaybackBehaviour() const
{
    return read()->settings.groupPlaybackBehaviour;
}

//==============================================================================
namespace
{
    // A weaker test than holdsRealChord: it does not ask whether the chord is a rest. The strum,
    // arpeggio and expression setters use this one, while transposing, voicing and previewing need
    // a real chord.
    bool holdsChord (const ProgressionModel::SlotPtr& slot)
    {
        return slot != nullptr && ! slot->isEmpty();
    }

    bool holdsRealChord (const ProgressionModel::SlotPtr& slot)
    {
        // Takes the chord once into a local, so the null test and the rest test look at the same
        // object even if the slot's chord is replaced meanwhile.
        const auto chord = slot != nullptr ? slot->getChord() : nullptr;
        return chord != nullptr && ! chord->isRest();
    }
} // namespace

// The slot must not be null; callers check first. Writing a value equal to the present one records
// no undo action, so repeating the same settings adds nothing to the history.
void ProgressionModel::setSlotProperty (const SlotPtr& slot, const juce::Identifier& property, const juce::var& value)
{
    slot->getState().setProperty (property, value, &undoManager);
}

// Opens no transaction and leaves duration and repeat alone; the group id comes from the caller
// and not from the global state.
void ProgressionModel::applyGlobalPerformanceSettings (const SlotPtr& slot, int groupId)
{
    if (slot == nullptr)
        return;

    // One mode is stored even if several switches are on, and the order decides: arpeggio before
    // strum before expression. With strum and expression both on, the slot gets strum; with none
    // on, it gets none.
    const auto mode = state.arpState.isArpOn.get()                 ? performanceModes::arp
                      : state.strumState.isStrumOn.get()           ? performanceModes::strum
                      : state.expressionState.isExpressionOn.get() ? performanceModes::expression
                                                                   : performanceModes::none;
    const PSlot::ScopedBatch batch (*slot);
    setSlotProperty (slot, slotIds::playbackPerformanceMode, mode);
    // The ids are converted to text because that is the form the state tree holds.
    setSlotProperty (slot, slotIds::expressionSetUuid, state.expressionState.expressionSetUuid.get().toString());
    setSlotProperty (slot, slotIds::expressionResolutionId, state.expressionState.expressionResolutionId.get());
    setSlotProperty (slot, slotIds::expressionPhrasePlayStyle, state.expressionState.expressionPhrasePlayStyle.get());
    setSlotProperty (slot, slotIds::expressionPhrasePlayMode, state.expressionState.expressionPhrasePlayMode.get());
    // The scale comes from the display state, unlike the other expression settings.
    setSlotProperty (slot, slotIds::expressionScaleId, state.displayState.selectedScale.get().toString());
    setSlotProperty (slot, slotIds::arpTiming, state.arpState.arpTimingId.get());
    setSlotProperty (slot, slotIds::arpPatternId, state.arpState.arpPatternId.get());
    setSlotProperty (slot, slotIds::arpNoteLength, state.arpState.arpNoteDurationPercentage.get());
    setSlotProperty (slot, slotIds::arpOctaveRange, state.arpState.arpOctaveRange.get());
    setSlotProperty (slot, slotIds::strummingProfileId, state.strumState.strumProfileId.get());
    setSlotProperty (slot, slotIds::strummingDirectionId, state.strumState.strumDirectionId.get());
    setSlotProperty (slot, slotIds::groupId, groupId);
    setSlotProperty (slot, slotIds::groupPlaybackBehaviour, state.triggerState.groupPlaybackBehaviour.get());
}

// Duration and repeat are not copied, so the target keeps its own timing. A null target does
// nothing; a null source still sets the group id.
void ProgressionModel::copyPerformanceSettings (const SlotPtr& source, const SlotPtr& target, int groupId)
{
    if (target == nullptr)
        return;

    const PSlot::ScopedBatch batch (*target);

    if (source != nullptr)
    {
        // One reading of the source, so that a source equal to the target copies its own values.
        const auto s = source->read()->settings;
        setSlotProperty (target, slotIds::playbackPerformanceMode, s.playbackPerformanceMode);
        setSlotProperty (target, slotIds::expressionSetUuid, s.expressionSetUuid.toString());
        setSlotProperty (target, slotIds::expressionResolutionId, s.expressionResolutionId);
        setSlotProperty (target, slotIds::expressionPhrasePlayStyle, s.expressionPhrasePlayStyle);
        setSlotProperty (target, slotIds::expressionPhrasePlayMode, s.expressionPhrasePlayMode);
        setSlotProperty (target, slotIds::expressionScaleId, s.expressionScaleId.toString());
        setSlotProperty (target, slotIds::arpTiming, s.arpTiming);
        setSlotProperty (target, slotIds::arpPatternId, s.arpPatternId);
        setSlotProperty (target, slotIds::arpNoteLength, s.arpNoteLength);
        setSlotProperty (target, slotIds::arpOctaveRange, s.arpOctaveRange);
        setSlotProperty (target, slotIds::strummingProfileId, s.strummingProfileId);
        setSlotProperty (target, slotIds::strummingDirectionId, s.strummingDirectionId);
        setSlotProperty (target, slotIds::groupPlaybackBehaviour, s.groupPlaybackBehaviour);
    }

    // Outside the source check on purpose of the result: the target takes the group the caller
    // names, whether or not there was a source to copy from.
    setSlotProperty (target, slotIds::groupId, groupId);
}

//==============================================================================
void ProgressionModel::copyPlaybackPerformances (int tabIdx, int slotIdx)
{
    if (! validAccessTabIdx (tabIdx) || ! isValidSlotIdx (slotIdx))
        return;

    // Remembers where the source is, not what it holds. A paste therefore takes the settings the
    // source slot has at that later moment, including edits made after the copy.
    copiedSlot["tabIdx"] = tabIdx;
    copiedSlot["idx"] = slotIdx;
}

bool ProgressionModel::canPastePlaybackPerformances (int tabIdx, int slotIdx)
{
    // Looks the source up again, since its tab may have gone after the copy.
    return hasSlot (tabIdx, slotIdx) && getSlot (copiedSlot["idx"], copiedSlot["tabIdx"]) != nullptr;
}

void ProgressionModel::pastePlaybackPerformances (int tabIdx, int slotIdx)
{
    if (! hasSlot (tabIdx, slotIdx))
        return;

    // Passes the source's own group id, so the pasted slot joins the same group. If the source no
    // longer exists, nothing changes.
    if (const auto source = getSlot (copiedSlot["idx"], copiedSlot["tabIdx"]))
        copyPerformanceSettings (source, getSlot (slotIdx, tabIdx), source->getGroupId());
}

bool ProgressionModel::hasSlot (int tabIdx, int slotIdx) const
{
    // The range tests come first and short-circuit, so getSlot is reached only with indices that
    // passed them.
    return validAccessTabIdx (tabIdx) && isValidSlotIdx (slotIdx) && getSlot (slotIdx, tabIdx) != nullptr;
}

//==============================================================================
void ProgressionModel::resetSlotPerformance (int tabIdx, int slotIdx)
{
    if (! hasSlot (tabIdx, slotIdx))
        return;

    const auto slot = getSlot (slotIdx, tabIdx);
    const PSlot::ScopedBatch batch (*slot);

    // The list is written out by hand and leaves out durationCoefficient and repeat, which
    // resetSelectedTabTiming handles. A performance setting added to the shared list has to be
    // added here too, or this reset will pass over it.
    for (const auto* id :
         {&slotIds::expressionSetUuid, &slotIds::expressionResolutionId, &slotIds::expressionPhrasePlayStyle,
          &slotIds::expressionPhrasePlayMode, &slotIds::expressionScaleId, &slotIds::arpTiming, &slotIds::arpPatternId,
          &slotIds::arpNoteLength, &slotIds::arpOctaveRange, &slotIds::strummingProfileId,
          &slotIds::strummingDirectionId, &slotIds::groupPlaybackBehaviour, &slotIds::groupId,
          &slotIds::playbackPerformanceMode})
        setSlotProperty (slot, *id, slotSettings::getNewSlotValue (*id));
}

void ProgressionModel::resetSelectedTabPerformance()
{
    // One transaction around the whole loop, so a single undo restores the slots together.
    // resetSlotPerformance relies on this, as it opens none.
    undoManager.beginNewTransaction();

    for (const auto& slot : getSelectedTabSlots())
        resetSlotPerformance (slot->tabIdx.load(), slot->slotIdx);

    sendActionMessage (texts::progressionGeneral());
}

void ProgressionModel::resetSelectedTabTiming()
{
    undoManager.beginNewTransaction();

    for (const auto& slot : getSelectedTabSlots())
    {
        // No chord test here: empty slots and rests get length 1.0 and repeat 1 as well.
        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::durationCoefficient, 1.0);
        setSlotProperty (slot, slotIds::repeat, 1);
    }

    sendActionMessage (texts::progressionGeneral());
}

// The result tells the caller whether it may go on to the voicing: true if there was nothing to
// undo or the steps were performed, false for a null slot or a shifted slot without a real chord.
bool ProgressionModel::resetSlotSemitone (const SlotPtr& slot)
{
    if (slot == nullptr)
        return false;

    // Tested before the chord, so an empty slot with no shift also returns true; resetSlotVoicing
    // then leaves it alone through its own check.
    if (slot->getSemitoneDelta() == 0)
        return true;

    if (! holdsRealChord (slot))
        return false;

    // Read once before the loop, because the actions below work on this very transposition and
    // would otherwise move the loop's end. A value of -3 performs three steps up, 2 performs two
    // steps down, and 0 performs none.
    const auto steps = slot->getChord()->getTransposition();

    for (auto i = 0; i < std::abs (steps); ++i)
    {
        if (steps < 0)
            undoManager.perform (new SetSlotSemitoneUpAction (slot));
        else
            undoManager.perform (new SetSlotSemitoneDownAction (slot));
    }

    return true;
}

void ProgressionModel::resetSlotVoicing (const SlotPtr& slot)
{
    // Pairs the present octave and inversion with their targets, octave 3 and inversion 0. Like
    // the semitone steps, it joins the transaction the caller opened.
    if (holdsRealChord (slot))
        undoManager.perform (new SetSlotVoicingAction (slot, slot->getOctave(), 3, slot->getInversion(), 0));
}

void ProgressionModel::resetSelectedTabVoicing()
{
    undoManager.beginNewTransaction();

    for (const auto& slot : getSelectedTabSlots())
        if (resetSlotSemitone (slot))
            resetSlotVoicing (slot);

    sendActionMessage (texts::progressionGeneral());
}

//==============================================================================
void ProgressionModel::setSlotPerformanceNone (int slotIdx, int tabIdx)
{
    // Changes the mode alone. The strum, arpeggio and expression values stay in the slot, so
    // switching a mode back on with the mode edit code finds them as they were.
    const auto slot = getSlot (slotIdx, tabIdx);

    if (slot == nullptr)
        return;

    undoManager.beginNewTransaction();
    setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::none);
    performMarker();
}

bool ProgressionModel::setPerformanceNoneOnSlots (const std::vector<SlotPtr>& slots)
{
    undoManager.beginNewTransaction();

    for (const auto& slot : slots)
        if (slot != nullptr)
            setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::none);

    // The result is that of performMarker, not a count or a sign that some slot changed; the other
    // methods that take a list of slots return the same.
    return performMarker();
}

void ProgressionModel::setSlotStrum (int slotIdx, int tabIdx, int profileId, int directionId)
{
    const auto slot = getSlot (slotIdx, tabIdx);

    if (slot == nullptr)
        return;

    undoManager.beginNewTransaction();

    // A slot without a chord is left unchanged, yet the transaction is opened and the marker
    // performed. A slot that does not exist returns earlier, before either.
    if (holdsChord (slot))
    {
        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::strum);
        setSlotProperty (slot, slotIds::strummingProfileId, profileId);
        setSlotProperty (slot, slotIds::strummingDirectionId, directionId);
    }

    performMarker();
}

bool ProgressionModel::setStrumOnSlots (const std::vector<SlotPtr>& slots, int editCode, int profileId, int directionId)
{
    undoManager.beginNewTransaction();

    // The plain mode code switches the slots to strumming and keeps their stored profile and
    // direction. strumProfile also writes the profile and leaves the direction, while strumAll
    // writes both. Any other code writes nothing, though the marker is still performed.
    const auto accepted = editCode == slotEditCodes::mode || editCode == slotEditCodes::strumAll ||
                          editCode == slotEditCodes::strumProfile || editCode == slotEditCodes::strumDirection;

    for (const auto& slot : slots)
    {
        if (! accepted || ! holdsChord (slot))
            continue;

        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::strum);

        if (editCode == slotEditCodes::strumAll || editCode == slotEditCodes::strumProfile)
            setSlotProperty (slot, slotIds::strummingProfileId, profileId);

        if (editCode == slotEditCodes::strumAll || editCode == slotEditCodes::strumDirection)
            setSlotProperty (slot, slotIds::strummingDirectionId, directionId);
    }

    return performMarker();
}

void ProgressionModel::setSlotArp (int slotIdx, int tabIdx, int timing, int patternId, int noteLength, int octaveRange)
{
    const auto slot = getSlot (slotIdx, tabIdx);

    // A pattern id of 0 or less is refused before the transaction starts, so such a call leaves no
    // trace in the undo history.
    if (slot == nullptr || patternId <= 0)
        return;

    undoManager.beginNewTransaction();

    if (holdsChord (slot))
    {
        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::arp);
        setSlotProperty (slot, slotIds::arpTiming, timing);
        setSlotProperty (slot, slotIds::arpPatternId, patternId);
        setSlotProperty (slot, slotIds::arpNoteLength, noteLength);
        setSlotProperty (slot, slotIds::arpOctaveRange, octaveRange);
    }

    performMarker();
}

bool ProgressionModel::setArpOnSlots (const std::vector<SlotPtr>& slots, int editCode, int timing, int patternId,
                                      int noteLength, int octaveRange)
{
    undoManager.beginNewTransaction();

    const auto all = editCode == slotEditCodes::arpAll;
    // A range test, so it depends on the numbering of the codes: arpAll has to be the lowest
    // arpeggio code and arpOctaveRange the highest, with the others between them. A code added
    // outside that range would be ignored.
    const auto accepted = editCode == slotEditCodes::mode ||
                          (editCode >= slotEditCodes::arpAll && editCode <= slotEditCodes::arpOctaveRange);

    for (const auto& slot : slots)
    {
        if (! accepted || ! holdsChord (slot))
            continue;

        const PSlot::ScopedBatch batch (*slot);
        // Editing a single arpeggio value also switches the slot to arpeggio mode; arpTiming, for
        // example, writes the mode and the timing and keeps the slot's pattern, note length and
        // octave range.
        setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::arp);

        if (all || editCode == slotEditCodes::arpTiming)
            setSlotProperty (slot, slotIds::arpTiming, timing);

        if (all || editCode == slotEditCodes::arpPattern)
            setSlotProperty (slot, slotIds::arpPatternId, patternId);

        if (all || editCode == slotEditCodes::arpNoteLength)
            setSlotProperty (slot, slotIds::arpNoteLength, noteLength);

        if (all || editCode == slotEditCodes::arpOctaveRange)
            setSlotProperty (slot, slotIds::arpOctaveRange, octaveRange);
    }

    return performMarker();
}

void ProgressionModel::setSlotExpression (int slotIdx, int tabIdx, const juce::Uuid& setUuid, int resolutionId,
                                          int playStyle, int playMode, const ScaleId& scaleId)
{
    const auto slot = getSlot (slotIdx, tabIdx);

    // Refused before a transaction is opened, as with a missing slot.
    if (slot == nullptr || resolutionId <= 0)
        return;

    undoManager.beginNewTransaction();

    if (holdsChord (slot))
    {
        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::expression);
        setSlotProperty (slot, slotIds::expressionSetUuid, setUuid.toString());
        setSlotProperty (slot, slotIds::expressionResolutionId, resolutionId);
        setSlotProperty (slot, slotIds::expressionPhrasePlayStyle, playStyle);
        setSlotProperty (slot, slotIds::expressionPhrasePlayMode, playMode);
        setSlotProperty (slot, slotIds::expressionScaleId, scaleId.toString());
    }

    performMarker();
}

bool ProgressionModel::setExpressionOnSlots (const std::vector<SlotPtr>& slots, int editCode, const juce::Uuid& setUuid,
                                             int resolutionId, int playStyle, int playMode, const ScaleId& scaleId)
{
    undoManager.beginNewTransaction();

    const auto all = editCode == slotEditCodes::expressionAll;
    // Relies on expressionAll being the lowest and expressionScale the highest of the expression
    // codes.
    const auto accepted = editCode == slotEditCodes::mode ||
                          (editCode >= slotEditCodes::expressionAll && editCode <= slotEditCodes::expressionScale);

    for (const auto& slot : slots)
    {
        // The resolution id has to be positive even if the code edits something else, such as the
        // scale; otherwise no slot changes and just the marker is performed.
        if (! accepted || resolutionId <= 0 || ! holdsChord (slot))
            continue;

        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::playbackPerformanceMode, performanceModes::expression);

        if (all || editCode == slotEditCodes::expressionSet)
            setSlotProperty (slot, slotIds::expressionSetUuid, setUuid.toString());

        if (all || editCode == slotEditCodes::expressionResolution)
            setSlotProperty (slot, slotIds::expressionResolutionId, resolutionId);

        if (all || editCode == slotEditCodes::expressionPlayStyle)
            setSlotProperty (slot, slotIds::expressionPhrasePlayStyle, playStyle);

        if (all || editCode == slotEditCodes::expressionPlayMode)
            setSlotProperty (slot, slotIds::expressionPhrasePlayMode, playMode);

        if (all || editCode == slotEditCodes::expressionScale)
            setSlotProperty (slot, slotIds::expressionScaleId, scaleId.toString());
    }

    return performMarker();
}

void ProgressionModel::setSlotTiming (int slotIdx, int tabIdx, float durationCoefficient, int repeat,
                                      bool newTransaction)
{
    const auto slot = getSlot (slotIdx, tabIdx);

    // A count of 0 or less would leave the slot without playing time, so the call is dropped whole
    // and the length is not written either.
    if (slot == nullptr || repeat <= 0)
        return;

    // Passing false lets the change join the undo step already open, for a caller that sets timing
    // as part of a larger edit.
    if (newTransaction)
        undoManager.beginNewTransaction();

    {
        // The inner block ends the batch before performMarker runs. Empty slots accept timing too,
        // as there is no chord test.
        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::durationCoefficient, static_cast<double> (durationCoefficient));
        setSlotProperty (slot, slotIds::repeat, repeat);
    }

    performMarker();
}

bool ProgressionModel::setTimingOnSlots (const std::vector<SlotPtr>& slots, float durationCoefficient, int repeat)
{
    undoManager.beginNewTransaction();

    for (const auto& slot : slots)
    {
        // The count is shared by the whole list, so a value of 0 or less skips every slot and
        // leaves only the marker.
        if (slot == nullptr || repeat <= 0)
            continue;

        const PSlot::ScopedBatch batch (*slot);
        setSlotProperty (slot, slotIds::durationCoefficient, static_cast<double> (durationCoefficient));
        setSlotProperty (slot, slotIds::repeat, repeat);
    }

    return performMarker();
}

//==============================================================================
std::vector<ProgressionModel::SlotPtr> ProgressionModel::getSelectedChordItemSlots() const
{
    // Empty if no selection query has been set. Otherwise the slots follow the order of the
    // indices the query returns, and an index without a slot is left out, so the result may be
    // shorter than the selection.
    std::vector<SlotPtr> slots;

    if (selectedSlotsQuery == nullptr)
        return slots;

    // Loaded once, so the slots come from one tab even if the selection moves during the loop.
    const auto tab = selectedTabNum.load();

    for (auto index : selectedSlotsQuery())
        if (auto slot = getSlot (index, tab))
            slots.push_back (std::move (slot));

    return slots;
}

// An empty function is allowed and turns previewing off, since previewSlotChord tests for one
// before calling.
void ProgressionModel::setChordPreviewer (ChordPreviewer previewer)
{
    chordPreviewer = std::move (previewer);
}

void ProgressionModel::previewSlotChord (const SlotPtr& slot)
{
    // Silent unless the slot has a real chord, play-on-change is switched on, and no slot is
    // playing; -1 in playingSlotIdx stands for none, so a preview does not sound over the running
    // progression.
    if (! holdsRealChord (slot) || ! state.triggerState.playChordOnChange.get() || playingSlotIdx.load() != -1 ||
        ! chordPreviewer)
        return;

    chordPreviewer (slot->getChord());
}

void ProgressionModel::applyChordToEditedSlot (const ChordPtr& chord)
{
    const auto slotIdx = isEditingIndex.load();
    const auto tabIdx = isEditingTabNum.load();

    // Also covers the case of nothing being edited, for which the loaders store -1 in both
    // indices.
    if (! isValidSlotIdx (slotIdx) || ! validAccessTabIdx (tabIdx))
        return;

    undoManager.beginNewTransaction();

    // The editing position is recorded first and in the same transaction, so undo, which runs
    // backwards, takes back the chord before it reaches that action. If the action fails, the
    // chord is not applied. The undo manager takes ownership of the new action.
    if (undoManager.perform (new saveEditSlotIdxAction (*this, tabIdx, slotIdx)))
        addSlot (chord, slotIdx, tabIdx, false, true);
}

} // namespace harvex
