// The progression in the state document ("ProgressionContent"), the legacy "PROGRESSION" layout
// and the reset to one empty pattern.

#include "progression/ProgressionModel.h"
#include "progression/ProgressionSlotSettings.h"

#include "core/state/SharedTexts.h"
#include "theory/ChordAnalysis.h"
#include "theory/ChordFromXml.h"
#include "theory/ChordIdentification.h"

#include <array>
#include <cmath>

namespace harvex
{

namespace
{
    // Written exactly as spelled here, but compared through hasTag, which ignores case on the way
    // back in.
    const char* const contentTag = "ProgressionContent";
    const char* const patternTag = "ProgressionPattern";
    const char* const playableItemTag = "PlayableItem";
    const char* const midiNoteTag = "MidiNote";

    // The enumerators carry the prefix because the table macro pastes "kind_" onto the kind word
    // of a setting entry. A new kind word in the settings list needs a matching enumerator here
    // and a case in attributeValue.
    enum class Kind
    {
        kind_int,
        kind_double,
        kind_text
    };

    // Holds the identifier by reference, so the identifier has to outlive the table that
    // readDefaults keeps for the rest of the run.
    struct ReadDefault
    {
        const juce::Identifier& id;
        Kind kind;
        juce::var value;
    };

    /** The value a slot element takes for a setting it lacks; in the order a slot holds them. */
    const std::vector<ReadDefault>& readDefaults()
    {
#define HARVEX_READ_DEFAULT_ENTRY(name, kind, value) ReadDefault { slotIds::name, Kind::kind_##kind, value },
        static const std::vector<ReadDefault> table{HARVEX_SLOT_PROPERTIES_WHEN_ABSENT (HARVEX_READ_DEFAULT_ENTRY)};
#undef HARVEX_READ_DEFAULT_ENTRY
        return table;
    }

    // The default covers a missing attribute only. One that is present but not numeric, such as
    // "abc", reads as 0 for the number kinds, which is why slotFromXml checks length and count
    // again afterwards.
    juce::var attributeValue (const juce::XmlElement& element, const ReadDefault& setting)
    {
        const auto name = setting.id.toString();

        if (! element.hasAttribute (name))
            return setting.value;

        switch (setting.kind)
        {
            case Kind::kind_int:
                return element.getIntAttribute (name);
            case Kind::kind_double:
                // Rounds to float precision before widening again, so 0.1 is held as about
                // 0.100000001. That is the precision getDurationCoefficient hands out, so the
                // stored number and the one played agree.
                return static_cast<double> (static_cast<float> (element.getDoubleAttribute (name)));
            case Kind::kind_text:
                break;
        }

        return element.getStringAttribute (name);
    }

    bool hasTag (const juce::XmlElement& element, const char* tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }

    /** The chord of the last "PlayableItem" child: none without one, the rest without notes. */
    ChordPtr chordOfSlotElement (const juce::XmlElement& element)
    {
        // Keeps overwriting the pointer while it walks the children, which is how the last
        // matching child wins over earlier ones.
        const juce::XmlElement* item = nullptr;

        for (auto* child : element.getChildIterator())
            if (hasTag (*child, playableItemTag))
                item = child;

        if (item == nullptr)
            return nullptr;

        PlayableItem notes;
        bool anyNote = false;

        for (auto* note : item->getChildIterator())
        {
            if (! hasTag (*note, midiNoteTag))
                continue;

            // Set for a note tag whatever its attributes hold; a missing number or velocity
            // attribute reads as 0 and the note is still added.
            anyNote = true;
            notes.addNote (note->getIntAttribute ("number"), storedValueToVelocity (note->getIntAttribute ("velocity")),
                           0.0, 500.0);
        }

        if (! anyNote)
            return getRestChord();

        // A slot may hold a single note, which chord identification leaves out.
        if (notes.getNoteCount (false) == 1)
        {
            // The analysis is given pitches alone, so the stored velocities are put onto the chord
            // afterwards. If the analysis finds nothing, the null goes back to slotFromXml, which
            // passes it to setChord as it does for an element without a chord.
            const auto pitches = notes.getPitches (true);
            auto chord = analyseChordFromPitches (pitches);

            if (chord != nullptr)
                chord->setNotesWithVelocities (pitches, notes.getVelocities());

            return chord;
        }

        return identifyChordFromNotes (notes);
    }

    /** Puts a slot that was read into the pattern's own slot at the same position. */
    void placeSlot (const PSlot& read, PSlot& target)
    {
        const PSlot::ScopedBatch batch (target);
        target.setChord (read.getChord());
        // Replaces the target's whole property set: a property the read slot lacks is removed from
        // the target. The null undo manager keeps loading out of the undo history.
        target.getState().copyPropertiesFrom (read.getState(), nullptr);
    }

    juce::ValueTree patternTree (const PTabModel& tab)
    {
        juce::ValueTree tree (patternTag);
        tree.setProperty ("tabIdx", tab.tabIdx.load(), nullptr);
        tree.setProperty ("tabName", tab.tabName, nullptr);

        for (const auto& slot : tab.slots)
            tree.appendChild (slot->toValueTree(), nullptr);

        return tree;
    }

    /** The editing indices name one slot together, or none. */
    std::pair<int, int> checkedEditingSlot (int tabIdx, int slotIdx, size_t numTabs)
    {
        // Both halves are dropped together if either is out of range. With two tabs, tab 1 with a
        // valid slot passes through unchanged, while tab 2 with the same slot gives {-1, -1}.
        if (tabIdx >= 0 && static_cast<size_t> (tabIdx) < numTabs && ProgressionModel::isValidSlotIdx (slotIdx))
            return {tabIdx, slotIdx};

        return {-1, -1};
    }
} // namespace

//==============================================================================
juce::ValueTree PSlot::toValueTree() const
{
    // A deep copy, so the chord child and the position properties added below stay out of the
    // slot's live state.
    auto tree = state.createCopy();

    if (const auto current = getChord())
        tree.appendChild (current->toValueTree(), nullptr);
    else
        juce::Logger::writeToLog ("[TRACE]ProgressionModel:: ProgressionSlot TO State :: chord empty ");

    // Position comes from the members and is set after the copy, so it replaces any "idx" or
    // "tabIdx" the state might carry. tabFromXml relies on "idx" to put the slot back.
    tree.setProperty ("idx", slotIdx, nullptr);
    tree.setProperty ("tabIdx", tabIdx.load(), nullptr);
    return tree;
}

//==============================================================================
juce::ValueTree ProgressionModel::toValueTree() const
{
    // Uses the same attribute names that initFromXml reads; renaming one here without the other
    // makes the loader fall back to its default for it.
    juce::ValueTree content (contentTag);

    for (const auto& tab : getTabs())
        content.appendChild (patternTree (*tab), nullptr);

    content.setProperty ("selectedTabNum", selectedTabNum.load(), nullptr);
    content.setProperty ("isEditingIndex", isEditingIndex.load(), nullptr);
    content.setProperty ("isEditingTabNum", isEditingTabNum.load(), nullptr);
    content.setProperty ("isLooping", isLooping.load(), nullptr);
    return content;
}

// An unknown tab gives an invalid tree, so callers can test the result with isValid().
juce::ValueTree ProgressionModel::tabToValueTree (int tabIdx) const
{
    const auto tab = findTab (tabIdx);
    return tab != nullptr ? patternTree (*tab) : juce::ValueTree();
}

//==============================================================================
ProgressionModel::SlotPtr ProgressionModel::slotFromXml (const juce::XmlElement& element)
{
    if (! hasTag (element, slotIds::progressionSlot.toString().toRawUTF8()))
        return nullptr;

    // Missing attributes read as 0, and the index is not range-checked here; tabFromXml does that
    // before it calls.
    auto slot = std::make_shared<PSlot> (element.getIntAttribute ("idx"), element.getIntAttribute ("tabIdx"));
    const PSlot::ScopedBatch batch (*slot);
    slot->setChord (chordOfSlotElement (element));

    // A ValueTree is a handle to shared data, so the properties set through this local land in the
    // slot itself.
    auto tree = slot->getState();

    for (const auto& setting : readDefaults())
        tree.setProperty (setting.id, attributeValue (element, setting), nullptr);

    // Playback divides its time by the slots' lengths: a slot without a usable length or count
    // gets those of a new slot rather than lasting no time at all.
    const auto duration = static_cast<double> (tree[slotIds::durationCoefficient]);

    // The finite test is needed beside the comparison: NaN is not <= 0 and infinity is above it,
    // so both would slip through. A length of 0.25 stays, while 0, -2 or unreadable text becomes
    // 1.0.
    if (! std::isfinite (duration) || duration <= 0.0)
        tree.setProperty (slotIds::durationCoefficient, 1.0, nullptr);

    if (static_cast<int> (tree[slotIds::repeat]) <= 0)
        tree.setProperty (slotIds::repeat, 1, nullptr);

    return slot;
}

ProgressionModel::TabPtr ProgressionModel::tabFromXml (const juce::XmlElement& element) const
{
    if (! hasTag (element, patternTag))
        return nullptr;

    auto tab = std::make_shared<PTabModel> (element.getIntAttribute ("tabIdx"), element.getStringAttribute ("tabName"));
    // Tracks the positions already filled, so the first slot element for an index wins and later
    // ones are logged and skipped. An element without "idx" counts as index 0 and competes for
    // that position.
    std::array<bool, slotsPerTab> placed{};
    int numPlaced = 0;

    for (auto* child : element.getChildIterator())
    {
        if (! hasTag (*child, slotIds::progressionSlot.toString().toRawUTF8()))
            continue;

        if (numPlaced == slotsPerTab)
        {
            juce::Logger::writeToLog ("[WARN]ProgressionModel:: tab from xml, num of slots error");
            continue;
        }

        const auto index = child->getIntAttribute ("idx");

        if (! isValidSlotIdx (index))
        {
            juce::Logger::writeToLog ("[WARN]ProgressionModel:: tab from xml, slot index out of range: " +
                                      juce::String (index));
            continue;
        }

        if (placed[static_cast<size_t> (index)])
        {
            juce::Logger::writeToLog ("[WARN]ProgressionModel:: tab from xml, slot index repeated: " +
                                      juce::String (index));
            continue;
        }

        if (const auto slot = slotFromXml (*child))
        {
            // Copies into the slot the tab already owns instead of swapping the pointer, so the
            // slot keeps the position it was built with, and positions missing from the XML keep
            // their new, untouched slot.
            placeSlot (*slot, *tab->slots[static_cast<size_t> (index)]);
            placed[static_cast<size_t> (index)] = true;
            ++numPlaced;
        }
    }

    return tab;
}

void ProgressionModel::initFromXml (const juce::XmlElement& element)
{
    // A wrong root tag leaves the current progression, the undo history and the listeners
    // untouched.
    if (! hasTag (element, contentTag))
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: init from xml, not a progression: " + element.getTagName());
        return;
    }

    // Built before the lock is taken, so that the audio thread never waits for a pattern's construction.
    std::vector<TabPtr> read;

    for (auto* child : element.getChildIterator())
    {
        if (! hasTag (*child, patternTag))
            continue;

        if (read.size() == static_cast<size_t> (maxTabs))
        {
            juce::Logger::writeToLog ("[WARN]ProgressionModel:: init from xml, too many patterns: one dropped");
            continue;
        }

        if (auto tab = tabFromXml (*child))
            read.push_back (std::move (tab));
    }

    if (read.empty())
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: init from xml, no pattern: starting with Pattern 1");
        read.push_back (std::make_shared<PTabModel> (0, "Pattern 1"));
    }

    // Counted before the swap, since afterwards this vector holds the old patterns.
    const auto numTabs = read.size();
    // A stored selection beyond the end is pulled back: with three patterns, 7 becomes 2 and -1
    // becomes 0.
    const auto selected =
        juce::jlimit (0, static_cast<int> (numTabs) - 1, element.getIntAttribute ("selectedTabNum", 0));
    const auto [editingTab, editingSlot] = checkedEditingSlot (element.getIntAttribute ("isEditingTabNum", -1),
                                                               element.getIntAttribute ("isEditingIndex", -1), numTabs);

    {
        // The list and the indices into it change under one lock, so a thread holding it cannot
        // pair the new list with an old selection. Renumbering is needed because tabs were built
        // with the "tabIdx" of their element, which need not match their place in the list.
        const juce::ScopedLock sl (tabsLock);
        tabs.swap (read);
        renumberTabs();
        tabCounter.exchange (static_cast<int> (numTabs));
        selectedTabNum.exchange (selected);
        isEditingTabNum.exchange (editingTab);
        isEditingIndex.exchange (editingSlot);
        isLooping.exchange (element.getBoolAttribute ("isLooping", false));
    }

    // The replaced patterns go here, outside the lock.
    read.clear();
    // The recorded actions refer to slots of the replaced patterns, so undoing them would no
    // longer act on the current progression.
    undoManager.clearUndoHistory();
    sendActionMessage (texts::initFromXml());
}

//==============================================================================
void ProgressionModel::initFromOldXml (const juce::XmlElement& element)
{
    // The old layout is one flat run of EMPTY and CHORD children with no indices; k counts them,
    // and a slot's place follows from its order alone. The first pattern exists from the start, so
    // an element without such children still gives one empty pattern.
    std::vector<TabPtr> read{std::make_shared<PTabModel> (0, "Pattern 1")};
    int k = 0;

    for (auto* child : element.getChildIterator())
    {
        const auto isEmpty = hasTag (*child, "EMPTY");

        if (! isEmpty && ! hasTag (*child, "CHORD"))
            continue;

        // If a pattern had 8 slots, k = 10 would give pattern 1, slot 2.
        const auto tabPosition = k / slotsPerTab;
        const auto slotPosition = k % slotsPerTab;

        if (k > 0 && slotPosition == 0)
        {
            if (read.size() == static_cast<size_t> (maxTabs))
                break;

            read.push_back (std::make_shared<PTabModel> (tabPosition, "Pattern " + juce::String (tabPosition + 1)));
        }

        // Counted before the early exits below, so an EMPTY or an unreadable CHORD still uses up
        // its position and later chords do not shift forward.
        ++k;

        if (isEmpty)
        {
            juce::Logger::writeToLog ("ProgressionModel:: -- init from XML, old state with a EMPTY");
            continue;
        }

        juce::Logger::writeToLog ("ProgressionModel:: -- init from XML, old state with a CHORD");
        auto chord = chordFromXml (*child);

        if (chord == nullptr)
            continue;

        // As adding a chord does: the empty slots before it become rests.
        const auto& slots = read.back()->slots;

        // Works within the current pattern only: EMPTY, EMPTY, CHORD becomes rest, rest, chord,
        // while empty slots after the last chord stay empty.
        for (int i = 0; i < slotPosition; ++i)
            if (slots[static_cast<size_t> (i)]->isEmpty())
                slots[static_cast<size_t> (i)]->setChord (getRestChord());

        slots[static_cast<size_t> (slotPosition)]->setChord (std::move (chord));
    }

    const auto numTabs = read.size();

    {
        const juce::ScopedLock sl (tabsLock);
        tabs.swap (read);
        renumberTabs();
        tabCounter.exchange (static_cast<int> (numTabs));
        selectedTabNum.exchange (0);

        // The old layout's editing position is not read, so the present one is kept if it still
        // fits the new number of patterns and cleared otherwise. The looping flag is left as it
        // was.
        const auto [editingTab, editingSlot] =
            checkedEditingSlot (isEditingTabNum.load(), isEditingIndex.load(), numTabs);
        isEditingTabNum.exchange (editingTab);
        isEditingIndex.exchange (editingSlot);
    }

    read.clear();
    undoManager.clearUndoHistory();
    sendActionMessage (texts::initFromXml());
}

//==============================================================================
} // namespace harvex
