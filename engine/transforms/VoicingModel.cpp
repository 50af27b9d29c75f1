/*
 * Turns the extracted chord notes into a voicing shape, voices chords under the stored profile and
 * range, and keeps a table of chords resolved ahead for the audio thread. A change of the notes
 * property rebuilds the shape in two forms, which readers copy out under shapeLock and hand back
 * to voiceChord. publishChords merges the entries of its sources into one immutable table and
 * swaps it in under the caller's engine lock; the find methods reach that table through an atomic
 * pointer.
 */
#include "engine/transforms/VoicingModel.h"

#include "engine/transforms/VoicingTransform.h"

#include <algorithm>

namespace harvex
{

VoicingModel::VoicingModel (HarvexState& s, SelectedScaleSource source)
    : state (s)
    , selectedScale (std::move (source))
{
    state.addPropertyListener (this, state.voicingState.originalChordMidiNotes);
    // What the audio thread's analysis of unpublished chords reads is built here, once.
    prepareVoicingAnalysis();
}

VoicingModel::~VoicingModel()
{
    state.removePropertyListener (this, state.voicingState.originalChordMidiNotes);
}

//==============================================================================
void VoicingModel::propertyChanged (const juce::Identifier& property)
{
    if (property != state.voicingState.originalChordMidiNotes.getPropertyID())
        return;

    const auto notes = state.voicingState.originalChordMidiNotes.get();
    std::vector<int> pitches;
    pitches.reserve ((size_t) notes.values.size());

    // A restored document may hold anything here; a number that is no MIDI pitch must not
    // become the bass that names the chord.
    for (const auto p : notes.values)
        if (p >= 0 && p <= 127)
            pitches.push_back (p);

    if (pitches.size() != (size_t) notes.values.size())
        juce::Logger::writeToLog ("VoicingModel:: [WARN] ignoring " +
                                  juce::String (notes.values.size() - (int) pitches.size()) +
                                  " extracted notes outside 0..127");

    // Both forms of the shape are built before the lock is taken, so a reader waits at most for a
    // swap and one copy between fixed storage. When no valid pitch is left, the empty list still
    // goes through and replaces the earlier shape.
    auto newShape = extractVoicingShapeFromPitches (pitches);
    auto newFixedShape = std::make_unique<FixedVoicingShape>();
    newFixedShape->assign (newShape);

    {
        const juce::SpinLock::ScopedLockType sl (shapeLock);
        // Both forms change within one hold of the lock, so the copy methods cannot serve shapes
        // of two different extractions.
        std::swap (shape, newShape);
        fixedShape = *newFixedShape;
    }
    // newShape now holds the old shape, freed here outside the lock.
}

// The copy is made while the spin lock is held and may allocate for its lists; the audio thread
// has the FixedVoicingShape overload of copyShapeInto for that reason.
VoicingShape VoicingModel::getShape() const
{
    const juce::SpinLock::ScopedLockType sl (shapeLock);
    return shape;
}

// The sizes are compared before the keys because this form of std::equal gets no end for the shape
// and would run past it if the target were longer. Equal keys in equal order then let both
// iterators advance in step.
void VoicingModel::copyShapeInto (VoicingShape& target) const
{
    const juce::SpinLock::ScopedLockType sl (shapeLock);

    // The same keys as last time (the steady state while a shape is in use): copy the octave
    // lists into the storage the target already has.
    if (target.size() == shape.size() && std::equal (target.begin(), target.end(), shape.begin(),
                                                     [] (const auto& a, const auto& b) { return a.first == b.first; }))
    {
        auto t = target.begin();

        for (const auto& entry : shape)
            (t++)->second.assign (entry.second.begin(), entry.second.end());

        return;
    }

    target = shape;
}

void VoicingModel::copyShapeInto (FixedVoicingShape& target) const noexcept
{
    const juce::SpinLock::ScopedLockType sl (shapeLock);
    target.counts = fixedShape.counts;

    // Only the used front of each list is written: with counts[4] at 2, two entries are copied and
    // the rest of target.octaves[4] keeps its old values. Whoever reads the target must go by
    // counts.
    for (size_t i = 0; i < 12; ++i)
        std::copy (fixedShape.octaves[i].begin(), fixedShape.octaves[i].begin() + fixedShape.counts[i],
                   target.octaves[i].begin());
}

bool VoicingModel::hasShape() const
{
    const juce::SpinLock::ScopedLockType sl (shapeLock);
    return ! shape.empty();
}

//==============================================================================
std::optional<int> VoicingModel::getKeyCentre() const
{
    const auto scale = selectedScale != nullptr ? selectedScale() : nullptr;

    if (scale == nullptr)
        return std::nullopt;

    const auto root = scale->getRootNote();

    if (root == nullptr || root->pitchClass < 0)
        return std::nullopt;

    // Pitch class 0 gives 60 and 7 gives 67. The shared pointer above holds the scale while its
    // root is read.
    return 60 + root->pitchClass;
}

void VoicingModel::applyVoicingProfileRange (int profileId)
{
    auto& voicing = state.voicingState;
    const auto keyCentre = getKeyCentre();

    if (profileId == voicingProfileIds::dynamicPlusOneOctave || profileId == voicingProfileIds::dynamicPlusTwoOctaves)
    {
        const auto range = dynamicVoicingRange (keyCentre);
        const auto lift = profileId == voicingProfileIds::dynamicPlusOneOctave ? 12 : 24;
        // The plain range is stored first and the lift is added to what the properties then
        // return: a lowest note of 48 ends as 60 with one octave and as 72 with two.
        voicing.lowestNote = range.lowest;
        voicing.highestNote = range.highest;
        voicing.lowestNote = voicing.lowestNote.get() + lift;
        voicing.highestNote = voicing.highestNote.get() + lift;
        return;
    }

    // A profile without a range leaves the stored notes as they are.
    if (const auto range = getVoicingProfileRange (profileId, keyCentre))
    {
        voicing.lowestNote = range->lowest;
        voicing.highestNote = range->highest;
    }
}

// Without a usable scale root the key centre falls back to 60, so the settings carry one in either
// case.
VoicingSettings VoicingModel::getVoicingSettings() const
{
    const auto& voicing = state.voicingState;
    return {voicing.voicingProfileId.get(), voicing.lowestNote.get(), voicing.highestNote.get(),
            getKeyCentre().value_or (60)};
}

// The overloads read the stored settings afresh on each call and take the shape as an argument, so
// none of them needs shapeLock.
std::vector<int> VoicingModel::voiceChord (const ChordPtr& chord, const VoicingShape& withShape) const
{
    return voiceChordWithProfile (chord, withShape, getVoicingSettings());
}

void VoicingModel::voiceChord (const ChordPtr& chord, const VoicingShape& withShape, std::vector<int>& out) const
{
    voiceChordWithProfile (chord, withShape, getVoicingSettings(), out);
}

void VoicingModel::voiceChord (const VoicingChord& chord, const FixedVoicingShape& withShape,
                               std::vector<int>& out) const noexcept
{
    voiceChordWithProfile (chord, withShape, getVoicingSettings(), out);
}

//==============================================================================
void VoicingModel::publishChords (VoicingChordSource source, const std::vector<VoicingChordTable::Key>& keys,
                                  const juce::CriticalSection& engineLock)
{
    // Keeps publishers apart. Only this method replaces ownedTable, so the table behind current
    // cannot be freed while entries are copied from it.
    const juce::ScopedLock pl (publishLock);
    const auto* current = publishedTable.load();

    std::vector<VoicingChordTable::Entry> resolved;
    resolved.reserve (keys.size());
    std::vector<int> pitches;

    for (const auto& key : keys)
    {
        if (key.isEmpty())
            continue;

        // A key that the current table knows shares the chord resolved earlier, which spares a new
        // analysis when a source publishes mostly the same keys again.
        if (const auto* known = current != nullptr ? current->find (key) : nullptr)
        {
            resolved.push_back ({key, *known});
            continue;
        }

        pitches.clear();
        // The key holds its pitches as bits, 64 to a word: pitch 67 is bit 3 of word 1. Counting
        // upwards gives findChord the ascending list it expects.
        for (int p = 0; p < 128; ++p)
            if ((key.pitches[(size_t) (p / 64)] >> (p % 64)) & 1)
                pitches.push_back (p);

        resolved.push_back ({key, VoicingTransform::findChord (pitches, key.name.c_str())});
    }

    // Replaces the entries of this source alone, and an empty key list withdraws them. The enum
    // value is the index, so a further source needs a larger array.
    publishedBySource[(size_t) source] = std::move (resolved);

    std::vector<VoicingChordTable::Entry> all;
    for (const auto& entries : publishedBySource)
        all.insert (all.end(), entries.begin(), entries.end());

    // The table is complete before engineLock is taken, so the audio thread is held up for the
    // pointer changes only.
    std::unique_ptr<const VoicingChordTable> table = std::make_unique<VoicingChordTable> (std::move (all));
    {
        const juce::ScopedLock sl (engineLock);
        publishedTable = table.get();
        std::swap (ownedTable, table);
    }
    // The old table is freed here, outside the engine lock.
}

// The result comes from the current table, which the next publishChords frees. Use it while the
// engine lock is held and do not keep it; the same goes for the two lookups below.
const ChordPtr* VoicingModel::findPublishedChord (const std::array<int, 128>& distinct, int count,
                                                  const char* name) const noexcept
{
    const auto* table = publishedTable.load();
    return table != nullptr ? table->find (distinct, count, name) : nullptr;
}

const VoicingChord* VoicingModel::findPublishedVoicing (const std::array<int, 128>& distinct, int count,
                                                        const char* name) const noexcept
{
    const auto* table = publishedTable.load();
    return table != nullptr ? table->findVoicing (distinct, count, name) : nullptr;
}

const VoicingChordTable::NameTemplate* VoicingModel::findPublishedName (const char* name) const noexcept
{
    const auto* table = publishedTable.load();
    return table != nullptr ? table->findName (name) : nullptr;
}

} // namespace harvex
