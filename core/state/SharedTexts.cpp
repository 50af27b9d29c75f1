/*
 * Builds the table of silence-rate names on the first call and returns that same map from then on.
 */
#include "core/state/SharedTexts.h"

namespace harvex::texts
{

const std::map<int, juce::String>& silenceRateNames()
{
    static const std::map<int, juce::String> names = []
    {
        std::map<int, juce::String> m;
        for (int i = 0; i < 7; ++i)
            m[i] = "silence_rate_" + juce::String (i);
        return m;
    }();
    return names;
}

} // namespace harvex::texts
