#pragma once

#include "detection/analysis/NoteSalience.h"

#include <array>
#include <vector>

namespace harvex
{

/**
    Names the chord of each frame from its note saliences, smoothed over time.

    A note that rises above its recent level counts extra by as much as it rose: a new chord's
    notes grow while the last one's still ring, and a slow attack (strings, pads, brass) would
    otherwise leave the old chord named well into the new one. A frame that has lost half its
    level is a sound ending, which changes no chord.

    The saliences fold into pitch-class features: a treble chroma (notes from about E2 up, fading
    out above C5), the same below and from middle C apart, a bass chroma (notes below about C4,
    the lowest weighing most) and the bass again at its level against the treble: a loud bass
    sounds its upper partials among the chord's tones (its twelfth is a fifth above it), and how
    much of a tone they can account for depends on how loud it is. A treble tone that falls while
    its neighbour a semitone away rises is the last chord's release under a new one (a pad's, a
    string's) and is left out of the treble. For each root the features are turned so that the
    root comes first, and small networks fitted to the development corpus from different seeds by
    tools/corpus/train_chords.py (ChordModelWeights.h) score the nine qualities from them, their
    outputs averaged: the same weights on every root. A chord's score is its log-odds against the
    frame's best, scaled; its bass is the chord tone sounding most in the bass chroma, the root
    or another at a small cost (an inversion). "No chord" scores a constant. A Viterbi search over
    these scores, with a cost for every change of chord, decides each frame a fixed number of
    frames after it arrives (none by default: the best path's newest chord, which the change cost
    keeps from following a single stray frame).
    A change costs little just after the notes' pitch classes have turned from those they held,
    much while they hold, and more the longer they fade without a new note.

    One ChordDecoder is used by one thread at a time; process allocates nothing.
*/
class ChordDecoder
{
public:
    struct Quality
    {
        const char* name; // the catalogue's chord type
        std::array<int, 4> intervals;
        int size;
    };
    static constexpr int numQualities = 9;
    static const std::array<Quality, (size_t) numQualities>& qualities();

    static constexpr int numChords = 12 * numQualities;
    static constexpr int noChord = numChords;
    static constexpr int numStates = numChords + 1;
    static constexpr int maxLag = 3;

    struct Settings
    {
        /** What a chord's log-odds against the frame's best chord count for in the search. */
        float modelScale = 0.05f;
        float inversionCost = 0.08f;
        float noChordScore = 0.55f;
        /** What a change of chord costs: changeCost within changeFrames frames of a change of
            the notes (a frame whose pitch classes turn from those of the notes' recent level by
            changeNovelty, one less the cosine of the two), steadyCost elsewhere. A new chord is
            taken at once, and a held one stays through its decay and a stray frame. */
        float changeCost = 0.1f;
        float steadyCost = 0.5f;
        float changeNovelty = 0.15f;
        int changeFrames = 6;
        /** While the notes fall below their recent level with no turn, the steady cost grows by
            holdGrowth a frame, up to holdCost: a decay that loses its third or seventh first keeps
            its chord for seconds. A frame at or above its recent level (a new strike, a slow
            attack) brings it back to steadyCost. */
        float holdGrowth = 0.025f;
        float holdCost = 3.0f;
        /** The treble chroma takes notes fully up to this one (C5) and less and less over the
            fade above it, none from two octaves higher. The scorer was fitted to the features of
            these three defaults (train_chords.py computes the same). */
        float trebleTop = 72.0f;
        float trebleFade = 24.0f;
        /** The power each treble pitch class is raised to before it is scored. */
        float trebleCompression = 0.7f;
        /** Frames a decision waits for the ones after it, 0 .. maxLag. Each costs 23 ms of delay,
            and the change cost alone already keeps single stray frames from changing the chord. */
        int lag = 0;
        /** Below this share of the running loudest frame's salience, a frame holds no chord. */
        float quietShare = 0.002f;
        /** How much of a note's rise over its recent level is added to it, and the share of that
            level kept from one frame to the next (0.775: a time constant of about 90 ms). */
        float riseWeight = 1.0f;
        float riseKeep = 0.775f;
        /** Below this share of the notes' recent level the rise counts for nothing, and below
            fadingShare the frame is a sound dying away: every chord scores alike and the last
            one stays. */
        float risingShare = 0.7f;
        float fadingShare = 0.5f;
        /** A released chord's tone beside a new one: where two treble pitch classes a semitone
            apart both hold releaseShare of the strongest, and over the last releaseFrames frames
            one has grown by releaseRise and the other fallen by releaseFall, the falling one is
            the last chord ringing out under the new one (a pad's or a string's long release) and
            counts releaseKeep of itself in the treble. Tones without such a neighbour, steady
            sounds, decays (everything falls) and strikes (everything rises) are left as they are.
            0 frames turns it off. */
        int releaseFrames = 8;
        float releaseRise = 0.5f;
        float releaseFall = 0.3f;
        float releaseShare = 0.15f;
        float releaseKeep = 0.0f;
    };
    static constexpr int maxReleaseFrames = 8;

    ChordDecoder();
    explicit ChordDecoder (Settings settings);

    struct Decision
    {
        int state = noChord;  // root * numQualities + quality, or noChord
        int bassInterval = 0; // semitones of the bass above the root
        bool decided = false; // false until lag frames have come in
    };

    /** Takes one frame and returns the decision for the frame the lag before it. */
    Decision process (const NoteSalience::Notes& notes);

    /** The scores of the newest frame, for tests. */
    const std::array<float, (size_t) numStates>& getScores() const noexcept { return scores; }

    /** What the newest frame was scored from: its note saliences with their rise, and whether it
        was loud enough to hold a chord. For the tools that fit the scorer to the corpus. */
    const NoteSalience::Notes& getHeard() const noexcept { return heard; }
    /** What each treble pitch class of the newest frame counted for: 1, or less for a release. */
    const std::array<float, 12>& getTrebleKeep() const noexcept { return trebleKeep; }
    bool wasScored() const noexcept { return scored; }
    /** Frames processed since the last reset. */
    int getFrames() const noexcept { return frames; }

    static int rootOf (int state) noexcept { return state / numQualities; }
    static int qualityOf (int state) noexcept { return state % numQualities; }

    void reset();

private:
    /** Fills scores; false for a frame too quiet to hold a chord. */
    bool score (const NoteSalience::Notes& notes);
    /** Sets trebleKeep from how the treble's pitch classes moved over the last frames. */
    void findReleases (const NoteSalience::Notes& notes);
    float trebleWeight (int midi) const noexcept;

    Settings settings;
    NoteSalience::Notes recent{}, heard{};
    // Pitch-class features: treble, bass, treble below middle C, treble from it, the bass's level,
    // treble from C5.
    static constexpr int numChannels = 6;
    std::array<float, (size_t) numStates> scores{}, paths{};
    // For each of the last lag + 1 frames: each state's predecessor and its bass interval.
    std::array<std::array<short, (size_t) numStates>, (size_t) maxLag + 1> from{};
    std::array<std::array<signed char, (size_t) numStates>, (size_t) maxLag + 1> bassOf{};
    std::array<signed char, (size_t) numStates> bassNow{};
    // The raw treble chroma of the last frames, newest at frames % size.
    std::array<std::array<float, 12>, (size_t) maxReleaseFrames + 1> trebleRing{};
    std::array<float, 12> trebleKeep{};
    int lag = 0;
    int frames = 0;
    int sinceChange = 0;
    float holding = 0.0f; // what the fade has added to the steady cost
    bool scored = false;
    float loudest = 0.0f;
};

} // namespace harvex
