#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <set>
#include <vector>

namespace harvex
{

/**
    One layer of key facts: one bit per MIDI note, plus the layer's keys as sorted note sets.

    Writes touch only the bits and raise `dirty`, so a writer (the audio thread included) never
    takes the lock and never allocates. The sets are rebuilt from the bits by the first reader
    after a change; the lock guards only the sets. A reset is a write like the others: it clears
    the bits and leaves the refill of the sets to the next reader.
*/
class IKeyStateCache
{
public:
    IKeyStateCache();
    /** Marks its sets stale in staleFlag, kept by its owner beside the other layers' flags so
        that a write reads no line of the layer object; the flag must start raised. */
    explicit IKeyStateCache (std::atomic<bool>& staleFlag);
    virtual ~IKeyStateCache();

    //==============================================================================
    /** Marks the sets stale; the next reader finds every note of the cleared bits off. Takes no
        lock and allocates nothing. */
    virtual void reset();

    /** The layer's notes that are on (or off), ascending; rebuilds the sets first if a key changed. */
    virtual std::vector<int> getNotes (bool on);

    virtual bool isOn (int note);

    virtual void setNotes (const std::vector<int>& notes, bool on);
    virtual void setNote (int note, bool on);
    virtual void setAll (bool on);
    virtual void toggleNotes (const std::vector<int>& notes);
    virtual void toggleNote (int note);

    //==============================================================================
    virtual bool testBit (int note) = 0;
    virtual void writeBit (int note, bool on) = 0;
    virtual void flipBit (int note) = 0;

    virtual void refreshIfDirty();

    static constexpr int numNotes = 128;
    static bool isValidNote (int note) noexcept { return note >= 0 && note < numNotes; }

private:
    // Starts raised so that the first reader builds the sets from the (all-zero) bits.
    std::atomic<bool> ownDirty{true};

protected:
    std::set<int> onNotes, offNotes;
    std::atomic<bool>& dirty;
    juce::ReadWriteLock lock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IKeyStateCache)
};

} // namespace harvex
