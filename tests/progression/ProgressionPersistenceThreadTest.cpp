#include "progression/ProgressionTestSupport.h"

#include <atomic>
#include <thread>

using namespace harvex;
using namespace harvex::test;

namespace
{
/** Patterns of the given count whose slots hold a triad, with the slot settings of a state that
    may lack the timing. */
std::unique_ptr<juce::XmlElement> progressionOf (int patterns, const char* timing)
{
    juce::String text = "<ProgressionContent selectedTabNum=\"" + juce::String (patterns - 1) + "\">";

    for (int p = 0; p < patterns; ++p)
    {
        text << "<ProgressionPattern tabName=\"P" << p << "\">";

        for (int i = 0; i < 8; ++i)
            text << "<ProgressionSlot idx=\"" << i << "\" " << timing << "><PlayableItem>"
                 << "<MidiNote number=\"" << (48 + i) << "\" velocity=\"90\"/>"
                 << "<MidiNote number=\"" << (52 + i) << "\" velocity=\"90\"/>"
                 << "<MidiNote number=\"" << (55 + i) << "\" velocity=\"90\"/></PlayableItem></ProgressionSlot>";

        text << "</ProgressionPattern>";
    }

    return juce::parseXML (text + "</ProgressionContent>");
}
} // namespace

// Loads and resets replace the whole progression while the audio thread reads it as the engine
// will: it meets only whole patterns of eight slots, each with a length it can play.
TEST (TsanProgressionPersistence, AudioThreadSeesWholeProgressionsWhileTheyAreReplaced)
{
    MusicDatabaseHolder database;
    HarvexState state;
    ProgressionModel model{state};

    const auto seven = progressionOf (7, "durationCoefficient=\"0.5\" repeat=\"2\"");
    const auto two = progressionOf (2, "");
    ASSERT_NE (seven, nullptr);
    ASSERT_NE (two, nullptr);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, broken{0};

    std::thread audio (
        [&]
        {
            while (! done.load())
            {
                for (int tab = 0; tab < ProgressionModel::maxTabs; ++tab)
                {
                    const auto slots = model.getTabSlots (tab, false);

                    if (! slots.empty() && slots.size() != 8)
                        ++broken;

                    for (const auto& slot : slots)
                    {
                        const auto content = slot->read();

                        if (content->settings.repeat <= 0 || content->settings.durationCoefficient <= 0.0)
                            ++broken;

                        ++reads;
                    }
                }

                if (const auto selected = model.getSlot (0, model.selectedTabNum.load()))
                    reads += selected->isEmpty() ? 0 : 1;
            }
        });

    for (int i = 0; i < 300; ++i)
    {
        model.initFromXml (i % 2 == 0 ? *seven : *two);

        if (i % 10 == 0)
            model.reset (true);

        if (i % 15 == 0)
            model.initFromOldXml (juce::XmlElement ("PROGRESSION"));
    }

    done = true;
    audio.join();

    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (broken.load(), 0);
    EXPECT_EQ (model.getNumTabs(), 2);
}
