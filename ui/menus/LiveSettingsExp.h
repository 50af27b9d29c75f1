#pragma once

#include "ui/menus/Expressions.h"

namespace harvex
{

/** The header's one-line expressions block: pattern, the play mode for phrase-like sets, and resolution. It follows its
 * properties itself, as the full block does. */
class LiveSettingsExp : public Expressions
{
public:
    explicit LiveSettingsExp (HarvexManager& manager);

    /** Full alpha when active, else dimmed; turning active under the pointer opens its menu. */
    void setActive (bool active);
    bool isActive() const noexcept { return active; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    /** The play mode shows only for phrases, bass and melody. */
    void updateStyleSelectors() override;

    /** Phrases, bass and melody sets make room for the play mode between pattern and resolution. */
    bool usesPhraseLayout() const;

private:
    // True at first, so that the refresh run while the editor opens drops no menu open.
    bool active = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsExp)
};

} // namespace harvex
