/*
 * Checks the chroma arithmetic behind chord naming with small hand-made inputs: frame weighting,
 * the interval template over a bass, similarity, interval and formula rules, and the gate that
 * turns a chroma into notes. Two index orders meet here. Tables and chroma frames start at A, so C
 * sits at index 3, while the arrays given to sortedTable count from C and template weights count
 * semitones above the bass. The tests share no state, and those that need a weighted table build
 * it through sortedTable.
 */
#include "detection/analysis/ChromaWeighting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace harvex;

namespace
{
/** A sorted table from weights by pitch class. */
ChromaWeighting::Table sortedTable (const std::array<float, 12>& byPitchClass)
{
    auto table = ChromaWeighting::emptyTable();
    // The weight is looked up by the entry's own pitch class, not its position: entry 0 is A and
    // takes byPitchClass[9]. This has to precede the sort, which reorders the entries by weight.
    for (auto& e : table)
        e.weight = byPitchClass[(size_t) e.pitchClass];
    ChromaWeighting::sortByWeight (table);
    return table;
}
} // namespace

TEST (ChromaWeightingTest, TablesStartAtAAndFramesWeighAroundTheSixth)
{
    const auto table = ChromaWeighting::emptyTable();
    EXPECT_EQ (table[0].pitchClass, 9);
    EXPECT_EQ (table[3].pitchClass, 0);

    // The expected values fit a product of two bells, exp (-(i - 6)^2 / 16) and exp (-(i - 20)^2 /
    // 6400). Frame 6 gives 1 * exp (-196 / 6400), about 0.97, and frame 0 about 0.105 * 0.939 =
    // 0.099.
    EXPECT_NEAR (ChromaWeighting::frameWeight (6), std::exp (-196.0 / 6400.0), 1e-5);
    EXPECT_NEAR (ChromaWeighting::frameWeight (0), std::exp (-36.0 / 16.0) * std::exp (-400.0 / 6400.0), 1e-5);
    EXPECT_GT (ChromaWeighting::frameWeight (6), ChromaWeighting::frameWeight (5));
    EXPECT_GT (ChromaWeighting::frameWeight (6), ChromaWeighting::frameWeight (7));

    // The weighted mean of equal frames is that frame.
    std::vector<std::vector<float>> frames (9, std::vector<float> (12, 0.0f));
    for (auto& f : frames)
        f[3] = 1.0f;
    auto sum = ChromaWeighting::emptyTable();
    ChromaWeighting::accumulate (frames, sum);
    // Accumulating has to divide by the total weight: frames 5 and 6 alone weigh about 0.91 +
    // 0.97, so a plain sum would exceed 1.
    EXPECT_NEAR (sum[3].weight, 1.0f, 1e-5f);
    EXPECT_EQ (sum[4].weight, 0.0f);
}

TEST (ChromaWeightingTest, TheTemplateFollowsTheThirdsSuspensionsAndTritone)
{
    struct Case
    {
        const char* what;
        std::array<float, 12> chroma; // by pitch class, bass C
        float at3, at4, at2, at5, at6, at7, at10, at11;
    };
    // The stronger third gets 1.1. With a suspension both thirds drop to 0.7 and the suspended
    // tone rises from 0.4 to 1.0. In the last row the tritone (0.9) outweighs the fifth (0.2), so
    // intervals 6 and 7 swap their 0.3 and 1.0.
    const Case cases[] = {
        {"major", {1, 0, 0, 0, 0.8f, 0, 0, 0.9f, 0, 0, 0, 0}, 0.5f, 1.1f, 0.4f, 0.4f, 0.3f, 1.0f, 0.7f, 0.7f},
        {"minor", {1, 0, 0, 0.8f, 0, 0, 0, 0.9f, 0, 0, 0, 0}, 1.1f, 0.7f, 0.4f, 0.4f, 0.3f, 1.0f, 0.7f, 0.6f},
        {"sus2", {1, 0, 0.8f, 0.1f, 0, 0.05f, 0, 0.9f, 0, 0, 0, 0}, 0.7f, 0.7f, 1.0f, 0.4f, 0.3f, 1.0f, 0.8f, 0.8f},
        {"sus4", {1, 0, 0.05f, 0, 0.1f, 0.8f, 0, 0.9f, 0, 0, 0, 0}, 0.7f, 0.7f, 0.4f, 1.0f, 0.3f, 1.0f, 0.8f, 0.8f},
        {"tritone", {1, 0, 0, 0.8f, 0, 0, 0.9f, 0.2f, 0, 0, 0, 0}, 1.1f, 0.7f, 0.4f, 0.4f, 1.0f, 0.3f, 0.7f, 0.6f},
    };

    for (const auto& c : cases)
    {
        const auto w = ChromaWeighting::chooseTemplate (sortedTable (c.chroma), 0);
        EXPECT_FLOAT_EQ (w[3], c.at3) << c.what;
        EXPECT_FLOAT_EQ (w[4], c.at4) << c.what;
        EXPECT_FLOAT_EQ (w[2], c.at2) << c.what;
        EXPECT_FLOAT_EQ (w[5], c.at5) << c.what;
        EXPECT_FLOAT_EQ (w[6], c.at6) << c.what;
        EXPECT_FLOAT_EQ (w[7], c.at7) << c.what;
        EXPECT_FLOAT_EQ (w[10], c.at10) << c.what;
        EXPECT_FLOAT_EQ (w[11], c.at11) << c.what;
    }
}

TEST (ChromaWeightingTest, TheTemplateWeighsEachClassByItsIntervalAboveTheBass)
{
    // Bass C, top G: the template's interval 7 lands on G and interval 0 on C, whichever is strongest.
    auto table = sortedTable ({0.5f, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0});
    std::array<float, 12> weights{};
    weights[0] = 3.0f;
    weights[7] = 1.0f;
    // G leads the table before this call. Weighting gives C 0.5 * 3 = 1.5 and G 1 * 1 = 1, so C
    // comes first only if the table is sorted again afterwards.
    ChromaWeighting::applyTemplate (table, weights, 0);
    EXPECT_EQ (table[0].pitchClass, 0);
    EXPECT_FLOAT_EQ (table[0].weight, 1.5f);
    EXPECT_EQ (table[1].pitchClass, 7);
    EXPECT_FLOAT_EQ (table[1].weight, 1.0f);

    // A bare major triad with its third's third harmonic (B) at a fifth of the triad's weight:
    // the major seventh stays below every tone of the triad after the template.
    auto triad = sortedTable ({1.0f, 0, 0, 0, 0.8f, 0, 0, 0.9f, 0, 0, 0, 0.2f});
    // The template is chosen from the unweighted table, since the argument is evaluated before the
    // call changes it. B falls to 0.2 * 0.7 = 0.14, against 0.8 * 1.1 = 0.88 for E.
    ChromaWeighting::applyTemplate (triad, ChromaWeighting::chooseTemplate (triad, 0), 0);
    EXPECT_EQ (triad[3].pitchClass, 11);
}

TEST (ChromaWeightingTest, SimilarityAndFormulasWithoutThirdOrFifth)
{
    const std::vector<std::vector<float>> cMajor (3, {0, 0, 0, 1, 0, 0, 0, 0.8f, 0, 0, 0.9f, 0}); // C E G from A
    const std::vector<float> same{0, 0, 0, 1, 0, 0, 0, 0.8f, 0, 0, 0.9f, 0};
    // Counted from A this is F#, A and C#, which shares no class with C, E and G.
    const std::vector<float> fSharp{1, 0, 0, 0, 0.8f, 0, 0, 0, 0, 0.9f, 0, 0};
    EXPECT_NEAR (ChromaWeighting::similarity (cMajor, 0, 3, same), 1.0f, 1e-5f);
    EXPECT_LT (ChromaWeighting::similarity (cMajor, 0, 3, fSharp), 0.1f);
    EXPECT_FLOAT_EQ (ChromaWeighting::similarity (cMajor, 0, 0, same), 1.0f); // nothing to compare with

    struct Case
    {
        juce::StringArray formula;
        bool fragment;
    };
    // A fourth stands in for the third and a flat fifth counts as a fifth, but a seventh replaces
    // neither.
    const Case cases[] = {
        {{"1", "3", "5"}, false}, {{"1", "b3", "b5"}, false}, {{"1", "4", "5"}, false}, {{"1", "5", "b7"}, true},
        {{"1", "3", "7"}, true},  {{"1", "5"}, true},         {{"1", "b3"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ChromaWeighting::lacksThirdOrFifth (c.formula), c.fragment) << c.formula.joinIntoString (" ");
}

TEST (ChromaWeightingTest, AcceptedIntervalsBetweenTopAndBass)
{
    // The top wraps past 11: with v = 7 it is class 0 over bass 5, a raw difference of -5 that
    // must still count as a fifth.
    for (int v = 0; v < 12; ++v)
        EXPECT_EQ (ChromaWeighting::isAcceptedInterval ((5 + v) % 12, 5), v == 0 || v == 3 || v == 4 || v == 7) << v;
}

TEST (ChromaWeightingTest, OneChordEarlyAndLateDiffersOnlyByASeventhOrANinth)
{
    struct Case
    {
        std::vector<int> early, late;
        bool same;
    };
    const Case cases[] = {
        {{48, 60, 64, 67}, {48, 64, 67, 72}, true}, // the same classes, revoiced
        {{48, 60, 64, 67}, {48, 64, 67, 70}, true}, // C maj, then a minor seventh
        {{50, 62, 66, 69, 72}, {50, 66, 69}, true}, // D 7, then its triad
        {{53, 57, 60, 64}, {53, 57, 60}, true},     // F maj7, then F maj
        {{50, 65, 69}, {50, 64, 65, 69}, true},     // D min, then a ninth
        {{50, 65, 69}, {50, 66, 69, 72}, false},    // D min, then D 7: another third
        {{48, 60, 65, 67}, {48, 64, 67}, false},    // C sus4, then C maj
        {{48, 64, 67}, {48, 64, 67, 69}, false},    // a sixth is a tone of its own
    };

    for (const auto& c : cases)
    {
        // Each early chord lists its root as its lowest note, so 50 gives 2, a D.
        const auto root = c.early.front() % 12;
        EXPECT_EQ (ChromaWeighting::differOnlyByColour (ChromaWeighting::pitchClassesOf (c.early),
                                                        ChromaWeighting::pitchClassesOf (c.late), root),
                   c.same)
            << c.early.size() << " notes on " << c.early.front();
    }
    // One bit stands for each pitch class, so 48 and 60 set the same bit and the octave of 79 is
    // dropped.
    EXPECT_EQ (ChromaWeighting::pitchClassesOf ({48, 60, 64, 79}), (1 << 0) | (1 << 4) | (1 << 7));
}

TEST (ChromaWeightingTest, TheGateKeepsThreeToFiveNotesOfASpreadChroma)
{
    struct Case
    {
        const char* what;
        std::array<float, 12> chroma;
        size_t notes;
        bool accepted;
    };
    // The count includes the bass note itself: the triad gives 48 plus three tones, and the flat
    // chroma leaves the bass alone.
    const Case cases[] = {
        {"triad", {1, 0.05f, 0.1f, 0.05f, 0.8f, 0.05f, 0.02f, 0.9f, 0.05f, 0.1f, 0.05f, 0.02f}, 4, true},
        {"bass and one", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, false},
        {"flat", {1, 0.9f, 0.95f, 0.9f, 0.92f, 0.9f, 0.93f, 0.9f, 0.91f, 0.9f, 0.94f, 0.9f}, 1, false},
        {"six", {1, 0, 0.98f, 0, 0.97f, 0, 0, 0.96f, 0, 0, 0, 0.95f}, 6, false},
    };

    for (const auto& c : cases)
    {
        auto table = sortedTable (c.chroma);
        const auto gate = ChromaWeighting::gateNotes (table, 0);
        EXPECT_EQ (gate.notes.size(), c.notes) << c.what;
        EXPECT_EQ (gate.accepted, c.accepted) << c.what;
        EXPECT_EQ (gate.notes.front(), 48) << c.what;
        EXPECT_FLOAT_EQ (table.front().weight, 1.0f) << c.what;
    }
}
