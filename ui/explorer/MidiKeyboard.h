#pragma once

#include "core/state/MidiKeyboardState.h"
#include "core/state/SubscriptionHandle.h"
#include "ui/shell/kit/ViewClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <bitset>
#include <functional>

namespace harvex
{

class HarvexManager;

/**
    The on-screen piano over the processor's keyboard state: key layout, mouse and computer-key
    input, and repaints of the keys whose sounding state changed. While the chord editor is open a
    press edits the edited chord's keys and sounds them on the output channel instead.
    Message thread; the keyboard-state listener calls only raise a flag.
*/
class MidiKeyboard : public juce::Component,
                     public MidiKeyboardStateListener,
                     public juce::ChangeBroadcaster,
                     public ViewTimer
{
public:
    MidiKeyboard (MidiKeyboardState& state, int orientation, HarvexManager* manager);
    ~MidiKeyboard() override;

    /** The colour ids of JUCE's keyboard components, with their values. */
    enum ColourIds
    {
        whiteNoteColourId = 0x1005000,
        blackNoteColourId = 0x1005001,
        keySeparatorLineColourId = 0x1005002,
        mouseOverKeyOverlayColourId = 0x1005003,
        keyDownOverlayColourId = 0x1005004,
        textLabelColourId = 0x1005005,
        upDownButtonBackgroundColourId = 0x1004000,
        upDownButtonArrowColourId = 0x1004001,
        shadowColourId = 0x1005006
    };

    void setKeyWidth (float width);
    float getKeyWidth() const noexcept { return keyWidth; }
    void setLowestVisibleKey (int note);
    void setLowestVisibleKeyFloat (float note);
    int getLowestVisibleKey() const noexcept { return (int) firstKey; }
    int getRangeStart() const noexcept { return rangeStart; }
    int getRangeEnd() const noexcept { return rangeEnd; }
    void setMidiChannel (int channel);
    int getMidiChannel() const noexcept { return midiChannel; }

    /** The white-key widths' table, placed at note's octave: start and width in px. */
    juce::Range<float> getKeyPosition (int note, float width) const;
    /** getKeyPosition at the key width, scrolled. */
    juce::Range<float> getKeyPos (int note) const;
    juce::Rectangle<float> getRectangleForKey (int note) const;
    /** The note at a point in the component, -1 off the keys; velocity from the height. */
    int remappedXYToNote (juce::Point<float> pos, float& mousePositionVelocity) const;
    int xyToNote (juce::Point<float> pos, float& mousePositionVelocity);

    static bool isBlackKey (int note) noexcept;
    bool isNoteHeldByKeys (int note) const noexcept { return keysPressed[(size_t) note]; }
    int getMouseDownNote (int finger) const noexcept { return mouseDownNotes[(size_t) finger]; }
    /** Called when a chord-edit press changed the editor's keys (the chord editor refreshes). */
    std::function<void()> onEditorKeysChanged;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void colourChanged() override;

    void handleNoteOn (MidiKeyboardState*, int, int, float) override { shouldCheckState = true; }
    void handleNoteOff (MidiKeyboardState*, int, int, float) override { shouldCheckState = true; }

    void timerCallback() override;

    /** Releases every note held by the computer keys or the mouse. */
    void resetAnyKeysInUse();

protected:
    virtual void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour lineColour, juce::Colour textColour);
    virtual void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                                juce::Colour fillColour);
    virtual juce::String getWhiteNoteText (int note);
    virtual void drawUpDownButton (juce::Graphics&, int width, int height, bool isOver, bool isDown, bool movesUp);
    virtual bool mouseDownOnKey (int, const juce::MouseEvent&) { return true; }
    virtual bool mouseDraggedToKey (int note, const juce::MouseEvent&);
    virtual void mouseUpOnKey (int, const juce::MouseEvent&) {}

    /** Whether a mapped computer key is down, and which modifiers are held; tests replace them. */
    virtual bool isKeyCurrentlyDown (const juce::KeyPress& key) const { return key.isCurrentlyDown(); }
    virtual juce::ModifierKeys getCurrentModifiers() const { return juce::ModifierKeys::getCurrentModifiersRealtime(); }

    void repaintNote (int note);
    bool isEditingChord() const;
    bool isMouseOverNote (int note) const noexcept;

    MidiKeyboardState& keyboardState;
    HarvexManager* manager;
    int midiInChannelMask = 0xffff;
    std::bitset<128> keysCurrentlyDrawnDown;
    std::atomic<bool> shouldCheckState{false};

private:
    class UpDownButton : public juce::Button
    {
    public:
        UpDownButton (MidiKeyboard& owner, int delta);
        using juce::Button::clicked;
        void clicked() override;
        void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

    private:
        MidiKeyboard& owner;
        const int delta;
    };

    void updateNoteUnderMouse (juce::Point<float> pos, bool isDown, int finger);
    void releaseHeld (int held, float velocity);
    void pressNote (int note, float velocity);

    float blackNoteLengthRatio = 0.7f, blackNoteWidthRatio = 0.7f;
    float xOffset = 0.0f, keyWidth = 16.0f;
    int scrollButtonWidth = 12;
    int orientation;
    int midiChannel = 1;
    float velocity = 1.0f;
    std::array<int, 32> mouseOverNotes, mouseDownNotes;
    std::bitset<128> keysPressed;
    int rangeStart = 0, rangeEnd = 127;
    float firstKey = 48.0f;
    bool canScroll = true, useMousePositionForVelocity = true;
    std::unique_ptr<UpDownButton> scrollDown, scrollUp;
    juce::Array<juce::KeyPress> keyPresses;
    juce::Array<int> keyPressNotes;
    int keyMappingOctave = 6;
    SubscriptionHandle notesWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiKeyboard)
};

} // namespace harvex
