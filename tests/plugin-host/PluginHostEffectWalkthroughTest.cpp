#include "PluginHostSupport.h"
#include "ScreenPixels.h"

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Points and areas of the 1000 x 700 main view: the detect page's record button, its first tile,
// the scale explorer's first two tiles (C major and D minor of the selected C major) and the
// builder's first slot.
const juce::Point<int> recordButton{27, 258}, detectTile{165, 238}, firstSlot{164, 651};
const juce::Rectangle<int> detectTileFace{135, 224, 60, 40}, majorTileFace{135, 506, 60, 40},
    minorTileFace{227, 506, 60, 40}, slotTileFace{134, 633, 60, 40};

// A chord as a keyboard player's track carries it: each note a tone with two harmonics.
std::vector<float> chordTrack (const std::vector<int>& pitches, double leadIn, double length, double tail)
{
    std::vector<float> audio ((size_t) ((leadIn + length + tail) * rate), 0.0f);
    const auto start = (size_t) (leadIn * rate), end = start + (size_t) (length * rate);
    for (auto pitch : pitches)
    {
        const auto hz = 440.0 * std::pow (2.0, (pitch - 69) / 12.0);
        for (size_t i = start; i < end; ++i)
        {
            const auto t = (double) (i - start) / rate;
            audio[i] += 0.15f * (float) (std::sin (2.0 * M_PI * hz * t) + 0.4 * std::sin (4.0 * M_PI * hz * t) +
                                         0.2 * std::sin (6.0 * M_PI * hz * t));
        }
    }
    return audio;
}

std::vector<int> notesOf (const juce::XmlElement* item)
{
    std::vector<int> notes;
    if (item != nullptr)
        for (auto* note : item->getChildWithTagNameIterator ("MidiNote"))
            notes.push_back (note->getIntAttribute ("number"));
    std::sort (notes.begin(), notes.end());
    return notes;
}

// What a saved host state holds of the walk: the detected items' notes and the first slot's.
struct Saved
{
    std::vector<std::vector<int>> detected;
    std::vector<int> firstSlot;
    juce::String source;
};

Saved savedOf (juce::AudioPluginInstance& plugin)
{
    Saved saved;
    const auto document = documentOf (saveState (plugin));
    auto* state = document != nullptr ? document->getChildByName ("HarvexState") : nullptr;
    if (state == nullptr)
        return saved;

    if (auto* analyser = state->getChildByName ("AnalyserState"))
        saved.source = analyser->getStringAttribute ("analyserSource");
    if (auto* content = state->getChildByName ("AnalyseContent"))
        for (auto* item : content->getChildWithTagNameIterator ("PlayableItem"))
            saved.detected.push_back (notesOf (item));
    if (auto* progression = state->getChildByName ("ProgressionContent"))
        if (auto* pattern = progression->getChildByName ("ProgressionPattern"))
            for (auto* slot : pattern->getChildWithTagNameIterator ("ProgressionSlot"))
                if (slot->getIntAttribute ("idx", -1) == 0)
                    saved.firstSlot = notesOf (slot->getChildByName ("PlayableItem"));
    return saved;
}

void pressKeys (Display* display, std::initializer_list<KeySym> keys)
{
    for (auto key : keys)
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), True, 0);
    for (auto key = std::rbegin (keys); key != std::rend (keys); ++key)
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, *key), False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
}
} // namespace

// The audio effect's path as a user takes it, with the X server's mouse and keys: record on the
// browser's detect page, the track plays a C major chord through the effect, the chord shows as
// a tile, pressing the tile sounds it, dragging it fills the builder's first slot (undone and redone
// by keys), and the host's saved state brings the same screen back in a fresh instance.
TEST (PluginHostEditor, AudioEffectDetectsTheTracksChordAndBuildsWithItAcrossARestore)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (effectBundle, blockSize);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    auto origin = showUntilMapped (*editor, display);
    const auto face = [&] (juce::Rectangle<int> area) { return screenImage (display, area + origin); };

    // The effect opens the detect page in its audio view, with no tile yet.
    EXPECT_EQ (savedOf (*plugin).source, "audio");
    EXPECT_TRUE (savedOf (*plugin).detected.empty());
    const auto emptyRow = face (detectTileFace), emptySlot = face (slotTileFace);

    fakeClickAt (display, origin, recordButton.x, recordButton.y, true);

    // The track's audio comes out as it went in while the detection listens.
    const auto track = chordTrack ({36, 60, 64, 67}, 0.5, 2.5, 0.6);
    juce::AudioBuffer<float> buffer (2, blockSize);
    int changedSamples = 0;
    for (size_t start = 0; start + blockSize <= track.size(); start += blockSize)
    {
        buffer.copyFrom (0, 0, track.data() + start, blockSize);
        buffer.copyFrom (1, 0, track.data() + start, blockSize, -0.5f);
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            changedSamples += (buffer.getSample (0, i) != track[start + (size_t) i]) +
                              (buffer.getSample (1, i) != -0.5f * track[start + (size_t) i]);
        // About real time for the analysis worker, and the editor keeps up.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    EXPECT_EQ (changedSamples, 0);

    ASSERT_TRUE (runLoopUntil ([&] { return ! savedOf (*plugin).detected.empty(); }));
    const auto detected = savedOf (*plugin).detected;
    ASSERT_EQ (detected.size(), 1u);
    std::set<int> pitchClasses;
    for (auto note : detected[0])
        pitchClasses.insert (note % 12);
    EXPECT_EQ (pitchClasses, (std::set<int>{0, 4, 7})) << "C major";

    // A tile shows, and reads as the scale explorer's C major tile does, unlike its D minor one.
    EXPECT_GT (differingShare (face (detectTileFace), emptyRow), 0.2);
    EXPECT_TRUE (runLoopUntil ([&] { return differingShare (face (detectTileFace), face (majorTileFace)) < 0.03; }))
        << differingShare (face (detectTileFace), face (majorTileFace));
    EXPECT_GT (differingShare (face (detectTileFace), face (minorTileFace)), 0.05);

    // Pressed and held, the tile sounds the detected notes at the MIDI output.
    const auto notesOn = [&]
    {
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        std::vector<int> on;
        for (const auto meta : midi)
            if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                on.push_back (meta.data[1]);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return on;
    };
    fakeClickAt (display, origin, detectTile.x, detectTile.y, false);
    std::vector<int> played;
    for (int block = 0; block < 200 && played.empty(); ++block)
        played = notesOn();
    XTestFakeButtonEvent (display, 1, False, 0);
    XSync (display, False);
    std::sort (played.begin(), played.end());
    EXPECT_EQ (played, detected[0]);
    for (int block = 0; block < 40; ++block)
        notesOn();

    // Dragged down onto the builder's first slot.
    XTestFakeMotionEvent (display, -1, origin.x + detectTile.x, origin.y + detectTile.y, 0);
    XTestFakeButtonEvent (display, 1, True, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    for (int step = 1; step <= 20; ++step)
    {
        XTestFakeMotionEvent (display, -1, origin.x + detectTile.x + (firstSlot.x - detectTile.x) * step / 20,
                              origin.y + detectTile.y + (firstSlot.y - detectTile.y) * step / 20, 0);
        XSync (display, False);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    }
    XTestFakeButtonEvent (display, 1, False, 0);
    XSync (display, False);
    EXPECT_TRUE (runLoopUntil ([&] { return savedOf (*plugin).firstSlot == detected[0]; }));

    // Ctrl+Z takes the drop back, Ctrl+Shift+Z brings it again.
    pressKeys (display, {XK_Control_L, XK_z});
    EXPECT_TRUE (runLoopUntil ([&] { return savedOf (*plugin).firstSlot.empty(); }, 2000)) << "undone";
    pressKeys (display, {XK_Control_L, XK_Shift_L, XK_z});
    EXPECT_TRUE (runLoopUntil ([&] { return savedOf (*plugin).firstSlot == detected[0]; }, 2000)) << "redone";

    // The pointer leaves the window, so that no tile shows its hover.
    XTestFakeMotionEvent (display, -1, 1900, 1060, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    const auto tileBefore = face (detectTileFace), slotBefore = face (slotTileFace);
    EXPECT_GT (differingShare (slotBefore, emptySlot), 0.2) << "the slot shows a tile";
    writeScreenshot (screenImage (display, {origin.x, origin.y, 1000, 700}), "PluginHostEffectWalkthrough-built");

    const auto hostState = saveState (*plugin);
    editor.reset();
    plugin->releaseResources();
    plugin.reset();

    auto restored = loadPrepared (effectBundle, blockSize);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (hostState.getData(), (int) hostState.getSize());
    const auto again = savedOf (*restored);
    EXPECT_EQ (again.detected, detected);
    EXPECT_EQ (again.firstSlot, detected[0]);

    editor.reset (restored->createEditor());
    ASSERT_NE (editor, nullptr);
    origin = showUntilMapped (*editor, display);
    EXPECT_TRUE (runLoopUntil (
        [&]
        {
            return differingShare (face (detectTileFace), tileBefore) < 0.02 &&
                   differingShare (face (slotTileFace), slotBefore) < 0.02;
        },
        3000))
        << differingShare (face (detectTileFace), tileBefore) << " and "
        << differingShare (face (slotTileFace), slotBefore);
    writeScreenshot (screenImage (display, {origin.x, origin.y, 1000, 700}), "PluginHostEffectWalkthrough-restored");

    editor.reset();
    restored->releaseResources();
}

// Audio detection switched off by the header's AUDIO button stays off while the track plays on: both
// audio labels keep "- OFF -" until the button switches it on again, and then they name the chord.
TEST (PluginHostEditor, AudioDetectionSwitchedOffInTheHeaderStaysOffWhileTheTrackPlays)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (effectBundle, blockSize);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    const auto origin = showUntilMapped (*editor, display);
    // The header's AUDIO button, and its row of the notes and chord labels.
    const juce::Point<int> audioButton{145, 38};
    const juce::Rectangle<int> audioLabels{166, 30, 344, 16};
    const auto labels = [&] { return screenImage (display, audioLabels + origin); };

    const auto track = chordTrack ({36, 60, 64, 67}, 0.2, 2.5, 0.5);
    juce::AudioBuffer<float> buffer (2, blockSize);
    // Plays the track at about real time for the worker; atBlock runs before each block.
    const auto play = [&] (const std::function<void (int)>& atBlock)
    {
        for (size_t start = 0; start + blockSize <= track.size(); start += blockSize)
        {
            atBlock ((int) (start / blockSize));
            buffer.copyFrom (0, 0, track.data() + start, blockSize);
            buffer.copyFrom (1, 0, track.data() + start, blockSize);
            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    };
    const auto clickAudio = [&] { fakeClickAt (display, origin, audioButton.x, audioButton.y, true); };

    // The chord's last second sounds from block lateInChord on: the labels name it there.
    const auto middle = (int) (track.size() / blockSize / 2), lateInChord = (int) (1.5 * rate / blockSize);
    const auto idle = labels();
    juce::Image named;
    play (
        [&] (int block)
        {
            if (block == lateInChord)
                named = labels();
        });
    ASSERT_GT (differingShare (named, idle), 0.01) << "the chord is named";

    // Switched off in the middle of the chord, with its audio still on the way to the worker.
    juce::Image off;
    play (
        [&] (int block)
        {
            if (block == middle)
                clickAudio();
            if (block == middle + 10)
                off = labels();
        });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    EXPECT_GT (differingShare (off, idle), 0.005) << "the labels read OFF";
    EXPECT_GT (differingShare (off, named), 0.005) << "the labels read OFF";
    EXPECT_LT (differingShare (labels(), off), 0.002) << "the labels stay OFF after the track has played on";

    clickAudio();
    juce::Image again;
    play (
        [&] (int block)
        {
            if (block == lateInChord)
                again = labels();
        });
    EXPECT_LT (differingShare (again, named), 0.002) << "switched on again, the chord is named";
}
