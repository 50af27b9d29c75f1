#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/shell/kit/ViewClock.h"

#include <vector>

namespace harvex
{

class HarvexManager;
class ChordItem;
class NoteItem;

/**
    The one timer of an instance that runs every tile's lit rule, twenty times a second, while a
    tile is registered: a timer of each tile's own would wake the message thread once per tile.
    Tiles register while they live. Message thread only.
*/
class TileLightPoll : private ViewTimer
{
public:
    explicit TileLightPoll (HarvexManager*) {}
    ~TileLightPoll() override;

    /** The manager's poll, made on first use. */
    static TileLightPoll& of (HarvexManager& manager);

    static constexpr int intervalMs = 50;

    void add (ChordItem*);
    void remove (ChordItem*);
    void add (NoteItem*);
    void remove (NoteItem*);
    /** add, undone when the handle goes. */
    [[nodiscard]] SubscriptionHandle join (ChordItem*);
    [[nodiscard]] SubscriptionHandle join (NoteItem*);

    size_t getNumTiles() const noexcept { return chordTiles.size() + noteTiles.size(); }
    bool isRunning() const noexcept { return isTimerRunning(); }
    /** One tick at once (tests). */
    void poll() { timerCallback(); }

private:
    void timerCallback() override;
    void update();

    std::vector<ChordItem*> chordTiles;
    std::vector<NoteItem*> noteTiles;
};

} // namespace harvex
