/*
 * Checks how saved states of older versions are brought up to version 2.2.0, and how numbers,
 * flags and version texts are parsed along the way. The conversion tests build an XML state around
 * a version text, let convertToCurrentVersion change it in place and read the attributes back from
 * the same tree. Expected uuids come from the expression profile table itself, so one test pins
 * the table's size and sample rows with literals.
 */
#include "core/StateVersionConversions.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using harvex::StateVersionConversions;

namespace
{
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto xml = juce::parseXML (text);
    EXPECT_NE (xml, nullptr) << text;
    return xml;
}

// Gives the uuid as 32 digits without dashes, the form the converted attributes hold. A number
// without a row gives an empty text.
juce::String tableEntry (int profile)
{
    const auto table = StateVersionConversions::getExpressionProfileTable();
    const auto found = table.find (profile);
    return found != table.end() ? found->second.toDashedString().removeCharacters ("-") : juce::String();
}

// A small state of the given version: an expression profile, the articulation panel, the trigger
// record and a progression of two patterns.
juce::String fixture (const juce::String& version)
{
    // The ids probe the edges of the lookup: 2 has a row, 0 lies before the first, 199 just past
    // the last, and two slots have none. Mode 4 stands in both patterns to show whether group
    // numbers carry over.
    return "<HarvexState><InfoState versionNumber=\"" + version +
           "\"/><DisplayState selectedArticulationPanel=\"3\"/><TriggerState/>"
           "<ExpressionState expressionProfileId=\"5\" isExpressionOn=\" 1\"/>"
           "<ProgressionContent>"
           "<ProgressionPattern><ProgressionSlot playbackPerformanceMode=\"4\" expressionId=\"2\"/>"
           "<ProgressionSlot playbackPerformanceMode=\"2\"/><ProgressionSlot expressionId=\"0\"/></ProgressionPattern>"
           "<ProgressionPattern><ProgressionSlot playbackPerformanceMode=\"4\" expressionId=\"199\"/>"
           "<ProgressionSlot playbackPerformanceMode=\"1\"/></ProgressionPattern>"
           "</ProgressionContent></HarvexState>";
}

// Flattens the patterns into one list in document order, which the tests index by. The pointers
// belong to the state and die with it.
std::vector<juce::XmlElement*> slotsOf (juce::XmlElement& state)
{
    std::vector<juce::XmlElement*> slots;
    for (auto* pattern : state.getChildByName ("ProgressionContent")->getChildIterator())
        for (auto* slot : pattern->getChildIterator())
            slots.push_back (slot);
    return slots;
}
} // namespace

TEST (StateVersionConversions, TableHasItsRowsAndNamesNoSetTwice)
{
    const auto table = StateVersionConversions::getExpressionProfileTable();
    ASSERT_EQ (table.size(), 198u);
    // With 198 rows, a first key of 1 and a last key of 198 leave no room for a gap in the
    // numbering.
    EXPECT_EQ (table.begin()->first, 1);
    EXPECT_EQ (table.rbegin()->first, 198);
    EXPECT_EQ (tableEntry (1), "69a50343283f4a0a8ee85c78739d9f40");
    EXPECT_EQ (tableEntry (2), "6cdaaeaa81d84ba68907efd8ebfe4846");
    EXPECT_EQ (tableEntry (198), "bab17e0c3d93436098875029584f7997");

    std::set<juce::String> distinct;
    for (const auto& [profile, uuid] : table)
    {
        EXPECT_FALSE (uuid.isNull()) << profile;
        distinct.insert (uuid.toString());
    }
    EXPECT_EQ (distinct.size(), 198u);
}

struct ChainCase
{
    const char* version;
    bool expressionConversion;
    bool groupingConversion;
};

class ConversionChain : public testing::TestWithParam<ChainCase>
{
};

TEST_P (ConversionChain, RunsTheConversionsItsVersionCallsFor)
{
    const auto c = GetParam();
    auto state = parse (fixture (c.version));
    StateVersionConversions::convertToCurrentVersion (*state);

    // Written even when no conversion ran, as for an empty version or 3.0.
    EXPECT_EQ (state->getChildByName ("InfoState")->getStringAttribute ("versionNumber"), "2.2.0");

    auto* expression = state->getChildByName ("ExpressionState");
    EXPECT_EQ (expression->hasAttribute ("expressionSetUuid"), c.expressionConversion);
    EXPECT_EQ (expression->hasAttribute ("expressionProfileId"), ! c.expressionConversion);

    auto* trigger = state->getChildByName ("TriggerState");
    // getStringAttribute gives an empty text for a missing attribute, so the empty case means that
    // nothing was added.
    EXPECT_EQ (trigger->getStringAttribute ("groupPlaybackBehaviour"), c.groupingConversion ? "3" : "");
    EXPECT_EQ (slotsOf (*state).front()->hasAttribute ("groupId"), c.groupingConversion);
}

// Versions sort as text, not as numbers. 2.2.0a10 is still converted because its 1 sorts before
// the 8 of 2.2.0a8, while 2.2.0a9 sorts after it and is left alone. The expression conversion
// still runs for 2.1.0a3 but no longer for 2.1.0b3.
INSTANTIATE_TEST_SUITE_P (Versions, ConversionChain,
                          testing::Values (ChainCase{"2.0.1", true, true}, ChainCase{"2.0", true, true},
                                           ChainCase{"2.1.0a3", true, true}, ChainCase{"2.1.0b3", false, true},
                                           ChainCase{"2.1.0", false, true}, ChainCase{"2.1.1", false, true},
                                           ChainCase{"2.2.0a8", false, true}, ChainCase{"2.2.0a10", false, true},
                                           ChainCase{"2.2.0a9", false, false}, ChainCase{"2.2.0", false, false},
                                           ChainCase{"", false, false}, ChainCase{"3.0", false, false}));

TEST (StateVersionConversions, ExpressionProfilesBecomeSetsAndSlotsGetTheirGroups)
{
    auto state = parse (fixture ("2.0.1"));
    StateVersionConversions::convertToCurrentVersion (*state);

    auto* expression = state->getChildByName ("ExpressionState");
    EXPECT_EQ (expression->getStringAttribute ("expressionSetUuid"), tableEntry (5));
    EXPECT_EQ (state->getChildByName ("DisplayState")->getStringAttribute ("selectedArticulationPanel"), "1");

    const juce::String zeros ("00000000000000000000000000000000");
    const auto slots = slotsOf (*state);
    ASSERT_EQ (slots.size(), 5u);

    // Performance modes 4, 2, absent, 4, 1 in document order.
    const char* groups[] = {"1", "2", "3", "1", "4"};
    // Groups are numbered by first appearance across both patterns: mode 4 gets 1, mode 2 gets 2,
    // no mode gets 3, the second 4 reuses 1, and mode 1 gets 4. For the uuids, a missing
    // expressionId counts as 1, while 0 and 199 have no row and give zeros.
    const juce::String uuids[] = {tableEntry (2), tableEntry (1), zeros, zeros, tableEntry (1)};
    for (size_t i = 0; i < slots.size(); ++i)
    {
        EXPECT_EQ (slots[i]->getStringAttribute ("groupId"), groups[i]) << i;
        EXPECT_EQ (slots[i]->getStringAttribute ("groupPlaybackBehaviour"), "3") << i;
        EXPECT_EQ (slots[i]->getStringAttribute ("expressionSetUuid"), uuids[i]) << i;
        EXPECT_FALSE (slots[i]->hasAttribute ("expressionId")) << i;
    }
}

TEST (StateVersionConversions, MissingPartsArePassedOver)
{
    // No DisplayState to switch the panel in, no profile number (counts as 1), another tag.
    auto state = parse ("<harvexstate><InfoState versionNumber=\"2.0\"/>"
                        "<ExpressionState isExpressionOn=\"yes\"/></harvexstate>");
    // The root tag is matched without regard to case, so harvexstate is converted like
    // HarvexState.
    StateVersionConversions::convertToCurrentVersion (*state);
    EXPECT_EQ (state->getChildByName ("ExpressionState")->getStringAttribute ("expressionSetUuid"), tableEntry (1));
    EXPECT_EQ (state->getChildByName ("DisplayState"), nullptr);

    auto other = parse ("<Other><InfoState versionNumber=\"2.0\"/><ExpressionState/></Other>");
    // Neither the single step nor the whole chain may touch a foreign root, so even its version
    // stays at 2.0.
    StateVersionConversions::convertState20To210 (*other);
    StateVersionConversions::convertToCurrentVersion (*other);
    EXPECT_FALSE (other->getChildByName ("ExpressionState")->hasAttribute ("expressionSetUuid"));
    EXPECT_EQ (other->getChildByName ("InfoState")->getStringAttribute ("versionNumber"), "2.0");
}

TEST (StateVersionConversions, NumbersAndVersionTexts)
{
    // Leading blanks and one sign are passed, and reading stops at the first character that is no
    // digit, so "  12abc" gives 12. A blank after the sign leaves no digits and gives 0. Numbers
    // too large for an int stop at its limits instead of wrapping.
    const std::pair<const char*, int> numbers[] = {{"5", 5},
                                                   {"  12abc", 12},
                                                   {"-3", -3},
                                                   {"+7", 7},
                                                   {"abc", 0},
                                                   {"", 0},
                                                   {"- 4", 0},
                                                   {"99999999999999", std::numeric_limits<int>::max()},
                                                   {"-99999999999999", std::numeric_limits<int>::min()}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ (StateVersionConversions::parseLeadingInt (text), value) << text;

    EXPECT_TRUE (StateVersionConversions::parseLeadingBool (" true"));
    EXPECT_TRUE (StateVersionConversions::parseLeadingBool ("Y"));
    EXPECT_FALSE (StateVersionConversions::parseLeadingBool ("0"));
    EXPECT_FALSE (StateVersionConversions::parseLeadingBool (""));

    // Compared character by character: 1 comes before 8, so a10 does not sort after a8. A longer
    // text sorts after its own beginning, equal texts do not sort after each other, and "/" is the
    // character just before "0".
    EXPECT_FALSE (StateVersionConversions::sortsAfter ("2.2.0a10", "2.2.0a8"));
    EXPECT_TRUE (StateVersionConversions::sortsAfter ("2.2.0a9", "2.2.0a8"));
    EXPECT_TRUE (StateVersionConversions::sortsAfter ("2.2.0a", "2.2.0"));
    EXPECT_FALSE (StateVersionConversions::sortsAfter ("0", "0"));
    EXPECT_FALSE (StateVersionConversions::sortsAfter ("", "0"));
    EXPECT_FALSE (StateVersionConversions::sortsAfter ("/", "0"));
}
