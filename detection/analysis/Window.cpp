#include "detection/analysis/Window.h"

#include <cmath>

namespace harvex
{

double Window::rawCoefficient (int n, int size)
{
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const auto x = 2.0 * M_PI * n / (size - 1);
    return a0 - a1 * std::cos (x) + a2 * std::cos (2.0 * x) - a3 * std::cos (3.0 * x);
}

Window::Window (int size)
{
    if (size < 2)
    {
        coefficients.assign ((size_t) std::max (size, 0), 1.0f);
        return;
    }

    std::vector<double> raw ((size_t) size);
    double sum = 0.0;

    for (int n = 0; n < size; ++n)
        sum += raw[(size_t) n] = rawCoefficient (n, size);

    coefficients.resize ((size_t) size);
    for (size_t n = 0; n < raw.size(); ++n)
        coefficients[n] = (float) (raw[n] * 2.0 / sum);
}

void Window::apply (std::vector<float>& frame) const
{
    if (frame.size() != coefficients.size())
        return;

    for (size_t n = 0; n < frame.size(); ++n)
        frame[n] *= coefficients[n];
}

} // namespace harvex
