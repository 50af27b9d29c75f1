#pragma once

#include "core/state/HarvexStateProperties.h"
#include "core/state/StateValueConverters.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The records of the state: plain structs, each its own tree followed by one cached value per
// property of its table, bound to that tree with no undo manager. Construction writes nothing.

namespace harvex
{

class PlayableItem;

namespace stateTreeTypes
{
#define HARVEX_STATE_TREE_TYPE(Record, member, treeType) inline constexpr const char* Record = treeType;
    HARVEX_STATE_RECORDS (HARVEX_STATE_TREE_TYPE)
#undef HARVEX_STATE_TREE_TYPE
} // namespace stateTreeTypes

#define HARVEX_STATE_MEMBER(Type, name, defaultValue, isSetting)                                                       \
    juce::CachedValue<Type> name{tree, juce::Identifier (#name), nullptr, defaultValue};

#define HARVEX_STATE_RECORD_BODY(Record)                                                                               \
    juce::ValueTree tree{juce::Identifier (stateTreeTypes::Record)};                                                   \
    HARVEX_STATE_PROPERTIES_##Record (HARVEX_STATE_MEMBER)

struct InfoState
{
    HARVEX_STATE_RECORD_BODY (InfoState)
};

struct DisplayState
{
    HARVEX_STATE_RECORD_BODY (DisplayState)
};

struct AnalyserState
{
    HARVEX_STATE_RECORD_BODY (AnalyserState)
};

struct AudioState
{
    HARVEX_STATE_RECORD_BODY (AudioState)
};

struct TriggerState
{
    HARVEX_STATE_RECORD_BODY (TriggerState)

    /** Holds a deep copy of the item, or the empty value for nullptr; written like any property.
        Message thread only: the audio thread posts through the hub's mailbox. */
    void setLastPlayableItem (const PlayableItem* item);

    /** A new copy of the held item, owned by the caller; nullptr when empty. */
    std::shared_ptr<PlayableItem> getLastPlayableItem() const;
};

struct MappingState
{
    HARVEX_STATE_RECORD_BODY (MappingState)
};

struct ArpState
{
    HARVEX_STATE_RECORD_BODY (ArpState)
};

struct StrumState
{
    HARVEX_STATE_RECORD_BODY (StrumState)
};

struct ExpressionState
{
    HARVEX_STATE_RECORD_BODY (ExpressionState)
};

struct VoicingState
{
    HARVEX_STATE_RECORD_BODY (VoicingState)
};

struct BrowserState
{
    HARVEX_STATE_RECORD_BODY (BrowserState)
};

struct FilterState
{
    HARVEX_STATE_RECORD_BODY (FilterState)
};

struct HumanizeState
{
    HARVEX_STATE_RECORD_BODY (HumanizeState)
};

struct ScaleExplorerState
{
    HARVEX_STATE_RECORD_BODY (ScaleExplorerState)
};

struct ProgressionState
{
    HARVEX_STATE_RECORD_BODY (ProgressionState)
};

struct ModulationState
{
    HARVEX_STATE_RECORD_BODY (ModulationState)

    /** Rows 0, 1 and 2 hold a chord each; any other row does nothing. */
    void setNeoRiemannianSelectedChord (int row, const PlayableItem* item);

    /** A new copy of the row's chord; nullptr when empty or for another row. */
    std::shared_ptr<PlayableItem> getNeoRiemannianSelectedChord (int row) const;
};

struct MultiSelectModelState
{
    HARVEX_STATE_RECORD_BODY (MultiSelectModelState)
};

struct ReverbState
{
    HARVEX_STATE_RECORD_BODY (ReverbState)
};

struct FlutterState
{
    HARVEX_STATE_RECORD_BODY (FlutterState)
};

#undef HARVEX_STATE_RECORD_BODY
#undef HARVEX_STATE_MEMBER

} // namespace harvex
