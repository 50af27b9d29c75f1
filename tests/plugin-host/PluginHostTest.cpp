#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>

namespace
{
struct Variant
{
    const char* bundle;
    const char* name;
    bool isInstrument;
    const char* category;
};

std::unique_ptr<juce::AudioPluginInstance> load (const Variant& v, juce::PluginDescription& description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, v.bundle);
    if (found.size() != 1)
        return nullptr;

    description = *found[0];
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

void render (juce::AudioPluginInstance& plugin, int blocks, bool withMidi)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (withMidi)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block % 12), 400);
        }
        plugin.processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
    }
}
} // namespace

class PluginHost : public testing::TestWithParam<Variant> {};

TEST_P (PluginHost, LoadsRendersAndRoundTripsState)
{
    const auto v = GetParam();
    ASSERT_TRUE (juce::File (v.bundle).isDirectory()) << v.bundle;

    juce::PluginDescription description;
    auto plugin = load (v, description);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, v.name);
    EXPECT_EQ (description.isInstrument, v.isInstrument);
    EXPECT_EQ (description.category, v.category);
    EXPECT_EQ (plugin->getName(), v.name);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    juce::AudioProcessor::BusesLayout monoLayout, mismatched;
    monoLayout.inputBuses.add (juce::AudioChannelSet::mono());
    monoLayout.outputBuses.add (juce::AudioChannelSet::mono());
    mismatched.inputBuses.add (juce::AudioChannelSet::stereo());
    mismatched.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (monoLayout));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (mismatched));

    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    render (*plugin, 20, true);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);
    plugin->releaseResources();
    plugin.reset();

    auto restored = load (v, description);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    restored->prepareToPlay (48000.0, 512);
    render (*restored, 20, true);

    juce::MemoryBlock again;
    restored->getStateInformation (again);
    EXPECT_EQ (again, state);
    restored->releaseResources();
}

// A fresh instance listens for audio detection, so the audio effect lets the track's audio through
// and the instrument replaces it with its own (silent) output.
TEST_P (PluginHost, TrackAudioPassesOnlyThroughTheAudioEffect)
{
    const auto v = GetParam();
    juce::PluginDescription description;
    auto plugin = load (v, description);
    ASSERT_NE (plugin, nullptr);
    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            buffer.setSample (0, i, 1.0f);
            buffer.setSample (1, i, -0.25f);
        }
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        const auto expectedLeft = v.isInstrument ? 0.0f : 1.0f;
        const auto expectedRight = v.isInstrument ? 0.0f : -0.25f;
        for (int i = 0; i < 512; i += 37)
        {
            ASSERT_EQ (buffer.getSample (0, i), expectedLeft) << "block " << block << " sample " << i;
            ASSERT_EQ (buffer.getSample (1, i), expectedRight) << "block " << block << " sample " << i;
        }
    }
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginHost,
                          testing::Values (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" },
                                           Variant { HARVEX_EFFECT_BUNDLE, "HarvexAudio 2", false, "Fx|Generator" }),
                          [] (const auto& testInfo) { return testInfo.param.isInstrument ? std::string ("Instrument") : std::string ("AudioEffect"); });

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;

    // The plug-ins open the user's settings file, so they get a home folder of their own.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("harvex-host-home-" + juce::Uuid().toString());
    home.getChildFile (".config").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    const auto result = RUN_ALL_TESTS();
    home.deleteRecursively();

    // The lock file that the settings layer names after the settings file it guards.
    const auto settingsFile = home.getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const auto lockName = settingsFile.getFileName() + "."
                        + juce::String::toHexString (settingsFile.getFullPathName().hashCode64());
    for (auto* lockFolder : { "/var/tmp", "/tmp" })
        juce::File (lockFolder).getChildFile (lockName).deleteFile();

    return result;
}
