/*
 * Joins the record trees under one root and turns each property write into calls to the
 * subscribers registered for it. A write reaches valueTreePropertyChanged through the root's
 * listener, which looks up the three registries by tree type and, for two of them, by property.
 * The add and remove methods edit those registries at once when no dispatch runs. During a
 * dispatch, removals only leave marks, which purgeRemovedSubscriptions drops when the outermost
 * dispatch ends. Loading, importing and resetting write into the live trees, so they reach
 * subscribers by the same path.
 */
#include "core/state/HarvexState.h"

#include "core/state/ImportVersion1Value.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // Keeps the depth right even when a subscriber throws.
    struct DispatchScope
    {
        DispatchScope (int& d)
            : depth (d)
        {
            ++depth;
        }
        ~DispatchScope() { --depth; }
        // A reference to the state's own counter, so nested dispatches add up: a subscriber that
        // writes a property raises it from 1 to 2.
        int& depth;
    };

    // Looks up without inserting, which operator[] would do. The pointer stays valid while other
    // keys are added, because std::map does not move its elements; a dispatch relies on this when
    // a subscriber registers for a new key.
    template <typename Map, typename Key>
    auto* find (Map& map, const Key& key)
    {
        auto it = map.find (key);
        return it != map.end() ? &it->second : nullptr;
    }

    // A subscriber removed while a dispatch runs is only blanked out: the dispatch may be iterating
    // this very list, and the blanks are swept once the outermost dispatch is over.
    template <typename Listener>
    void removeSubscriber (std::vector<Listener*>& list, Listener* listener, int dispatchDepth, bool& hasRemoved)
    {
        if (dispatchDepth > 0)
        {
            // Goes through the whole list without stopping at the first match, so a listener
            // registered twice loses both entries, as it does in the erase below.
            for (auto& l : list)
            {
                if (l == listener)
                {
                    l = nullptr;
                    // Set only when an entry was really blanked, so a removal that matches nothing
                    // causes no sweep.
                    hasRemoved = true;
                }
            }
            return;
        }

        list.erase (std::remove (list.begin(), list.end(), listener), list.end());
    }
} // namespace

// Each ValueTree is a handle to shared data, so the root's children are the very trees the
// records' values write to. The order matters beyond saving: loadFromTree takes children 0 to 15
// by index, so the three records that keep their values across a load must stay last.
HarvexState::HarvexState()
    : rootTree (juce::Identifier ("HarvexState"))
{
    // The saved documents list HumanizeState right after VoicingState, unlike the member order.
    for (auto* child :
         {&infoState.tree, &displayState.tree, &analyserState.tree, &audioState.tree, &triggerState.tree,
          &mappingState.tree, &arpState.tree, &strumState.tree, &expressionState.tree, &voicingState.tree,
          &humanizeState.tree, &browserState.tree, &filterState.tree, &scaleExplorerState.tree, &progressionState.tree,
          &modulationState.tree, &multiSelectModelState.tree, &reverbState.tree, &flutterState.tree})
        rootTree.appendChild (*child, nullptr);

    // Catches a record that was added to the record table but not to the list above. Its tree
    // would have no parent here, and its changes would never reach the root.
    jassert (rootTree.getNumChildren() == numRecords);
    // One registration on the root is enough, since a ValueTree also reports property changes of
    // its descendants to its listeners.
    rootTree.addListener (this);
}

HarvexState::~HarvexState()
{
    rootTree.removeListener (this);
    // Turns the weak references held by outstanding subscription handles to null before the
    // registries are destroyed, so a handle released later skips its removal.
    masterReference.clear();
}

//==============================================================================
void HarvexState::addPropertyListener (PropertyListener* listener, const juce::Identifier& treeType,
                                       const juce::Identifier& property)
{
    // Creates the key's list on first use. Duplicates are kept, and a listener added twice is
    // called twice per change. The state does not own the listener, which must be removed before
    // it is destroyed.
    propertyListeners[treeType][property].push_back (listener);
}

void HarvexState::removePropertyListener (PropertyListener* listener, const juce::Identifier& treeType,
                                          const juce::Identifier& property)
{
    auto* properties = find (propertyListeners, treeType);
    auto* list = properties != nullptr ? find (*properties, property) : nullptr;
    // An unknown key is simply ignored. Null is turned away because a null entry stands for a
    // blanked subscriber, not for a listener.
    if (list == nullptr || listener == nullptr)
        return;

    removeSubscriber (*list, listener, dispatchDepth, hasRemovedSubscriptions);
}

juce::Uuid HarvexState::addPropertyCallback (const juce::Identifier& treeType, const juce::Identifier& property,
                                             std::function<void()> callback)
{
    auto& callbacks = propertyCallbacks[treeType][property];

    juce::Uuid handle;
    // Assigning under a handle already in use would replace another subscriber's callback, so a
    // new handle is drawn until it is free.
    while (callbacks.count (handle) > 0)
        handle = juce::Uuid();

    // The sequence number records when the callback joined. The map sorts by random handle, so the
    // position of an entry says nothing about its age.
    callbacks[handle] = {std::move (callback), ++callbackSequence, false};
    return handle;
}

void HarvexState::removePropertyCallback (const juce::Identifier& treeType, const juce::Identifier& property,
                                          const juce::Uuid& handle)
{
    auto properties = propertyCallbacks.find (treeType);
    if (properties == propertyCallbacks.end())
        return;

    auto callbacks = properties->second.find (property);
    if (callbacks == properties->second.end())
        return;

    auto entry = callbacks->second.find (handle);
    if (entry == callbacks->second.end())
        return;

    // The callback may be the one running right now: destroy it only once the dispatch is over.
    if (dispatchDepth > 0)
    {
        // The count of callbacks leaves this entry out from now on, but the entry itself stays in
        // the map until the sweep.
        entry->second.removed = true;
        hasRemovedSubscriptions = true;
        return;
    }

    callbacks->second.erase (entry);
    // Empty levels are removed from the inside out, so that hasCallbackEntry turns false with the
    // last callback. The outer check has to come second, because this erase may be what empties
    // the outer map.
    if (callbacks->second.empty())
        properties->second.erase (callbacks);
    if (properties->second.empty())
        propertyCallbacks.erase (properties);
}

SubscriptionHandle HarvexState::subscribe (PropertyListener* listener, const juce::Identifier& treeType,
                                           const juce::Identifier& property)
{
    addPropertyListener (listener, treeType, property);
    // The handle keeps the listener as a plain pointer and the state as a weak reference, so it
    // prolongs the life of neither.
    return SubscriptionHandle (
        [state = juce::WeakReference<HarvexState> (this), listener, treeType, property]
        {
            if (state != nullptr)
                state->removePropertyListener (listener, treeType, property);
        });
}

SubscriptionHandle HarvexState::onChange (const juce::Identifier& treeType, const juce::Identifier& property,
                                          std::function<void()> callback)
{
    // The random handle names exactly this registration, so releasing it leaves other callbacks on
    // the same property alone, even ones with the same function.
    const auto handle = addPropertyCallback (treeType, property, std::move (callback));
    return SubscriptionHandle (
        [state = juce::WeakReference<HarvexState> (this), treeType, property, handle]
        {
            if (state != nullptr)
                state->removePropertyCallback (treeType, property, handle);
        });
}

void HarvexState::addStateListener (StateListener* listener, const juce::Identifier& treeType)
{
    stateListeners[treeType].push_back (listener);
}

void HarvexState::removeStateListener (StateListener* listener, const juce::Identifier& treeType)
{
    auto* list = find (stateListeners, treeType);
    if (list == nullptr || listener == nullptr)
        return;

    removeSubscriber (*list, listener, dispatchDepth, hasRemovedSubscriptions);
}

// Must run only at dispatch depth 0, since it erases from the containers that a running dispatch
// walks.
void HarvexState::purgeRemovedSubscriptions()
{
    hasRemovedSubscriptions = false;

    // Only the blanks go; a list left empty keeps its key here, unlike the callback maps below.
    for (auto& [treeType, properties] : propertyListeners)
        for (auto& [property, list] : properties)
            list.erase (std::remove (list.begin(), list.end(), nullptr), list.end());

    for (auto& [treeType, list] : stateListeners)
        list.erase (std::remove (list.begin(), list.end(), nullptr), list.end());

    // The loops have no increment because erase invalidates the current iterator and returns the
    // next one. Each level is tested for emptiness only after the level inside it was swept.
    for (auto properties = propertyCallbacks.begin(); properties != propertyCallbacks.end();)
    {
        for (auto callbacks = properties->second.begin(); callbacks != properties->second.end();)
        {
            for (auto entry = callbacks->second.begin(); entry != callbacks->second.end();)
                entry = entry->second.removed ? callbacks->second.erase (entry) : std::next (entry);

            callbacks = callbacks->second.empty() ? properties->second.erase (callbacks) : std::next (callbacks);
        }

        properties = properties->second.empty() ? propertyCallbacks.erase (properties) : std::next (properties);
    }
}

//==============================================================================
void HarvexState::loadFromTree (const juce::ValueTree& source)
{
    for (int i = 0; i < numLoadableRecords; ++i)
    {
        // A second handle to the record's own tree, not a copy, so the edits below change the live
        // record.
        auto live = rootTree.getChild (i);
        // Matches by type, so the order of the source's children does not matter. Subscribers run
        // during each write: one called while child 2 loads still finds children 3 to 15 not yet
        // loaded.
        const auto from = source.getChildWithName (live.getType());

        if (from.isValid())
        {
            live.copyPropertiesAndChildrenFrom (from, nullptr);
        }
        else
        {
            // A cached value whose property is missing falls back to its default, so removing the
            // properties is what resets the record.
            live.removeAllProperties (nullptr);
            live.removeAllChildren (nullptr);
        }
    }
}

void HarvexState::importVersion1Tree (const juce::ValueTree& source)
{
    // The strings are the group and key names of the old format and must keep their spelling, even
    // where they differ from today's members. One old group can feed several records: "General"
    // goes to the audio, humanize and scale explorer records.
    importVersion1Value (source, "General", "sound", audioState.isSoundOutputOn);
    importVersion1Value (source, "General", "playbackSound", audioState.playbackSoundId);
    importVersion1Value (source, "General", "humanizeVelocity", humanizeState.isHumanizeOn);
    importVersion1Value (source, "General", "defaultPlaybackOctave", scaleExplorerState.playbackOctave);
    importVersion1Value (source, "Articulation", "arpeggio", arpState.isArpOn);
    importVersion1Value (source, "Articulation", "arpeggioPattern", arpState.arpPatternId);
    importVersion1Value (source, "Articulation", "arpNoteDurationPercentage", arpState.arpNoteDurationPercentage);
    importVersion1Value (source, "Articulation", "arpeggioTiming", arpState.arpTimingId);
    importVersion1Value (source, "Articulation", "arpeggioBoundOnly", arpState.arpBoundNotesOnly);
    importVersion1Value (source, "Articulation", "arpeggioLatch", arpState.arpLatchOn);
    importVersion1Value (source, "Articulation", "arpeggioQuantize", arpState.arpQuantizeOn);
    importVersion1Value (source, "Articulation", "strumming", strumState.isStrumOn);
    importVersion1Value (source, "Articulation", "strummingProfile", strumState.strumProfileId);
    importVersion1Value (source, "Articulation", "strummingDirection", strumState.strumDirectionId);
    importVersion1Value (source, "Articulation", "strummingBoundOnly", strumState.strumBoundNotesOnly);
    importVersion1Value (source, "Trigger", "scaleLock", triggerState.scaleLock);
    importVersion1Value (source, "Trigger", "scaleLockMode", triggerState.scaleLockMode);
    importVersion1Value (source, "Display", "instrument", displayState.instrumentDisplayName);
}

void HarvexState::resetToDefaults()
{
    // A tree with no records empties every loadable record, as a fresh state's would.
    loadFromTree (juce::ValueTree (rootTree.getType()));
}

//==============================================================================
void HarvexState::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto treeType = tree.getType();

    {
        // The inner block ends this scope before the sweep check below, which needs the depth
        // already lowered.
        const DispatchScope scope (dispatchDepth);

        // Walk by index up to the size at the start: whoever joins now is not called by this change,
        // and a list that grows under a call may move in memory.
        if (auto* properties = find (propertyListeners, treeType))
        {
            if (auto* list = find (*properties, property))
            {
                for (size_t i = 0, n = list->size(); i < n; ++i)
                    if (auto* listener = (*list)[i])
                        listener->propertyChanged (property);
            }
        }

        if (auto* properties = find (propertyCallbacks, treeType))
        {
            if (auto* callbacks = find (*properties, property))
            {
                // Callbacks that join while this loop runs get higher numbers. With the sequence
                // at 5 here, a newcomer gets 6 and is skipped, even if its handle sorts ahead of
                // the loop's position. An empty function is skipped too, as calling it would
                // throw.
                const auto joinedBefore = callbackSequence;
                for (auto& [handle, callback] : *callbacks)
                    if (! callback.removed && callback.joinedAt <= joinedBefore && callback.function)
                        callback.function();
            }
        }

        if (auto* list = find (stateListeners, treeType))
        {
            for (size_t i = 0, n = list->size(); i < n; ++i)
                if (auto* listener = (*list)[i])
                    listener->stateChanged (treeType, property);
        }
    }

    // A nested dispatch goes from depth 2 back to 1 and leaves the sweep to the outer one, which
    // reaches 0. If a subscriber throws, this check is skipped, but the flag stays set for the
    // next outermost dispatch.
    if (dispatchDepth == 0 && hasRemovedSubscriptions)
        purgeRemovedSubscriptions();
}

//==============================================================================
int HarvexState::getNumPropertyListeners (const juce::Identifier& treeType, const juce::Identifier& property) const
{
    auto t = propertyListeners.find (treeType);
    if (t == propertyListeners.end())
        return 0;

    auto p = t->second.find (property);
    // Blanked entries are not counted, while a listener registered twice counts as two.
    return p == t->second.end()
               ? 0
               : (int) std::count_if (p->second.begin(), p->second.end(), [] (auto* l) { return l != nullptr; });
}

int HarvexState::getNumPropertyCallbacks (const juce::Identifier& treeType, const juce::Identifier& property) const
{
    auto t = propertyCallbacks.find (treeType);
    if (t == propertyCallbacks.end())
        return 0;

    auto p = t->second.find (property);
    if (p == t->second.end())
        return 0;

    return (int) std::count_if (p->second.begin(), p->second.end(), [] (const auto& e) { return ! e.second.removed; });
}

int HarvexState::getNumStateListeners (const juce::Identifier& treeType) const
{
    auto t = stateListeners.find (treeType);
    return t == stateListeners.end()
               ? 0
               : (int) std::count_if (t->second.begin(), t->second.end(), [] (auto* l) { return l != nullptr; });
}

bool HarvexState::hasCallbackEntry (const juce::Identifier& treeType) const
{
    // Tests for the entry, not for live callbacks: after the last callback is removed during a
    // dispatch, the count is 0 but this stays true until the sweep.
    return propertyCallbacks.count (treeType) > 0;
}

bool HarvexState::hasCallbackEntry (const juce::Identifier& treeType, const juce::Identifier& property) const
{
    auto t = propertyCallbacks.find (treeType);
    return t != propertyCallbacks.end() && t->second.count (property) > 0;
}

} // namespace harvex
