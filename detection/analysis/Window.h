#pragma once

#include <memory>
#include <vector>

namespace harvex
{

/**
    The 4-term Blackman-Harris window (92 dB side lobes), scaled so that its coefficients sum to
    2: a sine of amplitude a centred on a bin then shows a spectral peak of height a.
*/
class Window
{
public:
    explicit Window (int size);

    /** Multiplies the frame by the window in place; a frame of another size is left as it is. */
    void apply (std::vector<float>& frame) const;

    const std::vector<float>& getCoefficients() const noexcept { return *coefficients; }

    /** The unscaled coefficient n of a window of this size. */
    static double rawCoefficient (int n, int size);

private:
    // Every pipeline of every instance windows frames of the same size, so a table of one size is
    // made once and shared while any window holds it.
    std::shared_ptr<const std::vector<float>> coefficients;
};

} // namespace harvex
