#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

class HarvexManager;

/**
    The test protocol of automated validation tools, which reach a plug-in only through its state
    chunk: a chunk whose root is "PluginvalMessage" carries commands ("ClearState",
    "StartAudioDetection", "LoadChordSet") instead of a state, and once "StartAudioDetection" has
    run, every saved chunk carries "PluginvalData" with the chords audio detection found.
*/
class PluginvalHook
{
public:
    explicit PluginvalHook (HarvexManager* manager);

    bool isValidationMode() const noexcept { return validationMode; }

    /** Runs the commands of a "PluginvalMessage" document (exact tag) under the message manager's
        lock and returns true; false for anything else, which is then an ordinary state. */
    bool handleMessage (const juce::XmlElement* document);

    void clearState();
    void startAudioDetection();
    void loadChordSet (const juce::XmlElement& command);

    /** Appends "PluginvalData" to a saved state document while validation mode is on. */
    void addResults (juce::XmlElement* stateDocument);
    void writeResults (juce::XmlElement& pluginvalData);

private:
    HarvexManager* manager;
    bool validationMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginvalHook)
};

} // namespace harvex
