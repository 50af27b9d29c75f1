#pragma once

namespace harvex
{

class TransformerHost;

/** The values that the humanize step reads. */
struct HumanizeSupport
{
    explicit HumanizeSupport (TransformerHost* ownerToUse) noexcept
        : owner (ownerToUse)
    {
    }

    TransformerHost* owner = nullptr;
    float timingAmount = 0.25f;
    double rangeMs = 10.0;
    float minimumFactor = 0.01f;
    float maximumFactor = 0.99f;
};

} // namespace harvex
