#pragma once

#include "core/state/HarvexState.h"
#include "ui/browser/ChordSetPanel.h"
#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/LevelMeter.h"

#include <functional>
#include <memory>

namespace harvex
{

/** The detect page's row: the detected chords and note groups as tiles. */
class PlayedItemContent : public BaseChordItemsComponent
{
public:
    explicit PlayedItemContent (HarvexManager* manager);

    /** Refills the row from the detection results; while recording the newest shows. */
    void refreshItems();
    void paint (juce::Graphics&) override;

    /** The hint drawn while nothing was detected; empty once there are results. */
    juce::String getHint() const;
};

/** Starts and stops detection recording; follows AnalyserState "isRecording". */
class StartButton : public HarvexButton, public HarvexState::PropertyListener
{
public:
    explicit StartButton (HarvexManager* manager);

    using juce::Button::clicked;
    void clicked() override;
    void propertyChanged (const juce::Identifier& property) override;

private:
    void refreshLook();

    HarvexManager* manager;
    SubscriptionHandle recordingWatch;
};

/** Empties the detection results; enabled while there are any. */
class ClearButton : public HarvexButton, public juce::ActionListener
{
public:
    explicit ClearButton (HarvexManager* manager);

    using juce::Button::clicked;
    void clicked() override;
    void actionListenerCallback (const juce::String& message) override;

private:
    HarvexManager* manager;
    SubscriptionHandle recordWatch;
};

/**
    The browser's "detect" page: threshold slider and input meter (audio only), the source
    selector with its audio-file road, record, clear and play, and the detected items as tiles.
*/
class DetectPanel : public juce::Component, public juce::ActionListener, public juce::Slider::Listener
{
public:
    static constexpr int midiId = 1, audioId = 2, openFileId = HarvexSelector2::firstCommandId;

    explicit DetectPanel (HarvexManager* manager);
    ~DetectPanel() override;

    void resized() override;
    void actionListenerCallback (const juce::String& message) override;
    void sliderValueChanged (juce::Slider*) override;

    void showMidiView();
    void showAudioView();

    /** The "OPEN AUDIO FILE" item: the selector goes back to the source, a chooser opens. */
    void chooseAudioFile();
    /** The chooser's result: File() does nothing, else the user is asked before it is analysed. */
    void confirmAudioFile (const juce::File& file);

    /** Asks a yes/no question; false when nothing could be shown. The main view's confirmation
        unless a test puts in another. */
    std::function<bool (const juce::String& message, std::function<void()> onYes)> confirm;

    /** Shows the audio-file chooser, whose answer goes to confirmAudioFile; tests put in their own. */
    std::function<void (juce::FileChooser&)> launchChooser;

    PlayedItemContent row;
    StartButton startButton;
    ClearButton clearButton;
    HarvexSelector2 sourceSelector{"nobackground3"};
    ChordsPreviewButton previewButton;
    LevelMeter meter{LevelMeter::Horizontal | LevelMeter::SingleChannel};
    juce::Slider thresholdSlider;

    juce::FileChooser* getOpenChooser() const noexcept { return chooser.get(); }

private:
    int sourceId() const;

    HarvexManager* manager;
    std::unique_ptr<InputLevelReadings> levels;
    std::unique_ptr<juce::FileChooser> chooser;
    SubscriptionHandle sourceWatch, recordWatch, thresholdWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetectPanel)
};

} // namespace harvex
