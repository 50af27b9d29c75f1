#pragma once

#include "theory/Scale.h"
#include "ui/shell/kit/HarvexButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;

/** One key of the circle: a button that knows its pitch class and takes its style from the circle. */
class CO5Button : public HarvexButton
{
public:
    explicit CO5Button (int keyIndex);

    const int keyIndex;
};

/**
    A key picker drawn as the circle of fifths: the twelve major keys on the outer ring and their
    relative minors inside them, around the words "CIRCLE OF FIFTHS". A click selects a key and a
    mode and tells the host through onKeySelected; what the selection means is the host's business.
    All positions are fixed pixels in a 172 x 172 component. Message thread.
*/
class CircleOfFifths : public juce::Component
{
public:
    explicit CircleOfFifths (HarvexManager& manager);
    ~CircleOfFifths() override;

    static constexpr int size = 172, buttonSize = 26, majorRadius = 73, minorRadius = 46;
    static constexpr int innerDiameter = 66, middleDiameter = 118;

    /** The bounds of a key's button: majors clockwise by fifths from C at the top, each minor
        directly inside its relative major. */
    static juce::Rectangle<int> getButtonBounds (int pitchClass, bool minor);

    /** A key's label in the editor's circle: as the scale writes the pitch class (its own
        spelling, or its chromatic degree's); without a scale a black key's sharp spelling. */
    static juce::String getKeyLabel (int pitchClass, const ScalePtr& scale);

    /** Buttons spelled for the current scale, no key marked (the chord editor's circle). */
    void createKeyButtons();

    /** Buttons labelled as the major or minor destination of each key is written (the destination
        scale's own key as it is written), the current scale's key lit for good and the destination
        scale's key selected (the explorer's circles). */
    void rebuildKeyButtons();

    void setSelectedKey (int key, const juce::String& mode);
    void clearSelection() { setSelectedKey (-1, "major"); }
    int getSelectedKey() const noexcept { return selectedKey; }
    const juce::String& getSelectedMode() const noexcept { return selectedMode; }

    /** Draws the outer disc as an outline only (for a host that paints the disc behind it). */
    void setOutlineOnly() { filledDisc = false; }
    bool isFilledDisc() const noexcept { return filledDisc; }

    CO5Button* getMajorButton (int pitchClass) const { return majorButtons[(size_t) pitchClass].get(); }
    CO5Button* getMinorButton (int pitchClass) const { return minorButtons[(size_t) pitchClass].get(); }
    int getNumButtons() const noexcept { return (int) (majorButtons.size() + minorButtons.size()); }

    std::function<void()> onKeySelected;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buildButtons (bool spellForScale);
    void deleteButtons();

    HarvexManager& manager;
    int selectedKey = -1;
    juce::String selectedMode{"major"};
    std::vector<std::unique_ptr<CO5Button>> majorButtons, minorButtons;
    bool filledDisc = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleOfFifths)
};

} // namespace harvex
