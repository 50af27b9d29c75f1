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

    Solved by cyclic coordinate descent on the normal equations, started from the last frame's
    answer, so a held chord settles in a few sweeps. One NoteSalience is used by one thread at a time.
*/
class NoteSalience
{
public:
    static constexpr int lowestNote = NoteSpectrum::lowestNote, highestNote = 96;
    static constexpr int numNotes = highestNote - lowestNote + 1;
    static constexpr int numPartials = 8;
    using Notes = std::array<float, (size_t) numNotes>;

    explicit NoteSalience (float partialRatio = 0.8f, int sweeps = 6);

    /** The notes whose profiles add up closest to the spectrum (each >= 0). */
    void process (const NoteSpectrum::Notes& spectrum, Notes& notes);
    void reset();

private:
    const int sweeps;
    // The profiles (spectrum bins by notes), their Gram matrix and the answer kept between frames.
    std::vector<float> profiles, gram;
    std::array<float, (size_t) numNotes> x{}, gradient{};
};

} // namespace harvex
