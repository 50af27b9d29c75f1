#include "detection/analysis/NoteSpectrum.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    // A bin of a garbage buffer (NaN, infinity) counts as silence, so that no note, no tuning and no index
    // computed from it is ever non-finite.
    float binAt (const std::vector<float>& magnitudes, int k) noexcept
    {
        const auto m = magnitudes[(size_t) k];
        return std::isfinite (m) ? m : 0.0f;
    }
} // namespace

NoteSpectrum::NoteSpectrum (int size, double rate)
    : fftSize (size)
    , binHz (rate / size)
{
}

void NoteSpectrum::reset()
{
    tuning = 0.0f;
    tuningRe = tuningIm = 0.0;
}

void NoteSpectrum::followTuning (const std::vector<float>& magnitudes)
{
    // Peaks between 80 Hz and 2 kHz, placed between bins by a parabola through the three around
    // each, vote for their deviation from the grid as a phase, so that deviations of -0.5 and 0.5
    // semitone count as the same.
    const auto first = (int) std::ceil (80.0 / binHz),
               last = std::min ((int) (2000.0 / binHz), (int) magnitudes.size() - 2);
    float highest = 0.0f;
    for (int k = first; k <= last; ++k)
        highest = std::max (highest, binAt (magnitudes, k));
    if (highest <= 1.0e-6f)
        return;

    double re = 0.0, im = 0.0;
    for (int k = first; k <= last; ++k)
    {
        const auto m = binAt (magnitudes, k);
        if (m < 0.05f * highest || m < binAt (magnitudes, k - 1) || m <= binAt (magnitudes, k + 1))
            continue;

        const double a = binAt (magnitudes, k - 1), b = m, c = binAt (magnitudes, k + 1);
        const auto denominator = a - 2.0 * b + c;
        const auto offset = denominator < 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        const auto semitones = 12.0 * std::log2 ((k + offset) * binHz / 440.0);
        const auto phase = 2.0 * M_PI * (semitones - std::round (semitones));
        re += m * std::cos (phase);
        im += m * std::sin (phase);
    }

    const auto norm = std::hypot (re, im);
    if (! std::isfinite (norm) || norm <= 0.0)
        return;

    // About two seconds at 43 frames a second.
    constexpr double keep = 0.98843;
    tuningRe = keep * tuningRe + (1.0 - keep) * re / norm;
    tuningIm = keep * tuningIm + (1.0 - keep) * im / norm;
    tuning = (float) (std::atan2 (tuningIm, tuningRe) / (2.0 * M_PI));
}

float NoteSpectrum::read (const std::vector<float>& magnitudes, double hzPerBin, int midi) const
{
    const auto count = (int) magnitudes.size();
    const auto hz = 440.0 * std::pow (2.0, (midi + (double) tuning - 69.0) / 12.0);
    const auto centre = hz / hzPerBin;
    const auto low = centre * 0.971532, high = centre * 1.029302; // a quarter tone each side

    float value = 0.0f;
    if (high - low < 2.0)
    {
        const auto k = (int) centre;
        if (k + 1 < count)
        {
            const auto t = (float) (centre - k);
            value = binAt (magnitudes, k) * (1.0f - t) + binAt (magnitudes, k + 1) * t;
        }
    }
    else
    {
        // Only a peak counts: the slope of a partial a semitone away is no note of this one. Read
        // as the largest bin, a partial's main lobe sounds on both its neighbours, which the
        // profiles do not hold, and the solver has to explain it with notes that are not played.
        for (auto k = std::max (1, (int) std::ceil (low)); k <= (int) high && k + 1 < count; ++k)
        {
            const auto m = binAt (magnitudes, k);
            if (m >= binAt (magnitudes, k - 1) && m >= binAt (magnitudes, k + 1))
                value = std::max (value, m);
        }
    }
    return value;
}

void NoteSpectrum::process (const std::vector<float>& magnitudes, Notes& notes)
{
    notes.fill (0.0f);
    if ((int) magnitudes.size() != fftSize / 2 + 1)
        return;

    followTuning (magnitudes);

    for (int n = 0; n < numNotes; ++n)
        notes[(size_t) n] = read (magnitudes, binHz, lowestNote + n);
}

void NoteSpectrum::process (const std::vector<float>& magnitudes, const std::vector<float>& shortMagnitudes,
                            Notes& notes)
{
    process (magnitudes, notes);
    if ((int) magnitudes.size() != fftSize / 2 + 1 || (int) shortMagnitudes.size() != fftSize / 4 + 1)
        return;

    // A Hann window half as long gives a steady tone half the height.
    for (int midi = shortFrom; midi <= highestNote; ++midi)
    {
        auto& note = notes[(size_t) (midi - lowestNote)];
        const auto value = 2.0f * read (shortMagnitudes, 2.0 * binHz, midi);
        note = midi == shortFrom ? 0.5f * (note + value) : value;
    }
}

} // namespace harvex
