#include "PluginHostSupport.h"
#include "ScreenPixels.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// What a validating host checks beyond a plain load and render: every common rate and block
// size, parameters at any value, state and editors while the audio thread runs, the bus layouts
// it asks for, and a host that keeps its editor window across reloads.

namespace
{
// Fills a block with quiet noise and a note now and then, as a track would bring them.
struct TrackSource
{
    juce::Random random{59};
    int counter = 0;

    void fill (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.5f);
        midi.clear();
        const auto note = 48 + (counter % 24);
        if (counter % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), random.nextInt (numSamples));
        if (counter % 5 == 3)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 3), random.nextInt (numSamples));
        ++counter;
    }
};

// What a block's output may be: finite, bounded, and MIDI inside the block.
::testing::AssertionResult blockIsSound (const juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                         int numSamples)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = buffer.getSample (c, i);
            if (! std::isfinite (s) || std::abs (s) > 8.0f)
                return ::testing::AssertionFailure() << "sample " << i << " of channel " << c << " is " << s;
        }
    for (const auto meta : midi)
        if (meta.samplePosition < 0 || meta.samplePosition >= numSamples)
            return ::testing::AssertionFailure()
                   << "MIDI at " << meta.samplePosition << " in a block of " << numSamples;
    return ::testing::AssertionSuccess();
}

// A host's audio thread: blocks one after another until stopped, each checked.
class AudioThread
{
public:
    AudioThread (juce::AudioPluginInstance& p, int size)
        : plugin (p)
        , blockSize (size)
        , buffer (2, size)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks{0};
    std::atomic<bool> running{true};
    juce::String firstFault; // written by the audio thread; read after stop()

private:
    void run()
    {
        TrackSource source;
        juce::MidiBuffer midi;
        while (running)
        {
            source.fill (buffer, midi, blockSize);
            plugin.processBlock (buffer, midi);
            if (firstFault.isEmpty())
                if (const auto sound = blockIsSound (buffer, midi, blockSize); ! sound)
                    firstFault = sound.message();
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    }

    juce::AudioPluginInstance& plugin;
    const int blockSize;
    juce::AudioBuffer<float> buffer;
    std::thread thread;
};

// Runs the message loop until the condition holds; false when it did not within the time.
template <typename Condition>
bool pumpUntil (Condition&& condition, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

juce::MemoryBlock stateWithArpPattern (int pattern)
{
    return chunkOf (*juce::parseXML (
        juce::String (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)") +
        R"(<ArpState arpPatternId=")" + juce::String (pattern) + R"("/>)" +
        R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)" +
        R"(<ProgressionPattern tabIdx="0" tabName="Pattern 1"><ProgressionSlot idx="0"><PlayableItem>)" +
        R"(<MidiNote number="60" velocity="100"/><MidiNote number="64" velocity="100"/></PlayableItem>)" +
        R"(</ProgressionSlot></ProgressionPattern></ProgressionContent></HarvexState></Harvex>)"));
}

int arpPatternOf (const juce::MemoryBlock& hostState)
{
    const auto document = documentOf (hostState);
    auto* state = document != nullptr ? document->getChildByName ("HarvexState") : nullptr;
    auto* arp = state != nullptr ? state->getChildByName ("ArpState") : nullptr;
    return arp != nullptr ? arp->getIntAttribute ("arpPatternId", -1) : -1;
}
} // namespace

class PluginHostValidation : public testing::TestWithParam<Variant>
{
};

// Every rate from 44.1 to 192 kHz with block sizes from 1 to 4096, each a fresh prepare, then
// sizes that change from block to block within one run.
TEST_P (PluginHostValidation, ProcessesEveryRateAndBlockSizeSoundly)
{
    juce::PluginDescription description;
    auto plugin = load (GetParam(), description);
    ASSERT_NE (plugin, nullptr);

    TrackSource source;
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    const auto process = [&] (int size)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, size);
        source.fill (block, midi, size);
        plugin->processBlock (block, midi);
        return blockIsSound (block, midi, size);
    };

    for (const auto rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0})
        for (const auto size : {1, 2, 3, 16, 64, 100, 128, 256, 441, 512, 1024, 2048, 4096})
        {
            plugin->releaseResources();
            plugin->setPlayConfigDetails (2, 2, rate, size);
            plugin->prepareToPlay (rate, size);
            // At least eight blocks and a twentieth of a second.
            const auto blocks = juce::jmax (8, (int) (rate / 20) / size);
            for (int b = 0; b < blocks; ++b)
                ASSERT_TRUE (process (size)) << rate << " Hz, block " << b << " of " << size;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

    plugin->releaseResources();
    plugin->prepareToPlay (48000.0, 4096);
    juce::Random sizes (4096);
    for (int b = 0; b < 400; ++b)
    {
        const auto size = b % 50 == 0 ? 4096 : 1 + sizes.nextInt (b % 2 == 0 ? 4096 : 64);
        ASSERT_TRUE (process (size)) << "block " << b << " of " << size;
    }
    plugin->releaseResources();
}

// Reset and release as hosts repeat them, between and out of order with prepares: the instance
// goes on processing and saving its state.
TEST_P (PluginHostValidation, SurvivesRepeatedResetsReleasesAndPrepares)
{
    auto plugin = loadPrepared (GetParam());
    ASSERT_NE (plugin, nullptr);

    TrackSource source;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto process = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            source.fill (buffer, midi, 512);
            plugin->processBlock (buffer, midi);
            if (const auto sound = blockIsSound (buffer, midi, 512); ! sound)
                return sound;
        }
        return ::testing::AssertionSuccess();
    };

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        ASSERT_TRUE (process (4)) << "cycle " << cycle;
        plugin->reset();
        ASSERT_TRUE (process (2)) << "after reset, cycle " << cycle;
        plugin->releaseResources();
        if (cycle % 3 == 0)
            plugin->releaseResources(); // twice in a row
        if (cycle % 4 == 1)
            plugin->reset(); // while released
        plugin->prepareToPlay (cycle % 2 == 0 ? 44100.0 : 96000.0, 512);
        if (cycle % 5 == 2)
            plugin->prepareToPlay (48000.0, 512); // twice without a release between
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    ASSERT_TRUE (process (8));
    EXPECT_NE (documentOf (saveState (*plugin)), nullptr);
    plugin->releaseResources();
}

// A host's automation: every parameter at its ends and at random values while the audio thread
// runs, each value's text asked for as a host's lane shows it.
TEST_P (PluginHostValidation, ParametersTakeAnyValueWhileProcessing)
{
    auto plugin = loadPrepared (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    if (parameters.isEmpty())
        GTEST_SKIP() << "no parameters";

    AudioThread audio (*plugin, 512);
    juce::Random random (10);
    for (int round = 0; round < 6; ++round)
    {
        for (auto* parameter : parameters)
        {
            const auto value = round == 0 ? 0.0f : round == 1 ? 1.0f : random.nextFloat();
            parameter->setValueNotifyingHost (value);
            EXPECT_TRUE (std::isfinite (parameter->getValue()));
            EXPECT_GE (parameter->getValue(), 0.0f);
            EXPECT_LE (parameter->getValue(), 1.0f);
            EXPECT_FALSE (parameter->getName (64).isEmpty());
            parameter->getText (value, 32);
            parameter->getValueForText (parameter->getText (value, 32));
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    for (auto* parameter : parameters)
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    const auto blocksBefore = audio.blocks.load();
    EXPECT_TRUE (pumpUntil ([&] { return audio.blocks.load() > blocksBefore + 10; }, 20000))
        << "the audio thread stalled";
    audio.stop();
    EXPECT_TRUE (audio.firstFault.isEmpty()) << audio.firstFault;
    plugin->releaseResources();
}

// The host saves and restores the state on a thread of its own while the audio thread processes
// and the editor is open; every restore shows in the next save.
TEST_P (PluginHostValidation, StateSavesAndRestoresOnAnotherThreadWhileProcessing)
{
    auto plugin = loadPrepared (GetParam());
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    AudioThread audio (*plugin, 256);
    std::atomic<bool> done{false};
    std::vector<std::pair<int, int>> mismatches; // set, saved
    std::thread host (
        [&]
        {
            for (int round = 0; round < 6; ++round)
            {
                const auto pattern = 1 + round % 8;
                const auto chunk = stateWithArpPattern (pattern);
                setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
                const auto saved = arpPatternOf (saveState (*plugin));
                if (saved != pattern)
                    mismatches.emplace_back (pattern, saved);
            }
            done = true;
        });

    const auto finished = pumpUntil ([&] { return done.load(); }, 60000);
    if (! finished)
    {
        // A hang: the run is lost, so the thread is left to the process's end.
        host.detach();
        audio.stop();
        FAIL() << "save and restore on the host's thread hung";
    }
    host.join();
    audio.stop();
    EXPECT_TRUE (mismatches.empty()) << mismatches.size() << " restores not seen, first set "
                                     << mismatches.front().first << " saved " << mismatches.front().second;
    EXPECT_TRUE (audio.firstFault.isEmpty()) << audio.firstFault;
    EXPECT_GT (audio.blocks.load(), 0);
    // The last restore reached the live instance.
    EXPECT_EQ (arpPatternOf (saveState (*plugin)), 6);

    editor.reset();
    plugin->releaseResources();
}

// The editor opens and closes twenty times while the audio thread plays notes through the
// instance.
TEST_P (PluginHostValidation, EditorOpensAndClosesWhileAnotherThreadProcesses)
{
    auto plugin = loadPrepared (GetParam());
    ASSERT_NE (plugin, nullptr);

    AudioThread audio (*plugin, 512);
    for (int i = 0; i < 20; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (i % 4 == 0 ? 200 : 20);
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (i % 3 == 0 ? 50 : 1);
    }
    const auto blocksBefore = audio.blocks.load();
    EXPECT_TRUE (pumpUntil ([&] { return audio.blocks.load() > blocksBefore + 10; }, 20000))
        << "the audio thread stalled";
    audio.stop();
    EXPECT_TRUE (audio.firstFault.isEmpty()) << audio.firstFault;
    plugin->releaseResources();
}

// The layouts a host asks for: mono and stereo, each the same in and out, and either bus switched
// off are taken and processed; anything else is refused and leaves the layout as it was.
TEST_P (PluginHostValidation, TakesTheBusLayoutsItSupportsAndRefusesTheRest)
{
    juce::PluginDescription description;
    auto plugin = load (GetParam(), description);
    ASSERT_NE (plugin, nullptr);

    const auto layout = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
        bool taken;
    };
    const std::vector<Case> cases{
        {"mono", layout (Set::mono(), Set::mono()), true},
        {"stereo", layout (Set::stereo(), Set::stereo()), true},
        {"mono in, stereo out", layout (Set::mono(), Set::stereo()), false},
        {"stereo in, mono out", layout (Set::stereo(), Set::mono()), false},
        {"5.1", layout (Set::create5point1(), Set::create5point1()), false},
        {"quadraphonic", layout (Set::quadraphonic(), Set::quadraphonic()), false},
        // A host may switch either bus off: the audio effect then has nothing to let through, or no
        // way to, and MIDI still flows.
        {"no input", layout (Set::disabled(), Set::stereo()), true},
        {"no output", layout (Set::stereo(), Set::disabled()), true},
    };

    for (const auto& c : cases)
    {
        const auto before = plugin->getBusesLayout();
        EXPECT_EQ (plugin->setBusesLayout (c.layout), c.taken) << c.name;
        const auto now = plugin->getBusesLayout();
        EXPECT_TRUE (now == (c.taken ? c.layout : before)) << c.name;

        const auto channels = plugin->getTotalNumOutputChannels();
        plugin->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (juce::jmax (channels, plugin->getTotalNumInputChannels()), 256);
        TrackSource source;
        juce::MidiBuffer midi;
        for (int b = 0; b < 20; ++b)
        {
            source.fill (buffer, midi, 256);
            const juce::AudioBuffer<float> input (buffer);
            plugin->processBlock (buffer, midi);
            ASSERT_TRUE (blockIsSound (buffer, midi, 256)) << c.name;
            // The audio effect lets each channel of the track through.
            const auto inputs = plugin->getTotalNumInputChannels();
            for (int ch = 0; ! GetParam().isInstrument && ch < channels; ++ch)
                ASSERT_EQ (buffer.getSample (ch, 100), ch < inputs ? input.getSample (ch, 100) : 0.0f)
                    << c.name << " channel " << ch;
        }
        plugin->releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginHostValidation, testing::Values (instrumentBundle, effectBundle),
                          [] (const auto& bundle) {
                              return bundle.param.isInstrument ? std::string ("Instrument")
                                                               : std::string ("AudioEffect");
                          });

namespace
{
// X errors other than BadWindow while a test runs; the previous handler still sees every error.
int unexpectedXErrors = 0;
XErrorHandler previousXErrorHandler = nullptr;

int countXError (Display* display, XErrorEvent* event)
{
    if (event->error_code != BadWindow)
        ++unexpectedXErrors;
    return previousXErrorHandler != nullptr ? previousXErrorHandler (display, event) : 0;
}

// A host's own window for the plug-in's editor, painted in a colour no editor shows.
struct HostWindow : juce::Component
{
    static constexpr juce::uint32 colour = 0xffff00ff;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (colour)); }
};

double hostColourShare (const juce::Image& picture)
{
    juce::Image filled (juce::Image::RGB, picture.getWidth(), picture.getHeight(), false);
    filled.clear (filled.getBounds(), juce::Colour (HostWindow::colour));
    return 1.0 - differingShare (picture, filled, 8);
}
} // namespace

// A host that keeps one window for the plug-in across reloads, as many do: each fresh instance's
// editor opens into the same window and shows there, and when it closes the window is the host's
// again; the only X errors on the way are BadWindow from views that went. It reads the screen, so
// it runs alone with the clicking tests.
TEST (PluginHostEditor, AWindowTheHostReusesAcrossReloadsShowsEachFreshEditor)
{
    const QuietSettings quiet;
    const ClickingDisplay xServer;
    ASSERT_NE (xServer.get(), nullptr);
    auto* display = xServer.get();
    unexpectedXErrors = 0;
    previousXErrorHandler = XSetErrorHandler (countXError);

    HostWindow window;
    window.setSize (1000, 700);
    window.addToDesktop (0);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);
    const auto handle = window.getWindowHandle();
    const auto area = [&] { return window.getScreenBounds(); };
    ASSERT_TRUE (pumpUntil ([&] { return hostColourShare (screenImage (display, area())) > 0.99; }, 10000))
        << "the host's window shows";

    for (int reload = 0; reload < 6; ++reload)
    {
        const auto& variant = reload % 2 == 0 ? instrumentBundle : effectBundle;
        auto plugin = loadPrepared (variant);
        ASSERT_NE (plugin, nullptr);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr);
        window.addAndMakeVisible (*editor);
        window.setSize (editor->getWidth(), editor->getHeight());
        EXPECT_EQ (window.getWindowHandle(), handle) << "one window throughout";

        EXPECT_TRUE (pumpUntil (
            [&]
            {
                const auto shown = screenImage (display, area());
                return hostColourShare (shown) < 0.01 && distinctColours (shown) > 50;
            },
            10000))
            << variant.name << ", reload " << reload << ": the editor shows in the window";
        if (reload < 2)
            writeScreenshot (screenImage (display, area()), "PluginHostReusedWindow-" + juce::String (reload));

        window.removeChildComponent (editor.get());
        editor.reset();
        EXPECT_TRUE (pumpUntil ([&] { return hostColourShare (screenImage (display, area())) > 0.99; }, 10000))
            << variant.name << ", reload " << reload << ": the window is the host's again";
        plugin->releaseResources();
        plugin.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (unexpectedXErrors, 0);
    XSetErrorHandler (previousXErrorHandler);
    window.removeFromDesktop();
}
