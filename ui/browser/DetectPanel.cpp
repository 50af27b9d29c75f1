/*
 * Connects the detection results, the recording state and the input source to the widgets of the
 * detect page. Clicks and slider moves go straight to the analysers or into analyserState, and
 * watches on that state bring changes made elsewhere back into the widgets. New results are
 * announced by the message "isRunning", on which the panel refills its tile row and the clear
 * button checks whether there is anything to clear. An audio file travels from the selector
 * through chooseAudioFile, the chooser and confirmAudioFile to the analyser, with a question to
 * the user before the last step. The results are shared, so they are copied or replaced under the
 * analyse lock.
 */
#include "ui/browser/DetectPanel.h"

#include "core/GlobalFontSizeOffset.h"
#include "core/HarvexAudioProcessor.h"
#include "core/HarvexManager.h"
#include "core/state/BrowserPage.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    juce::String glyph (juce::juce_wchar c)
    {
        return juce::String::charToString (c);
    }

    bool isDetectTab (HarvexManager* manager)
    {
        return BrowserPages::selected (manager->getState()) == BrowserPage::detect;
    }
} // namespace

//==============================================================================
PlayedItemContent::PlayedItemContent (HarvexManager* managerToUse)
    : BaseChordItemsComponent (managerToUse, 1, 1, 10, 0, &LassoableSelection::of (*managerToUse))
{
}

void PlayedItemContent::refreshItems()
{
    // The shared pointers are copied under the lock and the tiles are built after it is released,
    // so the lock is held briefly and the items stay alive meanwhile.
    std::vector<std::shared_ptr<RecordedItem>> items;
    {
        auto& analyse = manager->getAnalyse();
        const juce::ScopedLock sl (analyse.getLock());
        for (auto& item : analyse.getItems())
            items.push_back (item);
    }

    setItems (items);
    resized();

    // Measured after the refill, so the scroll goes by the current strip. While recording, a strip
    // of 900 in a view of 600 moves to x = 300, which puts its right end in sight. A strip that
    // fits, or a row that is not recording, keeps its scroll position.
    const auto stripWidth = container.getWidth(), viewWidth = viewport.getViewWidth();
    if (manager->getState().analyserState.isRecording.get() && stripWidth > viewWidth)
        viewport.setViewPosition (stripWidth - viewWidth, viewport.getViewPositionY());

    // The refill may have changed the row's chords, so an active mapping with source 1 is mapped
    // again. Mappings with another source are left alone.
    const auto& mapping = manager->getState().mappingState;
    if (mapping.isMapped.get() && mapping.source.get() == 1)
        manager->getMappingController().mapBrowserChords();

    repaint();
}

// An empty string means there is nothing to draw, and paint relies on that. With no results, the
// text depends on whether recording is already on.
juce::String PlayedItemContent::getHint() const
{
    if (! manager->getAnalyse().getItems().empty())
        return {};
    return manager->getState().analyserState.isRecording.get() ? "Waiting for Input"
                                                               : "Click the record button to start the detection";
}

void PlayedItemContent::paint (juce::Graphics& g)
{
    const auto hint = getHint();
    if (hint.isEmpty())
        return;

    g.setColour (findColour (290));
    g.setFont (getRegularFont (14.0f + getGlobalFontSizeOffset()));
    g.drawText (hint, getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
StartButton::StartButton (HarvexManager* managerToUse)
    : HarvexButton ("harvex2bt4")
    , manager (managerToUse)
{
    font = getIconFontSolid (10.0f);
    autoFitText = false;
    // JUCE flips the toggle state before it calls clicked, so clicked reads the new state.
    setClickingTogglesState (true);
    setButtonText (glyph (0xF111));
    // Without a notification, because a notified change would run clicked and start the detection
    // from the constructor.
    setToggleState (manager->getState().analyserState.isRecording.get(), juce::dontSendNotification);
    refreshLook();
    recordingWatch = manager->getState().subscribe (this, manager->getState().analyserState.isRecording);
}

// The toggle state is already the one the user asked for: on starts the detection, off stops it.
void StartButton::clicked()
{
    if (getToggleState())
        manager->getAnalyser().startDetection();
    else
        manager->getAnalyser().stopDetection();
    refreshLook();
}

// Follows changes of isRecording that did not come from a click on this button. The silent
// setToggleState matters: a notification would run clicked and start or stop the detection a
// second time.
void StartButton::propertyChanged (const juce::Identifier& property)
{
    if (property != manager->getState().analyserState.isRecording.getPropertyID())
        return;
    setToggleState (manager->getState().analyserState.isRecording.get(), juce::dontSendNotification);
    refreshLook();
}

// Sets tooltip and colours from the toggle state alone, so it has to run after each change of that
// state. The constructor, clicked and propertyChanged all do so.
void StartButton::refreshLook()
{
    const auto red = findColour (palette::red);

    if (getToggleState())
    {
        setTooltip ("Stop analysis");
        setColour (juce::TextButton::buttonOnColourId, red);
        // The off colour is a darker red here: a brightness of 0.7 becomes 0.5.
        setColour (juce::TextButton::buttonColourId, red.withMultipliedBrightness (0.71428573f));
        overrideTextColour = overrideToggledColour = juce::Colours::white;
        overrideOverColour = juce::Colours::white;
    }
    else
    {
        setTooltip ("Start analysis");
        setColour (juce::TextButton::buttonOnColourId, findColour (50));
        setColour (juce::TextButton::buttonColourId, findColour (51));
        overrideTextColour = overrideToggledColour = red;
        // Hovering brightens the red by a fifth, capped at full brightness: 0.5 gives 0.6, while
        // 0.9 would give 1.08 and is held at 1.0.
        overrideOverColour = red.withBrightness (juce::jmin (1.0f, red.getBrightness() * 1.2f));
    }

    repaint();
}

//==============================================================================
ClearButton::ClearButton (HarvexManager* managerToUse)
    : HarvexButton ("harvex2bt2")
    , manager (managerToUse)
{
    font = getIconFontSolid (10.0f);
    autoFitText = false;
    setButtonText (glyph (0xF1F8));
    setEnabled (! manager->getAnalyse().getItems().empty());
    recordWatch = subscribe (manager->getAnalyse(), this);
}

// The message serves as a cue and carries no count, so the items are looked up again here.
void ClearButton::actionListenerCallback (const juce::String& message)
{
    if (message != "isRunning")
        return;
    setEnabled (! manager->getAnalyse().getItems().empty());
    repaint();
}

// Works from the users of the items back to the items: playback stops and the mapping goes while
// the results still exist, and the results are emptied last.
void ClearButton::clicked()
{
    manager->getPlaybackEngine().stop (PlaybackStopRequest::browser, false);

    // Mappings with source 1 or 3 are removed with the results. A mapping from another source
    // survives the clearing.
    const auto& mapping = manager->getState().mappingState;
    if (mapping.isMapped.get() && (mapping.source.get() == 1 || mapping.source.get() == 3))
        manager->getMappingController().unmapAll();

    auto& analyse = manager->getAnalyse();
    {
        // The lock covers the replacement of the items and is released before clear is called.
        const juce::ScopedLock sl (analyse.getLock());
        analyse.setItems ({}, false, false);
    }
    analyse.clear (false);
}

//==============================================================================
DetectPanel::DetectPanel (HarvexManager* managerToUse)
    : row (managerToUse)
    , startButton (managerToUse)
    , clearButton (managerToUse)
    , previewButton (managerToUse)
    , manager (managerToUse)
{
    // The panel's bare areas let clicks through to the parent, where GrandBrowser begins its lasso
    // or opens its menu. The child widgets still get their own clicks.
    setInterceptsMouseClicks (false, true);
    startButton.onClick = [this] { repaint(); };
    clearButton.setTooltip ("Clear analysis");
    addAndMakeVisible (startButton);
    addAndMakeVisible (clearButton);

    // Returns false when there is no editor host to ask through; onYes is then dropped without
    // being called.
    confirm = [this] (const juce::String& message, std::function<void()> onYes)
    {
        auto* host = manager->findEditorHost();
        return host != nullptr && host->confirm (message, std::move (onYes));
    };
    // The chooser answers later, so the callback holds a SafePointer: once the panel is deleted,
    // it reads null and the answer is ignored.
    launchChooser = [self = juce::Component::SafePointer<DetectPanel> (this)] (juce::FileChooser& fc)
    {
        fc.launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                        [self] (const juce::FileChooser& done)
                        {
                            if (self != nullptr)
                                self->confirmAudioFile (done.getResult());
                        });
    };

    auto& state = manager->getState();
    // Follows source changes made elsewhere. The two view methods write the source just when it
    // holds the opposite value, so a call from here finds it already right and does not set off
    // another change. A value other than "midi" or "audio" leaves the view as it is.
    sourceWatch = state.onChange (state.analyserState.analyserSource,
                                  [this]
                                  {
                                      const auto source = manager->getState().analyserState.analyserSource.get();
                                      if (source == "midi")
                                          showMidiView();
                                      else if (source == "audio")
                                          showAudioView();
                                  });

    auto& menu = *sourceSelector.display.comboBox.getRootMenu();
    menu.addItem (midiId, "MIDI");
    menu.addItem (audioId, "AUDIO");
    // A command id: the arrows never step onto it, and choosing it only opens the chooser.
    menu.addItem (openFileId, "OPEN AUDIO FILE");
    sourceSelector.display.label = "SRC:";
    sourceSelector.display.comboBox.onChange = [this]
    {
        const auto id = sourceSelector.getSelectedId();
        if (id == midiId)
            showMidiView();
        else if (id == audioId)
            showAudioView();
        else if (id == openFileId)
            chooseAudioFile();
    };

    // The audio effect variant starts on audio whatever source is stored. With "midi" stored, the
    // selector gets audioId here, and showAudioView at the end of the constructor changes the
    // stored source to "audio".
    const auto audioEffect =
        manager->getProcessor() != nullptr && manager->getProcessor()->getVariant() == PluginVariant::audioEffect;
    sourceSelector.setSelectedId (audioEffect || state.analyserState.analyserSource.get() == "audio" ? audioId : midiId,
                                  juce::dontSendNotification);
    sourceSelector.display.setTooltip ("Select detection source");
    sourceSelector.previousButton.setTooltip ("Previous detection source");
    sourceSelector.nextButton.setTooltip ("Next detection source");

    addAndMakeVisible (sourceSelector);
    addAndMakeVisible (previewButton);
    addAndMakeVisible (row);
    row.refreshItems();
    recordWatch = subscribe (manager->getAnalyse(), this);

    meter.setRefreshRateHz (20);
    meter.setSelectedChannel (0);
    // Without a processor, levels stays null and the meter simply has no source.
    if (manager->getProcessor() != nullptr)
        levels = std::make_unique<InputLevelReadings> (manager->getProcessor()->getInputLevelMeter());
    meter.setMeterSource (levels.get());
    addAndMakeVisible (meter);

    thresholdSlider.setTooltip ("Detection Threshold");
    thresholdSlider.setRange (0.0, 6.0, 1.0);
    thresholdSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    thresholdSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Subscribed before the value is set below, so the panel also hears that first change.
    thresholdWatch = subscribe (thresholdSlider, this);
    thresholdSlider.setColour (juce::Slider::thumbColourId, findColour (palette::accent));
    thresholdSlider.setColour (juce::Slider::backgroundColourId, findColour (215));
    // The slider runs opposite to the silence index: index 2 shows as 4, and sliderValueChanged
    // turns 4 back into 2. The first notification therefore writes back the index that was just
    // read.
    thresholdSlider.setValue (6 - manager->getAudioAnalyser().getLiveSilenceIndex(), juce::sendNotificationAsync);
    addAndMakeVisible (thresholdSlider);

    // Has to come after the meter and slider were added, since adding made both visible and the
    // MIDI view must hide them again.
    if (sourceSelector.getSelectedId() == audioId)
        showAudioView();
    else
        showMidiView();
}

// levels is declared after meter, so it is destroyed first; detaching it here keeps the meter from
// holding a dangling pointer. The selector's callback captures this panel and is dropped for the
// same reason.
DetectPanel::~DetectPanel()
{
    sourceSelector.display.comboBox.onChange = nullptr;
    chooser.reset();
    meter.setMeterSource (nullptr);
}

// Any stored source other than "audio" counts as MIDI.
int DetectPanel::sourceId() const
{
    return manager->getState().analyserState.analyserSource.get() == "audio" ? audioId : midiId;
}

// Reached from the selector, from the source watch and from the constructor, so it brings widgets,
// state and selector into line whichever of them changed first.
void DetectPanel::showMidiView()
{
    meter.setMeterSource (nullptr);
    meter.setVisible (false);
    thresholdSlider.setVisible (false);

    auto& source = manager->getState().analyserState.analyserSource;
    if (source.get() == "audio")
        source = "midi";
    // Silent, because a notification would run the selector's onChange and lead back here.
    sourceSelector.setSelectedId (midiId, juce::dontSendNotification);
}

// The counterpart of showMidiView: it reconnects the meter to levels, which may be null, and
// replaces the source just when it is "midi".
void DetectPanel::showAudioView()
{
    meter.setMeterSource (levels.get());
    meter.setVisible (true);
    thresholdSlider.setVisible (true);

    auto& source = manager->getState().analyserState.analyserSource;
    if (source.get() == "midi")
        source = "audio";
    sourceSelector.setSelectedId (audioId, juce::dontSendNotification);
}

// The controls fill a fixed column from x = 12 to 112, and the row takes what lies right of 124. A
// panel 400 wide gives it 276; one narrower than 124 gives it zero, not a negative width.
void DetectPanel::resized()
{
    thresholdSlider.setBounds (12, 0, 100, 6);
    meter.setBounds (14, 6, 96, 4);
    sourceSelector.setBounds (12, 11, 100, 26);
    startButton.setBounds (12, 40, 30, 26);
    clearButton.setBounds (47, 40, 30, 26);
    previewButton.setBounds (82, 40, 30, 26);
    row.setBounds (124, 0, juce::jmax (0, getWidth() - 124), getHeight());
}

// Results that arrive while another page is selected are skipped here. GrandBrowser refills the
// row in its async update when the detect page is selected again.
void DetectPanel::actionListenerCallback (const juce::String& message)
{
    if (message == "isRunning" && isDetectTab (manager))
        row.refreshItems();
}

void DetectPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &thresholdSlider)
        manager->getAudioAnalyser().setLiveSilenceIndex (6 - juce::roundToInt (thresholdSlider.getValue()));
}

void DetectPanel::chooseAudioFile()
{
    // The selector now stands on the command, which is no source. It is put back before the
    // chooser opens, so cancelling needs no further work.
    sourceSelector.setSelectedId (sourceId(), juce::dontSendNotification);

    auto* processor = manager->getProcessor();
    // The earlier flag is remembered, so a mask that was already disabled stays disabled after the
    // launch.
    const auto wasDisabled = processor != nullptr && processor->isMaskDisabled();
    if (processor != nullptr)
        processor->setMaskDisabled (true);

    // Kept in a member because the chooser has to outlive the asynchronous launch.
    chooser = std::make_unique<juce::FileChooser> ("Please select an audio file to detect chords in",
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                   "*.wav;*.flac;*.aif;*.aiff", true);
    launchChooser (*chooser);

    if (processor != nullptr)
        processor->setMaskDisabled (wasDisabled);
}

// The chooser leaves its member at once, so getOpenChooser returns null from here on. It is held
// by a shared_ptr because the posted function has to be copyable, which a unique_ptr capture would
// prevent.
void DetectPanel::confirmAudioFile (const juce::File& file)
{
    // The chooser may be the caller: it goes once this returns.
    juce::MessageManager::callAsync ([old = std::shared_ptr<juce::FileChooser> (std::move (chooser))] {});

    // A cancelled chooser yields an empty File, which ends here without a question.
    if (file == juce::File())
        return;

    // The answer may come after the panel is gone, so the callback takes the path and the manager
    // and not this panel.
    const auto path = file.getFullPathName();
    auto* hub = manager;
    confirm ("This will replace your current detection. Continue?",
             [hub, path] { hub->getAudioAnalyser().requestFileAnalysis (path); });
}

} // namespace harvex
