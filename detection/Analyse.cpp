/*
 * Keeps the list of recorded items and derives from it the notes and chords they hold and a
 * ranking of scales. Changes to the items can be followed by rebuild, which empties the derived
 * lists, gathers notes and chords again and ranks. The derived lists can also be filled directly,
 * with setNotes and setPlayedChords before rankScales. Saved items hold only number and velocity
 * pairs, so reading a state identifies the chords afresh.
 */
#include "detection/Analyse.h"

#include "core/state/SharedTexts.h"
#include "theory/ChordIdentification.h"
#include "theory/ScaleRanking.h"

#include <algorithm>
#include <map>

namespace harvex
{

namespace
{
    // Compares pointers, not contents, so a note is kept once only if callers pass the same shared
    // object for it.
    void addOnce (std::vector<NotePtr>& notes, const NotePtr& note)
    {
        if (note != nullptr && std::find (notes.begin(), notes.end(), note) == notes.end())
            notes.push_back (note);
    }

    /**
        Reads the "PlayableItem" children of one state. A record holds hundreds of items of a few
        chords, and identifying a chord is the costly part, so each distinct list of notes is
        identified once: the first item of a list is made as playableItemFromXml and
        recordedItemFromPlayableItem make it, and the items after it are duplicates of that one.
    */
    class PlayableItemReader
    {
    public:
        RecordedItemPtr read (const juce::XmlElement& element)
        {
            // An element without children gives no item and is not entered in the map.
            if (element.getFirstChildElement() == nullptr)
                return {};

            // The (number, velocity) attributes of the "MidiNote" children, as the item reads them.
            std::vector<std::pair<int, int>> notes;

            for (auto* child : element.getChildIterator())
                if (child->getTagName().equalsIgnoreCase ("MidiNote"))
                    notes.emplace_back (child->getIntAttribute (number), child->getIntAttribute (velocity));

            // The key keeps the order of the notes, so the same notes in another order are
            // identified separately.
            const auto known = made.find (notes);

            // A repeat gets an object of its own: removeItem erases by pointer and would otherwise
            // take all the repeats along with one entry.
            if (known != made.end())
                return known->second != nullptr ? known->second->duplicate() : RecordedItemPtr();

            RecordedItemPtr item;

            if (const auto played = playableItemFromXml (element))
                item = recordedItemFromPlayableItem (*played);

            // An empty result is stored as well, so a list that gives no item is not identified
            // again.
            made.emplace (std::move (notes), item);
            return item;
        }

    private:
        const juce::Identifier number{"number"}, velocity{"velocity"};
        std::map<std::vector<std::pair<int, int>>, RecordedItemPtr> made;
    };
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
    // With 503 items the first 3 are erased. The size test is needed because end() - maxItems
    // would lie before begin() in a shorter list.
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

    // Without a rebuild the notes, chords and results still describe the list as it was before
    // this item.
    if (rebuildAfter)
        rebuild (false);
}

void Analyse::setItems (std::vector<RecordedItemPtr> newItems, bool rebuildAfter, bool trim)
{
    const juce::ScopedLock sl (lock);
    // Null entries must go, because rebuild and both writers dereference every item without a
    // test.
    newItems.erase (std::remove (newItems.begin(), newItems.end(), nullptr), newItems.end());
    items = std::move (newItems);

    // Untrimmed, a list above the limit stays that long until a later addItem cuts it.
    if (trim)
        trimToLimit();

    if (rebuildAfter)
        rebuild (false);
}

void Analyse::removeItem (const RecordedItemPtr& item)
{
    const juce::ScopedLock sl (lock);
    // Matches by pointer, so an equal item that is another object stays. The rebuild follows even
    // when nothing was removed.
    items.erase (std::remove (items.begin(), items.end(), item), items.end());
    rebuild (false);
}

void Analyse::rebuild (bool silent)
{
    const juce::ScopedLock sl (lock);
    // Ranking adds to the results, so without this each rebuild would list the scales again. It is
    // silent so that listeners hear at most one message, sent after the ranking.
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
            // Chords are not made unique: one recorded twice is passed to the ranking twice, while
            // its notes are listed once.
            chords.push_back (item->getChord());

            for (const auto& n : item->getChord()->getChordNotes())
                addOnce (notes, n);
        }
    }

    // The notes must be set first, because setPlayedChords adds to this list. Here the chords'
    // notes are in it already, so that step adds none.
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

// Call this before setPlayedChords; called afterwards it drops the notes the chords added. The
// results stay as they are until rankScales runs.
void Analyse::setNotes (std::vector<NotePtr> notes)
{
    const juce::ScopedLock sl (lock);
    foundNotes = std::move (notes);
}

void Analyse::rankScales (bool silent)
{
    const juce::ScopedLock sl (lock);

    // Qualified, because the plain name would find this member function and hide the free one.
    harvex::rankScales (foundNotes, playedChords, results);

    if (! silent)
        sendActionMessage (texts::isRunning());
}

//==============================================================================
std::vector<RecordedItemPtr> Analyse::getItems() const
{
    // Returns a copy, so a caller can walk the list after the lock is released; the items
    // themselves are still shared.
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
    // back() on an empty vector is undefined, hence the test.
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

//==============================================================================
juce::ValueTree Analyse::toValueTree() const
{
    juce::Logger::writeToLog ("Analyser:: Analyse TO Tree");

    const juce::ScopedLock sl (lock);
    juce::ValueTree tree ("AnalyseContent");

    for (const auto& item : items)
        tree.appendChild (item->toValueTree(), nullptr);

    return tree;
}

std::unique_ptr<juce::XmlElement> Analyse::toStateXml() const
{
    juce::Logger::writeToLog ("Analyser:: Analyse TO Tree");

    // Made once: an Identifier made from text goes through JUCE's string pool under its lock.
    static const juce::Identifier contentType ("AnalyseContent");
    static const juce::Identifier itemType ("PlayableItem");
    static const juce::Identifier noteType ("MidiNote");
    static const juce::Identifier number ("number");
    static const juce::Identifier velocity ("velocity");

    const juce::ScopedLock sl (lock);
    auto content = std::make_unique<juce::XmlElement> (contentType);

    // As PlayableItem::toValueTree writes each item. Children are prepended from the last, since
    // appending walks the list.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        // The raw pointers pass to the parent element, which deletes its children.
        auto* item = new juce::XmlElement (itemType);
        const auto pairs = (*it)->getNoteVelocityPairs();

        for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair)
        {
            auto* note = new juce::XmlElement (noteType);
            note->setAttribute (number, pair->first);
            note->setAttribute (velocity, pair->second);
            item->prependChildElement (note);
        }

        content->prependChildElement (item);
    }

    return content;
}

void Analyse::fromStateXml (const juce::XmlElement& element)
{
    juce::Logger::writeToLog ("Analyser:: Analyse FROM State XML");

    std::vector<const juce::XmlElement*> children;

    for (auto* child : element.getChildWithTagNameIterator ("PlayableItem"))
        children.push_back (child);

    // Only the last items are kept, so they are read from the end: a damaged state with a huge
    // number of children costs no more than the items it keeps.
    std::vector<RecordedItemPtr> read;
    read.reserve (std::min (children.size(), (size_t) maxItems));
    PlayableItemReader reader;

    // A child that gives no item does not count towards the limit, so an older one takes its
    // place: of 502 children with the last unreadable, the 2nd to the 501st are kept.
    for (auto it = children.rbegin(); it != children.rend() && read.size() < (size_t) maxItems; ++it)
        if (auto item = reader.read (**it))
            read.push_back (std::move (item));

    // They were read newest first; the list must be oldest first, as trimming and getLastItem rely
    // on that.
    std::reverse (read.begin(), read.end());

    // Taken only now, so identifying the chords of a large state does not hold up other threads.
    // The notes, chords and results still belong to the former items until a rebuild.
    const juce::ScopedLock sl (lock);
    items = std::move (read);
}

void Analyse::readLegacyItems (const juce::XmlElement& element)
{
    const juce::ScopedLock sl (lock);
    // Counts the items gained, not the children seen, so unreadable children do not use up the
    // limit.
    int taken = 0;

    for (auto* child : element.getChildIterator())
    {
        if (taken >= maxItems)
            break;

        if (auto item = recordedItemFromXml (*child))
        {
            items.push_back (std::move (item));
            ++taken;
        }
    }

    // The new items stand behind those already present: with 100 old and 500 taken, the 100 old
    // ones are dropped.
    trimToLimit();
    rebuild (true);
}

} // namespace harvex
