#pragma once

#include "core/state/HarvexStateRecords.h"
#include "core/state/SubscriptionHandle.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <vector>

namespace harvex
{

/**
    The single record of one instance's settings and view state: a tree of type "HarvexState" whose
    19 children are the records' trees, plus the subscriptions that learn of every change.

    A change of any property below the root is dispatched synchronously, on the writing thread and
    inside the write: first the property listeners of its (tree type, property) key, then its
    callbacks in handle order, then the state listeners of its tree type. Subscribers may join or
    leave from inside a call: one that leaves is not called again by the dispatch in progress, one
    that joins is first called by the next change. Neither the tree nor the registries take a lock,
    so the state is written only on the message thread; the audio thread reads no cached value but
    atomic copies that property callbacks keep current, and hands values over as plain records
    (see LatestValueMailbox).
*/
class HarvexState : public juce::ValueTree::Listener
{
public:
    struct PropertyListener
    {
        virtual ~PropertyListener() = default;
        virtual void propertyChanged (const juce::Identifier& property) = 0;
    };

    struct StateListener
    {
        virtual ~StateListener() = default;
        virtual void stateChanged (const juce::Identifier& treeType, const juce::Identifier& property) = 0;
    };

    HarvexState();
    ~HarvexState() override;

    //==============================================================================
    juce::ValueTree rootTree;

#define HARVEX_STATE_RECORD_MEMBER(Record, member, treeType) Record member;
    HARVEX_STATE_RECORDS (HARVEX_STATE_RECORD_MEMBER)
#undef HARVEX_STATE_RECORD_MEMBER

    static constexpr int numRecords = 0
#define HARVEX_STATE_COUNT_RECORD(Record, member, treeType) +1
        HARVEX_STATE_RECORDS (HARVEX_STATE_COUNT_RECORD);
#undef HARVEX_STATE_COUNT_RECORD

    /** Calls fn (recordTree, cachedValue, isSetting) for every property, records in member order and
        each record's properties in table order. */
    template <typename Fn>
    void forEachProperty (Fn&& fn);

    //==============================================================================
    /** The records a state document restores, in the root's child order: all but
        MultiSelectModel, ReverbState and FlutterState, which keep their values across a restore. */
    static constexpr int numLoadableRecords = 16;

    /** Makes each loadable record tree a copy, in place, of the source child of the same type (or
        empties it when the source has none); the live trees stay, so cached values stay bound and
        every change is dispatched. Message thread only. */
    void loadFromTree (const juce::ValueTree& source);

    /** Reads the 18 values that a first-generation state tree carries; nothing else changes. */
    void importVersion1Tree (const juce::ValueTree& source);

    /** Returns every property of the loadable records to its default. */
    void resetToDefaults();

    //==============================================================================
    template <typename T>
    void addPropertyListener (PropertyListener* listener, const juce::CachedValue<T>& value)
    {
        addPropertyListener (listener, treeTypeOf (value), value.getPropertyID());
    }

    template <typename T>
    void removePropertyListener (PropertyListener* listener, const juce::CachedValue<T>& value)
    {
        removePropertyListener (listener, treeTypeOf (value), value.getPropertyID());
    }

    /** For holders that know their keys by name; the same lists as the cached-value forms. */
    void addPropertyListener (PropertyListener*, const juce::Identifier& treeType, const juce::Identifier& property);
    void removePropertyListener (PropertyListener*, const juce::Identifier& treeType, const juce::Identifier& property);

    /** Stores the callback under a fresh random handle, which removes it again. */
    template <typename T>
    juce::Uuid addPropertyCallback (const juce::CachedValue<T>& value, std::function<void()> callback)
    {
        return addPropertyCallback (treeTypeOf (value), value.getPropertyID(), std::move (callback));
    }

    template <typename T>
    void removePropertyCallback (const juce::CachedValue<T>& value, const juce::Uuid& handle)
    {
        removePropertyCallback (treeTypeOf (value), value.getPropertyID(), handle);
    }

    template <typename Record>
    void addStateListener (StateListener* listener, const Record& record)
    {
        addStateListener (listener, record.tree.getType());
    }

    template <typename Record>
    void removeStateListener (StateListener* listener, const Record& record)
    {
        removeStateListener (listener, record.tree.getType());
    }

    void addStateListener (StateListener*, const juce::Identifier& treeType);
    void removeStateListener (StateListener*, const juce::Identifier& treeType);

    //==============================================================================
    /** The same registrations as handles that undo themselves; a handle that outlives the state
        does nothing. */
    template <typename T>
    [[nodiscard]] SubscriptionHandle subscribe (PropertyListener* listener, const juce::CachedValue<T>& value)
    {
        return subscribe (listener, treeTypeOf (value), value.getPropertyID());
    }

    [[nodiscard]] SubscriptionHandle subscribe (PropertyListener*, const juce::Identifier& treeType,
                                                const juce::Identifier& property);

    template <typename T>
    [[nodiscard]] SubscriptionHandle onChange (const juce::CachedValue<T>& value, std::function<void()> callback)
    {
        return onChange (treeTypeOf (value), value.getPropertyID(), std::move (callback));
    }

    //==============================================================================
    /** What the registries hold, as a dispatch would see it. */
    int getNumPropertyListeners (const juce::Identifier& treeType, const juce::Identifier& property) const;
    int getNumPropertyCallbacks (const juce::Identifier& treeType, const juce::Identifier& property) const;
    int getNumStateListeners (const juce::Identifier& treeType) const;

    /** True while the callback registry keeps an entry for the tree type (or for the property). */
    bool hasCallbackEntry (const juce::Identifier& treeType) const;
    bool hasCallbackEntry (const juce::Identifier& treeType, const juce::Identifier& property) const;

    //==============================================================================
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}

private:
    template <typename T>
    static juce::Identifier treeTypeOf (const juce::CachedValue<T>& value)
    {
        return const_cast<juce::CachedValue<T>&> (value).getValueTree().getType();
    }

    juce::Uuid addPropertyCallback (const juce::Identifier&, const juce::Identifier&, std::function<void()>);
    void removePropertyCallback (const juce::Identifier&, const juce::Identifier&, const juce::Uuid&);
    void purgeRemovedSubscriptions();
    SubscriptionHandle onChange (const juce::Identifier&, const juce::Identifier&, std::function<void()>);

    // Identifiers come from one pool, so the text's address names the key; the order of the maps
    // has no effect on behaviour.
    struct IdentifierLess
    {
        bool operator() (const juce::Identifier& a, const juce::Identifier& b) const noexcept
        {
            return a.getCharPointer().getAddress() < b.getCharPointer().getAddress();
        }
    };

    template <typename Value>
    using IdMap = std::map<juce::Identifier, Value, IdentifierLess>;

    struct Callback
    {
        std::function<void()> function;
        juce::uint64 joinedAt = 0;
        bool removed = false;
    };

    // Entries removed during a dispatch are only marked (null pointers, removed callbacks), so that
    // no list a dispatch walks changes under it; they are dropped when the outermost dispatch ends.
    IdMap<IdMap<std::vector<PropertyListener*>>> propertyListeners;
    IdMap<IdMap<std::map<juce::Uuid, Callback>>> propertyCallbacks;
    IdMap<std::vector<StateListener*>> stateListeners;

    int dispatchDepth = 0;
    bool hasRemovedSubscriptions = false;
    juce::uint64 callbackSequence = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HarvexState)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexState)
};

//==============================================================================
template <typename Fn>
void HarvexState::forEachProperty (Fn&& fn)
{
#define HARVEX_STATE_VISIT_PROPERTY(Type, name, defaultValue, isSetting) fn (record.tree, record.name, isSetting);
#define HARVEX_STATE_VISIT_RECORD(Record, member, treeType)                                                            \
    {                                                                                                                  \
        auto& record = member;                                                                                         \
        HARVEX_STATE_PROPERTIES_##Record (HARVEX_STATE_VISIT_PROPERTY)                                                 \
    }
    HARVEX_STATE_RECORDS (HARVEX_STATE_VISIT_RECORD)
#undef HARVEX_STATE_VISIT_RECORD
#undef HARVEX_STATE_VISIT_PROPERTY
}

} // namespace harvex
