#include "detection/analysis/Spectrum.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>

namespace harvex
{

namespace
{
    // FFTW's planner is shared by the whole process and not thread-safe; executing a plan is.
    std::mutex& plannerLock()
    {
        static std::mutex lock;
        return lock;
    }
} // namespace

Spectrum::Spectrum (int n)
    : size (juce::jmax (2, n))
{
}

bool Spectrum::prepare()
{
    // Planned on first use, on the thread that analyses: the planner's first run in a process is
    // far too slow for the thread that creates an instance.
    if (planned)
        return plan != nullptr;

    planned = true;
    const std::lock_guard<std::mutex> guard (plannerLock());
    input = fftwf_alloc_real ((size_t) size);
    auto* out = fftwf_alloc_complex ((size_t) size / 2 + 1);
    output = out;

    if (input != nullptr && out != nullptr)
        plan = fftwf_plan_dft_r2c_1d (size, input, out, FFTW_ESTIMATE);

    return plan != nullptr;
}

Spectrum::~Spectrum()
{
    const std::lock_guard<std::mutex> guard (plannerLock());
    if (plan != nullptr)
        fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    fftwf_free (output);
    fftwf_free (input);
}

void Spectrum::process (const std::vector<float>& frame, std::vector<float>& magnitudes)
{
    magnitudes.clear();

    if ((int) frame.size() != size || ! prepare())
        return;

    std::copy (frame.begin(), frame.end(), input);
    fftwf_execute (static_cast<fftwf_plan> (plan));

    const auto* out = static_cast<const fftwf_complex*> (output);
    magnitudes.resize ((size_t) size / 2 + 1);

    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::sqrt (out[k][0] * out[k][0] + out[k][1] * out[k][1]);
}

} // namespace harvex
