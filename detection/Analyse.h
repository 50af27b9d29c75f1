#pragma once

#include "theory/AnalyseResult.h"
#include "theory/RecordedItem.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace harvex
{

/**
    What detection found in one instance: the recorded items, oldest first and at most
    maxItems, the notes and chords they hold, and the scales that fit those notes, best first.
    The same class serves as a throw-away calculator: give a local one chords or notes, rank the
    scales and read the results.

    Every operation holds the record's re-entrant lock for its whole duration (operations call
    one another), so it may be used from any thread; the audio worker and the message thread
    share it. Listeners hear "isRunning" when the results change; the message is sent under the
    lock and delivered later on the message thread, where listeners take the lock again.
*/
class Analyse : public juce::ActionBroadcaster
{
public:
    /** The most items kept; more drop the oldest. */
    static constexpr int maxItems = 500;

    Analyse();
    ~Analyse() override;

    //==============================================================================
    /** Empties the found notes, played chords and results; the items stay. */
    void clear (bool silent);

    /** Appends an item, dropping the oldest beyond maxItems; with rebuild, rebuilds loudly. */
    void addItem (RecordedItemPtr item, bool rebuild);

    /** Replaces the items; with trim a longer list is cut to its last maxItems. */
    void setItems (std::vector<RecordedItemPtr> newItems, bool rebuild, bool trim);

    /** Removes every entry that is this very item, then rebuilds loudly. */
    void removeItem (const RecordedItemPtr& item);

    /** Recomputes the found notes, played chords and ranked scales from the items. */
    void rebuild (bool silent);

    /** Replaces the played chords and adds their notes to the found notes, each Note once. */
    void setPlayedChords (std::vector<ChordPtr> chords);

    /** Replaces the found notes. */
    void setNotes (std::vector<NotePtr> notes);

    /** Adds a result for every scale of the database holding a found note and sorts all results
        best first (see AnalyseResult::isBetter). Callers empty the results first. */
    void rankScales (bool silent);

    //==============================================================================
    std::vector<RecordedItemPtr> getItems() const;
    std::vector<AnalyseResultPtr> getResults() const;
    std::vector<NotePtr> getFoundNotes() const;
    std::vector<ChordPtr> getPlayedChords() const;
    /** The newest item; empty when there is none (callers ask hasNoItems first). */
    RecordedItemPtr getLastItem() const;
    bool hasNoItems() const;
    bool hasNoNotes() const;

    //==============================================================================
    /** The "AnalyseContent" tree: one "PlayableItem" per item, in order (notes only). */
    juce::ValueTree toValueTree() const;

    /** The same content as an element, as toValueTree().createXml() gives it, built directly:
        a full record as a tree costs more than the rest of a save. */
    std::unique_ptr<juce::XmlElement> toStateXml() const;

    /** Replaces the items with those of an "AnalyseContent" element (the last maxItems when
        there are more); children that give no item are skipped. Nothing is rebuilt or sent. */
    void fromStateXml (const juce::XmlElement& element);

    /** Appends the items of the "RecordedItem" children of a version-1 "ANALYSE" element, at most
        maxItems of them, then rebuilds silently. */
    void readLegacyItems (const juce::XmlElement& element);

    /** Held by every operation; hold it to make several calls one step. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    void trimToLimit();

    std::vector<NotePtr> foundNotes;
    std::vector<ChordPtr> playedChords;
    std::vector<AnalyseResultPtr> results;
    std::vector<RecordedItemPtr> items;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Analyse)
};

} // namespace harvex
