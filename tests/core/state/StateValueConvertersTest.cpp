/*
 * Checks how identifiers, number lists and playable items are read from stored vars and written
 * back as text. Most cases are rows of a table: reread converts a stored var to its type and back,
 * so the text that comes out shows what the reader understood, including from damaged input.
 * Separate tests cover what a round trip through text can't show, such as the type of the written
 * var, element order in comparisons and the loss of minus signs.
 */
#include "core/state/StateValueConverters.h"

#include <gtest/gtest.h>

namespace
{
// Reads a stored text as the given type and writes it back, which shows what the text read as.
juce::String reread (const std::string& type, const juce::var& stored)
{
    // The type is chosen by name because the conversions are template specialisations, while a
    // table row has to carry it as plain data.
    if (type == "Uuid")
        return juce::VariantConverter<juce::Uuid>::toVar (juce::VariantConverter<juce::Uuid>::fromVar (stored));
    if (type == "ScaleId")
        return juce::VariantConverter<harvex::ScaleId>::toVar (
            juce::VariantConverter<harvex::ScaleId>::fromVar (stored));
    if (type == "IntList")
        return juce::VariantConverter<IntList>::toVar (juce::VariantConverter<IntList>::fromVar (stored));
    if (type == "IntVectorList")
        return juce::VariantConverter<IntVectorList>::toVar (juce::VariantConverter<IntVectorList>::fromVar (stored));
    // A misspelt type name in a row fails the test here instead of passing on an empty result.
    ADD_FAILURE() << "no type " << type;
    return {};
}

const juce::String zeros (int n)
{
    return juce::String::repeatedString ("0", n);
}

struct ConversionCase
{
    std::string type;
    juce::var stored;
    juce::String readsAs;
};

// Two 32-digit ids joined by a comma; a scale id needs both halves to be non-zero to read back as
// anything but empty text.
const char* const cMajor = "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451";

std::vector<ConversionCase> conversionCases()
{
    // Uuid text is normalised to 32 lower-case digits: dashes go, short input is filled with zeros
    // on the right, and input with no hex digits gives all zeros.
    std::vector<ConversionCase> cases{
        {"Uuid", "69a50343283f4a0a8ee85c78739d9f40", "69a50343283f4a0a8ee85c78739d9f40"},
        {"Uuid", "69A50343-283F-4A0A-8EE8-5C78739D9F40", "69a50343283f4a0a8ee85c78739d9f40"},
        {"Uuid", "", zeros (32)},
        {"Uuid", juce::var(), zeros (32)},
        {"Uuid", "12345678", "12345678" + zeros (24)},
        {"Uuid", "{}-- !", zeros (32)},
        {"ScaleId", cMajor, cMajor},
        {"ScaleId", "", ""},
        {"ScaleId", "ad72b5cb571e401ba882a686c8bdaec6", ""}, // no comma: type half zero, a null id
        {"ScaleId", "ad72b5cb571e401ba882a686c8bdaec6," + zeros (32), ""},
        {"ScaleId", zeros (32) + ",92345c1c9f7049c7b65fbd1f80e30451", ""},
    };

    // Both list types share one text form.
    const std::vector<std::pair<juce::var, juce::String>> lists{
        {"", ""},
        {juce::var(), ""},
        {"60-64-67", "60-64-67"},
        {"5", "5"},
        {5, "5"},
        {"1--2", "1-0-2"},
        {"60--67", "60-0-67"},
        {"-5", "0-5"},
        {"-3", "0-3"},
        {"3-", "3"},
        {"1-2-", "1-2"},
        {"60-64-", "60-64"},
        {" 7-x-9a", "7-0-9"},
        {"12-x-7", "12-0-7"},
        {"+4- 8", "4-8"},
        {"99999999999-1", "2147483647-1"},
        {"-", "0"},
    };
    // Runs the 17 list rows once per type, which gives 34 cases and holds both readers to the same
    // rules. An empty piece before a dash reads as 0 but one after the last dash is dropped, so
    // "1--2" gives 1, 0, 2 while "3-" gives 3 alone.
    for (const auto* type : {"IntList", "IntVectorList"})
        for (const auto& [stored, readsAs] : lists)
            cases.push_back ({type, stored, readsAs});

    return cases;
}
} // namespace

class StateValueConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P (StateValueConversion, StoredTextReadsAsExpected)
{
    const auto& c = GetParam();
    EXPECT_EQ (reread (c.type, c.stored), c.readsAs) << c.type << " from '" << c.stored.toString() << "'";
}

INSTANTIATE_TEST_SUITE_P (Table, StateValueConversion, testing::ValuesIn (conversionCases()));

TEST (StateValueConverters, ListsWriteTheirNumbersJoinedByDashes)
{
    EXPECT_EQ (IntList::toVar (IntList{{60, 64, 67}}).toString(), "60-64-67");
    // An empty list must still be written as a string, not as a void var.
    EXPECT_TRUE (IntList::toVar ({}).isString());
    EXPECT_EQ (IntList::toVar ({}).toString(), "");
    EXPECT_EQ (juce::VariantConverter<IntVectorList>::toVar (IntVectorList{{60, 64, 67}}).toString(), "60-64-67");
    EXPECT_EQ (juce::VariantConverter<IntVectorList>::toVar ({}).toString(), "");

    const auto list = IntList::fromVar ("60-64-67");
    EXPECT_EQ (list.values, juce::Array<int> ({60, 64, 67}));
    EXPECT_EQ (juce::VariantConverter<IntVectorList>::fromVar ("60--67").values, (std::vector<int>{60, 0, 67}));
}

TEST (StateValueConverters, EqualityComparesElementsInOrder)
{
    const IntList a{{1, 2}}, b{{1, 2}}, reversed{{2, 1}}, longer{{1, 2, 2}};
    EXPECT_TRUE (a == b);
    EXPECT_TRUE (a != reversed);
    // longer starts with all of a, so a comparison that stopped at the end of the shorter list
    // would call them equal.
    EXPECT_TRUE (a != longer);
    EXPECT_TRUE (IntVectorList{} == IntVectorList{});
    EXPECT_TRUE (IntVectorList{{0}} != IntVectorList{});
}

TEST (StateValueConversion, PlayableItemTextIsReadStrictly)
{
    using Converter = juce::VariantConverter<OptionalPlayableItem>;

    const auto item = Converter::fromVar (R"({"midiNotes": [60, 64], "velocities": [127, 64]})");
    // Guards the round trip below, which two empty items would also pass.
    ASSERT_FALSE (item.isEmpty());
    EXPECT_EQ (Converter::fromVar (Converter::toVar (item)), item);

    // Numbers past any integer type, and text that is not strict JSON, read as no item.
    for (const auto* text : {R"({"midiNotes": [60000000000000000000000000000000000000000], "velocities": [1]})",
                             R"({"midiNotes": [60], "velocities": [1e400]})",
                             R"({"midiNotes": [60], "velocities": [-99999999999999999999999999999999]})",
                             R"({"midiNotes": [60], "velocities": [100]} trailing)", R"({"midiNotes": [60,)", "",
                             R"({'midiNotes': [60], 'velocities': [100]})"})
        EXPECT_TRUE (Converter::fromVar (juce::String (text)).isEmpty()) << text;
}

TEST (StateValueConverters, IntListReadsNumbersAndDecimalsAndLosesNegativesOnTheRoundTrip)
{
    // A number var reads as its decimal text; a fraction keeps its leading digits.
    EXPECT_EQ (IntList::fromVar (juce::var (12)).values, juce::Array<int> ({12}));
    EXPECT_EQ (IntList::fromVar (juce::var (3.9)).values, juce::Array<int> ({3}));
    EXPECT_EQ (IntList::fromVar ("3.9-4").values, juce::Array<int> ({3, 4}));
    EXPECT_EQ (IntList::fromVar ("5").values, juce::Array<int> ({5}));

    // The minus sign of a negative number is read back as a separator.
    const auto written = IntList::toVar (IntList{{3, -5}});
    EXPECT_EQ (written.toString(), "3--5");
    // Traced: 3, then an empty piece between the two dashes that reads as 0, then 5, so two
    // numbers come back as three.
    EXPECT_EQ (IntList::fromVar (written).values, juce::Array<int> ({3, 0, 5}));

    // Lists of non-negative numbers survive unchanged, the empty one included.
    for (const auto& list : {IntList{}, IntList{{0}}, IntList{{60, 64, 67, 60}}, IntList{{2147483647, 0, 7}}})
        EXPECT_EQ (IntList::fromVar (IntList::toVar (list)), list);
}
