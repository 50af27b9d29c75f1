#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace harvex
{

/**
    The arithmetic of chord estimation from chroma: frames gathered since the last reset are
    condensed into one weighted profile, shaped by an interval template around the bass, and
    gated into a list of notes. The pipeline keeps the state; these are its pure steps.
*/
class ChromaWeighting
{
public:
    struct Entry
    {
        int pitchClass;
        float weight;
    };

    using Table = std::array<Entry, 12>;

    /** The least frames of either profile that allow an estimate. */
    static constexpr int minFrames = 9;

    /** Entry k holds profile bin k (bin 0 is A), weight 0. */
    static Table emptyTable();

    /** The weight of frame i, oldest first: a bump around frame 6 on a wide one around 20. */
    static float frameWeight (int index);

    /** Sets the table to the frame-weighted mean of the frames (12 bins each). */
    static void accumulate (const std::vector<std::vector<float>>& frames, Table& table);

    /** Largest weight first. */
    static void sortByWeight (Table& table);

    /** The template chosen for a table sorted by weight and a bass pitch class: minor or major
        case by the ranks of the thirds, with the suspension and tritone overrides. Indexed by
        interval above the bass, the intervals the choice was made from. A seventh weighs less
        than the triad's tones, so that a bare triad's overtones do not make it a seventh chord. */
    static std::array<float, 12> chooseTemplate (const Table& sorted, int bass);

    /** Multiplies every entry by the template at its interval above the bass and sorts again. */
    static void applyTemplate (Table& table, const std::array<float, 12>& weights, int bass);

    /** Whether the strongest class and the bass make a picture worth naming: the same class, or a
        third or fifth apart. */
    static bool isAcceptedInterval (int top, int bass);

    struct Gate
    {
        std::vector<int> notes; // MIDI pitches, bass first, then by rank
        double deviation = 0.0;
        bool accepted = false;
    };

    /** Cosine similarity of a profile to the mean of frames [from, to). */
    static float similarity (const std::vector<std::vector<float>>& frames, size_t from, size_t to,
                             const std::vector<float>& profile);

    /** Whether a chord formula names neither a third (nor a suspension) or no fifth. */
    static bool lacksThirdOrFifth (const juce::StringArray& formula);

    /** The pitch classes of MIDI pitches, bit k for class k. */
    static int pitchClassesOf (const std::vector<int>& pitches);

    /** Whether two sets of pitch classes differ only by a seventh or a ninth above the root, as
        one chord heard early and late in its decay does. */
    static bool differOnlyByColour (int classes, int otherClasses, int root);

    /** Normalises a sorted table in place and picks the notes above the gate; accepted when 3 to 5
        notes (bass included) result and the weights are spread enough. */
    static Gate gateNotes (Table& sorted, int bass);
};

} // namespace harvex
