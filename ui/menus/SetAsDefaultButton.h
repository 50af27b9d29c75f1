#pragma once

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexComponent.h"

#include <type_traits>
#include <vector>

namespace harvex
{

/** One session property and the global setting that holds its default. */
template <typename T>
struct SettingBinding
{
    harvex_settings_data::SettingData<T>* setting = nullptr;
    juce::Identifier treeType;
    juce::Identifier property;
};

/**
    The "DEFAULT" / "SET AS DEFAULT" button of a setting row. It reads "DEFAULT" while every bound
    session property equals its stored global setting, and a click stores the session's values as
    the new defaults. A property the session never set reads its default and counts as equal.

    The label follows only the watched session properties: a change of the global settings alone
    (another instance, the settings program) is seen at the next session change or click.
*/
template <typename T>
class SetAsDefaultButton : public HarvexComponent
{
public:
    static_assert (std::is_same_v<T, juce::String> || std::is_same_v<T, float> || std::is_same_v<T, int> ||
                       std::is_same_v<T, bool>,
                   "settings hold texts, floats, ints or bools");

    using Binding = SettingBinding<T>;

    static constexpr const char* defaultText = "DEFAULT";
    static constexpr const char* setAsDefaultText = "SET AS DEFAULT";

    template <typename Cached>
    SetAsDefaultButton (HarvexManager* m, harvex_settings_data::SettingData<T>& setting, Cached& property)
        : SetAsDefaultButton (
              m, std::vector<Binding>{{&setting, property.getValueTree().getType(), property.getPropertyID()}})
    {
    }

    SetAsDefaultButton (HarvexManager* m, std::vector<Binding> list)
        : HarvexComponent (m, subscriptionsOf (list))
        , bindings (std::move (list))
    {
        button.font = getRegularFont (10.0f);
        button.onClick = [this, copy = bindings] { storeAsDefault (copy); };
        refreshLabel();
        addAndMakeVisible (button);
    }

    //==============================================================================
    void resized() override { button.setBounds (getLocalBounds()); }
    void paint (juce::Graphics&) override {}
    void propertyChanged (const juce::Identifier&) override { refreshLabel(); }

    /** True while every bound session value equals its stored default. */
    bool sessionEqualsDefaults() const
    {
        for (const auto& b : bindings)
        {
            const auto tree = treeOf (b);

            if (! tree.isValid() || ! tree.hasProperty (b.property))
                continue;

            if (! (b.setting->getValue (*manager) == sessionValue (tree[b.property])))
                return false;
        }

        return true;
    }

    void refreshLabel()
    {
        const auto equal = sessionEqualsDefaults();
        button.overrideTextColour = equal ? findColour (100) : juce::Colour (0x59ffffff);

        const juce::String text (equal ? defaultText : setAsDefaultText);

        if (button.getButtonText() != text)
        {
            button.setButtonText (text);
            button.repaint();
        }
    }

    /** Writes each set session value to its setting, makes the settings the session's new defaults
        and refreshes the label. */
    void storeAsDefault (const std::vector<Binding>& list)
    {
        for (const auto& b : list)
        {
            const auto tree = treeOf (b);

            if (tree.isValid() && tree.hasProperty (b.property))
                b.setting->setValue (*manager, tree[b.property].toString(), true);
        }

        manager->applyDefaultSettings (false);
        refreshLabel();
    }

    const std::vector<Binding>& getBindings() const noexcept { return bindings; }

    HarvexButton button{"nobackground"};

private:
    static std::vector<Subscription> subscriptionsOf (const std::vector<Binding>& list)
    {
        std::vector<Subscription> pairs;

        for (const auto& b : list)
            pairs.emplace_back (b.treeType, b.property);

        return pairs;
    }

    juce::ValueTree treeOf (const Binding& b) const
    {
        return manager != nullptr ? manager->getState().rootTree.getChildWithName (b.treeType) : juce::ValueTree();
    }

    static T sessionValue (const juce::var& v)
    {
        if constexpr (std::is_same_v<T, float>)
            return (float) (double) v;
        else if constexpr (std::is_same_v<T, bool>)
            return (bool) v;
        else if constexpr (std::is_same_v<T, int>)
            return (int) v;
        else
            return v.toString();
    }

    std::vector<Binding> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetAsDefaultButton)
};

} // namespace harvex
