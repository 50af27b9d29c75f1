/*
 * Paints the welcome screen into a recording context and checks its texts, colours, column
 * positions and publisher mark, then the fixed properties of the info button.
 */
#include "ui/shell/kit/WelcomeScreen.h"
#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex::test
{
namespace
{
    using WelcomeScreenTest = KitTest;

    TEST_F (WelcomeScreenTest, TextsColumnsAndThePublisherMark)
    {
        WelcomeScreen welcome;
        welcome.setBounds (0, 0, 960, 254);
        RecordingContext r (welcome.getLocalBounds());
        juce::Graphics g (r);
        welcome.paint (g);

        const auto runs = r.textRuns();
        // Gives the first run that starts with the text, or an empty run when none does, so a
        // missing text is compared as a default value.
        const auto find = [&] (const juce::String& start)
        {
            for (auto& run : runs)
                if (run.text.startsWith (start))
                    return run;
            return RecordingContext::TextRun{};
        };
        EXPECT_EQ (find ("Welcome to Harvex 2").colour, look->findColour (0x0C011D01));
        const auto heading = find ("Detect:");
        EXPECT_EQ (heading.colour, look->findColour (0x0C011D02));
        EXPECT_NEAR (heading.bounds.getX(), 106.0f, 1.0f);
        const auto description = find ("Analyse");
        EXPECT_EQ (description.colour,
                   look->findColour (0x0C011D03).overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) 26)));
        // The width is rounded up to whole pixels before it is added: a width of 71.3 would put
        // the description at 106 + 72 = 178.
        const int w = (int) std::ceil (getLightFont (22.0f).getStringWidthFloat ("Detect: "));
        EXPECT_NEAR (description.bounds.getX(), 106.0f + (float) w, 1.0f) << "after the heading's width";
        for (auto* row : {"Explore:", "Perform:", "Build:"})
            EXPECT_TRUE (r.allText().contains (row)) << row;

        // The publisher's mark: fitted into (792, 116, 150, 29), 29 high, centred.
        EXPECT_EQ (WelcomeScreen::getPublisherLogoBox (960, 254), juce::Rectangle<float> (792, 116, 150, 29));
        // Ends up at the last path filled in white, since later matches replace earlier ones.
        const juce::Path* mark = nullptr;
        for (auto* op : r.fills())
            if (op->kind == RecordingContext::Operation::Kind::fillPath && op->colour() == juce::Colours::white)
                mark = &op->path;
        ASSERT_NE (mark, nullptr);
        const auto b = mark->getBounds();
        EXPECT_TRUE (juce::Rectangle<float> (792, 116, 150, 29).expanded (0.5f).contains (b));
        // A mark that keeps its proportions touches only one pair of sides, so filling either the
        // height or the width is enough.
        EXPECT_TRUE (std::abs (b.getHeight() - 29.0f) < 0.5f || std::abs (b.getWidth() - 150.0f) < 0.5f);
        EXPECT_NEAR (b.getCentreX(), 792.0f + 75.0f, 0.5f);
    }

    TEST_F (WelcomeScreenTest, InfoMoreButton)
    {
        InfoMoreButton info;
        EXPECT_EQ (info.styleKey, "harvexRound");
        // The code point lies in Unicode's private use area, so what it shows depends on the font.
        EXPECT_EQ (info.getButtonText(), juce::String::charToString (0xf129));
        EXPECT_EQ (info.justification, 36);
    }
} // namespace
} // namespace harvex::test
