/*
 * Paints a horizontal, single-channel LevelMeter into a recording context and checks the fills
 * that result, so no pixels are compared. The fixture attaches one FakeReadings to the meter. A
 * typical test changes its numbers, calls recordPaint, then uses bar and peakLines to pick the
 * level bar and the peak line out of the recorded fills. The meter takes the new readings at the
 * next paint, with no notification in between. Colours and the cached gradient are checked through
 * the fixture's look, and the last test swaps the fake for readings measured from a real audio
 * block.
 */
#include "ui/shell/kit/LevelMeter.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    using Kind = RecordingContext::Operation::Kind;

    // Answers with the same values for any channel index, so a test controls the meter by setting
    // three fields. The clip flag is raised throughout, which lets the click test show that the
    // look ignores it.
    struct FakeReadings : LevelReadings
    {
        int channels = 1;
        float rms = 0.0f, peak = 0.0f;

        int getNumChannels() const override { return channels; }
        float getRMSLevel (int) const override { return rms; }
        float getMaxLevel (int) const override { return peak; }
        float getMaxOverallLevel (int) const override { return peak; }
        float getReductionLevel (int) const override { return 1.0f; }
        bool getClipFlag (int) const override { return true; }
    };

    // Turns a level in dB into the linear gain that the readings deliver. The -200 dB floor lies
    // far below the levels used here, so -80 dB becomes 0.0001 and not zero; true silence is set
    // separately as 0.0f.
    float gain (float db)
    {
        return juce::Decibels::decibelsToGain (db, -200.0f);
    }

    class LevelMeterTest : public KitTest
    {
    protected:
        void SetUp() override
        {
            KitTest::SetUp();
            meter = std::make_unique<LevelMeter> (LevelMeter::Horizontal | LevelMeter::SingleChannel);
            meter->setSelectedChannel (0);
            meter->setMeterSource (&readings);
            // The bar's inset is (1, 1, 199, 10).
            meter->setBounds (0, 0, 201, 12);
        }

        void TearDown() override
        {
            // The meter goes first, while the base fixture and the readings it points to still
            // exist.
            meter.reset();
            KitTest::TearDown();
        }

        // The level bar is the first gradient fill in paint order; null means that no bar was
        // drawn.
        const RecordingContext::Operation* bar (const RecordingContext& r)
        {
            for (const auto* op : r.fills())
                if (op->isGradient())
                    return op;
            return nullptr;
        }

        // Finds the peak line by its shape: one pixel wide and 10 high, the full height of the
        // inset. Colour plays no part, so a transparent line is counted too. Without a bar in the
        // recording the result is empty.
        std::vector<const RecordingContext::Operation*> peakLines (const RecordingContext& r)
        {
            // After the bar: the track's outline before it is made of such strips too.
            std::vector<const RecordingContext::Operation*> lines;
            bool afterBar = false;
            for (const auto* op : r.fills())
            {
                afterBar = afterBar || op->isGradient();
                if (afterBar && op->kind == Kind::fillRect && op->bounds.getWidth() == 1.0f &&
                    op->bounds.getHeight() == 10.0f)
                    lines.push_back (op);
            }
            return lines;
        }

        // Declared before the meter, so it is also destroyed after it; the meter holds only a
        // pointer to it.
        FakeReadings readings;
        std::unique_ptr<LevelMeter> meter;
    };

    TEST_F (LevelMeterTest, TheBarGrowsLinearlyInDecibelsFromMinusEighty)
    {
        // The right edge is 1 + 199 * (1 + dB / 80). For -20 dB that is 1 + 199 * 0.75 = 150.25.
        // Levels above 0 dB are not clamped: +6 dB gives 1 + 199 * 1.075 = 214.925, past the
        // inset's edge at 200.
        const std::pair<float, float> cases[] = {
            // RMS in dB, the bar's right edge
            {-80.0f, 1.0f}, {-40.0f, 100.5f}, {-20.0f, 150.25f}, {0.0f, 200.0f}, {6.0f, 214.925f},
        };

        for (const auto& [db, right] : cases)
        {
            readings.rms = gain (db);
            const auto r = recordPaint (*meter);
            const auto* b = bar (r);

            // At the bottom of the scale the bar has no width, so a missing fill and an almost
            // empty one are both accepted.
            if (right <= 1.0f)
            {
                EXPECT_TRUE (b == nullptr || b->bounds.getWidth() < 0.01f) << db;
                continue;
            }

            ASSERT_NE (b, nullptr) << db;
            EXPECT_NEAR (b->bounds.getX(), 1.0f, 0.01f);
            EXPECT_NEAR (b->bounds.getRight(), right, 0.02f) << db;
            EXPECT_NEAR (b->bounds.getY(), 1.0f, 0.01f);
            EXPECT_NEAR (b->bounds.getHeight(), 10.0f, 0.01f);
        }

        // Silence: only the translucent track (and nothing for the transparent ground and outline).
        readings.rms = 0.0f;
        const auto r = recordPaint (*meter);
        const auto fills = r.fills();
        EXPECT_TRUE (std::any_of (fills.begin(), fills.end(),
                                  [] (const auto* op) {
                                      return op->colour().getARGB() == 0x33d3d3d3u &&
                                             op->bounds == juce::Rectangle<float> (0, 0, 201, 12);
                                  }));
    }

    TEST_F (LevelMeterTest, ThePeakLineShowsAboveMinusFiveInTheColourOfItsLevel)
    {
        struct Case
        {
            float peakDb;
            int lines;
            juce::uint32 colour;
            float x;
        };

        // For -48 dB the position is 200 - 199 * 48 / 80 = 80.6, cut to 80. At +3 dB the formula
        // would give 207.46, but the line stops at 200, unlike the bar. A colour of 0x00000000
        // with one line means that the fill is still issued, only invisible.
        const Case cases[] = {
            {-60.0f, 0, 0, 0.0f},
            {-49.0f, 0, 0, 0.0f},
            {-48.0f, 1, 0x00000000, 80.0f},
            {-5.01f, 1, 0x00000000, 187.0f},
            {-4.9f, 1, 0xffffa500, 187.0f},
            {-0.3f, 1, 0xffffa500, 199.0f},
            {-0.29f, 1, 0xff8b0000, 199.0f},
            {3.0f, 1, 0xff8b0000, 200.0f},
        };

        // Keeps a bar in every recording, because peakLines starts collecting only once it has met
        // the gradient fill.
        readings.rms = gain (-20.0f);

        for (const auto& c : cases)
        {
            readings.peak = gain (c.peakDb);
            const auto r = recordPaint (*meter);
            const auto lines = peakLines (r);
            ASSERT_EQ ((int) lines.size(), c.lines) << c.peakDb;

            if (c.lines == 1)
            {
                EXPECT_EQ (lines[0]->colour().getARGB(), c.colour) << c.peakDb;
                // x = X + W - W * dB / -80, cut toward zero.
                EXPECT_FLOAT_EQ (lines[0]->bounds.getX(), c.x) << c.peakDb;
            }
        }
    }

    TEST_F (LevelMeterTest, ThePeakColourChangesJustAboveItsThresholds)
    {
        // An id of 0 stands for no line. Each threshold belongs to the band below it: exactly -5
        // dB is still normal and -4.99 dB is already a warning. The dB values go in directly here,
        // without the detour through gain.
        const std::pair<float, int> cases[] = {
            {-80.0f, 0},
            {-49.0f, 0},
            {-48.99f, LevelMeter::lmMeterMaxNormalColour},
            {-5.0f, LevelMeter::lmMeterMaxNormalColour},
            {-4.99f, LevelMeter::lmMeterMaxWarnColour},
            {-0.3f, LevelMeter::lmMeterMaxWarnColour},
            {-0.29f, LevelMeter::lmMeterMaxOverColour},
            {2.0f, LevelMeter::lmMeterMaxOverColour},
        };

        for (const auto& [db, id] : cases)
            EXPECT_EQ (HarvexLookAndFeel::getPeakLineColourId (db), id) << db;

        EXPECT_EQ (look->findColour (LevelMeter::lmMeterMaxNormalColour).getARGB(), 0x00000000u);
        EXPECT_EQ (look->findColour (LevelMeter::lmMeterMaxWarnColour).getARGB(), 0xffffa500u);
        EXPECT_EQ (look->findColour (LevelMeter::lmMeterMaxOverColour).getARGB(), 0xff8b0000u);
        EXPECT_EQ (look->findColour (LevelMeter::lmMeterBackgroundColour).getARGB(), 0x33d3d3d3u);
        EXPECT_EQ (look->findColour (LevelMeter::lmBackgroundColour).getARGB(), 0x00000000u);
    }

    TEST_F (LevelMeterTest, TheGradientRunsGreenToRedAndIsRebuiltForANewSize)
    {
        readings.rms = gain (-10.0f);
        recordPaint (*meter);

        const auto& g = look->getHorizontalMeterGradient();
        ASSERT_EQ (g.getNumColours(), 4);
        EXPECT_EQ (g.getColour (0), juce::Colour (0xff008000));
        EXPECT_EQ (g.getColourAtPosition (0.5), juce::Colour (0xff008000));
        EXPECT_EQ (g.getColourAtPosition (0.75), juce::Colour (0xfffafad2));
        EXPECT_EQ (g.getColour (3), juce::Colour (0xffff0000));
        EXPECT_FLOAT_EQ (g.point2.x, 200.0f);

        // A new size empties the gradient held by the look at once, and the next paint builds it
        // again. Its end follows the inset's right edge: 200 for a width of 201, 100 for a width
        // of 101.
        meter->setBounds (0, 0, 101, 12);
        EXPECT_EQ (look->getHorizontalMeterGradient().getNumColours(), 0);
        recordPaint (*meter);
        EXPECT_FLOAT_EQ (look->getHorizontalMeterGradient().point2.x, 100.0f);
    }

    TEST_F (LevelMeterTest, NoSourceNoChannelsOrNoSelectedChannelDrawOnlyTheTrack)
    {
        // Full scale, so a bar would certainly show if one of the cases below let it through.
        readings.rms = readings.peak = 1.0f;
        // Also requires at least one fill, so a paint that draws nothing does not pass. Fully
        // transparent fills are tolerated.
        const auto onlyTrack = [&]
        {
            const auto r = recordPaint (*meter);
            const auto fills = r.fills();
            return bar (r) == nullptr && ! fills.empty() &&
                   std::all_of (fills.begin(), fills.end(),
                                [] (const auto* op)
                                { return op->colour().getAlpha() == 0 || op->colour().getARGB() == 0x33d3d3d3u; });
        };

        readings.channels = 0;
        EXPECT_TRUE (onlyTrack());
        // Each step restores the previous condition before breaking the next, so one cause at a
        // time is tested.
        readings.channels = 1;
        meter->setSelectedChannel (-1);
        EXPECT_TRUE (onlyTrack());
        meter->setSelectedChannel (0);
        meter->setMeterSource (nullptr);
        EXPECT_TRUE (onlyTrack());
    }

    TEST_F (LevelMeterTest, ClicksFindNoClipLightOrMaximumToReset)
    {
        for (const auto p : {juce::Point<int> (1, 1), juce::Point<int> (100, 6), juce::Point<int> (200, 11)})
            EXPECT_EQ (meter->getClickedChannel (p), -1);

        // Even with the clip flag raised, the look has no clip light to draw.
        readings.rms = 1.0f;
        const auto r = recordPaint (*meter);
        const auto fills = r.fills();
        EXPECT_FALSE (std::any_of (fills.begin(), fills.end(),
                                   [] (const auto* op) { return op->colour() == juce::Colours::red; }));
    }

    TEST_F (LevelMeterTest, ReadsTheProcessorsInputLevels)
    {
        LevelMeterSource source (500);
        source.resize (1, 1);
        juce::AudioBuffer<float> block (1, 64);
        for (int i = 0; i < 64; ++i)
            block.setSample (0, i, 0.5f);
        // A constant 0.5 has an RMS of 0.5 as well, which makes the expected level independent of
        // the block's length.
        source.measureBlock (block);

        const InputLevelReadings input (source);
        meter->setMeterSource (&input);
        EXPECT_EQ (input.getNumChannels(), 1);
        EXPECT_FLOAT_EQ (input.getReductionLevel (0), 1.0f);
        EXPECT_FALSE (input.getClipFlag (0));

        // 0.5 is about -6 dB: the bar ends near X + W * (1 - 6 / 80).
        const auto r = recordPaint (*meter);
        ASSERT_NE (bar (r), nullptr);
        EXPECT_NEAR (bar (r)->bounds.getRight(), 1.0f + 199.0f * (1.0f - 6.0206f / 80.0f), 0.5f);
        // The readings are local to this test, while the meter lives until TearDown, so the
        // pointer is taken back before they go out of scope.
        meter->setMeterSource (nullptr);
    }
} // namespace
} // namespace harvex::test
