#pragma once

#include "detection/analysis/NoteSpectrum.h"

#include <array>
#include <vector>

namespace harvex
{

/**
    An approximate transcription of one frame: how strongly each note from lowestNote to
    highestNote sounds, found by non-negative least squares of the semitone spectrum against one
    profile a note, its first eight partials falling by a fixed ratio each. A note's overtones are
    explained by the note, so they do not count as notes of their own; three notes that sound
    together stay three, because no one profile holds the others' fundamentals at their heights.

    Instruments differ in how fast their partials fall: a brass section's or an organ's third
    partial is nearly as loud as the note, and read with a piano's profile it sounds as a note a
    twelfth up (the third's twelfth is the chord's major seventh). So each frame is solved against
    a few sets of profiles, one a ratio, and the notes come from the set whose few strongest notes
    have explained the recent frames best. The bass, below bassTop, has partials that fall faster
    in every set (a a bass guitar's or a low piano string's), so the chord's own tones on its upper
    partials are not taken for them.

    Solved by cyclic coordinate descent on the normal equations, started from the last frame's
    answer, so a held chord settles in a few sweeps. One NoteSalience is used by one thread at a time.
*/
class NoteSalience
{
public:
    static constexpr int lowestNote = NoteSpectrum::lowestNote, highestNote = 96;
    static constexpr int numNotes = highestNote - lowestNote + 1;
    static constexpr int numPartials = 8;
    /** The notes from here up (C3) are not bass notes. */
    static constexpr int bassTop = 48;
    static constexpr int maxTimbres = 4;
    using Notes = std::array<float, (size_t) numNotes>;

    /** One set of profiles for each of partialRatios (1 .. maxTimbres of them), the bass's
        partials falling by bassRatio in each. */
    explicit NoteSalience (std::vector<float> partialRatios = {0.8f, 0.95f}, float bassRatio = 0.75f, int sweeps = 6);

    /** The notes whose profiles add up closest to the spectrum (each >= 0). */
    void process (const NoteSpectrum::Notes& spectrum, Notes& notes);
    void reset();

    /** The set of profiles the last frame's notes come from (0 before any), and its ratio. */
    int getTimbre() const noexcept { return chosen; }
    float getPartialRatio (int timbre) const noexcept { return timbres[(size_t) timbre].ratio; }

private:
    struct Timbre
    {
        float ratio = 0.8f;
        // The profiles (spectrum bins by notes), their Gram matrix and the answer kept between frames.
        std::vector<float> profiles, gram;
        Notes x{}, gradient{};
        // The recent frames' share of the spectrum's energy that the strongest notes leave unexplained.
        double misfit = 0.0;
    };

    void build (Timbre& timbre, float bassRatio) const;
    void solve (Timbre& timbre, const NoteSpectrum::Notes& spectrum, double energy) const;

    const int sweeps;
    std::vector<Timbre> timbres;
    int chosen = 0;
};

} // namespace harvex
