#include "core/HarvexAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HarvexAudioProcessor (harvex::PluginVariant::audioEffect);
}
