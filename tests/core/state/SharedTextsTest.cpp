/*
 * Checks that the shared text functions return their expected strings, and that a repeated call
 * hands back the same object rather than a fresh copy.
 */
#include "core/state/SharedTexts.h"

#include <gtest/gtest.h>

TEST (SharedTexts, HoldTheirTexts)
{
    using namespace harvex::texts;
    EXPECT_EQ (sourceMidi(), "midi");
    EXPECT_EQ (sourceAudio(), "audio");
    EXPECT_EQ (stopBrowserAndScaleExplorer(), "stopBrowserAndScaleExplorer");
    EXPECT_EQ (&sourceMidi(), &sourceMidi());

    const auto& names = silenceRateNames();
    ASSERT_EQ (names.size(), 7u);
    EXPECT_EQ (names.at (0), "silence_rate_0");
    EXPECT_EQ (names.at (6), "silence_rate_6");
}
