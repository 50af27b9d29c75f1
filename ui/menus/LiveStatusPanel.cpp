/*
 * Shows the analyser's note and chord labels in two rows, MIDI above audio, with a button at the
 * left of each row. The four readouts are bound to their labels at construction, so this class
 * passes no detection results on itself. The MIDI button resets the transformer and the playback
 * engine, while the audio button hands over to the audio analyser. paint() uses fixed row
 * positions but resized() derives them from the height, so a layout change has to touch both.
 */
#include "ui/menus/LiveStatusPanel.h"

#include "core/HarvexManager.h"
#include "ui/menus/LivePanelFrame.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    void styleButton (HarvexButton& b, const juce::String& text, const juce::String& tooltip, juce::uint8 normalAlpha,
                      juce::uint8 overAlpha)
    {
        b.setButtonText (text);
        b.justification = juce::Justification::centredLeft;
        b.textOffset = {0, 1};
        b.font = getRegularFont (12.0f);
        b.setTooltip (tooltip);
        b.overrideTextColour = juce::Colours::white.withAlpha (normalAlpha);
        b.overrideOverColour = juce::Colours::white.withAlpha (overAlpha);
    }
} // namespace

LiveStatusPanel::LiveStatusPanel (HarvexManager& m)
    : manager (m)
    , midiNotes (m.getAnalyser().getMidiNotesLabel())
    , midiChord (m.getAnalyser().getMidiChordLabel())
    , audioNotes (m.getAnalyser().getAudioNotesLabel())
    , audioChord (m.getAnalyser().getAudioChordLabel())
{
    midiNotes.setLabel ("NOTES:");
    midiChord.setLabel ("CHORD:");
    audioNotes.setLabel ("NOTES:");
    audioChord.setLabel ("CHORD:");
    audioNotes.hideLabel = audioChord.hideLabel = true;

    for (auto* readout : {&midiNotes, &midiChord, &audioNotes, &audioChord})
        addAndMakeVisible (readout);

    styleButton (midiButton, "MIDI", "MIDI PANIC: Reset Jammed MIDI notes", 0x99, 0xBF);
    midiButton.onClick = [this] { onMidiPanic(); };
    styleButton (audioButton, "AUDIO", "AUDIO DETECTION ON/OFF", 0xA6, 0xCC);
    audioButton.onClick = [this] { onAudioDetectionClicked(); };
    addAndMakeVisible (midiButton);
    addAndMakeVisible (audioButton);
}

LiveStatusPanel::~LiveStatusPanel() = default;

void LiveStatusPanel::onMidiPanic()
{
    auto& transformer = manager.getTransformer();
    auto& playback = manager.getPlaybackEngine();
    transformer.requestAllNotesOffAllChannels();
    transformer.requestResetPlayback();
    playback.stop (PlaybackStopRequest::all, false);

    {
        // The pending playback belongs to the engine but is cleared under the transformer's lock,
        // so it cannot interleave with code that holds that lock. The inner scope releases it
        // before the notification is added.
        const juce::ScopedLock sl (transformer.getLock());
        playback.clearPending();
    }

    manager.addNotification ("MIDI Panic");
}

void LiveStatusPanel::onAudioDetectionClicked()
{
    // It tells the user, flips the switch (a fresh start when on) and updates the audio readouts.
    manager.getAudioAnalyser().toggleAudioAnalysis();
}

void LiveStatusPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // With a size of 200 x 45 the readouts start at x = 39 and share 160 px, 80 each; an odd
    // remainder gives its extra pixel to the chord. The rows then lie at y = 1 and y = 24, both 20
    // high. In a lower strip the bottom row shrinks first: height 30 leaves it 8 px.
    const auto column = juce::jmin (w - 2, 38) + 1;
    const auto rest = juce::jmax (w - 2 - 38, 0);
    const auto notesWidth = rest / 2, chordWidth = rest - notesWidth;
    const auto topHeight = juce::jlimit (0, 20, h - 2);
    const auto bottomHeight = juce::jlimit (0, 20, h - 2 - 20);
    const auto bottomY = h - 1 - bottomHeight;

    midiNotes.setBounds (column, 1, notesWidth, topHeight);
    midiChord.setBounds (column + notesWidth, 1, chordWidth, topHeight);
    audioNotes.setBounds (column, bottomY, notesWidth, bottomHeight);
    audioChord.setBounds (column + notesWidth, bottomY, chordWidth, bottomHeight);

    const auto buttonWidth = juce::jlimit (0, 38, w - 9);
    // At height 45 the MIDI button covers y 1 to 23 and the audio button y 22 to 42, so they
    // overlap by one pixel.
    const auto midiHeight = juce::jmax (juce::jmin (h - 2, h / 2), 0);
    midiButton.setBounds (8, 1, buttonWidth, midiHeight);
    audioButton.setBounds (8, 1 + midiHeight - 1, buttonWidth, juce::jmax (h - midiHeight - 3, 0));
}

void LiveStatusPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    paintLivePanelFrame (g, *this, 8, 0x3D);

    // The MIDI row's and the audio row's grounds behind the buttons.
    juce::Path top, bottom;
    // Each ground rounds just its outer corners, so the two read as one shape. They meet at y =
    // 22, where the second covers the last pixel row of the first.
    top.addRoundedRectangle (3.0f, 3.0f, juce::jmax (w - 6.0f, 0.0f), 20.0f, 4.0f, 4.0f, true, true, false, false);
    bottom.addRoundedRectangle (3.0f, 22.0f, juce::jmax (w - 6.0f, 0.0f), 20.0f, 4.0f, 4.0f, false, false, true, true);
    g.setColour (findColour (73));
    g.fillPath (top);
    g.setColour (findColour (74));
    g.fillPath (bottom);

    // Both grounds span the full width, so the well has to be painted after them; it starts at x =
    // 41, right of the buttons.
    paintLivePanelWell (g, *this, {41.0f, 3.0f, juce::jmax (w - 44.0f, 0.0f), juce::jmax (h - 6.0f, 0.0f)});

    // The cast selects the byte overload of withAlpha: 28 of 255 is about 11 % opacity. A plain
    // int would be ambiguous with the float overload.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 28));
    g.fillRect (42.0f, 22.0f, juce::jmax (w - 46.0f, 0.0f), 1.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 102));
    g.setFont (getIconFontSolid (7.0f));
    g.drawText (juce::String::charToString ((juce::juce_wchar) 0xF12A), 17, 2, 16, 20,
                juce::Justification::centredRight, false);
}

} // namespace harvex
