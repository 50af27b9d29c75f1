#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/** The magnitude spectrum of a real frame (FFTW): size / 2 + 1 bins from 0 Hz to half the rate.
    One spectrum is used by one thread at a time. */
class Spectrum
{
public:
    explicit Spectrum (int size);
    ~Spectrum();

    /** Fills magnitudes; a frame of another size gives an empty spectrum. */
    void process (const std::vector<float>& frame, std::vector<float>& magnitudes);

    int getSize() const noexcept { return size; }

private:
    bool prepare();

    const int size;
    bool planned = false;
    float* input = nullptr;
    void* output = nullptr; // fftwf_complex[], kept out of the header
    void* plan = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Spectrum)
};

} // namespace harvex
