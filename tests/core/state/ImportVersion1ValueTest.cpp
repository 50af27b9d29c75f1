/*
 * Checks how a setting in a first-generation tree is copied into a CachedValue by section name,
 * item id and value type. legacyTree builds the source and adds a second section of the same name
 * that holds decoys, so a read from the wrong section turns up as a wrong value. Where a write is
 * expected, the target starts with a default unlike the expected result, so a skipped import can't
 * pass. The last test turns this round and expects the default to survive.
 */
#include "core/state/ImportVersion1Value.h"

#include <gtest/gtest.h>

using harvex::importVersion1Value;

namespace
{
// <HARVEX><section name="..."><item id="..." value="..."/></section></HARVEX>, as first-generation
// documents hold their settings.
juce::ValueTree legacyTree (std::initializer_list<std::pair<const char*, juce::var>> items)
{
    juce::ValueTree root ("HARVEX"), section ("section"), other ("section");
    section.setProperty ("name", "Settings", nullptr);
    other.setProperty ("name", "Settings", nullptr); // a later section of the same name is not read
    for (const auto& [id, value] : items)
    {
        juce::ValueTree item ("item");
        item.setProperty ("id", id, nullptr);
        // A void var makes an item without a value property. The item is still found, so this
        // differs from a missing item: it imports as false, 0 or empty text.
        if (! value.isVoid())
            item.setProperty ("value", value, nullptr);
        section.appendChild (item, nullptr);

        juce::ValueTree shadow ("item");
        shadow.setProperty ("id", id, nullptr);
        shadow.setProperty ("value", "shadow", nullptr);
        other.appendChild (shadow, nullptr);
    }
    root.appendChild (section, nullptr);
    root.appendChild (other, nullptr);
    return root;
}

struct BoolCase
{
    juce::var stored;
    bool expected;
};
} // namespace

class ImportVersion1Bool : public testing::TestWithParam<BoolCase>
{
};

TEST_P (ImportVersion1Bool, ReadsTheTextRule)
{
    const auto c = GetParam();
    juce::ValueTree target ("T");
    // The default is the opposite of the expected result, so the value can match only if the
    // import wrote it.
    juce::CachedValue<bool> value (target, "flag", nullptr, ! c.expected);
    importVersion1Value (legacyTree ({{"flag", c.stored}}), "Settings", "flag", value);
    EXPECT_EQ (value.get(), c.expected) << c.stored.toString();
    // A result of false must be stored too, not left to the default.
    EXPECT_TRUE (target.hasProperty ("flag"));
}

// A text is true when its leading integer isn't 0, as with "2", or when it reads true or yes with
// case and outer spaces ignored. Other text such as "abc" is false.
INSTANTIATE_TEST_SUITE_P (Table, ImportVersion1Bool,
                          testing::Values (BoolCase{"1", true}, BoolCase{"0", false}, BoolCase{"2", true},
                                           BoolCase{" TRUE ", true}, BoolCase{"yes", true}, BoolCase{"no", false},
                                           BoolCase{"abc", false}, BoolCase{juce::var(), false}, BoolCase{true, true}));

TEST (ImportVersion1Value, IntsAndTextsAndMissingValues)
{
    const auto tree = legacyTree ({{"width", "1200"}, {"prefix", "42abc"}, {"font", "Saira"}, {"empty", juce::var()}});
    juce::ValueTree target ("T");
    juce::CachedValue<int> width (target, "width", nullptr, 1), prefix (target, "prefix", nullptr, 1),
        emptyInt (target, "emptyInt", nullptr, 7);
    juce::CachedValue<juce::String> font (target, "font", nullptr, "x"), emptyText (target, "emptyText", nullptr, "x");

    importVersion1Value (tree, "Settings", "width", width);
    importVersion1Value (tree, "Settings", "prefix", prefix);
    // The item id "empty" and the property "emptyInt" needn't match: the CachedValue alone decides
    // where the result goes.
    importVersion1Value (tree, "Settings", "empty", emptyInt);
    importVersion1Value (tree, "Settings", "font", font);
    importVersion1Value (tree, "Settings", "empty", emptyText);
    EXPECT_EQ (width.get(), 1200);
    // Reading stops at the first character that isn't a digit, so "42abc" gives 42.
    EXPECT_EQ (prefix.get(), 42);
    EXPECT_EQ (emptyInt.get(), 0);
    EXPECT_EQ (font.get(), "Saira");
    EXPECT_EQ (emptyText.get(), "");
    EXPECT_FALSE (emptyText.isUsingDefault());
}

TEST (ImportVersion1Value, MissingSectionOrItemLeavesTheTargetAlone)
{
    const auto tree = legacyTree ({{"width", "1200"}});
    juce::ValueTree target ("T");
    juce::CachedValue<int> width (target, "width", nullptr, 5);

    // Four misses in turn: an unknown section, an unknown item, a section name in the wrong case
    // and an invalid tree.
    importVersion1Value (tree, "Display", "width", width);
    importVersion1Value (tree, "Settings", "height", width);
    importVersion1Value (tree, "settings", "width", width); // names compare exactly
    importVersion1Value (juce::ValueTree(), "Settings", "width", width);
    EXPECT_EQ (width.get(), 5);
    // The value alone could equal the default by chance; this shows that no property was written.
    EXPECT_TRUE (width.isUsingDefault());
}
