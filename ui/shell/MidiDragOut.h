#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;

/** What a drag that leaves the editor turns into: a file name base and the rendered tracks. */
struct DragOutMaterial
{
    juce::String baseName;
    juce::MidiMessageSequence notes, markers;
};

/** The material of the drags the editor itself starts: "ChordItem" (the source tile alone, at the
    default length and with its whole phrase), "ChordItemMulti" (the selected tiles in selection
    order, each with its own performance), "Progression" (the selected pattern, or the multi-pattern
    list) and "MIDICapture" (the captured take). Empty notes for anything else. */
DragOutMaterial gatherDragOutMaterial (HarvexManager& manager, const juce::String& description,
                                       juce::Component* source = nullptr);

/** The private folder "Quindle Works/Harvex2" under the temporary folder. */
juce::File getDragOutFolder();

/**
    Writes the drag-out file: format 1 at 960 ticks a quarter note with no tempo of its own, so the
    host applies its tempo; the marker track first when markers are on, then the note track named
    after the file. It goes through the private folder under a temporary name and is renamed over
    the file of the last drag; the result says why it failed.
*/
juce::Result writeDragOutFile (const DragOutMaterial& material, bool withMarkers, const juce::File& folder,
                               juce::File& written);

} // namespace harvex
