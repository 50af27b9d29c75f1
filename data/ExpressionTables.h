#pragma once

#include "data/ExpressionSet.h"

#include <map>

namespace harvex
{

/**
    The phrases of the expression library in three tables, filled by loadExpressions
    (data/ExpressionLibrary.h).

    One set of tables is live per process, the content library's (data/ContentLibrary.h); the
    lookups and everyone else read it through get(). The library fills its tables once, before it
    makes them live, and takes them out of use before they go. In between they are only read,
    without a lock, from the message thread and the audio thread; lookups never insert.
*/
class ExpressionTables
{
public:
    ExpressionTables() = default;
    ~ExpressionTables() = default;

    /** The live tables; empty ones while none are. */
    static const ExpressionTables& get() noexcept;

    /** Makes tables the live ones, or none with nullptr. Only their owner calls it. */
    static void setLive (const ExpressionTables* tables) noexcept;

    /** Counts the changes of the live tables: what was built from them holds while it is the same. */
    static juce::uint32 getLiveGeneration() noexcept;

    /** Empties the three tables. The catalogue menus keep what they hold. */
    void clear();

    //==============================================================================
    /** Uuid -> set id, ordered by the uuid's 16 bytes. */
    std::map<juce::Uuid, int> expressionIdByUuid;
    /** Set id (1, 2, ... in archive order) -> set. The ids are the catalogue menus' item ids. */
    std::map<int, ConstExpressionSetPtr> expressionSetsById;
    /** Name key (folder-subfolder-name) -> set. */
    std::map<juce::String, ConstExpressionSetPtr> expressionSetsByName;

private:
    // No leak detector: get() keeps empty tables until the process ends.
    JUCE_DECLARE_NON_COPYABLE (ExpressionTables)
};

} // namespace harvex
