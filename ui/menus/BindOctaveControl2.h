#pragma once

#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/** One of the binding block's two octave buttons: a bare plus or minus glyph, lit while the block
    it sits in binds. */
class BindOctaveControl2 : public HarvexButton
{
public:
    explicit BindOctaveControl2 (juce::juce_wchar glyph);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BindOctaveControl2)
};

} // namespace harvex
