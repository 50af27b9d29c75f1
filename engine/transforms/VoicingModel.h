#pragma once

#include "core/state/HarvexState.h"
#include "engine/transforms/VoicingChordTable.h"
#include "theory/Scale.h"
#include "theory/VoicingProfiles.h"
#include "theory/VoicingShape.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

/** Who published chords for the voicing: each source replaces only its own. */
enum class VoicingChordSource : int
{
    keyMap = 0,
    playList,
    progression
};

/**
    The voicing of one instance: the current voicing shape, taken from the chord notes last
    extracted (VoicingState.originalChordMidiNotes), and the profile operations that re-voice chords
    and store each profile's range.

    The shape is read on the audio thread, where the voicing transform copies it while it plays, and
    on the message thread. So it has a spin lock of its own that is held only to swap in a new shape
    or to copy it: a new shape is computed outside the lock, and the old one is freed after it.
    voiceChord takes no other lock but the selected scale's, and it reads the profile and range as
    single cached ints, as the audio thread may.

    It also keeps the chords that the voicing transform reads, resolved on the message thread when
    the key map, a play list or the progression is published (publishChords), so that voicing a
    chord the audio thread has not seen before only looks it up.
*/
class VoicingModel : public HarvexState::PropertyListener
{
public:
    /** Returns the selected scale, or empty when none is selected; called on whichever thread
        voices a chord, so it must be safe on the audio thread. */
    using SelectedScaleSource = std::function<std::shared_ptr<Scale>()>;

    /** Registers with the state for VoicingState.originalChordMidiNotes. The state must outlive the model. */
    VoicingModel (HarvexState& state, SelectedScaleSource selectedScale);
    ~VoicingModel() override;

    //==============================================================================
    /** Replaces the shape by the one of the extracted chord notes when they change. */
    void propertyChanged (const juce::Identifier& property) override;

    /** A copy of the current shape. */
    VoicingShape getShape() const;

    /** Copies the current shape into one the caller keeps, reusing its storage: copying the same
        shape again allocates nothing unless a list grew. */
    void copyShapeInto (VoicingShape& target) const;

    /** The same into fixed storage, for the audio thread: allocates nothing. */
    void copyShapeInto (FixedVoicingShape& target) const noexcept;

    /** True while the shape has a key, which enables the "Extracted" profile. */
    bool hasShape() const;

    //==============================================================================
    /** Stores the profile's range in VoicingState.lowestNote and highestNote (lowest first); for
        101 and 102 the range of profile 1 first, then both raised by 12 or 24. Message thread. */
    void applyVoicingProfileRange (int profileId);

    /** The chord's pitches under the stored profile and range; the shape (the caller's copy) is read
        by the "Extracted" profile only. */
    std::vector<int> voiceChord (const ChordPtr& chord, const VoicingShape& shape) const;

    /** The same into the caller's list, cleared first: with its storage reserved, catalogue and
        unidentified chords are voiced without allocating. */
    void voiceChord (const ChordPtr& chord, const VoicingShape& shape, std::vector<int>& out) const;

    /** The same for a chord in fixed storage after a shape in fixed storage, as the audio thread voices:
        with out reserved it allocates nothing. */
    void voiceChord (const VoicingChord& chord, const FixedVoicingShape& shape, std::vector<int>& out) const noexcept;

    /** The stored profile and range with the current key centre. */
    VoicingSettings getVoicingSettings() const;

    /** 60 + the selected scale root's pitch class, read under the scale's lock; empty without a scale. */
    std::optional<int> getKeyCentre() const;

    //==============================================================================
    /** Resolves the chords of the keys in place of the source's earlier ones and swaps the new table
        in under engineLock, the lock the audio thread holds while it voices. Chords resolved before
        are reused. Not on the audio thread. */
    void publishChords (VoicingChordSource source, const std::vector<VoicingChordTable::Key>& keys,
                        const juce::CriticalSection& engineLock);

    /** The chord published for the distinct pitches and chord name, or nullptr. The audio thread
        asks with the engine lock held; allocates nothing. */
    const ChordPtr* findPublishedChord (const std::array<int, 128>& distinct, int count,
                                        const char* name) const noexcept;

    /** The published chord for the distinct pitches and name as the voicing reads it, or nullptr;
        allocates nothing. */
    const VoicingChord* findPublishedVoicing (const std::array<int, 128>& distinct, int count,
                                              const char* name) const noexcept;

    /** The template of a chord name that a published chord carries, or nullptr; allocates nothing. */
    const VoicingChordTable::NameTemplate* findPublishedName (const char* name) const noexcept;

    /** The table the lookups read, for inspection. */
    const VoicingChordTable* getPublishedChords() const noexcept { return publishedTable.load(); }

private:
    HarvexState& state;
    SelectedScaleSource selectedScale;
    mutable juce::SpinLock shapeLock;
    VoicingShape shape;
    FixedVoicingShape fixedShape;

    // The publishers' entries by source, under publishLock; the table built of them all.
    juce::CriticalSection publishLock;
    std::array<std::vector<VoicingChordTable::Entry>, 3> publishedBySource;
    std::unique_ptr<const VoicingChordTable> ownedTable;
    std::atomic<const VoicingChordTable*> publishedTable{nullptr};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingModel)
};

} // namespace harvex
