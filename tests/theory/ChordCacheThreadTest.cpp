#include "theory/ChordCache.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace harvex;

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the chord cache is filled from
// several threads at once, and chords taken from it are changed by their holders.
TEST (TsanChordCache, TwoThreadsLookUpNewNamesAtOnce)
{
    MusicDatabaseHolder database;
    const auto before = chordCache().size();

    // Spellings the build does not cache: both threads ask for the same new texts, in opposite
    // orders, so that they meet on finds and inserts of one key.
    juce::StringArray roots;

    for (const auto& note : allNotes())
        if (note->isBlack)
            roots.addArray ({note->flatName, note->sharpName});

    roots.addArray ({"B#", "Fb", "E#", "Cb"});

    std::vector<std::pair<juce::String, juce::String>> names;

    for (const auto& root : roots)
        for (size_t t = 0; t < MusicDatabase::get().chordTypes.size(); t += 5)
            names.emplace_back (root, MusicDatabase::get().chordTypes[t]->name);

    names.emplace_back ("Db", "Fifth");
    names.emplace_back ("C#", "Maj Third");

    std::atomic<int> go{0}, failures{0};

    auto worker = [&] (bool forwards)
    {
        ++go;

        while (go.load() < 2)
            std::this_thread::yield();

        for (size_t i = 0; i < names.size(); ++i)
        {
            const auto& [root, type] = names[forwards ? i : names.size() - 1 - i];
            const auto chord = getChordByName (root, type);

            if (chord == nullptr || chord->getRoot() != getNoteByName (root))
            {
                ++failures;
                continue;
            }

            // Holders change their copies; nothing of that reaches the cached chord.
            chord->setSemitoneTransposition (1);
            chord->setInversion (1);

            if (getChordByName (root, type)->getTransposition() != 0)
                ++failures;
        }
    };

    std::thread a (worker, true), b (worker, false);
    a.join();
    b.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (chordCache().size(), before + names.size());

    for (const auto& [root, type] : names)
        ASSERT_TRUE (isChordCached (root + " " + type)) << root << " " << type;
}

TEST (TsanChordCache, LookupsByIdsWhileNewSpellingsAreInserted)
{
    MusicDatabaseHolder database;
    const auto type = getChordTypeByName ("min7");
    ASSERT_NE (type, nullptr);
    std::atomic<bool> done{false};

    // The audio thread reads by ids while the message thread caches flat and sharp spellings,
    // which share the objects that the ids find.
    std::thread writer (
        [&]
        {
            for (const auto& note : allNotes())
            {
                if (! note->isBlack)
                    continue;

                for (const auto& spelling : {note->flatName, note->sharpName})
                {
                    EXPECT_EQ (getCachedChordByName (spelling, "min7"),
                               getCachedChordByIds (note->pitchClass, type->id));
                }
            }

            done = true;
        });

    size_t hits = 0;

    while (! done.load() || hits == 0)
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            hits += getCachedChordByIds (pitchClass, type->id) != nullptr ? 1u : 0u;

    writer.join();
    EXPECT_EQ (hits % 12, 0u);
}
