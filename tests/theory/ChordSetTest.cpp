/*
 * Checks that transposing a chord set gives a new set with new voicings and leaves the source as
 * it was. One helper builds a set with fixed fields, the other compares those fields between
 * source and result.
 */
#include "theory/ChordSet.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
std::shared_ptr<ChordSet> makeSet (std::vector<VoicingPtr> voicings)
{
    return std::make_shared<ChordSet> ("Night Drive", std::move (voicings), "Song Sets", "Synthwave",
                                       juce::Uuid ("5e0b7c64-2f55-4a8e-9d0c-3a51f3b7a901"), 42, "song", "Pop", "Harvex",
                                       "");
}

// Leaves out the voicings and the transposition, since those are what a transposed set changes.
void expectSameFields (const ChordSet& a, const ChordSet& b)
{
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.folder, b.folder);
    EXPECT_EQ (a.subfolder, b.subfolder);
    EXPECT_EQ (a.uuid, b.uuid);
    EXPECT_EQ (a.index, b.index);
    EXPECT_EQ (a.type, b.type);
    EXPECT_EQ (a.category, b.category);
    EXPECT_EQ (a.source, b.source);
    EXPECT_EQ (a.fileName, b.fileName);
}
} // namespace

TEST (ChordSetTest, TransposingReplacesTheVoicingsTranspositionAndLeavesTheSourceAlone)
{
    // The first voicing starts at transposition 3, so adding instead of replacing would show: a
    // step of 2 must give 2, not 5.
    const auto source = makeSet ({std::make_shared<const Voicing> (std::vector<int>{-15, 0, 9}, "song", 0, 3),
                                  std::make_shared<const Voicing> (std::vector<int>{0, 4, 7}, "song", 2, 0)});

    struct Row
    {
        std::vector<int> steps;
        int expected;
    };

    // In the rows with two steps the last one wins: 2 then 5 ends at 5, not 7, and 7 then -3 ends
    // at -3, not 4. A step of 0 must still give a new set.
    for (const auto& row : {Row{{0}, 0}, Row{{2}, 2}, Row{{2, 5}, 5}, Row{{7, -3}, -3}})
    {
        std::shared_ptr<const ChordSet> current = source;

        for (auto t : row.steps)
            current = ChordSet::withTransposition (current, t);

        ASSERT_NE (current, nullptr);
        EXPECT_NE (current, source);
        EXPECT_EQ (current->getTransposition(), row.expected);
        expectSameFields (*current, *source);
        ASSERT_EQ (current->voicings.size(), 2u);

        for (size_t i = 0; i < 2; ++i)
        {
            const auto& v = current->voicings[i];
            // Voicings are const and held by shared pointers, so a new transposition needs a new
            // object; the source would otherwise change too.
            EXPECT_NE (v, source->voicings[i]);
            EXPECT_EQ (v->transposition, row.expected);
            EXPECT_EQ (v->intervals, source->voicings[i]->intervals);
            EXPECT_EQ (v->kind, source->voicings[i]->kind);
            EXPECT_EQ (v->relativePitch, source->voicings[i]->relativePitch);
        }
    }

    EXPECT_EQ (source->getTransposition(), 0);
    EXPECT_EQ (source->voicings[0]->transposition, 3);
}

TEST (ChordSetTest, EmptySetAndEmptyPointer)
{
    const auto empty = makeSet ({});
    const auto moved = ChordSet::withTransposition (empty, 4);

    ASSERT_NE (moved, nullptr);
    EXPECT_TRUE (moved->voicings.empty());
    EXPECT_EQ (moved->getTransposition(), 4);
    expectSameFields (*moved, *empty);

    // An empty pointer comes back as an empty pointer, while a set without voicings still takes
    // the transposition.
    EXPECT_EQ (ChordSet::withTransposition (nullptr, 4), nullptr);
}
