#pragma once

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

    const std::vector<float>& getCoefficients() const noexcept { return coefficients; }

    /** The unscaled coefficient n of a window of this size. */
    static double rawCoefficient (int n, int size);

private:
    std::vector<float> coefficients;
};

} // namespace harvex
