/*
 * Lays out and runs a clickable ring of twelve major and twelve minor keys. createKeyButtons and
 * rebuildKeyButtons both discard the old buttons, make a new set through buildButtons and finish
 * with resized, which places them. A click goes to setSelectedKey, which records key and mode,
 * updates the toggle states and then tells the host. A button's index in its vector is its pitch
 * class, and both layout and lookups depend on that.
 */
#include "ui/explorer/CircleOfFifths.h"

#include "core/HarvexManager.h"
#include "theory/ChordSpelling.h"
#include "theory/ScaleLookups.h"
#include "ui/shell/kit/Fonts.h"

#include <cmath>

namespace harvex
{

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr int centre = CircleOfFifths::size / 2;
    constexpr int keyCount = 12;

    // alwaysOnKey is more than a style: setSelectedKey tests for it to decide which button must
    // stay lit.
    const juce::String orangeKey ("nobackgroundorange"), alwaysOnKey ("nobackgroundalwayson");
} // namespace

CO5Button::CO5Button (int keyIndexToUse)
    : HarvexButton ({})
    , keyIndex (keyIndexToUse)
{
}

//==============================================================================
CircleOfFifths::CircleOfFifths (HarvexManager& managerToUse)
    : manager (managerToUse)
{
}

CircleOfFifths::~CircleOfFifths()
{
    deleteButtons();
}

juce::Rectangle<int> CircleOfFifths::getButtonBounds (int pitchClass, bool minor)
{
    const auto step = 360 / keyCount;
    // Multiplying by 7 turns semitones into steps of a fifth: G is 7, 49 % 12 = 1, one step
    // clockwise from C. A minor key shifts by 21, three semitones' worth, to land on its relative
    // major: A is 9, (21 + 63) % 12 = 0, under C.
    const auto position = minor ? (21 + 7 * pitchClass) % keyCount : (7 * pitchClass) % keyCount;
    const auto angle = position * step * pi / 180.0;
    const auto radius = (double) (minor ? minorRadius : majorRadius);
    const auto half = buttonSize / 2;
    // Truncation toward zero, as the positions were laid out.
    const auto dx = (int) (std::sin (angle) * radius);
    const auto dy = (int) (std::cos (angle) * radius);
    // Screen y grows downward, so dy is subtracted. For C major dx is 0 and dy is 73, giving x =
    // 86 - 13 = 73 and y = 86 - 13 - 73 = 0, flush with the top edge.
    return {centre + dx - half, centre - half - dy, buttonSize, buttonSize};
}

juce::String CircleOfFifths::getKeyLabel (int pitchClass, const ScalePtr& scale)
{
    if (scale == nullptr)
    {
        const auto note = getNoteForPitchClass (pitchClass);
        return note != nullptr ? note->getSharpSpelledName() : juce::String();
    }

    return getPitchClassNameInScale (pitchClass, scale);
}

void CircleOfFifths::deleteButtons()
{
    // The parent's child list holds raw pointers, so buttons leave it while still alive; clearing
    // the vectors then destroys them. Pointers got earlier from getMajorButton or getMinorButton
    // dangle after this.
    for (auto& b : majorButtons)
        removeChildComponent (b.get());
    for (auto& b : minorButtons)
        removeChildComponent (b.get());

    majorButtons.clear();
    minorButtons.clear();
}

void CircleOfFifths::buildButtons (bool spellForScale)
{
    deleteButtons();
    // The scale stays null when there is no current one, and getKeyLabel then falls back to sharp
    // names.
    const auto scale = spellForScale ? manager.getHarmonyEngine().getCurrentScale() : ScalePtr();

    for (int pc = 0; pc < keyCount; ++pc)
    {
        // The explorer's keys read as the destination they select is written.
        const auto label = spellForScale ? getKeyLabel (pc, scale) : writeKeyRoot (pc, false);
        // In the scale's spelling both rings share one label; otherwise the root is asked for once
        // per mode, as a major and a minor key on the same pitch can be written differently.
        const auto minorLabel = spellForScale ? label : writeKeyRoot (pc, true);

        auto major = std::make_unique<CO5Button> (pc);
        major->styleKey = orangeKey;
        major->setButtonText (label);
        major->setTooltip ("Select Major Scale");
        // pc is captured by value because the loop variable is gone by the time of a click.
        major->onClick = [this, pc] { setSelectedKey (pc, "major"); };

        auto minor = std::make_unique<CO5Button> (pc);
        minor->styleKey = orangeKey;
        minor->setButtonText (minorLabel + "m");
        minor->font = getRegularFont (10.0f);
        minor->setTooltip ("Select Minor Scale");
        minor->onClick = [this, pc] { setSelectedKey (pc, "minor"); };

        addAndMakeVisible (major.get());
        addAndMakeVisible (minor.get());
        majorButtons.push_back (std::move (major));
        minorButtons.push_back (std::move (minor));
    }
}

void CircleOfFifths::createKeyButtons()
{
    buildButtons (true);
    // Rebuilding leaves the circle's own size unchanged, so JUCE would not call this, and the new
    // buttons would keep empty bounds.
    resized();
}

void CircleOfFifths::rebuildKeyButtons()
{
    buildButtons (false);

    if (const auto current = manager.getHarmonyEngine().getCurrentScale())
    {
        const auto root = current->getRootNote();

        if (root != nullptr && root->pitchClass >= 0 && root->pitchClass < keyCount)
        {
            const auto minor = current->isMinor();
            auto& lit = minor ? minorButtons[(size_t) root->pitchClass] : majorButtons[(size_t) root->pitchClass];
            // The style must be set before setSelectedKey runs below, or that call would switch
            // this key off again.
            lit->styleKey = alwaysOnKey;
            lit->setToggleState (true, juce::dontSendNotification);
        }
    }

    if (const auto destination = getScaleById (manager.getState().modulationState.destinationScaleId.get()))
        if (const auto root = destination->getRootNote(); root != nullptr && root->pitchClass >= 0)
        {
            // A destination of another type may write its root otherwise: its key reads the same.
            const auto minor = destination->isMinor();
            auto& key = minor ? minorButtons[(size_t) root->pitchClass] : majorButtons[(size_t) root->pitchClass];
            key->setButtonText (destination->getRootSpelling() + (minor ? "m" : ""));
            // This also fires onKeySelected, so a rebuild with a destination notifies the host
            // just as a click does.
            setSelectedKey (root->pitchClass, minor ? "minor" : "major");
        }

    resized();
}

void CircleOfFifths::setSelectedKey (int key, const juce::String& mode)
{
    selectedKey = key;
    selectedMode = mode;

    const auto update = [key, &mode] (std::vector<std::unique_ptr<CO5Button>>& buttons, const char* buttonsMode)
    {
        for (auto& b : buttons)
        {
            // Key -1 matches no button, so clearing the selection switches off every key except
            // the one styled to stay on.
            if (b->keyIndex == key && mode == buttonsMode)
                b->setToggleState (true, juce::dontSendNotification);
            else if (b->styleKey != alwaysOnKey)
                b->setToggleState (false, juce::dontSendNotification);
        }
    };

    update (majorButtons, "major");
    update (minorButtons, "minor");

    // Called last so that the host reads the new key and mode; it fires for a repeated or cleared
    // selection too.
    if (onKeySelected)
        onKeySelected();
}

//==============================================================================
void CircleOfFifths::paint (juce::Graphics& g)
{
    const auto disc = [] (int diameter)
    {
        const auto r = diameter / 2.0f;
        return juce::Rectangle<float> ((float) centre - r, (float) centre - r, (float) diameter, (float) diameter);
    };

    const auto dark = findColour (0);
    const auto line = findColour (260);

    if (filledDisc)
    {
        g.setColour (dark.withAlpha ((juce::uint8) 0x33));
        g.fillEllipse (disc (size));
    }
    else
    {
        g.setColour (dark.withAlpha ((juce::uint8) 0x1a));
        // The disc is as wide as the component, so half a pixel is taken off to keep the one-pixel
        // stroke inside the bounds.
        g.drawEllipse (disc (size).reduced (0.5f), 1.0f);
    }

    g.setColour (line.withAlpha ((juce::uint8) 0x99));
    g.drawEllipse (disc (middleDiameter), 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0d));
    g.fillEllipse (disc (middleDiameter));

    g.setColour (line.withAlpha ((juce::uint8) 0x4c));
    g.drawEllipse (disc (innerDiameter), 1.0f);
    g.setColour (dark.withAlpha ((juce::uint8) 0x26));
    g.fillEllipse (disc (innerDiameter));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    g.setFont (getRegularFont (10.0f));
    // The three text boxes stack without gaps, from y 63 to 76, 95 and 108, around the centre at
    // 86.
    g.drawText ("CIRCLE", 57, 63, 59, 13, juce::Justification::centredBottom, false);
    g.drawText ("OF", 57, 76, 59, 19, juce::Justification::centred, false);
    g.drawText ("FIFTHS", 57, 95, 59, 13, juce::Justification::centredTop, false);
}

void CircleOfFifths::resized()
{
    for (size_t pc = 0; pc < majorButtons.size(); ++pc)
        majorButtons[pc]->setBounds (getButtonBounds ((int) pc, false));

    for (size_t pc = 0; pc < minorButtons.size(); ++pc)
        minorButtons[pc]->setBounds (getButtonBounds ((int) pc, true));
}

} // namespace harvex
