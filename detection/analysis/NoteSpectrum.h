#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace harvex
{

/**
    A magnitude spectrum mapped onto semitones, from MIDI note lowestNote to highestNote, with the
    input's tuning estimated on the way: one value per semitone, at the note's frequency as the
    music is tuned. Where a semitone is narrower than two FFT bins the value is the spectrum read at
    the note's frequency; above, the highest peak within a quarter tone, and none without one.

    The tuning follows the deviation of the spectrum's peaks from A440's equal temperament, each
    weighed by its height, averaged over the frames with a time constant of about two seconds, so a
    piece a few cents off is read on its own grid. One NoteSpectrum is used by one thread at a time.
*/
class NoteSpectrum
{
public:
    static constexpr int lowestNote = 24, highestNote = 108;
    static constexpr int numNotes = highestNote - lowestNote + 1;
    using Notes = std::array<float, (size_t) numNotes>;

    /** The FFT's size and the rate of the frames it transforms. */
    NoteSpectrum (int fftSize, double sampleRate);

    /** magnitudes: fftSize / 2 + 1 bins. Updates the tuning, then fills notes. */
    void process (const std::vector<float>& magnitudes, Notes& notes);

    /** The same, with the notes from shortFrom up read from shortMagnitudes instead (fftSize / 4 + 1
        bins): the spectrum of the window's newest half, whose semitones are wide enough there and
        which hears a new chord half a window sooner. The tuning still follows the whole window. */
    void process (const std::vector<float>& magnitudes, const std::vector<float>& shortMagnitudes, Notes& notes);

    /** The lowest note read from the short spectrum (C4); it gets the mean of both. */
    static constexpr int shortFrom = 60;

    /** Semitones from A440's grid, -0.5 .. 0.5. */
    float getTuning() const noexcept { return tuning; }
    void reset();

private:
    void followTuning (const std::vector<float>& magnitudes);
    float read (const std::vector<float>& magnitudes, double hzPerBin, int midi) const;

    const int fftSize;
    const double binHz;
    float tuning = 0.0f;
    double tuningRe = 0.0, tuningIm = 0.0;
};

} // namespace harvex
