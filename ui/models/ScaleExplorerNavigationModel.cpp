/*
 * Getters and setters here pass straight through to the shared explorer state, while the list
 * builders read the selected scale, playback octave and degree shapes anew on each call and cache
 * no chords. The diatonic and variation builders hold the scale's lock while they read it and pass
 * each chord through one placing step, so both lists climb from the scale's root. The diatonic
 * builder also feeds back: a shape that a degree of a seven-note scale cannot carry is recorded in
 * an override, which later shape reads prefer to the stored property until that property is
 * written again.
 */
#include "ui/models/ScaleExplorerNavigationModel.h"

#include "data/ChordSetLoader.h"
#include "data/ChordSetTables.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

namespace harvex
{

namespace
{
    constexpr float listVelocity = 0.7f;

    // A copy at the octave, one higher when its root lies below the scale's root so that the
    // list climbs from the root, sounding its voiced pitches, and written in the scale.
    ChordPtr placedCopy (const Chord& source, int octave, const Scale& scale)
    {
        // With scale root pitch class 7 and octave 4, a chord rooted on 0 lies below the root and
        // goes to octave 5, while one rooted on 11 stays at 4. A chord without a root keeps the
        // given octave.
        const auto scaleRootPitchClass = scale.getRootPitchClass();
        auto chord = std::make_shared<Chord> (source);
        keepSpellingOfKey (*chord, &scale);
        const auto root = chord->getRoot();
        const auto placed = octave + (root != nullptr && root->pitchClass < scaleRootPitchClass ? 1 : 0);
        chord->setOctave (placed);
        chord->replaceNotes (chord->getVoicedPitches (placed), listVelocity);
        return chord;
    }
} // namespace

ScaleExplorerNavigationModel::ScaleExplorerNavigationModel (HarvexState& stateToUse, SelectedScale scale)
    : state (stateToUse)
    , selectedScale (std::move (scale))
{
    // The callback captures this and writes correctedShapes. The handle is the last member
    // declared before the leak detector, so it is destroyed ahead of the override it guards.
    shapesWatch = state.onChange (state.scaleExplorerState.diatonicShapes, [this] { correctedShapes.reset(); });
}

bool ScaleExplorerNavigationModel::isOpen() const
{
    return state.scaleExplorerState.isOpen.get();
}
void ScaleExplorerNavigationModel::setOpen (bool open)
{
    state.scaleExplorerState.isOpen = open;
}

juce::String ScaleExplorerNavigationModel::getDisplayMode() const
{
    return state.scaleExplorerState.selectedDisplayMode.get();
}

void ScaleExplorerNavigationModel::setDisplayMode (const juce::String& mode)
{
    state.scaleExplorerState.selectedDisplayMode = mode;
}

juce::Uuid ScaleExplorerNavigationModel::getSelectedVoicingUuid() const
{
    return state.scaleExplorerState.selectedVoicingUuid.get();
}

void ScaleExplorerNavigationModel::setSelectedVoicingUuid (const juce::Uuid& uuid)
{
    state.scaleExplorerState.selectedVoicingUuid = uuid;
}

NotePtr ScaleExplorerNavigationModel::getSelectedNote() const
{
    return noteSlotForPitchClass (state.scaleExplorerState.selectedNotePitch.get());
}

void ScaleExplorerNavigationModel::setSelectedNote (const NotePtr& note)
{
    state.scaleExplorerState.selectedNotePitch = note != nullptr ? note->pitchClass : -1;
}

// Although it reads like a getter, this can write the selection: when the selected note is missing
// from the scale, the first note replaces it in the shared state, so later reads of the selected
// note agree with the returned index.
int ScaleExplorerNavigationModel::getSelectedNoteIndex()
{
    const auto scale = selectedScale();
    if (scale == nullptr)
        return -1;

    // The lock is declared after the scale pointer, so it is released before that pointer lets go
    // of the scale.
    const juce::ScopedLock sl (scale->getLock());

    if (const auto note = getSelectedNote())
    {
        const auto index = scale->indexOfNote (note->pitchClass);
        if (index >= 0)
            return index;
    }

    const auto notes = scale->getNotes();
    setSelectedNote (notes.empty() ? NotePtr() : notes.front());
    return 0;
}

//==============================================================================
juce::Array<int> ScaleExplorerNavigationModel::currentShapes() const
{
    // An override replaces the stored list as a whole; it starts as a copy of that list, so the
    // degrees that were not corrected keep their stored shapes.
    return correctedShapes.has_value() ? *correctedShapes : state.scaleExplorerState.diatonicShapes.get().values;
}

int ScaleExplorerNavigationModel::getDiatonicShape (int degree) const
{
    const auto shapes = currentShapes();
    return juce::isPositiveAndBelow (degree, shapes.size()) ? shapes[degree] : 0;
}

// The override is dropped here directly as well, so a new list takes effect without relying on the
// watch set up in the constructor.
void ScaleExplorerNavigationModel::setDiatonicShapes (const IntList& shapes)
{
    state.scaleExplorerState.diatonicShapes = shapes;
    correctedShapes.reset();
}

void ScaleExplorerNavigationModel::resetDiatonicShapes()
{
    state.scaleExplorerState.diatonicShapes.resetToDefault();
    correctedShapes.reset();
}

//==============================================================================
std::vector<ChordPtr> ScaleExplorerNavigationModel::getDiatonicChords()
{
    const auto scale = selectedScale();
    if (scale == nullptr)
        return {};

    const juce::ScopedLock sl (scale->getLock());
    const auto octave = state.scaleExplorerState.playbackOctave.get();
    const auto notes = scale->getNotes();
    // The triads are the starting list and the fallback: an entry is replaced only when a chord of
    // the wanted shape could be built on its degree.
    auto chords = scale->getDiatonicTriads (octave);

    for (size_t i = 0; i < chords.size(); ++i)
    {
        const auto shape = getDiatonicShape ((int) i);
        // The shape counts up from a triad, so shape 0 asks for 3 notes and shape 1 for 4.
        auto chord = i < notes.size() ? scale->buildChordOnDegree (notes[i], shape + 3, octave) : nullptr;

        if (chord != nullptr)
        {
            chords[i] = std::move (chord);
        }
        else if (notes.size() == 7)
        {
            // The degree cannot carry that shape: it reads as a triad until the shapes are written.
            auto shapes = currentShapes();
            // Only this degree is reset. currentShapes already includes corrections from earlier
            // turns of this loop, so several failing degrees add up in one override, and the next
            // call asks for plain triads there.
            if ((int) i < shapes.size())
                shapes.set ((int) i, 0);
            else
                shapes.add (0);
            correctedShapes = shapes;
        }
    }

    // Placing comes last so that the stacked chords and the fallback triads get the same octave
    // rule, velocity and spelling.
    for (auto& chord : chords)
        chord = placedCopy (*chord, octave, *scale);

    return chords;
}

std::vector<ChordPtr> ScaleExplorerNavigationModel::getVariationChords()
{
    const auto scale = selectedScale();
    if (scale == nullptr)
        return {};

    const juce::ScopedLock sl (scale->getLock());
    const auto octave = state.scaleExplorerState.playbackOctave.get();

    // A missing or foreign note falls back to the scale's root for this list only; unlike
    // getSelectedNoteIndex, nothing is written to the state.
    auto note = getSelectedNote();
    if (note == nullptr || scale->indexOfNote (note->pitchClass) < 0)
        note = scale->getRootNote();

    // The scale's chords are shared by every instance: the list is made of copies.
    std::vector<ChordPtr> chords;
    for (const auto& chord : scale->getChordsOnNote (note))
        if (chord != nullptr)
            chords.push_back (placedCopy (*chord, octave, *scale));

    return chords;
}

std::vector<ChordPtr> ScaleExplorerNavigationModel::getVoicingChords()
{
    const auto uuid = getSelectedVoicingUuid();
    if (uuid.isNull())
        return {};

    // The lookup goes from uuid to set index, then from index to the set and to the scale it was
    // written in. An unknown uuid or a null set gives an empty list, but a missing source scale
    // does not.
    const auto& tables = ChordSetTables::get();
    const auto index = tables.voicingSetsByUuid.find (uuid);
    if (index == tables.voicingSetsByUuid.end())
        return {};

    const auto set = tables.voicingSets.find (index->second);
    if (set == tables.voicingSets.end() || set->second == nullptr)
        return {};

    const auto sourceId = tables.voicingSetScales.find (index->second);
    const auto source = sourceId != tables.voicingSetScales.end() ? getScaleById (sourceId->second) : nullptr;
    const auto scale = selectedScale();
    const auto octave = state.scaleExplorerState.playbackOctave.get() + 1;

    // Moving the set into the selected scale needs both scales. If either is missing, the set's
    // chords are built as they stand, at the same octave.
    if (source != nullptr && scale != nullptr)
    {
        auto chords = makeChordsOfSetInScale (set->second, source, scale, octave, false);
        // Null entries are skipped for spelling but stay in the returned list, so callers must
        // expect them, unlike in the variations list, which drops them.
        for (const auto& chord : chords)
            if (chord != nullptr)
                keepSpellingOfKey (*chord, scale.get());
        return chords;
    }

    return makeChordsOfSet (set->second, octave);
}

std::vector<ChordPtr> ScaleExplorerNavigationModel::getChordsForMode (const juce::String& mode)
{
    // The names are compared exactly, including case.
    if (mode == "diatonic")
        return getDiatonicChords();
    if (mode == "variations")
        return getVariationChords();
    if (mode == "voicings")
        return getVoicingChords();
    return {};
}

void ScaleExplorerNavigationModel::setPendingItem (std::shared_ptr<PlayableItem> item)
{
    // The item is stored before the message goes out, and the message is delivered asynchronously,
    // so listeners find the new item in place. Changing the pending index sends nothing.
    pendingItem = std::move (item);
    sendChangeMessage();
}

} // namespace harvex
