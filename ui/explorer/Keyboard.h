#pragma once

#include "ui/explorer/MidiKeyboard.h"

#include <array>
#include <memory>

namespace harvex
{

class Scale;

/** What the drawing of one key reads: its key-layer word and the keyboard's modes. */
struct KeyLook
{
    juce::uint32 word = 0;
    bool down = false, over = false, editing = false, velocityMode = false, hasScale = false;
    float velocity = 0.0f;

    bool layer (int n) const noexcept { return (word >> n) & 1u; }
    bool lit() const noexcept { return over || layer (2); }
    bool inScale() const noexcept { return layer (3) || ! hasScale; }
};

/** The fill of a white or black key from its layers; colour reads a component colour by id,
    or a palette colour by small id (110 the velocity tint, 120 the key-switch tint). */
juce::Colour whiteKeyFill (const KeyLook& key, const std::function<juce::Colour (int)>& colour);
juce::Colour blackKeyFill (const KeyLook& key, const std::function<juce::Colour (int)>& colour);

/** The panel's piano: every key drawn from the key layers, the keys lock and the selected scale. */
class Keyboard : public MidiKeyboard
{
public:
    Keyboard (MidiKeyboardState& state, int keyboardOrientation, HarvexManager* manager);

    /** Empty for black keys; the sharp name, with the octave only on C (middle C reads "C3"). */
    static juce::String getKeyLabel (int note);

    std::shared_ptr<Scale> selectedScale;

    void timerCallback() override;

    KeyLook lookOf (int note, bool isDown, bool isOver) const;

protected:
    void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour fillColour) override;
    void drawUpDownButton (juce::Graphics&, int, int, bool, bool, bool) override {}

private:
    /** The keys lock's mode while the lock is on, else 0. */
    int lockMode() const;
    /** The mark of a white key the keys lock diverts, by lock mode. */
    void drawLockMark (int note, juce::Graphics&, juce::Rectangle<float> area, const KeyLook&, int mode,
                       juce::Colour textColour);

    juce::Colour colour (int id) const;
    std::map<int, juce::Colour> colours;

    /** Marks a key painted from a word or a sounding state other than the ones its timer last
        took: they changed between the timer's look and the paint, and may change back before the
        next look. */
    void noteDrawnFrom (int note, juce::uint32 word, bool isDown);
    std::array<bool, 128> drawnAhead{};
};

/** The framed holder of the panel's keyboard; keeps it on the selected scale. */
class CarbonKeyboard : public juce::Component
{
public:
    CarbonKeyboard (MidiKeyboardState& state, HarvexManager& manager);

    void updateScale();
    void resized() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    Keyboard keyboard;

private:
    HarvexManager& manager;
    SubscriptionHandle scaleWatch;
};

/** The panel's octave buttons. */
class KeyboardUpDownButton : public juce::Button
{
public:
    KeyboardUpDownButton (MidiKeyboard& keyboard, bool movesDown);
    using juce::Button::clicked;
    void clicked() override;
    bool canMove() const;
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    MidiKeyboard& keyboard;
    const bool movesDown;
};

} // namespace harvex
