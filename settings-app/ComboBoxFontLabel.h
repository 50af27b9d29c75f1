#pragma once

#include "settings-app/ComboBoxCustomLabel.h"

/** A "Font" choice, previewed in its own family. */
class ComboBoxFontLabel : public ComboBoxCustomLabel<juce::String>
{
public:
    using ComboBoxCustomLabel::ComboBoxCustomLabel;

    // The offset already holds the current family's adjustment, so after clamping the previews
    // follow the family in use, not the "Font Size" setting.
    juce::Font getItemFont() const override
    {
        return HarvexCoreLookAndFeel::makeRegularFont (14.0f, manager->getLookAndFeel().fontSizeOffset, value);
    }
};
