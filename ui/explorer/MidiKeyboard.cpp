/*
 * Draws a scrollable piano and turns mouse and computer-key input into notes. Mouse events are
 * mapped to a note and compared, finger by finger, with the note hovered and held before; the
 * differences become presses and releases. These go to the shared keyboard state or, while a chord
 * is being edited, to the editor's keys and a preview through the transformer. In the other
 * direction, a timer compares the keyboard state with the keys it last recorded and repaints those
 * that changed. Scrolling rests on firstKey, from which resized() derives the xOffset used by both
 * drawing and hit testing.
 */
#include "ui/explorer/MidiKeyboard.h"

#include "core/HarvexManager.h"

namespace harvex
{
namespace
{
    // Black and white keys are walked separately because the black ones lie on top: they are
    // tested first for the mouse and painted last.
    constexpr int blackOffsets[] = {1, 3, 6, 8, 10};
    constexpr int whiteOffsets[] = {0, 2, 4, 5, 7, 9, 11};
    // A character's index is its distance in semitones from the first key: a is 0, w is 1, and k,
    // an octave up, is 12.
    constexpr const char* mappedKeys = "awsedftgyhujkolp;";
} // namespace

MidiKeyboard::UpDownButton::UpDownButton (MidiKeyboard& k, int d)
    : juce::Button ({})
    , owner (k)
    , delta (d)
{
}

void MidiKeyboard::UpDownButton::clicked()
{
    auto n = owner.getLowestVisibleKey();
    // Moves to the nearest C in the button's direction: down from 50 gives 49 / 12 = 4, so 48, and
    // down from 48 gives 36; up from either gives 60.
    n = delta < 0 ? (n - 1) / 12 : n / 12 + 1;
    owner.setLowestVisibleKey (n * 12);
}

void MidiKeyboard::UpDownButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    owner.drawUpDownButton (g, getWidth(), getHeight(), isOver, isDown, delta > 0);
}

//==============================================================================
MidiKeyboard::MidiKeyboard (MidiKeyboardState& state, int o, HarvexManager* m)
    : keyboardState (state)
    , manager (m)
    , orientation (o)
{
    // One slot per pointer, with -1 for no note.
    mouseOverNotes.fill (-1);
    mouseDownNotes.fill (-1);
    scrollDown = std::make_unique<UpDownButton> (*this, -1);
    scrollUp = std::make_unique<UpDownButton> (*this, 1);
    addChildComponent (*scrollDown);
    addChildComponent (*scrollUp);

    for (int i = 0; mappedKeys[i] != 0; ++i)
    {
        // The two arrays run in parallel; keyStateChanged relies on equal indices.
        keyPresses.add (juce::KeyPress (mappedKeys[i], 0, 0));
        keyPressNotes.add (i);
    }

    setOpaque (false);
    setWantsKeyboardFocus (true);
    notesWatch = subscribe (keyboardState, this);
    startTimer (50);
}

MidiKeyboard::~MidiKeyboard()
{
    // Stops the callback before the members it reads are destroyed.
    stopTimer();
}

bool MidiKeyboard::isBlackKey (int note) noexcept
{
    // The mask has bits 1, 3, 6, 8 and 10 set, the same semitones as blackOffsets. The note must
    // not be negative, as the remainder is used as a shift.
    return ((1 << (note % 12)) & 0x054a) != 0;
}

void MidiKeyboard::setKeyWidth (float width)
{
    if (! juce::approximatelyEqual (keyWidth, width))
    {
        keyWidth = width;
        // The scroll offset depends on the key width, so the layout has to be worked out again.
        resized();
    }
}

void MidiKeyboard::setLowestVisibleKey (int note)
{
    setLowestVisibleKeyFloat ((float) note);
}

void MidiKeyboard::setLowestVisibleKeyFloat (float note)
{
    note = juce::jlimit ((float) rangeStart, (float) rangeEnd, note);
    // The position is kept as a fraction so that small wheel steps add up. Listeners hear only of
    // a new whole key: 60.2 to 60.7 is silent, 60.7 to 61.1 sends a message.
    if (! juce::approximatelyEqual (note, firstKey))
    {
        const bool integerChanged = (int) note != (int) firstKey;
        firstKey = note;
        if (integerChanged)
            sendChangeMessage();
        resized();
    }
}

void MidiKeyboard::setMidiChannel (int channel)
{
    if (channel != midiChannel)
    {
        // Must come before the channel changes, so that the note-offs go to the channel on which
        // the notes were started.
        resetAnyKeysInUse();
        midiChannel = juce::jlimit (1, 16, channel);
    }
}

//==============================================================================
juce::Range<float> MidiKeyboard::getKeyPosition (int note, float w) const
{
    // Left edges within an octave, in white-key widths; each black key straddles the border
    // between its neighbours. With a ratio of 0.5 and 20 px keys, C sharp runs from 14 to 24
    // across the border at 20. Seven widths make an octave, so note 60 starts at 5 * 7 * 20 = 700.
    const float r = blackNoteWidthRatio;
    const float table[] = {0.0f,         1 - 0.6f * r, 1.0f,         2 - 0.4f * r, 2.0f,         3.0f,
                           4 - 0.7f * r, 4.0f,         5 - 0.5f * r, 5.0f,         6 - 0.3f * r, 6.0f};
    const auto start = (float) (note / 12) * 7.0f * w + table[note % 12] * w;
    return {start, start + (isBlackKey (note) ? r * w : w)};
}

juce::Range<float> MidiKeyboard::getKeyPos (int note) const
{
    // Converts to component coordinates: the start of the range is moved to 0 and the scroll
    // offset is taken off.
    return getKeyPosition (note, keyWidth) - xOffset - getKeyPosition (rangeStart, keyWidth).getStart();
}

juce::Rectangle<float> MidiKeyboard::getRectangleForKey (int note) const
{
    const auto pos = getKeyPos (note);
    const auto h = (float) getHeight();
    return {pos.getStart(), 0.0f, pos.getLength(), isBlackKey (note) ? h * blackNoteLengthRatio : h};
}

// Expects an x with the scroll offset added, and takes it off again because getKeyPos already
// allows for it. The velocity grows from 0 at the top of the key to 1 at its bottom: 30 px down a
// 60 px black key gives 0.5. Returns -1 and velocity 0 where there is no key.
int MidiKeyboard::remappedXYToNote (juce::Point<float> pos, float& mousePositionVelocity) const
{
    const auto blackLength = (float) getHeight() * blackNoteLengthRatio;
    const auto walk = [&] (const int* offsets, int count) -> int
    {
        // Starts at a whole octave and lets the range test drop the excess: a range from 21 begins
        // at 12 and skips 12 to 20.
        for (int octave = 12 * (rangeStart / 12); octave <= rangeEnd; octave += 12)
            for (int i = 0; i < count; ++i)
            {
                const auto note = octave + offsets[i];
                if (note >= rangeStart && note <= rangeEnd && getKeyPos (note).contains (pos.x - xOffset))
                    return note;
            }
        return -1;
    };

    // A point in the upper part that misses the black keys falls through to the white key between
    // them.
    if (pos.y < blackLength)
        if (const auto note = walk (blackOffsets, 5); note >= 0)
        {
            mousePositionVelocity = juce::jmax (0.0f, pos.y / blackLength);
            return note;
        }

    if (const auto note = walk (whiteOffsets, 7); note >= 0)
    {
        mousePositionVelocity = juce::jmax (0.0f, pos.y / (float) getHeight());
        return note;
    }

    mousePositionVelocity = 0.0f;
    return -1;
}

int MidiKeyboard::xyToNote (juce::Point<float> pos, float& mousePositionVelocity)
{
    // Only a point where the keyboard itself is on top finds a key (no child above it there).
    if (! getLocalBounds().toFloat().contains (pos) || getComponentAt (pos.toInt()) != this)
        return -1;
    return remappedXYToNote (pos + juce::Point<float> (xOffset, 0.0f), mousePositionVelocity);
}

//==============================================================================
void MidiKeyboard::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Without an area there is nothing to lay out, and the scroll position is left alone.
    if (w <= 0 || h <= 0)
        return;

    const auto kx2 = getKeyPos (rangeEnd).getEnd();
    // Once the whole range fits, scrolling back to its start avoids an empty stretch on the right.
    // The old xOffset does no harm here, as it cancels out in the difference.
    if ((int) firstKey != rangeStart && kx2 - getKeyPos (rangeStart).getStart() <= (float) w)
    {
        firstKey = (float) rangeStart;
        sendChangeMessage();
        repaint();
    }

    scrollDown->setVisible (false);
    // getKeyPos subtracts this offset, so it must be zero while the new one is measured below.
    xOffset = 0.0f;

    if (canScroll)
    {
        const auto buttonWidth = juce::jmin (scrollButtonWidth, w / 2);
        scrollDown->setBounds (0, 0, buttonWidth, h);
        scrollUp->setBounds (w - buttonWidth, 0, buttonWidth, h);

        float unused = 0.0f;
        // Finds how far the keyboard may scroll before space opens after the last key. With the
        // range 0 to 127 and 20 px keys the keys take 1500 px; in a width of 800 the key at 700 is
        // note 60, so the last permitted start is 61.
        const auto lastStartKey = remappedXYToNote ({getKeyPos (rangeEnd).getEnd() - (float) w, 0.0f}, unused) + 1;
        if (lastStartKey >= 0 && (int) firstKey > lastStartKey)
        {
            firstKey = (float) juce::jlimit (rangeStart, rangeEnd, lastStartKey);
            sendChangeMessage();
        }
        // From here on getKeyPos places the first visible key at x = 0.
        xOffset = getKeyPos ((int) firstKey).getStart();
    }
    else
    {
        firstKey = (float) rangeStart;
    }

    scrollUp->setVisible (false);
    repaint();
}

//==============================================================================
bool MidiKeyboard::isEditingChord() const
{
    // False without a manager, so code behind a true result may use the manager without testing
    // it.
    return manager != nullptr && manager->getState().displayState.isEditingChord.get();
}

bool MidiKeyboard::isMouseOverNote (int note) const noexcept
{
    return std::find (mouseOverNotes.begin(), mouseOverNotes.end(), note) != mouseOverNotes.end();
}

bool MidiKeyboard::mouseDraggedToKey (int, const juce::MouseEvent&)
{
    // While notes are being picked for a chord, a drag may not enter keys, since each key crossed
    // would be toggled. Velocity editing and normal playing allow it.
    return ! (isEditingChord() && ! manager->getKeyState().isVelocityEditing());
}

// The note's place in the chord was already settled by the press; here the editor stores a
// velocity and ends the preview. Outside velocity editing the editor uses a fixed 0.7, as
// pressNote does.
void MidiKeyboard::releaseHeld (int held, float v)
{
    if (isEditingChord())
    {
        auto& keys = manager->getKeyState();
        const auto editorVelocity = keys.isVelocityEditing() ? v : 0.7f;
        keys.setVelocity (held, editorVelocity);
        if (onEditorKeysChanged)
            onEditorKeysChanged();
        auto& transformer = manager->getTransformer();
        transformer.schedulePreviewNoteOffs (PlayableItem (held, editorVelocity), TransformerParameters{});
    }
    else
    {
        keyboardState.noteOff (midiChannel, held, v);
    }
}

void MidiKeyboard::pressNote (int note, float v)
{
    if (! isEditingChord())
    {
        keyboardState.noteOn (midiChannel, note, v);
        return;
    }

    auto& keys = manager->getKeyState();
    // In velocity mode a press alters the loudness alone; otherwise it toggles the key's
    // membership in the chord.
    const bool vm = keys.isVelocityEditing();
    if (vm)
    {
        keys.setVelocity (note, v);
    }
    else
    {
        keys.setVelocity (note, 0.7f);
        keys.toggleEditorKey (note);
    }
    if (onEditorKeysChanged)
        onEditorKeysChanged();

    auto& transformer = manager->getTransformer();
    PlayableItem item (note, vm ? v : 0.7f);
    TransformerParameters parameters;
    item = transformer.renderItem (item, parameters);
    auto buffer = item.addNoteOnsTo (manager->getState().triggerState.outputMIDIChannel.get(), 1.0f, 0.0);
    transformer.scheduleMidi (buffer);
}

void MidiKeyboard::updateNoteUnderMouse (juce::Point<float> pos, bool isDown, int finger)
{
    // A pointer index without a slot is ignored.
    if (finger < 0 || finger >= (int) mouseOverNotes.size())
        return;

    float mv = 0.0f;
    const auto newNote = xyToNote (pos, mv);
    const auto over = mouseOverNotes[(size_t) finger];
    const auto held = mouseDownNotes[(size_t) finger];
    // With velocity 1.0, a press halfway down a key sounds at 0.5 if the mouse position counts.
    const auto v = useMousePositionForVelocity ? velocity * mv : velocity;

    if (newNote != over)
    {
        // Both keys change their hover look; a -1 on either side is dropped by the range test in
        // repaintNote.
        repaintNote (over);
        repaintNote (newNote);
        mouseOverNotes[(size_t) finger] = newNote;
    }

    const auto release = [&]
    {
        if (held >= 0)
        {
            // The slot is cleared before the release is reported, so code called from there sees
            // this finger as free.
            mouseDownNotes[(size_t) finger] = -1;
            releaseHeld (held, v);
        }
    };

    if (! isDown)
    {
        release();
        return;
    }

    // Sliding to another key releases the old note before the new one is pressed.
    if (newNote != held)
    {
        release();
        // A key held by another finger is not pressed twice. This finger's slot stays at -1, so
        // lifting it does not end the other finger's note.
        const bool heldElsewhere =
            std::find (mouseDownNotes.begin(), mouseDownNotes.end(), newNote) != mouseDownNotes.end();
        if (newNote >= 0 && ! heldElsewhere)
        {
            pressNote (newNote, v);
            mouseDownNotes[(size_t) finger] = newNote;
        }
    }
    else if (newNote >= 0 && newNote <= 127 && manager != nullptr)
    {
        // Dragging up and down inside the held key sets its velocity by the pointer's height.
        manager->getKeyState().setVelocity (newNote, v);
        manager->getKeyState().setNeedsRepaint (true);
    }
}

void MidiKeyboard::mouseMove (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
}
void MidiKeyboard::mouseEnter (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
}
void MidiKeyboard::mouseExit (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
}

void MidiKeyboard::mouseDown (const juce::MouseEvent& e)
{
    float mv = 0.0f;
    const auto note = xyToNote (e.position, mv);
    // mouseDownOnKey can refuse the press, and then no note starts.
    if (note >= 0 && mouseDownOnKey (note, e))
        updateNoteUnderMouse (e.position, true, e.source.getIndex());
}

void MidiKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    float mv = 0.0f;
    const auto note = xyToNote (e.position, mv);
    // The veto applies on keys only. Off the keys the update must run, so that the note left
    // behind is released.
    if ((note >= 0 && mouseDraggedToKey (note, e)) || note < 0)
        updateNoteUnderMouse (e.position, true, e.source.getIndex());
}

void MidiKeyboard::mouseUp (const juce::MouseEvent& e)
{
    // The held note is released before mouseUpOnKey is told of the key.
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
    float mv = 0.0f;
    if (const auto note = xyToNote (e.position, mv); note >= 0)
        mouseUpOnKey (note, e);
}

void MidiKeyboard::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Horizontal movement takes precedence over vertical. A deltaY of 0.1 with 20 px keys gives an
    // amount of -0.1 and moves the first key up by 2.
    const auto amount = ! juce::approximatelyEqual (wheel.deltaX, 0.0f) ? wheel.deltaX : -wheel.deltaY;
    setLowestVisibleKeyFloat (firstKey - amount * keyWidth);
}

//==============================================================================
bool MidiKeyboard::keyPressed (const juce::KeyPress& key)
{
    // Claims the mapped keys so that they are not offered to other components; the notes
    // themselves are played by keyStateChanged.
    return keyPresses.contains (key);
}

bool MidiKeyboard::keyStateChanged (bool)
{
    bool changed = false;
    // A held modifier makes the mapped keys count as released, so shortcuts play no notes and
    // notes already sounding are ended.
    const auto modifiers = getCurrentModifiers();
    const bool modifierHeld =
        modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown();

    // The callback does not say which key changed, so each mapped key is polled and compared with
    // keysPressed. That record also keeps auto-repeat from starting a note twice.
    for (int i = keyPresses.size(); --i >= 0;)
    {
        // With mapping octave 5, the key d, at offset 4, plays 60 + 4 = 64.
        const auto note = 12 * keyMappingOctave + keyPressNotes.getUnchecked (i);
        if (note < 0 || note > 127)
            continue;

        const bool down = ! modifierHeld && isKeyCurrentlyDown (keyPresses.getReference (i));
        if (down && ! keysPressed[(size_t) note])
        {
            keysPressed.set ((size_t) note);
            keyboardState.noteOn (midiChannel, note, velocity);
            changed = true;
        }
        else if (! down && keysPressed[(size_t) note])
        {
            keysPressed.reset ((size_t) note);
            keyboardState.noteOff (midiChannel, note, 0.0f);
            changed = true;
        }
    }
    return changed;
}

void MidiKeyboard::focusLost (FocusChangeType)
{
    // Without focus the key releases would no longer arrive here, and the notes would go on
    // sounding.
    resetAnyKeysInUse();
}

void MidiKeyboard::resetAnyKeysInUse()
{
    if (keysPressed.any())
    {
        // Note-offs are sent only for notes this keyboard itself started, so notes from other
        // sources keep sounding.
        for (int note = 127; note >= 0; --note)
            if (keysPressed[(size_t) note])
                keyboardState.noteOff (midiChannel, note, 0.0f);
        keysPressed.reset();
    }

    for (int i = (int) mouseDownNotes.size(); --i >= 0;)
    {
        if (const auto note = mouseDownNotes[(size_t) i]; note >= 0)
        {
            keyboardState.noteOff (midiChannel, note, 0.0f);
            mouseDownNotes[(size_t) i] = -1;
        }
        mouseOverNotes[(size_t) i] = -1;
    }
}

//==============================================================================
void MidiKeyboard::timerCallback()
{
    // The flag is cleared before the scan, so a change that arrives during it is picked up on the
    // next tick.
    if (! shouldCheckState.exchange (false))
        return;

    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        // The note mask has one bit per channel; a key counts as down if it sounds on any channel
        // let through by midiInChannelMask.
        const bool sounding = note < 128 && (midiInChannelMask & keyboardState.getNoteMask (note)) != 0;
        if (sounding != keysCurrentlyDrawnDown[(size_t) note])
        {
            keysCurrentlyDrawnDown.set ((size_t) note, sounding);
            repaintNote (note);
        }
    }
}

void MidiKeyboard::repaintNote (int note)
{
    // Rounds outwards, so the fractional edges of a key are repainted too.
    if (note >= rangeStart && note <= rangeEnd)
        repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}

void MidiKeyboard::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    const auto lineColour = findColour (MidiKeyboard::keySeparatorLineColourId);
    const auto textColour = findColour (MidiKeyboard::textLabelColourId);

    const auto drawKeys = [&] (const int* offsets, int count, bool black)
    {
        for (int octave = 0; octave < 128; octave += 12)
            for (int i = 0; i < count; ++i)
            {
                const auto note = octave + offsets[i];
                if (note < rangeStart || note > rangeEnd)
                    continue;
                // Reads the live state rather than the timer's record, so a paint between two
                // ticks already shows the newest notes.
                const bool isDown = (midiInChannelMask & keyboardState.getNoteMask (note)) != 0;
                const auto area = getRectangleForKey (note);
                if (black)
                    drawBlackNote (note, g, area, isDown, isMouseOverNote (note),
                                   findColour (MidiKeyboard::blackNoteColourId));
                else
                    drawWhiteNote (note, g, area, isDown, isMouseOverNote (note), lineColour, textColour);
            }
    };

    // White keys go first, since the black ones overlap them.
    drawKeys (whiteOffsets, 7, false);
    drawKeys (blackOffsets, 5, true);

    const auto shadow = findColour (MidiKeyboard::shadowColourId);
    // A soft edge along the top, fading out over 5 px and ending with the last key.
    if (! shadow.isTransparent())
    {
        const auto end = getKeyPos (rangeEnd).getEnd();
        g.setGradientFill (juce::ColourGradient (shadow, 0.0f, 0.0f, shadow.withAlpha (0.0f), 0.0f, 5.0f, false));
        g.fillRect (0.0f, 0.0f, end, 5.0f);
    }
}

void MidiKeyboard::colourChanged()
{
    // The background has rounded corners, so the component must not claim to fill its whole area.
    setOpaque (false);
    repaint();
}

void MidiKeyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                  juce::Colour lineColour, juce::Colour textColour)
{
    g.setColour (isDown ? juce::Colours::lightblue : (isOver ? juce::Colours::lightgrey : juce::Colours::white));
    g.fillRect (area.reduced (1.0f, 0.0f));
    g.setColour (lineColour);
    g.fillRect (area.withWidth (1.0f));
    g.setColour (textColour);
    g.drawText (getWhiteNoteText (note), area.reduced (1.0f, 4.0f), juce::Justification::centredBottom, false);
}

void MidiKeyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                  juce::Colour fillColour)
{
    g.setColour (isDown ? fillColour.brighter (0.4f) : (isOver ? fillColour.brighter (0.2f) : fillColour));
    g.fillRect (area);
}

// Only C is labelled, with middle C counted as octave 3: 60 gives "C3" and 48 gives "C2", while
// other notes give an empty string.
juce::String MidiKeyboard::getWhiteNoteText (int note)
{
    return note % 12 == 0 ? juce::MidiMessage::getMidiNoteName (note, true, true, 3) : juce::String();
}

// Draws nothing by default; the scroll buttons paint through this hook, so a subclass can give
// them a look.
void MidiKeyboard::drawUpDownButton (juce::Graphics&, int, int, bool, bool, bool) {}

} // namespace harvex
