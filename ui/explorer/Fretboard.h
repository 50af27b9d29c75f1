#pragma once

#include "core/state/MidiKeyboardState.h"
#include "core/state/SubscriptionHandle.h"
#include "data/GuitarTuning.h"
#include "theory/Note.h"
#include "ui/shell/kit/ViewClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <bitset>
#include <functional>
#include <map>

namespace harvex
{

class HarvexManager;
class GuitarTunings;

namespace fretboard
{
    constexpr int numFrets = 17, numBuiltCells = 20;
    /** A cell's width in px: 20 for the open string, then 74 x 0.95^n. */
    int cellWidth (int fret) noexcept;
    /** The gap after a cell: 3 after the open string, 1 after the others. */
    int cellGap (int fret) noexcept;
    /** A cell's left edge inside its string. */
    int cellX (int fret) noexcept;
    /** The string (0 top) and fret under a point of the fretboard, or false off the strings. */
    bool cellAt (juce::Point<float> point, int& stringIndex, int& fret) noexcept;

    /** The fill and text colour ids (0x0C010FNN) of a cell. */
    std::pair<int, int> cellColourIds (bool played, bool lit, bool editor, bool hovered, bool inScale) noexcept;

    /** The note-off tick of a click: 450 ms after the block start at the tempo. */
    int noteOffTick (double blockStartTick, int ticksPerBeat, double tempo) noexcept;
} // namespace fretboard

/** The tuning menu: headers by id range, one item per tuning (its id as result), the current one ticked. */
juce::PopupMenu buildTuningMenu (const GuitarTunings& table, int currentTuningId);

class FretboardNote : public juce::Component
{
public:
    FretboardNote (HarvexManager* manager, NotePtr note, int pitch, int fret);
    void paint (juce::Graphics&) override;

    HarvexManager* const manager;
    const NotePtr note;
    const int pitch, fret;
    bool isHovered = false;
};

class FretboardString : public juce::Component
{
public:
    FretboardString (HarvexManager* manager, int openPitch, int index);
    void resized() override;

    const int openPitch, index;
    std::vector<std::unique_ptr<FretboardNote>> notes;
};

/** The guitar view: six strings of a tuning, frets 0 to 16; a click plays the cell's pitch for at
    most 450 ms. */
class Fretboard : public juce::Component, public ViewTimer, public MidiKeyboardStateListener
{
public:
    Fretboard (MidiKeyboardState& state, HarvexManager& manager);

    void setTuning (int tuningId);
    const GuitarTuning& getTuning() const noexcept { return tuning; }
    int getNoteAtPosition (juce::Point<float> point) const;
    const std::vector<std::pair<int, int>>& positionsOf (int pitch) const;

    int midiChannel = 1;
    std::vector<std::unique_ptr<FretboardString>> strings;
    /** Called when a chord-edit click changed the editor's keys (the chord editor refreshes). */
    std::function<void()> onEditorKeysChanged;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void handleNoteOn (MidiKeyboardState*, int, int, float) override { shouldCheckState = true; }
    void handleNoteOff (MidiKeyboardState*, int, int, float) override { shouldCheckState = true; }

    FretboardNote* cellAt (int stringIndex, int fret) const;

private:
    void updateNoteUnderMouse (juce::Point<float> point, bool isDown, int finger);
    void setHoverFlags (int oldPitch, int newPitch);
    void repaintPitch (int pitch);
    bool isEditingChord() const;

    MidiKeyboardState& keyboardState;
    HarvexManager& manager;
    GuitarTuning tuning;
    std::map<int, std::vector<std::pair<int, int>>> positionsByPitch;
    int midiInChannelMask = 0xffff;
    std::array<int, 32> mouseOverNotes, mouseDownNotes;
    /** The tick of the note-off this view scheduled for each pitch, -1 for none. */
    std::array<int, 128> scheduledNoteOffTicks;
    std::array<int, 128> scheduledNoteOffChannels;
    std::bitset<128> soundingNotes;
    std::atomic<bool> shouldCheckState{false};
    bool shouldCheckMousePos = false;
    SubscriptionHandle notesWatch, scaleWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fretboard)
};

} // namespace harvex
