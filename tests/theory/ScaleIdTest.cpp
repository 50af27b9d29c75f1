/*
 * Pins how ScaleId, a root-note UUID paired with a scale-type UUID, is built from one text or two
 * halves, printed, tested for null and ordered, all without a music database.
 */
#include "theory/ScaleId.h"

#include <gtest/gtest.h>

using harvex::ScaleId;

namespace
{
const char* const cMajorText = "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451";
}

TEST (ScaleId, TextFormOfCMajorIsItsSixtyFiveCharacters)
{
    const auto id = harvex::makeScaleId ("ad72b5cb571e401ba882a686c8bdaec6", "92345c1c9f7049c7b65fbd1f80e30451");
    EXPECT_EQ (id.toString(), cMajorText);
    // 32 hex digits, a comma and 32 more make 65 characters, which puts the comma at index 32.
    EXPECT_EQ (id.toString().length(), 65);
    EXPECT_EQ (id.toString()[32], ',');
    EXPECT_FALSE (id.isNull());
    EXPECT_EQ (ScaleId::fromVar (cMajorText), id);
}

TEST (ScaleId, DashedAndUpperCaseFormsReadTheSame)
{
    const auto id = ScaleId::fromVar (cMajorText);
    EXPECT_EQ (ScaleId::fromVar ("AD72B5CB-571E-401B-A882-A686C8BDAEC6,92345c1c-9f70-49c7-b65f-bd1f80e30451"), id);
    EXPECT_EQ (harvex::makeScaleId ("ad72b5cb-571e-401b-a882-a686c8bdaec6", "92345C1C9F7049C7B65FBD1F80E30451"), id);
}

TEST (ScaleId, MissingHalvesAreNull)
{
    const ScaleId none;
    EXPECT_TRUE (none.isNull());
    EXPECT_EQ (none.toString(), juce::String::repeatedString ("0", 32) + "," + juce::String::repeatedString ("0", 32));

    EXPECT_EQ (ScaleId::fromVar (juce::var()), none);
    EXPECT_EQ (ScaleId::fromVar (""), none);

    // Without a comma the text fills the root half and leaves the type half null. One null half is
    // enough to make the whole id null, although the half that was read is kept.
    const auto rootOnly = ScaleId::fromVar ("ad72b5cb571e401ba882a686c8bdaec6");
    EXPECT_TRUE (rootOnly.isNull());
    EXPECT_TRUE (rootOnly.scaleTypeUuid.isNull());
    EXPECT_EQ (rootOnly.rootNoteUuid.toString(), "ad72b5cb571e401ba882a686c8bdaec6");

    EXPECT_TRUE (ScaleId::fromVar (",92345c1c9f7049c7b65fbd1f80e30451").isNull());
    EXPECT_TRUE (ScaleId::fromVar ("ad72b5cb571e401ba882a686c8bdaec6,").isNull());
}

TEST (ScaleId, OrdersByRootThenTypeAsUnsignedBytes)
{
    // Equal roots leave the decision to the type half: fe sorts before ff.
    const auto a = harvex::makeScaleId ("01", "ff");
    const auto b = harvex::makeScaleId ("01", "fe");
    const auto c = harvex::makeScaleId ("80", "00");
    const auto d = harvex::makeScaleId ("7f", "ff");
    EXPECT_TRUE (b < a);
    EXPECT_FALSE (a < b);
    EXPECT_TRUE (d < c); // 0x80 is above 0x7f, not a negative byte
    EXPECT_TRUE (a < d);
    EXPECT_FALSE (a < a);
    EXPECT_NE (a, b);
}
