#pragma once

#include "progression/PSlotProperties.h"
#include "theory/Chord.h"
#include "theory/ScaleId.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace harvex
{

/** The identifiers of the "ProgressionSlot" tree and its properties. */
namespace slotIds
{
    extern const juce::Identifier progressionSlot;

#define HARVEX_SLOT_ID_DECLARATION(name, kind, value) extern const juce::Identifier name;
    HARVEX_SLOT_PROPERTIES (HARVEX_SLOT_ID_DECLARATION)
#undef HARVEX_SLOT_ID_DECLARATION
} // namespace slotIds

/**
    One slot of a pattern: empty (no chord), a rest (the shared rest chord) or a chord of its own,
    with its "ProgressionSlot" tree of performance settings.

    The tree and the chord change only on the message thread. The audio thread never reads the
    tree: whenever the chord or a setting changes, the slot publishes an immutable Content (the
    chord pointer and the settings parsed once) by swapping a pointer under a spin lock that is
    held for nothing else, so a reader always copies a whole, consistent value without
    allocating. A replaced Content is kept by the slot, on the message thread, until no reader
    holds it and its chord is held by nobody else (a chord the catalogue shares, past the second
    that any reader's copy lasts), so that a reader never frees either.
*/
struct PSlot : private juce::ValueTree::Listener
{
    /** The settings as the engine reads them; a missing property reads 0 (null ids). */
    struct Settings
    {
        int octave = 0;
        int inversion = 0;
        int semitoneDelta = 0;
        double durationCoefficient = 0.0;
        int repeat = 0;
        juce::Uuid expressionSetUuid{juce::Uuid::null()};
        int expressionResolutionId = 0;
        int expressionPhrasePlayStyle = 0;
        int expressionPhrasePlayMode = 0;
        ScaleId expressionScaleId;
        int arpTiming = 0;
        int arpPatternId = 0;
        int arpNoteLength = 0;
        int arpOctaveRange = 0;
        int strummingProfileId = 0;
        int strummingDirectionId = 0;
        int playbackPerformanceMode = 0;
        int groupId = 0;
        int groupPlaybackBehaviour = 0;

        /** Reads every setting of a "ProgressionSlot" tree (an invalid tree reads all 0). */
        static Settings fromTree (const juce::ValueTree& tree);
    };

    /** One published reading of the slot. */
    struct Content
    {
        ChordPtr chord;
        Settings settings;
    };

    /** An empty slot with the new-slot settings. */
    PSlot (int slotIdx, int tabIdx);
    ~PSlot() override;

    //==============================================================================
    /** The slot's current content; any thread, allocates nothing. */
    std::shared_ptr<const Content> read() const;

    /** The chord (null when empty); any thread. */
    ChordPtr getChord() const;

    int getOctave() const;
    int getInversion() const;
    int getSemitoneDelta() const;

    bool isEmpty() const;
    bool isRest() const;

    //==============================================================================
    // The performance settings, from the published content; any thread, no model lock. A missing
    // property reads 0 (0.0, the null uuid, the id of empty text).
    int getPlaybackPerformanceMode() const;
    juce::Uuid getExpressionSetUuid() const;
    int getExpressionResolutionId() const;
    int getExpressionPhrasePlayStyle() const;
    int getExpressionPhrasePlayMode() const;
    ScaleId getExpressionScaleId() const;
    int getArpTiming() const;
    int getArpPatternId() const;
    int getArpNoteLength() const;
    int getArpOctaveRange() const;
    int getStrummingProfileId() const;
    int getStrummingDirectionId() const;
    float getDurationCoefficient() const;
    int getRepeat() const;
    int getGroupId() const;
    int getGroupPlaybackBehaviour() const;

    //==============================================================================
    /** Replaces the chord; message thread. */
    void setChord (ChordPtr newChord);

    /** The settings tree (a handle to the slot's own); write it on the message thread only. */
    juce::ValueTree getState() const { return state; }

    /** A copy of the settings with "idx", "tabIdx" and, unless the slot is empty, the chord's
        "PlayableItem". */
    juce::ValueTree toValueTree() const;

    /** Publishes once at the end instead of after every write, so that readers see the chord and
        the settings of one edit change together. Nests. */
    class ScopedBatch
    {
    public:
        explicit ScopedBatch (PSlot& slot);
        ~ScopedBatch();

    private:
        PSlot& slot;

        JUCE_DECLARE_NON_COPYABLE (ScopedBatch)
    };

    //==============================================================================
    /** Equal to the slot's position in its tab; never changes. */
    const int slotIdx;

    /** The index of the tab that holds the slot; renumbered with the tabs. */
    std::atomic<int> tabIdx;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void publish();

    juce::ValueTree state;
    ChordPtr chord;
    int batchDepth = 0;
    bool changedInBatch = false;

    mutable juce::SpinLock contentLock;
    std::shared_ptr<const Content> content;
    // Replaced contents still held elsewhere (message thread only), with the time they were replaced.
    std::vector<std::pair<std::shared_ptr<const Content>, juce::uint32>> retired;
    void releaseRetired();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSlot)
};

} // namespace harvex
