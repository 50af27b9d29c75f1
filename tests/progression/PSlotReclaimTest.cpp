#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace harvex;
using namespace harvex::test;

// A reader (the audio thread) that copied a slot's content or chord and lets go of it after the
// message thread replaced them never holds the last reference: the slot keeps them, and frees them
// on the message thread once the reader is done.
TEST (PSlotReclamation, AReaderLettingGoAfterAReplacementNeverFreesTheOldChord)
{
    MusicDatabaseHolder database;
    PSlot slot (0, 0);
    slot.setChord (std::make_shared<Chord> (*chordNamed ("C maj")));

    for (bool keepContent : {true, false})
    {
        auto content = slot.read();
        auto chord = content->chord;
        const std::weak_ptr<Chord> watched = chord;
        if (! keepContent)
            content.reset();

        // Two edits while the reader still holds its copy.
        slot.setChord (std::make_shared<Chord> (*chordNamed ("A min")));
        slot.setChord (std::make_shared<Chord> (*chordNamed ("G 7")));

        std::thread reader (
            [&content, &chord]
            {
                content.reset();
                chord.reset();
            });
        reader.join();
        EXPECT_FALSE (watched.expired()) << "the reader freed the replaced chord";

        // The next change on the message thread frees what nobody reads any more.
        slot.setChord (slot.getChord());
        EXPECT_TRUE (watched.expired());
    }
}
