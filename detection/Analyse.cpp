#include "detection/Analyse.h"

#include "core/SharedTexts.h"
#include "theory/MusicDatabase.h"

#include <algorithm>

namespace harvex
{

namespace
{
    void addOnce (std::vector<NotePtr>& notes, const NotePtr& note)
    {
        if (note != nullptr && std::find (notes.begin(), notes.end(), note) == notes.end())
            notes.push_back (note);
    }
} // namespace

Analyse::Analyse() = default;

Analyse::~Analyse() = default;

//==============================================================================
void Analyse::clear (bool silent)
{
    const juce::ScopedLock sl (lock);
    foundNotes.clear();
    playedChords.clear();
    results.clear();

    if (! silent)
        sendActionMessage (texts::isRunning());
}

void Analyse::trimToLimit()
{
    if (items.size() > (size_t) maxItems)
        items.erase (items.begin(), items.end() - maxItems);
}

void Analyse::addItem (RecordedItemPtr item, bool rebuildAfter)
{
    const juce::ScopedLock sl (lock);

    if (item == nullptr)
        return;

    items.push_back (std::move (item));
    trimToLimit();

    if (rebuildAfter)
        rebuild (false);
}

void Analyse::setItems (std::vector<RecordedItemPtr> newItems, bool rebuildAfter, bool trim)
{
    const juce::ScopedLock sl (lock);
    newItems.erase (std::remove (newItems.begin(), newItems.end(), nullptr), newItems.end());
    items = std::move (newItems);

    if (trim)
        trimToLimit();

    if (rebuildAfter)
        rebuild (false);
}

void Analyse::removeItem (const RecordedItemPtr& item)
{
    const juce::ScopedLock sl (lock);
    items.erase (std::remove (items.begin(), items.end(), item), items.end());
    rebuild (false);
}

void Analyse::rebuild (bool silent)
{
    const juce::ScopedLock sl (lock);
    clear (true);

    std::vector<NotePtr> notes;
    std::vector<ChordPtr> chords;

    for (const auto& item : items)
    {
        if (item->isNotes())
        {
            for (const auto& n : item->getNoteList())
                addOnce (notes, n);
        }
        else if (item->isChord() && item->getChord() != nullptr)
        {
            chords.push_back (item->getChord());

            for (const auto& n : item->getChord()->getChordNotes())
                addOnce (notes, n);
        }
    }

    foundNotes = std::move (notes);
    setPlayedChords (std::move (chords));
    rankScales (silent);
}

void Analyse::setPlayedChords (std::vector<ChordPtr> chords)
{
    const juce::ScopedLock sl (lock);
    playedChords = std::move (chords);

    for (const auto& c : playedChords)
        if (c != nullptr)
            for (const auto& n : c->getChordNotes())
                addOnce (foundNotes, n);
}

void Analyse::setNotes (std::vector<NotePtr> notes)
{
    const juce::ScopedLock sl (lock);
    foundNotes = std::move (notes);
}

void Analyse::rankScales (bool silent)
{
    const juce::ScopedLock sl (lock);
    const auto material = std::make_shared<const AnalyseResult::Material> (foundNotes, playedChords);

    results.reserve (results.size() + allScales.size());

    for (const auto& scale : allScales)
        if (AnalyseResult::holdsAnyNote (*scale, *material))
            results.push_back (std::make_shared<const AnalyseResult> (scale, material));

    std::sort (results.begin(), results.end(),
               [] (const AnalyseResultPtr& a, const AnalyseResultPtr& b) { return AnalyseResult::isBetter (*a, *b); });

    if (! silent)
        sendActionMessage (texts::isRunning());
}

//==============================================================================
std::vector<RecordedItemPtr> Analyse::getItems() const
{
    const juce::ScopedLock sl (lock);
    return items;
}

std::vector<AnalyseResultPtr> Analyse::getResults() const
{
    const juce::ScopedLock sl (lock);
    return results;
}

std::vector<NotePtr> Analyse::getFoundNotes() const
{
    const juce::ScopedLock sl (lock);
    return foundNotes;
}

std::vector<ChordPtr> Analyse::getPlayedChords() const
{
    const juce::ScopedLock sl (lock);
    return playedChords;
}

RecordedItemPtr Analyse::getLastItem() const
{
    const juce::ScopedLock sl (lock);
    return items.empty() ? RecordedItemPtr() : items.back();
}

bool Analyse::hasNoItems() const
{
    const juce::ScopedLock sl (lock);
    return items.empty();
}

bool Analyse::hasNoNotes() const
{
    const juce::ScopedLock sl (lock);
    return foundNotes.empty();
}

} // namespace harvex
