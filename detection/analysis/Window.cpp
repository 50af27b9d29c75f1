/*
 * Builds the window's coefficient table for a frame size, shares one copy among the windows of
 * that size, and multiplies frames by it.
 */
#include "detection/analysis/Window.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace harvex
{

double Window::rawCoefficient (int n, int size)
{
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    const auto x = 2.0 * M_PI * n / (size - 1);
    return a0 - a1 * std::cos (x) + a2 * std::cos (2.0 * x) - a3 * std::cos (3.0 * x);
}

namespace
{
    std::vector<float> makeCoefficients (int size)
    {
        // Below two points the divisor size - 1 in rawCoefficient would be zero or negative; size
        // 1 gives a single 1.0, zero or less an empty table.
        if (size < 2)
            return std::vector<float> ((size_t) std::max (size, 0), 1.0f);

        std::vector<double> raw ((size_t) size);
        double sum = 0.0;

        for (int n = 0; n < size; ++n)
            sum += raw[(size_t) n] = Window::rawCoefficient (n, size);

        std::vector<float> coefficients ((size_t) size);

        for (size_t n = 0; n < raw.size(); ++n)
            coefficients[n] = (float) (raw[n] * 2.0 / sum);

        return coefficients;
    }
} // namespace

Window::Window (int size)
{
    static std::mutex lock;
    static std::map<int, std::weak_ptr<const std::vector<float>>> made;

    const std::lock_guard<std::mutex> guard (lock);
    // The map holds weak pointers, so a table goes with its last window; the slot stays, expired,
    // and is refilled at the next request for that size.
    auto& slot = made[size];
    coefficients = slot.lock();

    if (coefficients == nullptr)
    {
        coefficients = std::make_shared<const std::vector<float>> (makeCoefficients (size));
        slot = coefficients;
    }
}

void Window::apply (std::vector<float>& frame) const
{
    const auto& table = *coefficients;

    if (frame.size() != table.size())
        return;

    for (size_t n = 0; n < frame.size(); ++n)
        frame[n] *= table[n];
}

} // namespace harvex
