/*
 * Creates the audio effect variant of the processor, then installs the browser view models and the
 * desktop editor on it.
 */
#include "core/HarvexAudioProcessor.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/DesktopEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new HarvexAudioProcessor (harvex::PluginVariant::audioEffect);
    harvex::BrowserViewModels::install (processor->getManager());
    harvex::installDesktopEditor (*processor);
    return processor;
}
