#pragma once

#include "ui/menus/Expressions.h"
#include "ui/menus/LiveSettingsBlock.h"

namespace harvex
{

/** The header's one-line expressions block: pattern, the play mode for phrase-like sets, and resolution. It follows its
 * properties itself, as the full block does. */
class LiveSettingsExp : public LiveSettingsBlock<Expressions>
{
public:
    explicit LiveSettingsExp (HarvexManager& manager);

    void resized() override;
    void propertyChanged (const juce::Identifier& property) override { Expressions::propertyChanged (property); }
    /** The play mode shows only for phrases, bass and melody. */
    void updateStyleSelectors() override;

    /** Phrases, bass and melody sets make room for the play mode between pattern and resolution. */
    bool usesPhraseLayout() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsExp)
};

} // namespace harvex
