/*
 * Keeps the state of the keys as one atomic word per note, with one bit per layer, next to
 * separate counters and velocities. Changes go through the layer objects or, from the audio
 * thread, straight to the words. On the message thread a change is announced at once; elsewhere it
 * only sets relayPending, which a timer turns into a change message. Painting compares each word
 * with the copy taken at the last snapshot to find the keys that need drawing.
 */
#include "core/state/HarvexKeyState.h"

#include "core/state/KeyStateCache.h"
#include "core/state/ThreadRole.h"

namespace harvex
{

namespace
{
    // How often a change made off the message thread reaches the listeners.
    constexpr int changeRelayIntervalMs = 30;
} // namespace

//==============================================================================
HarvexKeyState::ChangeRelay::ChangeRelay (HarvexKeyState& owner)
    : keyState (owner)
{
    startTimer (changeRelayIntervalMs);
}

HarvexKeyState::ChangeRelay::~ChangeRelay()
{
    stopTimer();
}

void HarvexKeyState::ChangeRelay::timerCallback()
{
    // The flag is cleared before the message is sent, so a change that arrives meanwhile sets it
    // again and goes out on the next tick. Many changes within 30 ms become one message.
    if (keyState.relayPending.exchange (false))
        keyState.sendChangeMessage();
}

//==============================================================================
HarvexKeyState::HarvexKeyState (HarvexManager* ownerToUse)
    : owner (ownerToUse)
{
    for (int note = 0; note < numNotes; ++note)
    {
        keyWords[(size_t) note] = 0;
        paintedWords[(size_t) note] = 0;
        soundingCounts[(size_t) note] = 0;
        triggerCounts[(size_t) note] = 0;
        velocities[(size_t) note] = 0.0f;
    }

    // All layers share the same words; each gets its own bit number and its own stale flag.
    for (int layer = 0; layer < numLayers; ++layer)
    {
        staleLayers[(size_t) layer] = true;
        layers[(size_t) layer] = std::make_unique<KeyStateCache> (layer, keyWords.data(), staleLayers[(size_t) layer]);
    }

    for (auto layer : transientLayers)
        layers[(size_t) layer]->reset();

    sendChangeMessage();
}

HarvexKeyState::~HarvexKeyState() = default;

// Other threads only set a flag, which spares them the cost of posting a message.
void HarvexKeyState::notifyChange()
{
    if (isMessageThread())
        sendChangeMessage();
    else
        relayPending = true;
}

//==============================================================================
IKeyStateCache* HarvexKeyState::getLayer (int layer) const noexcept
{
    // A layer number out of range gives null, and the callers here then do nothing or return an
    // empty list.
    return juce::isPositiveAndBelow (layer, numLayers) ? layers[(size_t) layer].get() : nullptr;
}

std::vector<int> HarvexKeyState::getLayerNotes (int layer, bool on) const
{
    if (auto* cache = getLayer (layer))
        return cache->getNotes (on);

    return {};
}

void HarvexKeyState::setKey (int note, int layer, bool on)
{
    if (auto* cache = getLayer (layer))
    {
        cache->setNote (note, on);
        notifyChange();
    }
}

void HarvexKeyState::setKeyFromAudioThread (int note, int layer, bool on) noexcept
{
    if (! juce::isPositiveAndBelow (layer, numLayers) || ! IKeyStateCache::isValidNote (note))
        return;

    // The layer's setNote without the layer object: only the note's word and the flags are read.
    KeyStateCache::writeLayerBit (keyWords[(size_t) note], layer, on);
    // The flag is set after the bit is written. The other way round, a reader could act on the
    // flag while the word still held the old bit, and miss the change.
    staleLayers[(size_t) layer] = true;
    relayPending = true;
}

void HarvexKeyState::setKeys (const std::vector<int>& notes, int layer, bool on)
{
    if (auto* cache = getLayer (layer))
    {
        cache->setNotes (notes, on);
        notifyChange();
    }
}

// Without notify the keys change but no message is sent, so a caller making several changes can
// announce them once.
void HarvexKeyState::setAllKeys (int layer, bool on, bool notify)
{
    if (auto* cache = getLayer (layer))
    {
        cache->setAll (on);

        if (notify)
            notifyChange();
    }
}

void HarvexKeyState::toggleEditorKey (int note)
{
    layers[(size_t) editorLayer]->toggleNote (note);
    notifyChange();
}

void HarvexKeyState::resetTransientLayers()
{
    for (auto layer : transientLayers)
        layers[(size_t) layer]->reset();

    notifyChange();
}

void HarvexKeyState::resetTransientLayersFromAudioThread() noexcept
{
    // The layers' resets in one pass over the words: a word writes only when it has a bit to lose.
    juce::uint32 mask = 0;
    // Collects one bit per transient layer: layers 1 and 3, for example, would give binary 1010.
    for (auto layer : transientLayers)
        mask |= juce::uint32 (1) << layer;

    // With that mask a word of binary 1110 becomes 0100. The atomic AND leaves the other layers'
    // bits alone, even if another thread changes one at the same moment.
    for (auto& word : keyWords)
        if ((word.load (std::memory_order_relaxed) & mask) != 0)
            word.fetch_and (~mask);

    for (auto layer : transientLayers)
        staleLayers[(size_t) layer] = true;

    relayPending = true;
}

//==============================================================================
void HarvexKeyState::updateScaleLayer (const juce::Array<int>& pitchClasses)
{
    std::array<bool, 12> inScale{};

    // The double remainder brings any number into 0 to 11, negative ones included: 14 becomes 2
    // and -1 becomes 11.
    for (auto pitchClass : pitchClasses)
        inScale[(size_t) (((pitchClass % 12) + 12) % 12)] = true;

    // Each note is written, on or off, so the previous scale disappears without being cleared
    // first.
    for (int note = 0; note < numNotes; ++note)
        setKey (note, scaleLayer, inScale[(size_t) (note % 12)]);
}

void HarvexKeyState::clearScaleLayer()
{
    setAllKeys (scaleLayer, false, true);
}

//==============================================================================
bool HarvexKeyState::hasKeyChanged (int note) const noexcept
{
    // Compares the words and not the history: a key switched on and off again between two paints
    // counts as unchanged.
    return IKeyStateCache::isValidNote (note) && keyWords[(size_t) note].load() != paintedWords[(size_t) note].load();
}

// Marks the note's current word as painted and returns the word painted before it, so the caller
// can tell which layers changed. The new word is then available from getPaintedWord().
juce::uint32 HarvexKeyState::takeKeySnapshot (int note) noexcept
{
    if (! IKeyStateCache::isValidNote (note))
        return 0;

    return paintedWords[(size_t) note].exchange (keyWords[(size_t) note].load());
}

juce::uint32 HarvexKeyState::getPaintedWord (int note) const noexcept
{
    return IKeyStateCache::isValidNote (note) ? paintedWords[(size_t) note].load() : 0;
}

//==============================================================================
void HarvexKeyState::clearCounters (Counters& counters) noexcept
{
    for (auto& count : counters)
        count.store (0, std::memory_order_relaxed);
}

// Returns the count after the change, or 0 for an invalid note.
int HarvexKeyState::increment (Counters& counters, int note) noexcept
{
    if (! IKeyStateCache::isValidNote (note))
        return 0;

    return counters[(size_t) note].fetch_add (1, std::memory_order_relaxed) + 1;
}

// Lowers the count but never below zero. A plain subtraction could reach -1 after an unmatched
// release, and the next press would then only bring it back to 0 and not be listed.
int HarvexKeyState::decrement (Counters& counters, int note) noexcept
{
    if (! IKeyStateCache::isValidNote (note))
        return 0;

    auto& count = counters[(size_t) note];
    auto current = count.load (std::memory_order_relaxed);

    // A failed exchange loads the latest count into current, so the test against zero is repeated.
    // If two threads release a count of 1, one takes it to 0 and the other finds 0 and leaves it.
    while (current > 0)
        if (count.compare_exchange_weak (current, current - 1, std::memory_order_relaxed))
            return current - 1;

    return current;
}

void HarvexKeyState::collectNotes (const Counters& counters, std::vector<int>& destination)
{
    // Clearing a vector keeps its memory, so a caller that reuses the same one avoids most
    // allocations. Notes come out in ascending order.
    destination.clear();

    for (int note = 0; note < numNotes; ++note)
        if (counters[(size_t) note].load (std::memory_order_relaxed) > 0)
            destination.push_back (note);
}

void HarvexKeyState::incrementSoundingCount (int note) noexcept
{
    increment (soundingCounts, note);
}
// Returns what is left, so 0 means that no count remains for the note.
int HarvexKeyState::decrementSoundingCount (int note) noexcept
{
    return decrement (soundingCounts, note);
}
void HarvexKeyState::clearSoundingCounts() noexcept
{
    clearCounters (soundingCounts);
}
void HarvexKeyState::getSoundingNotes (std::vector<int>& destination) const
{
    collectNotes (soundingCounts, destination);
}

std::vector<int> HarvexKeyState::getSoundingNotes() const
{
    std::vector<int> notes;
    collectNotes (soundingCounts, notes);
    return notes;
}

// Trigger counts follow the same rules as sounding counts but are kept apart, so clearing one set
// leaves the other as it was.
void HarvexKeyState::incrementTriggerCount (int note) noexcept
{
    increment (triggerCounts, note);
}
int HarvexKeyState::decrementTriggerCount (int note) noexcept
{
    return decrement (triggerCounts, note);
}
void HarvexKeyState::clearTriggerCounts() noexcept
{
    clearCounters (triggerCounts);
}
void HarvexKeyState::getTriggeredNotes (std::vector<int>& destination) const
{
    collectNotes (triggerCounts, destination);
}

std::vector<int> HarvexKeyState::getTriggeredNotes() const
{
    std::vector<int> notes;
    collectNotes (triggerCounts, notes);
    return notes;
}

//==============================================================================
void HarvexKeyState::setVelocity (int note, float velocity) noexcept
{
    // The value is stored as given, without a range check, and stays until the next call for this
    // note.
    if (IKeyStateCache::isValidNote (note))
        velocities[(size_t) note].store (velocity, std::memory_order_relaxed);
}

float HarvexKeyState::getVelocity (int note) const noexcept
{
    return IKeyStateCache::isValidNote (note) ? velocities[(size_t) note].load (std::memory_order_relaxed) : 0.0f;
}

int HarvexKeyState::octaveOf (int note) noexcept
{
    // Rounds down for negative notes too, where plain division would round towards zero: -1 and
    // -12 give -1, and -13 gives -2. Note 60 gives 5.
    return note >= 0 ? note / 12 : (note + 1) / 12 - 1;
}

} // namespace harvex
