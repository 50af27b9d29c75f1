/*
 * Runs blocks of mono samples through one libsamplerate state, whose history carries over from
 * block to block. Whether that state exists is decided in setInputRate: process reads a null state
 * as equal rates and copies the samples straight through.
 */
#include "detection/analysis/Resampler.h"

#include <samplerate.h>

#include <cmath>

namespace harvex
{

Resampler::Resampler() = default;

Resampler::~Resampler()
{
    if (state != nullptr)
        src_delete (static_cast<SRC_STATE*> (state));
}

bool Resampler::setInputRate (double rate)
{
    // Written as a negation so that NaN is refused too. A refused rate leaves the running
    // converter and its history untouched.
    if (! (rate > 0.0) || ! std::isfinite (rate) || src_is_valid_ratio (outputRate / rate) == 0)
        return juce::approximatelyEqual (rate, inputRate);

    if (state != nullptr)
    {
        src_delete (static_cast<SRC_STATE*> (state));
        state = nullptr;
    }

    inputRate = rate;

    if (! juce::approximatelyEqual (rate, outputRate))
    {
        int error = 0;
        state = src_new (SRC_LINEAR, 1, &error);

        if (state == nullptr)
        {
            // With no converter, process passes samples through, so the stored rate has to match
            // the output rate.
            inputRate = outputRate;
            return false;
        }
    }

    return true;
}

void Resampler::process (const float* samples, int count, std::vector<float>& out)
{
    if (samples == nullptr || count <= 0)
        return;

    if (state == nullptr)
    {
        out.insert (out.end(), samples, samples + count);
        return;
    }

    const auto ratio = outputRate / inputRate;
    // 512 samples at 48000 Hz make 470.4, so the buffer gets 471 + 16 = 487 places.
    scratch.resize ((size_t) (std::ceil (count * ratio)) + 16);

    SRC_DATA data{};
    data.data_in = samples;
    data.input_frames = count;
    data.src_ratio = ratio;
    // More blocks may follow, so the converter must not treat this one as the stream's end.
    data.end_of_input = 0;

    // The linear converter takes every input frame in one call when the output has room.
    while (data.input_frames > 0)
    {
        data.data_out = scratch.data();
        data.output_frames = (long) scratch.size();

        if (src_process (static_cast<SRC_STATE*> (state), &data) != 0)
            return;

        out.insert (out.end(), scratch.begin(), scratch.begin() + data.output_frames_gen);

        // A call that neither takes nor gives samples would repeat forever.
        if (data.input_frames_used == 0 && data.output_frames_gen == 0)
            return;

        data.data_in += data.input_frames_used;
        data.input_frames -= data.input_frames_used;
    }
}

void Resampler::reset()
{
    if (state != nullptr)
        src_reset (static_cast<SRC_STATE*> (state));
}

} // namespace harvex
