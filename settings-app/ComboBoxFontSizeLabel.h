#pragma once

#include "settings-app/ComboBoxCustomLabel.h"

/** A "Font Size" choice, previewed at its own size in the current family. */
class ComboBoxFontSizeLabel : public ComboBoxCustomLabel<float>
{
public:
    using ComboBoxCustomLabel::ComboBoxCustomLabel;

    juce::Font getItemFont() const override
    {
        return HarvexCoreLookAndFeel::makeRegularFont (14.0f, value, manager->getLookAndFeel().fontName);
    }
};
