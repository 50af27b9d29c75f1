#pragma once

#include "detection/HarvexAnalyserManager.h"
#include "core/state/HarvexKeyState.h"
#include "core/state/HarvexState.h"
#include "core/state/LatestValueMailbox.h"
#include "core/EditorHost.h"
#include "core/IStateFileChooser.h"
#include "engine/playback/MidiCapture.h"
#include "core/PendingNotification.h"
#include "core/PlayableItemMailbox.h"
#include "core/StateDocument.h"
#include "core/ViewModels.h"
#include "engine/transforms/VoicingModel.h"
#include "data/ContentLibrary.h"
#include "data/ProgressionSetWriter.h"
#include "detection/Analyse.h"
#include "detection/Analyser.h"
#include "detection/AudioAnalyser.h"
#include "core/HarmonyEngine.h"
#include "engine/transforms/HumanizeSupport.h"
#include "engine/transforms/PerformanceProfileTable.h"
#include "engine/mapping/MappingController.h"
#include "engine/mapping/MappingHost.h"
#include "engine/transforms/PerformanceSupport.h"
#include "engine/mapping/ScaleLockModel.h"
#include "engine/playback/PlaybackEngine.h"
#include "engine/transformer/Transformer.h"
#include "engine/transformer/TransformerHost.h"
#include "progression/ProgressionModel.h"
#include "core/settings/SettingsManager.h"
#include "data/SharedMusicDatabase.h"
#include "engine/instrument/SoundManager.h"
#include "sync/SyncHost.h"
#include "sync/SyncManager.h"
#include "theory/PlayableItem.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class HarvexAudioProcessor;

namespace harvex
{

/**
    The hub of one plug-in instance: it owns every model of the instance, routes the models'
    requests to whatever editor is open, queues notifications until an editor can show them, and
    holds the instance-wide values (tempo, ticks per beat, sample rate). It is also the instance's
    settings manager, so every model reads the global settings through it.

    Everything here runs on the message thread, except the HarvexAnalyserManager queries, which
    the detection code may call from any of its threads and which only read.
*/
class HarvexManager : public juce::ActionListener,
                      public juce::MultiTimer,
                      public HarvexAnalyserManager,
                      public harvex_settings_data::SettingsManager,
                      public TransformerHost,
                      public MappingHost,
                      public SyncHost
{
public:
    explicit HarvexManager (HarvexAudioProcessor* processor);
    ~HarvexManager() override;

    /** The timer of the notification queue. */
    static constexpr int notificationTimerId = 3;
    /** The timer that hands the playback engine's messages to the views. */
    static constexpr int playbackMessagesTimerId = 4;
    static constexpr int playbackMessagesIntervalMs = 10;

    //==============================================================================
    HarvexAudioProcessor* getProcessor() const noexcept { return processor; }

    /** The current theme's picture, empty until the first background of this instance loads one;
        popups draw crops of it. Message thread only. */
    juce::Image themeImage;

    /** The instance's settings and view state; it lives as long as the hub. */
    HarvexState& getState() noexcept override { return state; }
    const HarvexState& getState() const noexcept { return state; }

    /** The detection record: the items detection found and the scales that fit them. */
    Analyse& getAnalyse() noexcept override { return analyse; }

    /** MIDI chord detection, its labels and the start and stop of recording. */
    Analyser& getAnalyser() noexcept { return analyser; }
    /** Chord detection from the audio input and from audio files. */
    AudioAnalyser& getAudioAnalyser() noexcept { return audioAnalyser; }

    HarvexKeyState& getKeyState() noexcept override { return keyState; }
    VoicingModel& getVoicingModel() noexcept override { return voicingModel; }
    HarmonyEngine& getHarmonyEngine() noexcept { return harmonyEngine; }
    ProgressionModel& getProgressionModel() noexcept override { return progressionModel; }
    MidiKeyboardState* getKeyboardState() noexcept override;

    /** The real-time MIDI engine. */
    Transformer& getTransformer() noexcept { return transformer; }
    PlaybackEngine& getPlaybackEngine() noexcept { return playbackEngine; }
    PlaybackEngine* findPlaybackEngine() noexcept override { return &playbackEngine; }
    /** The list source last started and the next list item to schedule, -1 when no list plays. */
    PlaybackSource getPlaybackSource() const noexcept { return playbackEngine.getPlaybackSource(); }
    int getPlaybackItemIdx() const noexcept { return playbackEngine.getPlaybackItemIdx(); }
    /** The chords on the keys. */
    MappingController& getMappingController() noexcept override { return mappingController; }
    ScaleLockModel* getScaleLockModel() noexcept override { return &scaleLockModel; }
    void showNotification (const juce::String& text) override { addNotification (text); }
    PerformanceSupport& getPerformanceSupport() noexcept { return performanceSupport; }
    const HumanizeSupport& getHumanizeSupport() const noexcept override { return humanizeSupport; }
    PerformanceProfileTable& getPerformanceProfileTable() noexcept override { return performanceProfileTable; }
    SoundManager& getSoundManager() noexcept { return soundManager; }

    /** Instance sync: the loopback server, the port file and the messages to other instances. */
    SyncManager& getSyncManager() noexcept { return syncManager; }

    /** Where the audio thread posts the item it last played; the message thread writes it into
        TriggerState.lastPlayableItem, since the state is never written on the audio thread. */
    PlayableItemMailbox& getLastPlayedItemMailbox() noexcept { return lastPlayedItemMailbox; }

    //==============================================================================
    bool isEditingChord() override;
    bool isBassNotationShown() override;
    bool isMapped() override;
    /** The running time of the audio stream in seconds, as the processor counts it. */
    float getElapsedSeconds() override;
    std::shared_ptr<Scale> getSelectedScale() override;
    double getSampleRate() override { return sampleRate.load(); }
    void beginDetection() override;
    void endDetection() override;

    //==============================================================================
    /** Selects the scale (nullptr for none) in DisplayState.selectedScale. */
    void setSelectedScale (std::shared_ptr<Scale> scale);

    /** DisplayState.selectedScale names a scale of the music database. */
    bool hasSelectedScale() override;

    /** Adds a listener to the selected scale's change messages. Scales are shared by every instance
        of the process, so the hub remembers whom it added: a new selection takes exactly those off
        the previous scale and leaves other instances' listeners alone. */
    void addSelectedScaleListener (juce::ChangeListener* listener);
    void removeSelectedScaleListener (juce::ChangeListener* listener);
    /** addSelectedScaleListener, undone when the handle goes. */
    [[nodiscard]] SubscriptionHandle listenToSelectedScale (juce::ChangeListener* listener);

    /** Follows the ranked scales of new detection results: none selects no scale; otherwise the
        first is selected unless a target scale and mode are set, in which case the selection is
        announced again unchanged. */
    void applyDetectionResults (const std::vector<ScalePtr>& rankedScales);

    /** Opens the scale explorer on a scale, starting from one of its chords. */
    void exploreScaleFromChord (std::shared_ptr<Scale> scale, std::shared_ptr<Chord> chord, bool diatonic);

    /** Makes the chords (rests left out) the detected items and shows the detection page. */
    void setDetectedItems (std::vector<std::shared_ptr<Chord>> chords);

    /** setDetectedItems at once while nothing has been detected; otherwise only after the user
        confirms in the desktop view, and not at all without one. */
    void replaceDetectedItems (std::vector<std::shared_ptr<Chord>> chords);

    //==============================================================================
    // What the key mapping reads of the views and the harmony engine.
    std::vector<ChordPtr> getBrowserChords() override;
    std::vector<ChordPtr> getScaleExplorerChords (const juce::String& displayMode) override;
    std::vector<ChordPtr> getCurrentScaleChords() override;
    std::vector<ChordPtr> getDestinationScaleChords() override;
    ScalePtr getDestinationScale() override;
    std::vector<ChordPtr> getNextModulationPath (const ScalePtr& from, const ScalePtr& to, int octave) override;
    std::vector<std::vector<ChordPtr>> getModalInterchangeChords (const ScalePtr& scale, int shape) override;
    std::vector<ChordPtr> getMediants (const ConstChordPtr& chord, int octave) override;
    std::vector<ChordPtr> remapProgressionToScale (const ScalePtr& from, const ScalePtr& to) override;
    void stopDetectionRecording() override;
    void updateDetectionMidiLabels() override;

    //==============================================================================
    /** Takes over the browser's and the scale explorer's models; nullptr drops them. */
    void setViewModels (std::unique_ptr<ViewModels> models);
    ViewModels* getViewModels() noexcept { return viewModels.get(); }

    /** An object that a view layer keeps once per instance (the views' blink timer): built from the
        hub on first use, destroyed with it. Message thread only. */
    template <typename Object>
    Object& getInstanceObject()
    {
        auto& slot = instanceObjects[std::type_index (typeid (Object))];

        if (slot == nullptr)
            slot = std::make_shared<Object> (this);

        return *static_cast<Object*> (slot.get());
    }

    /** The browser's page, announced by its model; without one only the state is written. */
    void setBrowserTab (BrowserPage page);
    /** No chord set, detection results cleared and announced, the scales page. */
    void openScalesTab() override;
    void clearScaleFilters();

    /** The builder's multi-selection says how many progression slot tiles it holds. */
    void setSelectedSlotTileCount (int count) noexcept { selectedSlotTiles = count; }

    /** Plays an edited slot's chord once, bare, unless several slot tiles are selected or a list
        plays. The progression model asks for it after a new voicing or transposition. */
    void previewSlotChord (const ChordPtr& chord);

    //==============================================================================
    /** Scale lock off, remembering whether it was on. */
    void suspendScaleLock();
    void restoreScaleLock();

    /** Scale lock off (not remembered) and the five performance toggles off, remembering them. */
    void suspendArticulations();
    void restoreArticulations();

    //==============================================================================
    /** What opening the modulation explorer does below the views: detection stops, the sounding notes end, playback
        stops, and the mapping is kept to come back to on closing. */
    void enterModulationExplorer();
    /** Closing it: the sounding notes end and the mapping from before the explorer comes back. */
    void leaveModulationExplorer();

    void toggleModulationScreen();
    void toggleChordPads();
    void toggleSideMenu();
    void toggleMatrixPanel();
    void setChordEditorOpen (bool open);
    void closePopup();

    /** Hands the popup to the open editor's main view, which then owns it. Without a view the popup
        is deleted at once. */
    void showPopup (std::unique_ptr<juce::Component> popup, PopupPlacement placement);

    //==============================================================================
    /** Queues a message for the user; a text already waiting in the queue is dropped. */
    void addNotification (const juce::String& text) override;

    /** Timer 3: hands the queue to an editor that can show it, or polls again in 1000 ms. */
    void showPendingNotifications();

    /** Called when the notification with this id has been shown and closed. */
    void removeNotification (int id);

    /** Erases the oldest queued notification (its toast has been dismissed). */
    void removeOldestNotification();

    const std::vector<PendingNotification>& getPendingNotifications() const noexcept { return pendingNotifications; }
    int getNotificationCounter() const noexcept { return notificationCounter; }

    /** Advises picking a bass sound unless the preview sound is one of the catalogue's bass sounds. */
    void adviseBassSound();

    //==============================================================================
    void setSampleRate (double newSampleRate);

    double getTempo() const noexcept override { return tempo.load (std::memory_order_relaxed); }
    int getTicksPerBeat() const noexcept override { return ticksPerBeat; }
    bool isHostPlaying() const noexcept override { return hostPlaying.load (std::memory_order_relaxed); }

    /** Written by the playback engine's host sync, on the audio thread. */
    void setTempo (double bpm) noexcept override { tempo.store (bpm, std::memory_order_relaxed); }
    void setTimeSignature (int numerator, int denominator) noexcept override;
    void setHostPlaying (bool playing) noexcept override { hostPlaying.store (playing, std::memory_order_relaxed); }
    void postLastPlayableItem (const EngineItem& item) noexcept override { lastPlayedItemMailbox.post (item); }
    int getTimeSignatureNumerator() const noexcept { return timeSignatureNumerator.load(); }
    int getTimeSignatureDenominator() const noexcept { return timeSignatureDenominator.load(); }

    MidiCapture& getMidiCapture() noexcept override { return midiCapture; }

    /** The editor keeps the scale transform of its main view here. */
    const juce::AffineTransform& getUiTransform() const noexcept { return uiTransform; }
    void setUiTransform (const juce::AffineTransform& transform) { uiTransform = transform; }

    //==============================================================================
    /** Makes the user's defaults of 18 settings the defaults of their state properties; with reset,
        also removes those properties so that they read the new defaults. */
    void applyDefaultSettings (bool reset);

    //==============================================================================
    /** The state element of the document: a copy of the live state with the current version and
        the content sections. The live state is not changed. Message thread, or with the message
        manager locked. */
    std::unique_ptr<juce::XmlElement> getStateAsXml();

    /** Converts a "HarvexState" element in place to the current version and loads it, then its
        content children. Message thread. */
    void initStateFromXml (juce::XmlElement* stateElement);

    static void setInfoStateVersion (juce::XmlElement* stateElement, const juce::String& version);
    static void convertState20To210 (juce::XmlElement* stateElement);
    static void convertState21To220 (juce::XmlElement* stateElement);

    /** Where each part of the document comes from and goes to. */
    StateDocument& getStateDocument() noexcept { return stateDocument; }

    //==============================================================================
    /** Asks for a file and exports the state document to it; returns at once. */
    void exportStateWithChooser();

    /** Asks for a state file and restores it; returns at once. */
    void importStateWithChooser();

    /** The choosers' completions; File() means the user cancelled. */
    void writeStateFile (const juce::File& chosen);
    void readStateFile (const juce::File& chosen);

    /** Restores the state file at an absolute path (the states saved beside user chord sets). */
    void loadStateFile (const juce::String& path);

    /** Reads the "STATE" element of a legacy state file: the detection results and the progression. */
    void importLegacyState (juce::XmlElement* stateElement);

    /** Returns the instance to a clean state; the global settings and the records
        MultiSelectModel, ReverbState and FlutterState are kept. */
    void clearState();

    /** Makes the dialogs of the state files; tests replace the native ones. */
    void setStateFileChooserFactory (std::function<std::unique_ptr<IStateFileChooser>()> factory);

    //==============================================================================
    /** The texts of "currentVersion" that predate this release. */
    static bool isVersionBeforeCurrent (const juce::String& version);

    /** The sets folder that this instance's "setsFolderPath" names now, saved or not; the default
        sets folder when it holds no full path. */
    juce::File getSetsFolder();

    /** Rebuilds every chord-set table from the built-in sets and getSetsFolder(), after the user's
        chord-set files have changed. Every instance of the process sees the new tables. */
    void reloadChordSets();

    /**
        Saves the progression as user chord sets in the sets folder ("sub-folder/name" names a
        folder below it): a copy of the state and one set per pattern that holds a chord. When all
        of it is written, the chord sets are reloaded and the browser shows the user sets with the
        selected pattern's set (else the first) chosen. A failed save changes nothing and tells
        the user; an empty name or an existing set (without overwrite) is for the caller to show.
    */
    ProgressionSetWriter::Result saveProgressionAsChordSet (const juce::String& typedName, bool overwrite);

    //==============================================================================
    void actionListenerCallback (const juce::String& message) override;
    void timerCallback (int timerID) override;

    /** The open editor, when it is one that can show views. */
    EditorHost* findEditorHost() const;

private:
    void upgradeSettings();
    void followSelectedScale();
    void followDetectionQueries();
    void applyFontSizeDiff();
    void addStateContentSections();
    void afterStateFileRead();
    juce::CachedValue<bool>& getSuspendedToggle (size_t index);

    // First members, so that they are acquired before everything else and released last: the
    // first hub of a process loads the content library, which builds the shared music database
    // (reading its phrases meanwhile) and holds it until the last hub frees the library.
    ContentLibraryHolder contentLibrary;
    MusicDatabaseHolder musicDatabase;
    HarvexState state;
    Analyser analyser{*this, state.analyserState};
    Analyse& analyse{analyser.getAnalyse()}; // the analyser owns the record
    PlayableItemMailbox lastPlayedItemMailbox{[this] (const PlayableItem* item)
                                              { state.triggerState.setLastPlayableItem (item); }};
    HarvexAudioProcessor* processor;
    juce::AffineTransform uiTransform;
    ProgressionModel progressionModel{state};
    HarvexKeyState keyState{this};
    VoicingModel voicingModel{state, [this] { return getSelectedScale(); }};
    HarmonyEngine harmonyEngine{state, [this] { return getSelectedScale(); }, &progressionModel};
    PerformanceSupport performanceSupport{this};
    HumanizeSupport humanizeSupport{this};
    PerformanceProfileTable performanceProfileTable{*this};
    Transformer transformer{*this};
    PlaybackEngine playbackEngine{*this, transformer};
    std::atomic<double> tempo{90.0};
    std::atomic<int> timeSignatureNumerator{4}, timeSignatureDenominator{4};
    std::atomic<bool> hostPlaying{false};
    juce::int32 ticksPerBeat = 960;
    MidiCapture midiCapture;
    juce::int32 notificationCounter = 0;
    std::vector<PendingNotification> pendingNotifications;
    // After the notification queue, which its start-up scan may fill.
    SoundManager soundManager{state, *this, [this] (const juce::String& text) { addNotification (text); }};
    std::atomic<double> sampleRate{44100.0};
    bool scaleLockWasOn = false;
    int selectedSlotTiles = 0;
    /** VoicingState.isVoicingPreviewOn, HumanizeState.isHumanizeOn, ArpState.isArpOn,
        StrumState.isStrumOn, ExpressionState.isExpressionOn, in this order. */
    std::array<bool, 5> suspendedToggles{};
    juce::Uuid fontSizeCallbackHandle;

    StateDocument stateDocument;
    std::function<std::unique_ptr<IStateFileChooser>()> stateFileChooserFactory;
    std::unique_ptr<IStateFileChooser> exportStateChooser, importStateChooser;

    // The selected scale for readers off the message thread, who must not read the state tree: it
    // points into the music database's table, which outlives the hub's use of it.
    std::atomic<const ScalePtr*> selectedScaleSlot{nullptr};
    std::vector<std::pair<ScalePtr, juce::ChangeListener*>> selectedScaleListeners;

    // The switches the detection queries read, for the same readers: kept by property callbacks.
    std::atomic<bool> editingChordCopy{false}, bassNotationCopy{false}, mappedCopy{false};
    juce::Uuid editingChordCallback, bassNotationCallback, mappedCallback;

    // Before the mapping, which asks them for chords, and the sync, which opens their pages: both
    // go before the models do.
    std::unique_ptr<ViewModels> viewModels;
    // The view layers' per-instance objects; they read the state, so they go before it does.
    std::map<std::type_index, std::shared_ptr<void>> instanceObjects;

    // Last: it reads the selected scale (the slot above) and the state as it is built. The lock
    // zone starts at 60 until the mapped keys say otherwise.
    ScaleLockModel scaleLockModel{*this, [this] { return getSelectedScale(); }};
    // Last: it reads the models above (and the selected scale) as it starts, shares the engine's
    // lock, and goes first, before anything it listens to.
    MappingController mappingController{*this, *this, transformer.getLock()};
    // Last, so that its worker has stopped before anything it reads goes away.
    AudioAnalyser audioAnalyser{*this, analyser, state};
    // Last member: it goes first, so no sync message outlives what it writes to.
    SyncManager syncManager{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexManager)
};

} // namespace harvex
