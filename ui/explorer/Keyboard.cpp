/*
 * Draws a piano keyboard whose key colours come from a word of layer bits per key, together with
 * the framed panel that holds it and the buttons that shift it by octaves. The timer invalidates
 * the keys whose state differs from what was last taken; the drawing methods then gather a
 * KeyLook, choose one fill from it and lay marks, bars and labels on top. Painting can run ahead
 * of the timer, so it notes such keys in drawnAhead for the next tick. The panel passes the
 * selected scale to the keyboard, where the lock marks read it.
 */
#include "ui/explorer/Keyboard.h"

#include "core/HarvexManager.h"
#include "theory/Note.h"
#include "theory/Scale.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/ShadowCache.h"
#include "ui/shell/kit/Visibility.h"

namespace harvex
{
namespace
{
    constexpr int kb (int nn)
    {
        return colourId (ColourGroup::keyboard, nn);
    }

    // The second colour lies on top of the first, so the order of the arguments matters.
    juce::Colour over (juce::Colour a, juce::Colour b)
    {
        return a.overlaidWith (b);
    }

    /** The key-switch tint of a key in layer 11. */
    juce::Colour switchTint (const KeyLook& k, juce::Colour tint, bool black)
    {
        // Layer 12 is tested before layer 13, so a key with both takes the layer 12 tint. A black
        // key with neither ends up opaque and hides the base colour it is laid over.
        const auto a = k.layer (0) ? 0.6f : 0.8f;
        if (k.layer (12))
            return over (tint, juce::Colours::black.withAlpha (0.2f)).withAlpha (k.layer (0) ? 0.4f : 0.3f);
        if (k.layer (13))
            return over (tint, juce::Colours::black.withAlpha (black ? 0.2f : 0.4f)).withAlpha (a);
        if (black)
            return over (over (tint, juce::Colours::white.withAlpha (k.layer (0) ? 0.3f : 0.0f)),
                         juce::Colour (0xff32cd32).withAlpha (0.2f))
                .withAlpha (1.0f);
        return tint.withAlpha (a);
    }

    juce::Colour withWhiteOver (juce::Colour c)
    {
        const auto white = juce::Colours::white.withAlpha (0.2f);
        return c.isTransparent() ? white : over (c, white);
    }
} // namespace

// The first matching case wins: layer 4, layer 11, down, layer 7, lit, then the plain key. During
// chord editing the first two are passed over and the key takes its ordinary colours. A held key
// in layer 4 outside editing, for example, returns 0x23 or 0x24 and never reaches the tint of
// layer 11.
juce::Colour whiteKeyFill (const KeyLook& k, const std::function<juce::Colour (int)>& colour)
{
    const bool l2Only = k.layer (2) && ! k.over;
    const bool editorKey = k.layer (7);

    if (k.layer (4) && ! k.editing)
    {
        if (k.down)
            return colour (kb (k.inScale() ? 0x23 : 0x24));
        if (k.over)
            return colour (kb (editorKey ? 0x25 : 0x26));
        if (l2Only)
            return colour (kb (k.inScale() ? 0x27 : 0x28));
        return colour (kb (editorKey ? 0x00 : 0x22));
    }

    if (k.layer (11) && ! k.layer (4) && ! k.editing)
    {
        const auto base = colour (kb (0x10));
        if (k.down)
            return over (
                base, over (colour (120), juce::Colours::black.withAlpha (0.4f)).withAlpha (k.layer (0) ? 0.6f : 0.8f));
        const auto tinted = over (base, switchTint (k, colour (120), false));
        return k.lit() ? withWhiteOver (tinted) : tinted;
    }

    // The alpha never falls below 0.1, so a key with velocity 0 still shows a tint; velocity 0.5
    // gives 0.55 and velocity 1 the full colour.
    const auto velocityTint = over (juce::Colours::white, colour (110).withAlpha (0.1f + 0.9f * k.velocity));
    if (k.down)
        return colour (kb (k.inScale() ? 0x11 : 0x12));
    if (editorKey)
    {
        if (k.over)
            return k.velocityMode ? velocityTint : colour (kb (0x13));
        // Tested before the velocity tint, so an editor key in layer 2 that is not hovered keeps
        // its scale colour in velocity mode too.
        if (l2Only)
            return colour (kb (k.inScale() ? 0x14 : 0x15));
        return k.velocityMode ? velocityTint : colour (kb (0x00));
    }
    if (k.lit())
        return colour (kb (k.inScale() ? 0x14 : 0x15));
    return colour (kb (0x10));
}

// Follows the same first-match pattern as the white keys with fewer cases: layer 4 plays no part,
// and layer 11 applies whether or not a chord is being edited.
juce::Colour blackKeyFill (const KeyLook& k, const std::function<juce::Colour (int)>& colour)
{
    const auto base = colour (kb (0x05));
    if (k.layer (11))
    {
        if (k.down)
            return over (
                base, over (colour (120), juce::Colours::black.withAlpha (0.2f)).withAlpha (k.layer (0) ? 0.6f : 0.8f));
        const auto c = over (base, switchTint (k, colour (120), true));
        return k.lit() ? withWhiteOver (c) : c;
    }

    // The floor is 0.2 here, against 0.1 on white keys: velocity 0.5 gives an alpha of 0.6 over
    // black.
    const auto velocityTint = over (juce::Colours::black, colour (110).withAlpha (0.2f + 0.8f * k.velocity));
    const bool editorKey = k.layer (7);
    if (k.down)
        return colour (kb (k.inScale() ? 0x07 : 0x08));
    if (k.lit())
    {
        if (editorKey && k.over)
            return k.velocityMode ? velocityTint : colour (kb (0x09));
        return colour (kb (k.inScale() ? 0x0A : 0x0B));
    }
    if (editorKey)
        return k.velocityMode ? velocityTint : colour (kb (0x00));
    return base;
}

//==============================================================================
Keyboard::Keyboard (MidiKeyboardState& state, int keyboardOrientation, HarvexManager* m)
    : MidiKeyboard (state, keyboardOrientation, m)
{
    setKeyWidth (24.0f);
    // The base class colours are all set to one value; the key fills do not use them but look
    // their colours up in the map filled below.
    const auto black = getLookAndFeel().findColour (0);
    for (const auto id :
         {MidiKeyboard::whiteNoteColourId, MidiKeyboard::blackNoteColourId, MidiKeyboard::keySeparatorLineColourId,
          MidiKeyboard::mouseOverKeyOverlayColourId, MidiKeyboard::keyDownOverlayColourId,
          MidiKeyboard::textLabelColourId, MidiKeyboard::upDownButtonBackgroundColourId,
          MidiKeyboard::upDownButtonArrowColourId, MidiKeyboard::shadowColourId})
        setColour (id, black);
    // A multiple of 12, so the view starts on a C, as it does after a click on an octave button.
    setLowestVisibleKey (36);

    // Only the colours the look-and-feel has: the range has gaps (0x1c), and asking for one it
    // lacks is a JUCE assertion on every editor open. colour() gives black for those.
    auto& lf = getLookAndFeel();
    // 0x28 is the highest number the fills ask for; a new colour above it needs a higher bound
    // here, or colour() will answer black.
    for (int nn = 0; nn <= 0x28; ++nn)
        if (lf.isColourSpecified (kb (nn)))
            colours[kb (nn)] = lf.findColour (kb (nn));
    for (const auto id : {110, 120})
        if (lf.isColourSpecified (id))
            colours[id] = lf.findColour (id);
}

juce::Colour Keyboard::colour (int id) const
{
    const auto found = colours.find (id);
    return found != colours.end() ? found->second : juce::Colours::black;
}

// Black keys have no label, and only a C carries its octave, with middle C counted as octave 3: 60
// gives "C3", 62 gives "D" and 61 an empty string.
juce::String Keyboard::getKeyLabel (int note)
{
    if (isBlackKey (note))
        return {};
    return juce::MidiMessage::getMidiNoteName (note, true, note % 12 == 0, 3);
}

// Collects what the fills and marks depend on, so they need no access to the manager. Without a
// manager, or for a note outside 0 to 127, the word and velocity keep the values KeyLook starts
// with.
KeyLook Keyboard::lookOf (int note, bool isDown, bool isOver) const
{
    KeyLook k;
    if (manager != nullptr && note >= 0 && note < 128)
    {
        auto& keys = manager->getKeyState();
        k.word = keys.getKeyWord (note);
        k.velocityMode = keys.isVelocityEditing();
        k.velocity = keys.getVelocity (note);
    }
    k.down = isDown;
    k.over = isOver;
    k.editing = isEditingChord();
    k.hasScale = selectedScale != nullptr;
    return k;
}

// Returns 0 when there is no manager or the lock is off, which drawLockMark treats like any mode
// without a branch of its own.
int Keyboard::lockMode() const
{
    if (manager == nullptr || ! manager->getState().triggerState.scaleLock.get())
        return 0;

    return manager->getState().triggerState.scaleLockMode.get();
}

void Keyboard::drawLockMark (int note, juce::Graphics& g, juce::Rectangle<float> area, const KeyLook& k, int mode,
                             juce::Colour textColour)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The order sets the priority: a held key in layer 7 takes 0x1A, not 0x18, and layer 0
    // overrides them all.
    const auto mark = colour (kb (k.layer (0) ? 0x16 : k.layer (7) ? 0x1A : k.down ? 0x18 : k.lit() ? 0x19 : 0x17));
    // The area hangs from the bottom of the key and never rises above its top: a key 100 px high
    // gets its last 24 px, one 10 px high gets all of it.
    const auto glyphArea = juce::Rectangle<float> (x, y + h - juce::jmin (h, 24.0f), w, juce::jmin (h, 24.0f));
    const auto textArea = juce::Rectangle<float> (x, y + h - juce::jmin (h, 26.0f), w, juce::jmin (h, 26.0f));

    const auto glyph = [&] (juce::juce_wchar code, float size)
    {
        g.setColour (mark);
        g.setFont (getIconFontRegular (size));
        g.drawText (juce::String::charToString (code), glyphArea, juce::Justification::centredTop, false);
    };
    const auto number = [&] (const juce::String& text)
    {
        g.setColour (k.layer (0) ? colour (kb (0x1B)) : textColour);
        g.setFont (k.layer (0) ? getRegularFont (12.0f) : getLightFont (12.0f));
        g.drawText (text, textArea, juce::Justification::centredTop, false);
    };

    const auto scale = selectedScale;
    const int zoneStart = manager != nullptr ? manager->getMappingController().getNextOctaveStartKey() : 60;
    // Both ends are included, so the zone covers 25 keys; without a manager it runs from 60 to 84.
    const bool inZone = note >= zoneStart && note <= zoneStart + 24;

    // Modes 2 and 5 need a scale; without one they fall through to the plain glyph of the last
    // branch.
    if (mode == 2 && scale != nullptr)
    {
        // A white key plays the scale's degree of its own number; a scale with fewer degrees has none.
        const auto degree = getWhiteKeyDegreeNumber (note % 12);
        bool found = false;
        {
            // The scale's lock is held while its notes are walked and released before anything is
            // drawn.
            const juce::ScopedLock sl (scale->getLock());
            for (const auto& n : scale->getNotes())
                found = found || (n != nullptr && juce::String (scale->getDegreeOfNote (n->pitchClass)) == degree);
        }
        if (found)
            number (degree);
        else
            glyph (0xF00D, 10.0f);
    }
    else if (mode == 5 && scale != nullptr)
    {
        glyph (0xF00D, 10.0f);
    }
    else if (mode == 3)
    {
        const int targets = manager != nullptr && manager->getScaleLockModel() != nullptr
                                ? manager->getScaleLockModel()->getChordPitchCount()
                                : 0;
        // The numbers repeat along the zone: with four targets, degree 5 gives (5 - 1) % 4 + 1 =
        // 1. The test for more than zero targets also keeps the remainder from dividing by zero.
        if (inZone && targets > 0)
            number (juce::String ((getWhiteKeyDegree (note) - 1) % targets + 1));
    }
    else if (mode == 4)
    {
        if (! inZone)
            return;

        const auto labels = manager != nullptr && manager->getScaleLockModel() != nullptr
                                ? manager->getScaleLockModel()->getLockNoteNames()
                                : juce::StringArray();
        const int index = getWhiteKeyDegree (note) - 1;
        g.setColour (textColour);
        // A chord name is shown while the key is up or in layer 0. A key held without layer 0, or
        // one whose degree lies beyond the list of names, shows its note name instead.
        if ((! k.down || k.layer (0)) && juce::isPositiveAndBelow (index, labels.size()))
        {
            g.setFont (getBoldFont (10.0f));
            g.drawText (labels[index], textArea, juce::Justification::centredTop, false);
        }
        else
        {
            g.setFont (getLightFont (12.0f));
            g.drawText (getKeyLabel (note), textArea, juce::Justification::centredTop, false);
        }
    }
    else
    {
        glyph (0xF30D, 7.0f);
    }
}

// Called from the drawing methods to tell the timer that a key was painted from a state it had not
// yet taken. If the word changes from A to B, is painted, and returns to A before the next tick, a
// comparison finds no change; this flag is what gets the key repainted.
void Keyboard::noteDrawnFrom (int note, juce::uint32 word, bool isDown)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;
    // The key's sounding state counts as its word does: a key drawn down that the timer last saw
    // up (or the other way) would otherwise keep that look once the note has gone back.
    if (isDown != keysCurrentlyDrawnDown[(size_t) note] ||
        (manager != nullptr && word != manager->getKeyState().getPaintedWord (note)))
        drawnAhead[(size_t) note] = true;
}

void Keyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                              juce::Colour, juce::Colour textColour)
{
    const auto k = lookOf (note, isDown, isOver);
    noteDrawnFrom (note, k.word, isDown);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    juce::Path shape;
    // The corner radii are capped at half the width and height, so a very narrow or low key still
    // gets a valid shape; only the bottom corners are rounded.
    shape.addRoundedRectangle (x + 1.0f, y, w - 2.0f, h - 5.0f, juce::jmin (2.0f, (w - 2.0f) / 2.0f),
                               juce::jmin (2.0f, (h - 5.0f) / 2.0f), false, false, true, true);
    g.setColour (whiteKeyFill (k, [this] (int id) { return colour (id); }));
    g.fillPath (shape);

    // Layer 4 and chord editing both suppress the lock mark, and the mode then stays 0, so the
    // chord bar further down is not drawn for its sake.
    const bool marked = k.layer (5) && ! k.layer (4) && ! k.editing;
    const int mode = marked ? lockMode() : 0;
    if (marked)
        drawLockMark (note, g, area, k, mode, textColour);
    else
    {
        const bool l2Only = k.layer (2) && ! isOver;
        // Each layer narrows the condition: layer 7 also asks for layer 2 and no hover, and layers
        // 4 and 11 also ask for chord editing. Velocity mode hides the bar altogether.
        bool bar = k.layer (3) && ! k.velocityMode;
        if (k.layer (7))
            bar = bar && l2Only;
        if (k.layer (4) || k.layer (11))
            bar = bar && k.editing;
        if (bar)
        {
            juce::Path p;
            p.addRoundedRectangle (x + 1.0f, h - 12.0f, w - 2.0f, 7.0f, 1.0f, 1.0f, false, false, true, true);
            g.setColour (colour (kb (0x01)));
            g.fillPath (p);
        }
    }

    // The chord modes mark their span of keys with the bottom bar as well.
    const bool chordMark = marked && (mode == 3 || mode == 4);
    if (k.layer (4) || k.layer (11) || chordMark)
    {
        const auto b = chordMark ? colour (120) : colour (kb (0x1E));
        // Outside chord editing layer 0 wins over hover; while editing, hovering a layer 0 key
        // brings back the base colour. A chord mark exists only outside editing, so it meets just
        // the first set of choices.
        const auto barColour = ! k.editing ? (k.layer (0) ? colour (kb (0x21))
                                              : isOver    ? colour (kb (0x20))
                                                          : b)
                                           : (k.layer (0) && ! isOver ? colour (kb (0x1F)) : b);
        g.setColour (barColour);
        g.fillRoundedRectangle (x + 1.0f, h - 4.0f, w - 2.0f, 3.0f, 2.0f);
    }

    auto text = getKeyLabel (note);
    auto font = getLightFont (12.0f);
    auto textCol = textColour;
    if (k.layer (7) && k.velocityMode)
    {
        // The velocity is a fraction shown on the MIDI scale: 0.25 becomes 32 and 1.0 becomes 127.
        text = juce::String (juce::roundToInt (k.velocity * 127.0f));
        font = getBoldFont (12.0f);
    }
    else if (k.layer (17))
    {
        // Only the first letter of the label counts, so the octave in "C3" does no harm. C gives 1
        // and reads "All", D gives 2 and reads "1", and B gives 7 and reads "6".
        const int whiteDegree = juce::String ("CDEFGAB").indexOfChar (getKeyLabel (note)[0]) + 1;
        text = whiteDegree == 1 ? juce::String ("All") : juce::String (whiteDegree - 1);
        font = k.layer (11) && k.layer (13) && ! k.layer (12) ? getBoldFont (12.0f) : getLightFont (12.0f);
    }
    // Comes after the choice of text so that layer 4 replaces the colour and font of whichever
    // label was picked.
    if (k.layer (4))
    {
        textCol = colour (kb (0x1D));
        font = getRegularFont (12.0f);
    }
    // A marked key got its glyph or text from drawLockMark, and a second label would be drawn over
    // it.
    if (text.isNotEmpty() && (k.layer (4) || ! marked))
    {
        g.setColour (textCol);
        g.setFont (font);
        g.drawText (text, juce::Rectangle<float> (x + 1.0f, y, w - 2.0f, h - 14.0f), juce::Justification::centredBottom,
                    false);
    }
}

void Keyboard::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                              juce::Colour)
{
    const auto k = lookOf (note, isDown, isOver);
    noteDrawnFrom (note, k.word, isDown);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // The rim is filled first and the body, 1 px narrower on each side and 1 px shorter, covers
    // it, which leaves a thin edge at the sides and bottom.
    juce::Path rim;
    rim.addRoundedRectangle (x, y, w, h - 5.0f, juce::jmin (2.0f, w / 2.0f), juce::jmin (2.0f, (h - 5.0f) / 2.0f),
                             false, false, true, true);
    g.setColour (colour (kb (0x06)));
    g.fillPath (rim);

    juce::Path body;
    body.addRoundedRectangle (x + 1.0f, y, w - 2.0f, h - 6.0f, 1.0f, 1.0f, false, false, true, true);
    g.setColour (blackKeyFill (k, [this] (int id) { return colour (id); }));
    g.fillPath (body);

    const bool marked = k.layer (5) && ! k.editing;
    if (marked)
    {
        // Mode 1 has its own smaller glyph; every other value, 0 included, shows the larger one.
        const bool mappedMode = lockMode() == 1;
        g.setColour (colour (kb (k.layer (0) ? 0x0C : isDown ? 0x0E : isOver ? 0x0F : 0x0D)));
        g.setFont (getIconFontRegular (mappedMode ? 7.0f : 10.0f));
        g.drawText (juce::String::charToString ((juce::juce_wchar) (mappedMode ? 0xF30D : 0xF00D)),
                    juce::Rectangle<float> (x, y + h - 29.0f, w, 29.0f), juce::Justification::centred, false);
    }
    else if (k.layer (3) && ! k.velocityMode && ! k.layer (11) && (! k.layer (7) || (k.layer (2) && ! isOver)))
    {
        juce::Path p;
        p.addRoundedRectangle (x + 1.0f, h - 13.0f, w - 2.0f, 7.0f, 1.0f, 1.0f, false, false, true, true);
        g.setColour (colour (kb (0x01)));
        g.fillPath (p);
    }

    if (! marked && k.layer (7) && k.velocityMode)
    {
        g.setColour (juce::Colours::white);
        g.setFont (getBoldFont (11.0f));
        g.drawText (juce::String (juce::roundToInt (k.velocity * 127.0f)),
                    juce::Rectangle<float> ((float) juce::roundToInt (x) + 1.0f, y, w - 2.0f, h - 10.0f),
                    juce::Justification::centredBottom, false);
    }
}

// While the view is hidden it returns before clearing any flag, so pending changes wait until it
// is visible again.
void Keyboard::timerCallback()
{
    if (! isVisibleOnDesktop (*this) || manager == nullptr)
        return;

    auto& keys = manager->getKeyState();
    // The flag is cleared before the scan: a request raised while the loop runs stays set and is
    // handled on the next tick.
    const bool check = shouldCheckState.exchange (false);
    const bool full = keys.needsRepaint();
    keys.setNeedsRepaint (false);

    for (int note = 0; note < 128; ++note)
    {
        // A key painted from a newer word than the timer took is painted again: it may have gone
        // back since, and then no change would show it.
        bool go = full || keys.hasKeyChanged (note) || std::exchange (drawnAhead[(size_t) note], false);
        if (check)
        {
            // A note counts as sounding when it is on in at least one channel of the mask.
            const bool sounding = (midiInChannelMask & keyboardState.getNoteMask (note)) != 0;
            if (sounding != keysCurrentlyDrawnDown[(size_t) note])
            {
                keysCurrentlyDrawnDown.set ((size_t) note, sounding);
                go = true;
            }
        }
        if (go)
        {
            // repaint() only queues the painting, so the snapshot is already taken when the
            // drawing method compares its word with it. The rectangle is rounded outwards to cover
            // keys with fractional edges.
            keys.takeKeySnapshot (note);
            repaint (getRectangleForKey (note).getSmallestIntegerContainer());
        }
    }
}

//==============================================================================
CarbonKeyboard::CarbonKeyboard (MidiKeyboardState& state, HarvexManager& m)
    : keyboard (state, 0, &m)
    , manager (m)
{
    addAndMakeVisible (keyboard);
    // The frame and the keys change only where a key does: a repaint of the panel copies them.
    setBufferedToImage (true);
    // The callback captures this and must not outlive the panel, so its subscription is held as a
    // member.
    scaleWatch = manager.getState().onChange (manager.getState().displayState.selectedScale, [this] { updateScale(); });
}

void CarbonKeyboard::updateScale()
{
    keyboard.selectedScale = manager.getSelectedScale();
    keyboard.setBounds (3, 4, getWidth() - 6, 102);
    // A new scale changes the look but not the size, and setting equal bounds repaints nothing, so
    // both components are invalidated explicitly.
    keyboard.repaint();
    repaint();
}

void CarbonKeyboard::resized()
{
    keyboard.setBounds (3, 4, getWidth() - 6, 102);
}

void CarbonKeyboard::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path frame;
    frame.addRoundedRectangle (1.0f, 0.0f, w - 2.0f, h, 8.0f);
    // The shadow falls outside the frame and must be drawn before the clip region below is set,
    // which would cut it off.
    ShadowCache::draw (
        g, frame,
        {juce::DropShadow (juce::Colours::white.overlaidWith (findColour (100).withAlpha ((juce::uint8) 0x12))
                               .withAlpha ((juce::uint8) 0x0A),
                           1, {-1, -1}),
         juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x1A), 1, {1, 1})});

    juce::Path clip;
    clip.addRoundedRectangle (1.0f, 0.0f, w - 2.0f, h, 4.0f);
    g.reduceClipRegion (clip);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 3.0f, 4.0f);
    g.setColour (findColour (colourIds::keyboardFrame));
    // Inset by 1 px from the fill before it, so that one remains visible as a faint light rim.
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 5.0f, 3.0f);
}

// Runs after the keyboard has painted, so the 3 px shades lie on top of the outermost keys. The
// right one sits at a fixed x from 816 to 819, which meets the keyboard's edge when the panel is
// 822 px wide: 3 + (822 - 6) = 819. A different width needs these numbers changed too.
void CarbonKeyboard::paintOverChildren (juce::Graphics& g)
{
    const auto dark = findColour (colourIds::keyboardFrameShade), clear = findColour (colourIds::keyboardFrameClear);
    g.setGradientFill (juce::ColourGradient (dark, 3.0f, 0.0f, clear, 6.0f, 0.0f, false));
    g.fillRect (3, 4, 3, 102);
    g.setGradientFill (juce::ColourGradient (clear, 816.0f, 0.0f, dark, 819.0f, 0.0f, false));
    g.fillRect (816, 4, 3, 102);
}

//==============================================================================
KeyboardUpDownButton::KeyboardUpDownButton (MidiKeyboard& k, bool down)
    : juce::Button (juce::String::charToString ((juce::juce_wchar) (down ? 0xF104 : 0xF105)))
    , keyboard (k)
    , movesDown (down)
{
}

void KeyboardUpDownButton::clicked()
{
    auto n = keyboard.getLowestVisibleKey();
    // Snaps to a multiple of 12 before moving on: from 40, down gives 36 and up gives 48; from 36,
    // down gives 24. At 0, down stays at 0 because -1 / 12 truncates to zero.
    n = movesDown ? (n - 1) / 12 : n / 12 + 1;
    keyboard.setLowestVisibleKey (n * 12);
}

bool KeyboardUpDownButton::canMove() const
{
    // Upwards the limit is tested before the step, so at 60 a move is still offered and asks for
    // 72.
    return movesDown ? keyboard.getRangeStart() < keyboard.getLowestVisibleKey() : keyboard.getLowestVisibleKey() < 64;
}

void KeyboardUpDownButton::paintButton (juce::Graphics& g, bool isOver, bool)
{
    g.setColour (findColour (isOver && canMove() ? colourIds::octaveButtonOver : colourIds::octaveButton));
    g.setFont (getIconFontLight (10.0f));
    // The text is the icon character the constructor passed as the button's name, so it needs the
    // icon font.
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

} // namespace harvex
