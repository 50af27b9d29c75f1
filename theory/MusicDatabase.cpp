/*
 * Publishes one process-wide database through an atomic pointer and answers lookups from it. Each
 * lookup fetches the database through get(), searches one table and returns an empty pointer or
 * list when nothing matches. While no database is live, get() hands out a permanent empty one, so
 * the lookups need no null check of their own.
 */
#include "theory/MusicDatabase.h"

#include <atomic>

namespace harvex
{

namespace
{
    // Not owned: the owner must call setLive with nullptr before its database is destroyed.
    std::atomic<const MusicDatabase*> liveDatabase{nullptr};
} // namespace

const MusicDatabase& MusicDatabase::get() noexcept
{
    static const MusicDatabase none;
    // Pairs with the release store in setLive, so a reader sees what was written before that
    // store. Tables filled after it are not covered and depend on no instance reading during the
    // build.
    const auto* live = liveDatabase.load (std::memory_order_acquire);
    return live != nullptr ? *live : none;
}

void MusicDatabase::setLive (const MusicDatabase* database) noexcept
{
    liveDatabase.store (database, std::memory_order_release);
}

//==============================================================================
NotePtr noteSlotForPitchClass (int pitchClass)
{
    const auto& db = MusicDatabase::get();
    const auto it = db.notesByPitchClass.find (pitchClass);
    return it != db.notesByPitchClass.end() ? it->second : NotePtr();
}

ScalePtr getScaleByUuids (const juce::Uuid& rootNoteUuid, const juce::Uuid& scaleTypeUuid)
{
    const auto& db = MusicDatabase::get();
    // Both halves of the key have the same type, so the compiler accepts them swapped; root must
    // come first or nothing is found.
    const auto it = db.scalesById.find ({rootNoteUuid, scaleTypeUuid});
    return it != db.scalesById.end() ? it->second : ScalePtr();
}

ScalePtr getScaleByRootAndType (int rootPitchClass, int scaleTypeId)
{
    // Goes through the note and the type to reach their uuids, so this needs three tables filled:
    // notes, scale types and scalesById.
    const auto root = noteSlotForPitchClass (rootPitchClass);
    const auto type = getScaleTypeById (scaleTypeId);

    if (root == nullptr || type == nullptr)
        return {};

    return getScaleByUuids (root->uuid, type->uuid);
}

ScaleTypePtr getScaleTypeById (int id)
{
    const auto& db = MusicDatabase::get();
    // The id is the index itself, so a range check takes the place of a search; the sign is tested
    // before the cast to unsigned.
    return id >= 0 && (size_t) id < db.scaleTypes.size() ? db.scaleTypes[(size_t) id] : ScaleTypePtr();
}

ScaleTypePtr getScaleTypeByName (const juce::String& name)
{
    const auto& db = MusicDatabase::get();
    const auto it = db.scaleTypesByName.find (name);
    return it != db.scaleTypesByName.end() ? it->second : ScaleTypePtr();
}

ChordTypePtr getChordTypeByName (const juce::String& name)
{
    const auto& db = MusicDatabase::get();
    const auto it = db.chordTypesByName.find (name);
    return it != db.chordTypesByName.end() ? it->second : ChordTypePtr();
}

ChordTypePtr getChordTypeById (int id)
{
    const auto& db = MusicDatabase::get();
    const auto it = db.chordTypesById.find (id);
    return it != db.chordTypesById.end() ? it->second : ChordTypePtr();
}

namespace
{
    // At namespace scope, so that the audio thread's first lookup registers no destructor (which
    // allocates inside the C library).
    const std::vector<ConstChordPtr> noChords;
} // namespace

const std::vector<ConstChordPtr>& getChordsOnRootNote (const NotePtr& root)
{
    const auto& db = MusicDatabase::get();
    // The map orders shared pointers by address, so a separate Note object with equal contents
    // finds nothing.
    const auto it = db.chordsByRootNote.find (root);
    // The reference points into the live table, so it must not be kept beyond the emptying of the
    // database.
    return it != db.chordsByRootNote.end() ? it->second : noChords;
}

} // namespace harvex
