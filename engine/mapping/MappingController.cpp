/*
 * Binds lists of chords to the white keys and keeps track of the keys and chords being held. The
 * map methods gather the chords of one view for mapItems(), which builds a KeyMap and has
 * publish() swap it in under engineLock, the lock shared with the audio thread. Presses go the
 * other way: pressKey() queues them and a timer applies them to the state through
 * deliverPendingChanges(). The source number in the state tells which view the keys came from, and
 * the refresh methods and checkMappingSource() use it to bind again or unmap when that view
 * changes.
 */
#include "engine/mapping/MappingController.h"

#include "core/state/HarvexKeyState.h"
#include "data/ExpressionLibrary.h"
#include "detection/Analyse.h"
#include "engine/transformer/TransformerHost.h"
#include "engine/transforms/VoicingModel.h"
#include "progression/ProgressionModel.h"
#include "theory/NeoRiemannian.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // Semitones from C up to each white key, indexed by the position within the octave. whiteIndex
    // is its inverse, so the two tables have to change together.
    constexpr int whiteSteps[] = {0, 2, 4, 5, 7, 9, 11};
    // The white-key index of each pitch class, -1 for a black key.
    constexpr int whiteIndex[] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    // Time between two passes over the queued presses. What a press changes in the state can lag
    // behind the key by about this long.
    constexpr int deliverIntervalMs = 10;
    // The source numbers are 0 for nothing, 1 for detected items, 2 for the chord set, 3 for the
    // scale explorer, 4 for the builder, 5 to 11 for the progression tabs 1 to 7 and 12 to 18 for
    // the modulation rows 1 to 7. The methods below compare and compute with the plain numbers, so
    // a change here has to be followed there.
    constexpr int builderSource = 4;

    bool isModulationSource (int source) noexcept
    {
        return source >= 12 && source <= 18;
    }
    bool isTabSource (int source) noexcept
    {
        return source >= 5 && source <= 11;
    }
} // namespace

//==============================================================================
MappingController::KeyMap::KeyMap() noexcept
{
    // -1 stands for a key without an item or slot. The lookups test for it, because 0 is a valid
    // index.
    itemOfKey.fill (-1);
    slotOfKey.fill (-1);
}

//==============================================================================
MappingController::MappingController (TransformerHost& hostToUse, MappingHost& mappingHostToUse,
                                      const juce::CriticalSection& lockToUse)
    : host (hostToUse)
    , mappingHost (mappingHostToUse)
    , state (hostToUse.getState())
    , engineLock (lockToUse)
    , keyMap (std::make_unique<KeyMap>())
    , heldChords (std::make_unique<std::array<HeldChord, (size_t) maxHeldChords>>())
{
    // -1 marks a free place in the table of held chords, which both the search for a key and the
    // search for a free place depend on.
    heldChordKeys.fill (-1);
    keyMap->octave = juce::jlimit (lowestOctave, highestOctave, state.triggerState.mappedOctave.get());

    mappingHost.getAnalyse().addActionListener (this);
    host.getProgressionModel().addActionListener (this);
    host.getProgressionModel().setMappedKeySlots (this);
    // Takes a first reading of the views before the listeners are added, so later calls have
    // values to compare with.
    checkMappingSource();

    auto& m = state.modulationState;
    state.addPropertyListener (this, state.triggerState.mappedOctave);
    state.addPropertyListener (this, state.displayState.isEditingChord);
    state.addPropertyListener (this, state.progressionState.isMatrixOpen);
    state.addPropertyListener (this, state.progressionState.isPadOpen);
    state.addPropertyListener (this, m.isModulationOpen);
    state.addPropertyListener (this, m.selectedToolId);
    state.addPropertyListener (this, m.destinationScaleId);
    state.addPropertyListener (this, m.mediants0SelectedIndex);
    state.addPropertyListener (this, m.mediants1SelectedIndex);
    state.addPropertyListener (this, m.mediants2SelectedIndex);
    state.addPropertyListener (this, m.mediants3SelectedIndex);
    state.addPropertyListener (this, state.mappingState.isMapped);
    state.addPropertyListener (this, state.mappingState.source);
    state.addPropertyListener (this, state.expressionState.isExpressionOn);
    state.addPropertyListener (this, state.expressionState.expressionSetUuid);
    scaleCallbackHandle =
        state.addPropertyCallback (state.displayState.selectedScale, [this] { checkMappingSource(); });

    startTimer (deliverIntervalMs);
}

MappingController::~MappingController()
{
    // The timer and the pending update are stopped first, since both call back into this object.
    // Each listener and callback added in the constructor then needs its removal below, or the
    // state would go on calling a destroyed controller.
    stopTimer();
    cancelPendingUpdate();
    mappingHost.getAnalyse().removeActionListener (this);
    host.getProgressionModel().removeActionListener (this);
    host.getProgressionModel().setMappedKeySlots (nullptr);

    auto& m = state.modulationState;
    state.removePropertyListener (this, state.triggerState.mappedOctave);
    state.removePropertyListener (this, state.displayState.isEditingChord);
    state.removePropertyListener (this, state.progressionState.isMatrixOpen);
    state.removePropertyListener (this, state.progressionState.isPadOpen);
    state.removePropertyListener (this, m.isModulationOpen);
    state.removePropertyListener (this, m.selectedToolId);
    state.removePropertyListener (this, m.destinationScaleId);
    state.removePropertyListener (this, m.mediants0SelectedIndex);
    state.removePropertyListener (this, m.mediants1SelectedIndex);
    state.removePropertyListener (this, m.mediants2SelectedIndex);
    state.removePropertyListener (this, m.mediants3SelectedIndex);
    state.removePropertyListener (this, state.mappingState.isMapped);
    state.removePropertyListener (this, state.mappingState.source);
    state.removePropertyListener (this, state.expressionState.isExpressionOn);
    state.removePropertyListener (this, state.expressionState.expressionSetUuid);
    state.removePropertyCallback (state.displayState.selectedScale, scaleCallbackHandle);
}

//==============================================================================
int MappingController::getKeyForPosition (int position, int octave) noexcept
{
    if (position < 0)
        return -1;

    // Seven positions make an octave, and position 0 is the C at octave * 12 + 24. Position 9 at
    // octave 2 is one octave up plus two white keys: 12 + 24 + 24 + 4 = 64.
    return (position / 7) * 12 + octave * 12 + 24 + whiteSteps[position % 7];
}

int MappingController::getKeyPosition (int key, int octave) noexcept
{
    if (key < 0 || key >= noteCount)
        return -1;

    const auto white = whiteIndex[key % 12];
    // Black keys and keys below the first C of the mapped octave have no position. Without the
    // second test those lower keys would give negative positions of their own.
    if (white < 0 || key < octave * 12 + 24)
        return -1;

    // The inverse of getKeyForPosition(): key 64 at octave 2 gives (5 - 2 - 2) * 7 + 2 = 9.
    return (key / 12 - octave - 2) * 7 + white;
}

int MappingController::getKeyForDegree (int position) const noexcept
{
    return getKeyForPosition (position, keyMap->octave);
}

int MappingController::getKeyPosition (int key) const noexcept
{
    return getKeyPosition (key, keyMap->octave);
}

bool MappingController::isKeyMapped (int key) const noexcept
{
    // Reads keyMap without taking the lock, as the other lookups here do. A caller on a thread
    // other than the one that publishes maps must therefore hold engineLock, or the map can be
    // swapped and freed during the read.
    return juce::isPositiveAndBelow (key, noteCount) && keyMap->itemOfKey[(size_t) key] >= 0;
}

const EngineItem* MappingController::getItemForKey (int key) const noexcept
{
    if (! isKeyMapped (key))
        return nullptr;

    // The item belongs to the current map, so the pointer is good until the next publish() frees
    // that map. Don't keep it across a call that maps or unmaps.
    return &keyMap->items[(size_t) keyMap->itemOfKey[(size_t) key]];
}

int MappingController::getSlotIndexForKey (int key) const noexcept
{
    return juce::isPositiveAndBelow (key, noteCount) ? keyMap->slotOfKey[(size_t) key] : -1;
}

int MappingController::getNextOctaveStartKey() const noexcept
{
    const auto last = keyMap->lastMappedKey;
    // The first C above the last mapped key: 64 gives (5 + 1) * 12 = 72, and a last key of 72
    // gives 84. With nothing mapped it is 60.
    return last < 0 ? 60 : (last / 12 + 1) * 12;
}

int MappingController::getLastMappedKey() const noexcept
{
    return keyMap->lastMappedKey;
}

int MappingController::getMappedKeyEnd() const noexcept
{
    // One past the last mapped key, so that it serves as the open end of a range.
    return keyMap->lastMappedKey + 1;
}

int MappingController::getMappedOctave() const noexcept
{
    return keyMap->octave;
}

//==============================================================================
void MappingController::publish (std::unique_ptr<KeyMap> map)
{
    // The chords go first: the audio thread that sees the new map finds them resolved.
    std::vector<VoicingChordTable::Key> chordKeys;
    chordKeys.reserve (map->items.size());
    for (const auto& item : map->items)
        chordKeys.push_back (VoicingChordTable::keyOf (item));
    host.getVoicingModel().publishChords (VoicingChordSource::keyMap, chordKeys, engineLock);

    {
        // Just two pointers change hands under the lock, which keeps the wait of the audio thread
        // short. Afterwards map owns the previous KeyMap.
        const juce::ScopedLock sl (engineLock);
        keyMap.swap (map);
    }
    // The old map is freed here, outside the lock.
}

void MappingController::clearKeyMap()
{
    auto& keys = host.getKeyState();
    mappedKeys.clear();
    items.clear();
    slotIndices.clear();

    auto empty = std::make_unique<KeyMap>();
    // The octave outlives the mapping, because pressKey() and releaseKey() still turn keys into
    // positions with it while nothing is mapped.
    empty->octave = keyMap->octave;
    publish (std::move (empty));

    for (auto layer :
         {HarvexKeyState::mappedKeysLayer, HarvexKeyState::keySwitchLayer, HarvexKeyState::keySwitchTargetLayer})
        keys.setAllKeys (layer, false, true);
}

void MappingController::mapItems (const std::vector<std::shared_ptr<PlayableItem>>& newItems, int source,
                                  const std::vector<int>& newSlotIndices)
{
    auto& keys = host.getKeyState();
    // Read before clearKeyMap() empties this layer. The loop below needs it to tell keys that were
    // already mapped from keys that gain a chord now.
    const auto keysBefore = keys.getLayerNotes (HarvexKeyState::mappedKeysLayer, true);

    // This empties items and slotIndices before the arguments are copied into them, so newItems
    // and newSlotIndices must not refer to those members. setMappedOctave() hands in copies for
    // this reason.
    clearKeyMap();
    mappingHost.stopDetectionRecording();
    rebindScaleExplorer = false;

    items = newItems;
    slotIndices = newSlotIndices;
    state.mappingState.source = source;

    const auto pressed = keys.getLayerNotes (HarvexKeyState::midiInputLayer, true);

    // Built here, outside the engine lock; the audio thread sees it whole once swapped in.
    auto map = std::make_unique<KeyMap>();
    map->octave = juce::jlimit (lowestOctave, highestOctave, state.triggerState.mappedOctave.get());
    map->source = source;

    auto& progression = host.getProgressionModel();
    const auto multiTabs = progression.isMultiTabMode();
    std::vector<std::shared_ptr<PSlot>> multiSlots;
    // With several patterns the slots decide which positions are filled, so a position whose slot
    // is null stays unbound and its neighbours keep their keys.
    if (multiTabs)
        multiSlots = progression.getMultiTabSlots (false);

    std::vector<int> newlyHeld;
    for (int key = 0; key < noteCount; ++key)
    {
        const auto position = getKeyPosition (key, map->octave);
        if (position < 0)
            continue;

        auto index = position;
        if (multiTabs)
            index = position < (int) multiSlots.size() && multiSlots[(size_t) position] != nullptr ? position : -1;

        // Positions beyond the list and null entries leave their key unbound. The positions after
        // a null entry are not moved up.
        if (! juce::isPositiveAndBelow (index, (int) items.size()) || items[(size_t) index] == nullptr)
            continue;

        mappedKeys.push_back (key);
        // The size before the push is the index of the item about to be added. The map's list has
        // no gaps: with items 0 and 2 filled and 1 null, the key of item 2 stores index 1.
        map->itemOfKey[(size_t) key] = (juce::int16) map->items.size();
        map->items.push_back (EngineItem::fromPlayableItem (*items[(size_t) index]));
        map->lastMappedKey = key;

        if (multiTabs)
        {
            map->slotOfKey[(size_t) key] = (juce::int16) index;
        }
        else
        {
            // A list without gaps carries the slot of each entry. With slots 0, 2 and 5 filled,
            // the third white key plays item 2 but takes its settings from slot 5. Without such a
            // list the index itself is the slot.
            map->slotOfKey[(size_t) key] =
                (juce::int16) (index < (int) slotIndices.size() ? slotIndices[(size_t) index] : index);
        }

        const auto isPressed = std::find (pressed.begin(), pressed.end(), key) != pressed.end();
        const auto wasMapped = std::find (keysBefore.begin(), keysBefore.end(), key) != keysBefore.end();
        // A key already down that had no chord until now gets no new note-on from the player, so
        // it is noted here and handed to the audio thread. A key that was mapped before is left
        // out, as its press has been seen already.
        if (isPressed && ! wasMapped)
            newlyHeld.push_back (key);
    }

    publish (std::move (map));

    // After the swap, so that the audio thread plays each injected key from the new map.
    for (auto key : newlyHeld)
    {
        // The slot is filled before scope ends, and the end of scope is what shows it to the
        // reader. When the queue is full, blockSize1 is 0 and the key is dropped.
        const auto scope = injectedFifo.write (1);
        if (scope.blockSize1 > 0)
            injectedKeys[(size_t) scope.startIndex1] = key;
    }

    // Has to come before updateKeySwitchLayers(), which reads this flag and the source to decide
    // which switches are on.
    state.mappingState.isMapped = true;
    keys.setKeys (mappedKeys, HarvexKeyState::mappedKeysLayer, true);
    keys.sendChangeMessage();
    updateKeySwitchLayers();
    mappingHost.updateDetectionMidiLabels();
    sendChangeMessage();
}

void MappingController::mapChords (const std::vector<ChordPtr>& chords, int source)
{
    std::vector<std::shared_ptr<PlayableItem>> list;
    list.reserve (chords.size());

    for (const auto& chord : chords)
    {
        if (chord == nullptr)
        {
            // A null chord keeps its place in the list, so that the chords after it stay on their
            // own keys: in a list of three with the second null, the third still goes to E.
            list.push_back (nullptr);
            continue;
        }

        auto item = std::make_shared<PlayableItem>();
        // A pitch that holds several notes adds one note for each of them, so doubled notes stay
        // doubled in the item.
        for (const auto& [pitch, notes] : chord->getNotes())
            for (size_t i = 0; i < notes.size(); ++i)
                item->addNote (juce::jlimit (0, 127, pitch), 0.7f, 0.0, 500.0);

        item->mergeProperties (chord->getProperties());
        list.push_back (std::move (item));
    }

    mapItems (list, source);
}

void MappingController::setMappedOctave (int octave)
{
    const auto clamped = juce::jlimit (lowestOctave, highestOctave, octave);
    if (state.triggerState.mappedOctave.get() != clamped)
    {
        // The property listener comes back here with the clamped value and re-maps.
        state.triggerState.mappedOctave = clamped;
        return;
    }

    // mapItems() clears both members before it reads its arguments, so handing them over directly
    // would map an empty list.
    const auto itemsCopy = items;
    const auto slotsCopy = slotIndices;
    mapItems (itemsCopy, getSource(), slotsCopy);
}

void MappingController::unmapAll()
{
    bool anyHeld = false;
    {
        // Held chords are stopped before the map is cleared, and the look at heldKeys and the
        // release happen under one lock, so no press can slip in between. releaseHeldKeys() takes
        // the lock again, which works because a juce::CriticalSection can be re-entered by its own
        // thread.
        const juce::ScopedLock sl (engineLock);
        anyHeld = std::find (heldKeys.begin(), heldKeys.end(), true) != heldKeys.end();
        if (anyHeld)
            releaseHeldKeys();
    }

    clearKeyMap();
    state.mappingState.isMapped = false;
    state.mappingState.source = 0;
    mappingHost.updateDetectionMidiLabels();
    sendChangeMessage();
}

//==============================================================================
void MappingController::mapBrowserChords()
{
    const auto page = BrowserPages::selected (state);
    auto& analyse = mappingHost.getAnalyse();

    if (BrowserPages::showsChordSet (page) && ! analyse.getPlayedChords().empty())
    {
        // When the browser hands back no chords, the present mapping is left as it is.
        const auto chords = mappingHost.getBrowserChords();
        if (! chords.empty())
            mapChords (chords, 2);
        return;
    }

    if (page == BrowserPage::detect && ! analyse.hasNoItems())
    {
        std::vector<std::shared_ptr<PlayableItem>> copy;
        {
            // The lock of the analysis is held just while the pointers are copied. mapItems() runs
            // after it is released, so the two locks are not nested here.
            const juce::ScopedLock sl (analyse.getLock());
            for (const auto& item : analyse.getItems())
                copy.push_back (item);
        }
        mapItems (copy, 1);
    }
}

void MappingController::mapScaleExplorerChords()
{
    if (! mappingHost.hasSelectedScale() || ! state.scaleExplorerState.isOpen.get())
        return;

    const auto mode = state.scaleExplorerState.selectedDisplayMode.get();
    std::vector<ChordPtr> chords;
    if (mode == "diatonic" || mode == "variations" || mode == "voicings")
        chords = mappingHost.getScaleExplorerChords (mode);

    // In a display mode other than the three above, the list is empty: no key is bound, but the
    // source still becomes 3, so refreshScaleExplorerMapping() can bind the chords once the mode
    // changes.
    mapChords (chords, 3);
}

void MappingController::mapBuilderSelection()
{
    auto& progression = host.getProgressionModel();
    std::vector<std::shared_ptr<PlayableItem>> list;
    std::vector<int> slots;

    if (! hasMultiTabs())
    {
        const auto tab = getSelectedTab();
        if (progression.isTabEmpty (tab))
            return;

        // The filled slots without gaps: each entry remembers its slot, whose settings it plays with.
        for (const auto& slot : progression.getTabSlots (tab, true))
        {
            list.push_back (slot->getChord());
            slots.push_back (slot->slotIdx);
        }
    }
    else
    {
        // No slots are collected here, since mapItems() takes the position as the slot when
        // several patterns are listed.
        for (const auto& chord : progression.getMultiTabChords())
            list.push_back (chord);
    }

    mapItems (list, 4, slots);
}

void MappingController::mapProgressionTab (int tabNumber)
{
    // Tabs count from 1 here and from 0 in the progression model. Tab 1 becomes source 5 and tab 7
    // source 11.
    if (tabNumber < 1 || tabNumber > ProgressionModel::maxTabs)
        return;

    std::vector<std::shared_ptr<PlayableItem>> list;
    for (const auto& chord : host.getProgressionModel().getChordsOfTabAt (tabNumber - 1))
        list.push_back (chord);

    mapItems (list, tabNumber + 4);
}

// A row that is already mapped is left alone unless force is set. Callers use force when the row
// is the same but its chords may have changed.
void MappingController::mapModulationRow (int row, bool force)
{
    if (row < 1 || row > 7 || (getSource() == row + 11 && isMapped() && ! force))
        return;

    int source = row + 11;
    // source comes back changed when another row's chords, or none, are the answer. With 0 nothing
    // is mapped and the present mapping stays.
    const auto chords = getModulationRowChords (row, source);
    if (source > 0)
        mapChords (chords, source);
}

std::vector<ChordPtr> MappingController::getModulationRowChords (int row, int& source)
{
    // source is left as row + 11, replaced by 12 for a fallback to the first row, or set to 0
    // when the row maps nothing.
    const auto scale = mappingHost.getSelectedScale();
    const auto& m = state.modulationState;
    const auto octave = state.scaleExplorerState.playbackOctave.get();
    const auto tool = m.selectedToolId.get();
    auto& progression = host.getProgressionModel();

    // Sets the source to 0 along with the empty list, because an empty list alone would still be
    // mapped by mapModulationRow().
    const auto nothing = [&source]
    {
        source = 0;
        return std::vector<ChordPtr>{};
    };

    if (scale == nullptr)
        return nothing();

    const auto destination = mappingHost.getDestinationScale();

    switch (tool)
    {
        case 1:
            if (row == 1)
                return mappingHost.getCurrentScaleChords();
            if ((row == 2 || row == 3) && destination != nullptr)
            {
                // Row 2 shows the path to the destination scale and row 3 the destination's own
                // chords. Without a path the destination moves up into row 2, and row 3 maps
                // nothing.
                const auto path = mappingHost.getNextModulationPath (scale, destination, octave);
                if (row == 2)
                    return path.empty() ? mappingHost.getDestinationScaleChords() : path;
                if (! path.empty())
                    return mappingHost.getDestinationScaleChords();
            }
            return nothing();

        case 2:
        {
            auto rows = mappingHost.getModalInterchangeChords (scale, m.triadNum.get());
            // The rows count from 1 and the list from 0. A row past the end of the list maps
            // nothing; a row below 1 has been turned away by mapModulationRow().
            if (row - 1 < (int) rows.size())
                return rows[(size_t) row - 1];
            return nothing();
        }

        case 3:
        {
            const auto firstRow = scale->getDiatonicChords (3, octave);
            if (row == 1)
                return firstRow;
            return getMediantRow (row, firstRow, octave, source);
        }

        case 4:
        {
            // This tool works on the chords of the selected tab, so a tab without chords has no
            // rows at all.
            if (progression.tabHasNoChords (getSelectedTab()))
                return nothing();
            if (row == 1)
            {
                auto chords = progression.getSelectedTabChords();
                return chords.empty() ? nothing() : chords;
            }
            if ((row == 2 || row == 3) && destination != nullptr)
            {
                // Row 2 prefers the path to the destination scale and falls through to the
                // remapped progression when there is none. Row 3 goes straight to the remapped
                // progression.
                if (row == 2)
                {
                    const auto path =
                        mappingHost.getNextModulationPath (scale, destination, progression.getSelectedTabOctave());
                    if (! path.empty())
                        return path;
                }
                return mappingHost.remapProgressionToScale (scale, destination);
            }
            return nothing();
        }

        case 5:
        {
            const auto firstRow = scale->getDiatonicChords (m.triadNum.get(), octave);
            if (row >= 2 && row <= 4)
            {
                const auto stored = m.getNeoRiemannianSelectedChord (row - 2);
                if (stored != nullptr)
                {
                    auto chord = makeChordFromPitches (stored->getPitches (true));
                    if (chord != nullptr)
                    {
                        // The chosen chord comes first and its transforms follow, so the first
                        // white key plays the chord they start from.
                        std::vector<ChordPtr> list{chord};
                        for (auto& next : getNeoRiemannianTransforms (chord, m.neoRiemannianTransformKeepVoicing.get()))
                            list.push_back (next);
                        return list;
                    }
                }
            }
            // Reached for row 1, for rows past 4 and for a row without a usable stored chord. The
            // keys then belong to the first row, and the source has to say so.
            source = 12;
            return firstRow;
        }

        default:
            return nothing();
    }
}

std::vector<ChordPtr> MappingController::getMediantRow (int row, const std::vector<ChordPtr>& firstRow, int octave,
                                                        int& source)
{
    if (row > 4)
    {
        source = 12;
        return firstRow;
    }

    // Each row is the mediants of the chord chosen in the row above; a row without a valid
    // choice above it has no chords.
    const juce::CachedValue<int>* indices[] = {&state.modulationState.mediants0SelectedIndex,
                                               &state.modulationState.mediants1SelectedIndex,
                                               &state.modulationState.mediants2SelectedIndex};
    // Works down from the first row. For row 3, the first pass takes the chord chosen in row 1 and
    // finds its mediants, which are row 2; the second pass takes the chord chosen there, and its
    // mediants are the result.
    auto above = firstRow;
    for (int r = 2; r <= row; ++r)
    {
        const auto index = indices[r - 2]->get();
        if (! juce::isPositiveAndBelow (index, (int) above.size()) || above[(size_t) index] == nullptr)
        {
            source = 0;
            return {};
        }

        auto mediants = mappingHost.getMediants (above[(size_t) index], octave);
        // A chord without mediants ends the chain. Unlike an invalid choice, which maps nothing,
        // this falls back to the first row under source 12.
        if (mediants.empty())
        {
            source = 12;
            return firstRow;
        }
        above = std::move (mediants);
    }
    return above;
}

//==============================================================================
void MappingController::pushMappingHistory (bool keepBuilder)
{
    const auto mapped = isMapped();
    // An unmapped state is recorded as 0, so that each push has an entry to take back, even when
    // there is nothing to bind again.
    history.push_back (mapped ? getSource() : 0);

    // With keepBuilder a mapping from the builder stays on the keys; other mappings are cleared
    // once they are recorded.
    if (! (keepBuilder && mapped && getSource() == 4))
        unmapAll();
}

void MappingController::restorePreviousMapping()
{
    unmapAll();
    if (history.empty())
        return;

    const auto entry = history.back();
    // The history holds the source and not the chords, so the keys are bound to what that view
    // shows now. For 1 and 2 the page on show decides which of the two it becomes, and an entry of
    // 0 leaves the keys unmapped.
    if (entry == 1 || entry == 2)
        mapBrowserChords();
    else if (entry == 3)
        mapScaleExplorerChords();
    else if (entry == 4)
        mapBuilderSelection();
    else if (isTabSource (entry))
        mapProgressionTab (entry - 4);
    else if (isModulationSource (entry))
        mapModulationRow (entry - 11, false);

    // The entry goes even when its view had nothing to map, so the next call reaches the one
    // before it.
    if (! history.empty())
        history.pop_back();
}

void MappingController::refreshBrowserMapping()
{
    // Acts just when the keys came from the browser, so that news from one view can't take the
    // keys from another. The scale explorer's refresh below works the same way.
    if (! isMappedFromBrowser())
        return;

    if (isBrowserAvailable())
        mapBrowserChords();
    else
        unmapAll();
}

void MappingController::refreshScaleExplorerMapping()
{
    if (! isMappedFromScaleExplorer())
        return;

    if (isScaleExplorerAvailable())
        mapScaleExplorerChords();
    else
        unmapAll();
}

// With force the builder takes the keys even when they are mapped from elsewhere, or unmaps them
// if it has nothing to offer.
void MappingController::refreshBuilderMapping (bool force)
{
    if (isMappedFromBuilder() || force)
        remapBuilderOrUnmap();
}

void MappingController::refreshProgressionTabMapping()
{
    // An open pad with a single pattern binds the selected tab even if no tab was mapped before.
    // Otherwise a tab has to be the present source.
    if (! (isMappedFromProgressionTab() || (state.progressionState.isPadOpen.get() && ! hasMultiTabs())))
        return;

    mapProgressionTab (getSelectedTab() + 1);
}

void MappingController::remapBuilderOrUnmap()
{
    if (isBuilderAvailable())
        mapBuilderSelection();
    else
        unmapAll();
}

//==============================================================================
MappableSources::Inputs MappingController::getMappableSourceInputs()
{
    MappableSources::Inputs in;
    in.page = BrowserPages::selected (state);
    in.padOpen = state.progressionState.isPadOpen.get();
    in.modulationOpen = state.modulationState.isModulationOpen.get();
    in.editingChord = state.displayState.isEditingChord.get();

    // Only what the shown page needs: the played chords are a copy.
    auto& analyse = mappingHost.getAnalyse();
    if (in.page == BrowserPage::detect)
        in.hasDetectedItems = ! analyse.hasNoItems();
    else if (BrowserPages::showsChordSet (in.page))
        in.hasChordSetChords = ! analyse.getPlayedChords().empty();

    in.scaleExplorerOpen = state.scaleExplorerState.isOpen.get();
    in.scaleSelected = mappingHost.hasSelectedScale();
    in.multiTabs = hasMultiTabs();
    in.selectedTabEmpty = host.getProgressionModel().isTabEmpty (getSelectedTab());
    return in;
}

MappableSources MappingController::getMappableSources()
{
    return MappableSources::of (getMappableSourceInputs());
}

bool MappingController::isBrowserAvailable()
{
    return getMappableSources().browser;
}

void MappingController::rebindScaleExplorerOrUnmap()
{
    if (isScaleExplorerAvailable())
        mapScaleExplorerChords();
    else
        unmapAll();
}

void MappingController::rebindScaleExplorerIfDropped()
{
    // mapItems() clears the flag, so a mapping made in the meantime from another view is not
    // overwritten here.
    if (rebindScaleExplorer && isScaleExplorerAvailable())
        mapScaleExplorerChords();
}

bool MappingController::isScaleExplorerAvailable()
{
    return getMappableSources().scaleExplorer;
}

bool MappingController::isBuilderAvailable()
{
    return getMappableSources().builder;
}

bool MappingController::hasMultiTabs()
{
    return host.getProgressionModel().isMultiTabMode();
}

bool MappingController::isPadOpenWithMultiTabs()
{
    return state.progressionState.isPadOpen.get() && hasMultiTabs();
}

int MappingController::getSelectedTab() const
{
    return host.getProgressionModel().selectedTabNum.load();
}

void MappingController::checkMappingSource()
{
    const auto sources = getMappableSources();
    const auto browser = sources.browser;
    const auto explorer = sources.scaleExplorer;
    const auto builder = sources.builder;
    const auto tab = getSelectedTab();
    const auto modulationOpen = state.modulationState.isModulationOpen.get();
    const auto tool = state.modulationState.selectedToolId.get();

    // Many notifications lead here, and without a difference from the last reading none of them
    // goes further. This keeps listeners from being told again and again of the same state.
    if (browser == lastBrowserAvailable && explorer == lastExplorerAvailable && builder == lastBuilderAvailable &&
        tab == lastSelectedTab && modulationOpen == lastModulationOpen && tool == lastToolId)
        return;

    // Stored before acting on them, so that a call made in answer to the unmapping or the message
    // compares with the new values.
    lastBrowserAvailable = browser;
    lastExplorerAvailable = explorer;
    lastBuilderAvailable = builder;
    lastSelectedTab = tab;
    lastModulationOpen = modulationOpen;
    lastToolId = tool;

    const auto source = getSource();
    // A mapping ends when its view can no longer supply chords. The tab sources 5 to 11 are not
    // tested here; refreshProgressionTabMapping() follows those.
    const auto lost = ((source == 1 || source == 2) && ! browser) || (source == 3 && ! explorer) ||
                      (source == 4 && ! builder) || (isModulationSource (source) && ! modulationOpen);

    // unmapAll() sends the change message itself, so listeners hear of the change on both
    // branches.
    if (isMapped() && lost)
        unmapAll();
    else
        sendChangeMessage();
}

void MappingController::showMappedKeys()
{
    auto& keys = host.getKeyState();
    keys.setKeys (mappedKeys, HarvexKeyState::mappedKeysLayer, true);
    keys.sendChangeMessage();
}

void MappingController::updateKeySwitchLayers()
{
    // Runs parallel to the array on: the switches, those that can't be used, those in effect and
    // the melody variants. The loop at the end pairs the two by index, so their orders must match.
    constexpr int layers[] = {HarvexKeyState::keySwitchLayer, HarvexKeyState::keySwitchLayoutALayer,
                              HarvexKeyState::keySwitchLayoutBLayer, HarvexKeyState::keySwitchTargetLayer};
    std::array<std::array<bool, noteCount>, 4> on{};
    auto& switches = on[0];
    auto& unavailable = on[1];
    auto& current = on[2];
    auto& variants = on[3];
    // Keys outside the keyboard are ignored, so the callers can subtract an octave without a check
    // of their own.
    const auto mark = [] (std::array<bool, noteCount>& layer, int key)
    {
        if (juce::isPositiveAndBelow (key, noteCount))
            layer[(size_t) key] = true;
    };

    auto& progression = host.getProgressionModel();
    const auto mapped = isMapped();
    const auto source = getSource();
    const auto padOpen = state.progressionState.isPadOpen.get();
    const auto multiTabs = hasMultiTabs();
    const auto modulationOpen = state.modulationState.isModulationOpen.get();
    const auto& expression = state.expressionState;
    const auto set = getExpressionSetByUuid (expression.expressionSetUuid.get());
    const auto expressionOn = expression.isExpressionOn.get();
    const auto folder = set != nullptr ? set->folder : juce::String();
    const auto phraseFolder = folder == "Phrases" || folder == "Bass" || folder == "Melody";
    const auto& trigger = state.triggerState;
    const auto lockSwitches = trigger.scaleLock.get() &&
                              (trigger.scaleLockMode.get() == 3 || trigger.scaleLockMode.get() == 4) &&
                              state.displayState.instrumentDisplayName.get() == "keyboard";
    const auto tabSwitches = isTabSource (source) && padOpen && ! multiTabs;
    const auto melody = set != nullptr && folder == "Melody" && expressionOn && mapped;

    // The switches fill the octave just below the first mapped key. At mapped octave 2 the chords
    // start at key 48 and the switches cover 36 to 47.
    const auto switchBase = (juce::jlimit (lowestOctave, highestOctave, trigger.mappedOctave.get()) + 1) * 12;
    for (int i = 0; i < 12; ++i)
    {
        const auto key = switchBase + i;
        // 1 to 7 for the white keys C to B, and 0 for a black key, whose whiteIndex is -1.
        const auto degree = whiteIndex[i] + 1;

        if (degree > 0)
        {
            bool handled = false;
            if (tabSwitches)
            {
                mark (switches, key);
                if (! progression.isPlayableTab (degree - 1))
                    mark (unavailable, key);
                // Source 7 is tab 3, so 7 - 5 = 2 meets degree 3 and E is marked. The modulation
                // rows below work alike from 12.
                if (degree - 1 == source - 5)
                    mark (current, key);
                handled = true;
            }
            else if (modulationOpen)
            {
                mark (switches, key);
                if (! progression.isModulationRowAvailable (degree - 1))
                    mark (unavailable, key);
                if (degree - 1 == source - 12)
                    mark (current, key);
                handled = true;
            }

            // The melody variants: the base set on C, its variants 1 to 4 on D to G.
            if (melody && degree <= 5)
            {
                // When the tabs or the modulation rows have taken the white keys, the melody
                // variants move an octave lower, so the two don't share a key.
                const auto variantKey = handled ? key - 12 : key;
                mark (switches, variantKey);
                mark (variants, variantKey);
                // The base set carries the name of its subfolder. A variant is known by the number
                // its name ends with, so on E, degree 3, the name has to end with 2.
                const auto isCurrent =
                    degree == 1 ? set->name == set->subfolder : set->name.endsWith (juce::String (degree - 1));
                if (isCurrent)
                    mark (current, variantKey);
            }
        }
        else if (i == 1 || i == 3)
        {
            if (set != nullptr && expressionOn && phraseFolder)
            {
                mark (switches, key);
                // C sharp stands for play mode 1 and D sharp for play mode 2.
                if (expression.expressionPhrasePlayMode.get() == (i == 1 ? 1 : 2))
                    mark (current, key);
            }
        }
        else if (i == 6 || i == 8)
        {
            if (lockSwitches)
            {
                mark (switches, key);
                // F sharp is current while the chord is muted and G sharp while it is not, so
                // exactly one of the two is marked.
                if (trigger.scaleLockChordMuted.get() == (i == 6))
                    mark (current, key);
            }
        }
    }

    // The first case that applies decides. With an expression on, the scale lock is not asked: a
    // set outside the three phrase folders then leaves the switch layer empty, even if the lock's
    // own keys were marked above.
    bool active = false;
    if (mapped)
    {
        if (isTabSource (source) && padOpen && ! multiTabs)
            active = true;
        else if (isModulationSource (source) && modulationOpen)
            active = true;
        else if (expressionOn)
            active = set != nullptr && phraseFolder;
        else
            active = lockSwitches;
    }
    if (! active)
        switches.fill (false);

    auto& keys = host.getKeyState();
    for (size_t n = 0; n < on.size(); ++n)
    {
        // Each layer is rebuilt from nothing, so no mark of an earlier source stays behind.
        // Listeners get one message after the four are done.
        auto* layer = keys.getLayer (layers[n]);
        layer->setAll (false);
        for (int key = 0; key < noteCount; ++key)
            if (on[n][(size_t) key])
                layer->setNote (key, true);
    }
    keys.sendChangeMessage();
}

void MappingController::refreshKeyLayers()
{
    // Goes first because it may unmap; the two calls after it then show the keys as they are left.
    checkMappingSource();
    showMappedKeys();
    updateKeySwitchLayers();
}

//==============================================================================
void MappingController::pressKey (int key) noexcept
{
    const juce::ScopedLock sl (engineLock);
    // The overloads with a LockHeld argument don't lock. Passing lockHeld is the caller's word
    // that it already has engineLock, as the audio thread may for a whole block of work.
    pressKey (key, lockHeld);
}

void MappingController::pressKey (int key, LockHeld) noexcept
{
    if (! juce::isPositiveAndBelow (key, noteCount))
        return;

    const auto position = getKeyPosition (key);
    // The positions are kept in the order of the presses, with -1 for a key that has none. The
    // limit keeps repeated presses without a release from running past the array.
    if (numPressedPositions < noteCount)
        pressedPositions[(size_t) numPressedPositions++] = position;
    heldKeys[(size_t) key] = true;

    // A key of the listed patterns selects the pattern of its slot. The tab selection is an
    // atomic of the progression model; the state changes wait for the message thread.
    if (keyMap->source == builderSource)
        host.getProgressionModel().selectTabOfMappedKey (key);

    // Carries the source the key was played with, so that applyPress() can tell whether the
    // mapping has changed since. With a full queue the press is lost to the state, but the key
    // still counts as held.
    const auto scope = pressFifo.write (1);
    if (scope.blockSize1 > 0)
        presses[(size_t) scope.startIndex1] = {key, position, keyMap->source};
}

void MappingController::applyPress (const Press& press)
{
    // A press for a mapping that has gone since changes nothing.
    const auto source = getSource();
    if (! isMapped() || source != press.source)
        return;

    // A key pressed on a mediant row chooses the chord whose mediants fill the next row: a press
    // on source 12 sets the index that getMediantRow() reads first.
    if (source >= 12 && source <= 15 && state.modulationState.selectedToolId.get() == 3)
    {
        juce::CachedValue<int>* indices[] = {
            &state.modulationState.mediants0SelectedIndex, &state.modulationState.mediants1SelectedIndex,
            &state.modulationState.mediants2SelectedIndex, &state.modulationState.mediants3SelectedIndex};
        *indices[source - 12] = press.position;
    }

    // The press may have selected another pattern through selectTabOfMappedKey(), so the builder's
    // keys are bound anew here, off the audio thread.
    if (source == 4 || isPadOpenWithMultiTabs())
        remapBuilderOrUnmap();
}

void MappingController::releaseKey (int key) noexcept
{
    const juce::ScopedLock sl (engineLock);
    releaseKey (key, lockHeld);
}

void MappingController::releaseKey (int key, LockHeld) noexcept
{
    // A release without a press before it is ignored, so it can't take a position out of the list.
    if (! juce::isPositiveAndBelow (key, noteCount) || ! heldKeys[(size_t) key])
        return;

    const auto position = getKeyPosition (key);
    int kept = 0;
    // Closes the gaps in place and keeps the order of the rest. Entries of the same position all
    // go, so a key pressed twice leaves nothing behind after one release.
    for (int i = 0; i < numPressedPositions; ++i)
        if (pressedPositions[(size_t) i] != position)
            pressedPositions[(size_t) kept++] = pressedPositions[(size_t) i];
    numPressedPositions = kept;
    heldKeys[(size_t) key] = false;
}

bool MappingController::isKeyHeld (int key) const noexcept
{
    const juce::ScopedLock sl (engineLock);
    return isKeyHeld (key, lockHeld);
}

bool MappingController::isKeyHeld (int key, LockHeld) const noexcept
{
    return juce::isPositiveAndBelow (key, noteCount) && heldKeys[(size_t) key];
}

int MappingController::getHeldKeys (std::array<int, noteCount>& out) const noexcept
{
    const juce::ScopedLock sl (engineLock);
    // Fills out in rising key order. The entries from the returned count on are left untouched.
    int count = 0;
    for (int key = 0; key < noteCount; ++key)
        if (heldKeys[(size_t) key])
            out[(size_t) count++] = key;
    return count;
}

int MappingController::getPressedPositions (std::array<int, noteCount>& out) const noexcept
{
    const juce::ScopedLock sl (engineLock);
    // In the order of the presses, unlike getHeldKeys(). Entries past the returned count are not
    // written.
    std::copy (pressedPositions.begin(), pressedPositions.begin() + numPressedPositions, out.begin());
    return numPressedPositions;
}

bool MappingController::storeHeldEntry (int key, const HeldChord& entry) noexcept
{
    return storeHeldEntry (key, entry.item, entry.parameters);
}

int MappingController::findHeldChord (int key) const noexcept
{
    // A negative key has to be turned away first: -1 marks the free places, so the search would
    // find one of those and call it a held chord. The table is read without a lock here, so
    // callers must hold engineLock.
    if (key < 0 || numHeldChords == 0)
        return -1;
    for (int i = 0; i < maxHeldChords; ++i)
        if (heldChordKeys[(size_t) i] == key)
            return i;
    return -1;
}

bool MappingController::storeHeldEntry (int key, const EngineItem& item,
                                        const TransformerParameters& parameters) noexcept
{
    const juce::ScopedLock sl (engineLock);
    return storeHeldEntry (key, item, parameters, lockHeld);
}

bool MappingController::storeHeldEntry (int key, const EngineItem& item, const TransformerParameters& parameters,
                                        LockHeld) noexcept
{
    if (! juce::isPositiveAndBelow (key, noteCount))
        return false;

    // A key has at most one place. Storing a chord for a key that already holds one replaces it
    // and leaves the count alone.
    auto place = findHeldChord (key);
    if (place < 0)
    {
        for (int i = 0; i < maxHeldChords && place < 0; ++i)
            if (heldChordKeys[(size_t) i] < 0)
                place = i;
        // With every place taken the chord is not stored and the table stays as it was. The caller
        // has to handle the false.
        if (place < 0)
            return false;
        heldChordKeys[(size_t) place] = key;
        ++numHeldChords;
    }

    auto& chord = (*heldChords)[(size_t) place];
    chord.item = item;
    chord.parameters = parameters;
    return true;
}

bool MappingController::hasHeldEntry (int key) const noexcept
{
    const juce::ScopedLock sl (engineLock);
    return findHeldChord (key) >= 0;
}

bool MappingController::takeHeldEntry (int key, HeldChord& destination) noexcept
{
    const juce::ScopedLock sl (engineLock);
    const auto place = findHeldChord (key);
    if (place >= 0)
    {
        // Copies the chord out and frees its place under one lock, so two callers can't both take
        // it.
        const auto& chord = (*heldChords)[(size_t) place];
        destination.item = chord.item;
        destination.parameters = chord.parameters;
        heldChordKeys[(size_t) place] = -1;
        --numHeldChords;
        return true;
    }

    // The destination is emptied on failure too, so a caller that reuses one object doesn't find
    // the previous chord in it.
    destination.item.clear();
    destination.parameters = {};
    return false;
}

const HeldChord* MappingController::findHeldEntry (int key) const noexcept
{
    const juce::ScopedLock sl (engineLock);
    // The lock is gone when this returns, but the pointer leads into the shared table, where the
    // place can be freed and filled again. A caller that reads the chord for longer should hold
    // the lock itself and use the overload below.
    return findHeldEntry (key, lockHeld);
}

const HeldChord* MappingController::findHeldEntry (int key, LockHeld) const noexcept
{
    const auto place = findHeldChord (key);
    return place >= 0 ? &(*heldChords)[(size_t) place] : nullptr;
}

bool MappingController::dropHeldEntry (int key) noexcept
{
    const juce::ScopedLock sl (engineLock);
    return dropHeldEntry (key, lockHeld);
}

bool MappingController::dropHeldEntry (int key, LockHeld) noexcept
{
    const auto place = findHeldChord (key);
    if (place < 0)
        return false;
    // Freeing a place is just this mark; the chord's data stays until the next store overwrites
    // it. The count has to follow each time, as findHeldChord() and releaseHeldKeys() go by it.
    heldChordKeys[(size_t) place] = -1;
    --numHeldChords;
    return true;
}

void MappingController::releaseHeldKeys() noexcept
{
    const juce::ScopedLock sl (engineLock);
    releaseHeldKeys (lockHeld);
}

void MappingController::releaseHeldKeys (LockHeld) noexcept
{
    auto& keys = host.getKeyState();

    // In key order: the smallest key still held goes first.
    while (numHeldChords > 0)
    {
        // Looks through the whole table for the smallest key, because places are filled in the
        // order they come free and not by key. Keys 64, 48 and 55 are released as 48, 55, 64.
        int next = -1;
        for (int i = 0; i < maxHeldChords; ++i)
        {
            const auto key = heldChordKeys[(size_t) i];
            if (key >= 0 && (next < 0 || key < heldChordKeys[(size_t) next]))
                next = i;
        }

        // Ends the loop should the count ever say more than the table holds, which would otherwise
        // spin forever under the lock.
        if (next < 0)
            break;

        // Called while the place is still taken, since the player gets a reference into the table.
        // Without a player the keys and places are cleared all the same.
        if (heldChordPlayer != nullptr)
            heldChordPlayer->stopHeldChord ((*heldChords)[(size_t) next]);

        keys.setKeyFromAudioThread (heldChordKeys[(size_t) next], HarvexKeyState::midiInputLayer, false);
        heldChordKeys[(size_t) next] = -1;
        --numHeldChords;
    }

    // Also covers keys that are down without a held chord, which the loop above doesn't reach.
    clearHeldKeys (lockHeld);
}

void MappingController::clearHeldKeys() noexcept
{
    const juce::ScopedLock sl (engineLock);
    clearHeldKeys (lockHeld);
}

void MappingController::clearHeldKeys (LockHeld) noexcept
{
    heldKeys.fill (false);
    numPressedPositions = 0;
}

void MappingController::setHeldChordPlayer (HeldChordPlayer* player)
{
    // Releases run under the same lock, so once this returns no release is still calling the
    // previous player. Pass nullptr before that player is destroyed.
    const juce::ScopedLock sl (engineLock);
    heldChordPlayer = player;
}

bool MappingController::takeInjectedKey (int& key) noexcept
{
    // Most passes find none, and then leave the hand-over's line unwritten.
    if (injectedFifo.getNumReady() <= 0)
        return false;

    // Hands out one key a call, so the caller repeats it until it returns false. The slot is given
    // back when scope ends, after the key has been copied.
    const auto scope = injectedFifo.read (1);
    if (scope.blockSize1 <= 0)
        return false;

    key = injectedKeys[(size_t) scope.startIndex1];
    return true;
}

//==============================================================================
void MappingController::deliverPendingChanges()
{
    for (;;)
    {
        Press press;
        {
            const auto scope = pressFifo.read (1);
            if (scope.blockSize1 <= 0)
                break;
            // The press is copied and its slot given back before applyPress() runs, so the audio
            // thread can go on queuing while the keys are bound anew.
            press = presses[(size_t) scope.startIndex1];
        }
        applyPress (press);
    }

    // The flag is cleared before the refresh, so a request that arrives during it is kept for the
    // next pass. However many requests came in, one refresh answers them.
    if (refreshRequested.exchange (false))
        refreshKeyLayers();
}

void MappingController::timerCallback()
{
    deliverPendingChanges();
}

//==============================================================================
int MappingController::getSource() const
{
    // The source as the state has it, for the message thread. The audio thread reads
    // keyMap->source instead, which changes together with the map under the lock.
    return state.mappingState.source.get();
}

bool MappingController::isMapped() const
{
    return state.mappingState.isMapped.get();
}

void MappingController::setMapped (bool shouldBeMapped)
{
    // Changes just the state. Its listener queues an update, and when the state says unmapped,
    // handleAsyncUpdate() clears the keys that are still bound.
    state.mappingState.isMapped = shouldBeMapped;
}

void MappingController::setSource (int source)
{
    state.mappingState.source = source;
}

std::shared_ptr<PlayableItem> MappingController::getItemAt (int index) const
{
    // Indexes the list as it was mapped, including its null entries, so this is not the index kept
    // in KeyMap::itemOfKey. Out of range gives null too.
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index] : nullptr;
}

bool MappingController::isMappedFrom (int source) const
{
    return isMapped() && getSource() == source;
}

bool MappingController::isMappedFromProgressionTab() const
{
    return isMapped() && isTabSource (getSource());
}

bool MappingController::isMappedFromModulationRow() const
{
    return isMapped() && isModulationSource (getSource());
}

//==============================================================================
void MappingController::handleAsyncUpdate()
{
    // A state that says unmapped (a loaded one, say) keeps no keys of an earlier mapping.
    if (! isMapped() && ! mappedKeys.empty())
        clearKeyMap();

    // Runs for a state that is still mapped as well, because properties such as the expression set
    // change the switches and not the mapping.
    refreshKeyLayers();
}

void MappingController::propertyChanged (const juce::Identifier& property)
{
    // The octave is handled at once, as it moves the keys themselves. The other properties share
    // one queued update, so a burst of changes leads to a single refresh.
    if (property == state.triggerState.mappedOctave.getPropertyID())
        setMappedOctave (state.triggerState.mappedOctave.get());
    else
        triggerAsyncUpdate();
}

void MappingController::actionListenerCallback (const juce::String& message)
{
    if (message == "isRunning" || message == "SelectedTabNum")
    {
        checkMappingSource();
    }
    else if (message == "General" || message == "SelectedMultiTab" || message == "RebuildTabs")
    {
        // The builder's keys are renewed before the tab's, and the comparison with the last
        // reading comes at the end, when both have settled.
        if (isMappedFromBuilder() || isPadOpenWithMultiTabs())
            remapBuilderOrUnmap();
        refreshProgressionTabMapping();
        checkMappingSource();
    }
    else if (message == "InitFromXML")
    {
        // The chords have been replaced as a whole, so the source in the state is kept and its
        // keys are bound to the new content. The refreshes that don't match the present source
        // return without a change, apart from those an open pad calls for.
        refreshBrowserMapping();
        refreshScaleExplorerMapping();
        refreshBuilderMapping (isPadOpenWithMultiTabs());
        refreshProgressionTabMapping();

        if (isMappedFromModulationRow())
        {
            // Tool 4 builds its rows from the selected tab. Without chords there the row would map
            // nothing and leave the old keys in place, so they are unmapped here. Otherwise the
            // row is forced, since its source is unchanged and mapModulationRow() would return
            // early.
            if (state.modulationState.selectedToolId.get() == 4 &&
                host.getProgressionModel().tabHasNoChords (getSelectedTab()))
                unmapAll();
            else
                mapModulationRow (getSource() - 11, true);
        }
        checkMappingSource();
    }
}

} // namespace harvex
