/*
 * Holds the registered tiles in two lists and runs a timer while either has an entry. Joining and
 * leaving both end in update, the one place that starts or stops the timer. The lists do not own
 * their tiles, so a tile has to leave before it is destroyed.
 */
#include "ui/browser/TileLightPoll.h"

#include "core/HarvexManager.h"
#include "ui/browser/ChordItem.h"
#include "ui/browser/NoteItem.h"

#include <algorithm>

namespace harvex
{

TileLightPoll::~TileLightPoll()
{
    stopTimer();
}

TileLightPoll& TileLightPoll::of (HarvexManager& manager)
{
    return manager.getInstanceObject<TileLightPoll>();
}

void TileLightPoll::add (ChordItem* tile)
{
    chordTiles.push_back (tile);
    update();
}

void TileLightPoll::remove (ChordItem* tile)
{
    // Takes out all entries for this tile, so a tile added twice is gone after one call; an
    // unknown tile changes nothing.
    chordTiles.erase (std::remove (chordTiles.begin(), chordTiles.end(), tile), chordTiles.end());
    update();
}

void TileLightPoll::add (NoteItem* tile)
{
    noteTiles.push_back (tile);
    update();
}

void TileLightPoll::remove (NoteItem* tile)
{
    noteTiles.erase (std::remove (noteTiles.begin(), noteTiles.end(), tile), noteTiles.end());
    update();
}

SubscriptionHandle TileLightPoll::join (ChordItem* tile)
{
    add (tile);
    // The handle captures this poll and the tile as plain pointers, so both must still exist when
    // it goes.
    return SubscriptionHandle ([this, tile] { remove (tile); });
}

SubscriptionHandle TileLightPoll::join (NoteItem* tile)
{
    add (tile);
    return SubscriptionHandle ([this, tile] { remove (tile); });
}

void TileLightPoll::update()
{
    if (getNumTiles() == 0)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (intervalMs);
}

void TileLightPoll::timerCallback()
{
    // By index: a lit rule only repaints, but a tile that went must not be reached through a copy.
    for (size_t i = 0; i < chordTiles.size(); ++i)
        chordTiles[i]->updateLit();
    for (size_t i = 0; i < noteTiles.size(); ++i)
        noteTiles[i]->updateLit();
}

} // namespace harvex
