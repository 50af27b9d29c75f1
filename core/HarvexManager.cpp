/*
 * Ties one plug-in instance's parts together: the constructor connects the state tree, key state,
 * detection, mapping, playback and progression model through callbacks and listeners, and the
 * destructor takes those links apart while their targets still exist. The state tree is the shared
 * centre: methods write properties on the message thread, and property callbacks then refresh the
 * copies that other threads read. Detection runs between beginDetection and endDetection, and its
 * ranked scales come back through actionListenerCallback to become the selected scale. Requests
 * for the editor look it up on each call and do without it when none is open. Two timers drive the
 * notification queue and the delivery of playback messages.
 */
#include "core/HarvexManager.h"

#include "core/GlobalFontSizeOffset.h"
#include "core/HarvexAudioProcessor.h"
#include "core/settings/SettingsPaths.h"
#include "core/settings/SoundCatalogue.h"
#include "core/settings/StateDefaultSettings.h"
#include "core/state/BrowserPage.h"
#include "core/state/SharedTexts.h"
#include "core/state/ThreadRole.h"
#include "data/ChordSetLoader.h"
#include "theory/ScaleLookups.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace harvex
{

namespace
{
    // Both the text stored settings are compared with and the one written back after an upgrade.
    // It must hold no "a" or "b": isVersionBeforeCurrent would then count the current version as
    // older than itself, and the upgrade would run again for each new hub.
    const char* const currentVersionText = "2.2.0";

    // The versions whose users had not yet been shown the guide.
    const char* const versionsBeforeGuide[] = {"0.0", "1.5b2", "1.5", "1.5.1b1", "1.5.2b1", "1.6b1", "1.7a"};

    // Each new notification starts this delay afresh, so a burst is shown together, 100 ms after
    // its last entry.
    constexpr int firstNotificationDelayMs = 100;
    // The slower interval at which the queue looks again while no editor can show it.
    constexpr int notificationPollMs = 1000;

    void installTranslations()
    {
        // setCurrentMappings takes ownership of the raw pointer and frees the mappings it
        // replaces, so this must not be deleted here. The mappings are global to the process, not
        // to this hub.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: French\n"
                                                                                "countries: fr be mc ch lu\n"
                                                                                "\n"
                                                                                "\"DETECT\" = \"Detection\"\n",
                                                                                true));
    }

    /** A state property reached by its tree type and name. */
    struct StateDefault
    {
        // Both functions stay empty when no property matched, which is how applyDefaultSettings
        // recognises an unknown row. Once filled, they point into the state and must not outlive
        // it.
        std::function<void (const juce::var&)> setDefault;
        std::function<void()> resetToDefault;
    };

    // Walks all properties because each has its own value type: the generic lambda is instantiated
    // per type, and the two functions it stores hide that type from the caller.
    StateDefault findStateDefault (HarvexState& state, const char* treeType, const char* property)
    {
        StateDefault found;

        state.forEachProperty (
            [&] (juce::ValueTree& tree, auto& cached, bool)
            {
                // The walk cannot be stopped early, so once a match is stored the remaining
                // properties are skipped here and the first match wins.
                if (found.setDefault != nullptr || tree.getType() != juce::StringRef (treeType) ||
                    cached.getPropertyID() != juce::StringRef (property))
                    return;

                using Type = std::decay_t<decltype (cached.get())>;
                // The pointer is captured by value because the reference parameter ends with this
                // call, while the property itself lives on in the state.
                auto* value = &cached;
                // Settings arrive as a var; VariantConverter turns them into the property's own
                // type before they become its default.
                found.setDefault = [value] (const juce::var& v)
                { value->setDefault (juce::VariantConverter<Type>::fromVar (v)); };
                found.resetToDefault = [value] { value->resetToDefault(); };
            });

        return found;
    }
} // namespace

//==============================================================================
HarvexManager::HarvexManager (HarvexAudioProcessor* p)
    : processor (p)
{
    // Only the first hub of the process scans; the library cannot read the settings itself.
    contentLibrary->loadUserSetsOnce (getSetsFolder());

    // Layer 3 of the key state follows the selected scale; the same callback keeps the copy that
    // readers off the message thread use.
    keyState.setScaleCallbackHandle (
        state.addPropertyCallback (state.displayState.selectedScale, [this] { followSelectedScale(); }));

    // Called once by hand, since the callbacks below run only on later changes and the copies need
    // a first value.
    followDetectionQueries();
    editingChordCallback =
        state.addPropertyCallback (state.displayState.isEditingChord, [this] { followDetectionQueries(); });
    bassNotationCallback =
        state.addPropertyCallback (state.displayState.bassNotation, [this] { followDetectionQueries(); });
    mappedCallback = state.addPropertyCallback (state.mappingState.isMapped, [this] { followDetectionQueries(); });

    // These hooks let the progression model notify, preview, spell and test pathways without
    // knowing the hub. They capture this, and the destructor clears the ones that reach the
    // engine, the preview and the speller.
    progressionModel.setNotifier ([this] (const juce::String& text) { addNotification (text); });
    progressionModel.setChordPreviewer ([this] (const ChordPtr& chord) { previewSlotChord (chord); });
    progressionModel.setChordSpeller ([this] (Chord& chord) { keepSpellingOfKey (chord, getSelectedScale().get()); });
    audioAnalyser.setNotifier ([this] (const juce::String& text) { addNotification (text); });
    progressionModel.setModulationPathsTest ([this] (const ScalePtr& from, const ScalePtr& to, int octave)
                                             { return harmonyEngine.hasModulationPaths (from, to, octave); });
    installTranslations();
    // Results of this analysis arrive in actionListenerCallback.
    analyse.addActionListener (this);
    // The transformer is attached in two roles, as listener to mapping changes and as player of
    // held chords, and the destructor has to undo both.
    mappingController.addChangeListener (&transformer);
    mappingController.setHeldChordPlayer (&transformer);
    // The lock zone of the chord modes starts at the first C above the mapped keys.
    scaleLockModel.setZoneBaseSource ([this] { return mappingController.getNextOctaveStartKey(); });
    mappingController.addChangeListener (&scaleLockModel);
    scaleLockModel.setLockedKeyHolder (&transformer);
    addStateContentSections();
    // The order matters: the upgrade may write settings, and the defaults are then read from the
    // settings as they stand after it.
    upgradeSettings();
    applyDefaultSettings (true);

    fontSizeCallbackHandle =
        state.addPropertyCallback (state.displayState.userFontSizeDiff, [this] { applyFontSizeDiff(); });

    // Both on the process's loader thread, the load first: the instance is ready at once and
    // plays the sound when it is in.
    soundManager.requestCurrentSound();
    soundManager.scanSoundsInBackground();

    // What has to fall silent before a preview: a running detection could record the previewed
    // chord, and held mapped keys would sound along with it.
    playbackEngine.setPreviewPreparation (
        [this]
        {
            analyser.stopDetection();
            if (state.mappingState.isMapped.get())
                mappingController.releaseHeldKeys();
        });
    // Playback messages are collected by polling: each tick ends in timerCallback, which has the
    // engine deliver them on the message thread.
    startTimer (playbackMessagesTimerId, playbackMessagesIntervalMs);

    // Last, once everything a peer's message may touch exists.
    syncManager.startServer();
    syncManager.refreshInstances();
}

HarvexManager::~HarvexManager()
{
    // No peer's message may reach the state while it goes.
    syncManager.shutdown();
    // The processor's destructor makes this call as well, before its clock goes, so shutdown has
    // to tolerate running twice. A hub built without a processor relies on this one.
    audioAnalyser.shutdown();
    // The model outlives the engine that answers its pathway test and plays its previews.
    progressionModel.setModulationPathsTest (nullptr);
    progressionModel.setChordPreviewer (nullptr);
    progressionModel.setChordSpeller (nullptr);
    // A tick during the teardown below would still reach the playback engine or the notification
    // queue.
    stopTimer (notificationTimerId);
    stopTimer (playbackMessagesTimerId);
    analyse.removeActionListener (this);
    mappingController.removeChangeListener (&transformer);
    mappingController.setHeldChordPlayer (nullptr);
    mappingController.removeChangeListener (&scaleLockModel);
    scaleLockModel.setLockedKeyHolder (nullptr);
    state.removePropertyCallback (state.displayState.userFontSizeDiff, fontSizeCallbackHandle);
    // This handle is kept by the key state rather than in a member of the hub, unlike the other
    // callback handles.
    state.removePropertyCallback (state.displayState.selectedScale, keyState.getScaleCallbackHandle());
    state.removePropertyCallback (state.mappingState.isMapped, mappedCallback);
    state.removePropertyCallback (state.displayState.bassNotation, bassNotationCallback);
    state.removePropertyCallback (state.displayState.isEditingChord, editingChordCallback);

    // The hub shares ownership of these scales but is not their only owner, so a scale may live on
    // and would keep calling listeners left attached to it.
    for (auto& [scale, listener] : selectedScaleListeners)
        scale->removeChangeListener (listener);

    pendingNotifications = {};
    midiCapture.reset();
}

//==============================================================================
// Detection threads must not read the tree, which only the message thread writes; they read the
// copies that followDetectionQueries keeps.
bool HarvexManager::isEditingChord()
{
    if (isMessageThread())
        return state.displayState.isEditingChord.get();

    return editingChordCopy.load();
}

bool HarvexManager::isBassNotationShown()
{
    if (isMessageThread())
        return state.displayState.bassNotation.get();

    return bassNotationCopy.load();
}

bool HarvexManager::isMapped()
{
    if (isMessageThread())
        return state.mappingState.isMapped.get();

    return mappedCopy.load();
}

// Must run on the message thread, as it reads the tree. It refreshes all three copies whichever
// property changed, so one function serves every callback; each copy is atomic on its own, but the
// three are not updated as one.
void HarvexManager::followDetectionQueries()
{
    editingChordCopy.store (state.displayState.isEditingChord.get());
    bassNotationCopy.store (state.displayState.bassNotation.get());
    mappedCopy.store (state.mappingState.isMapped.get());
}

float HarvexManager::getElapsedSeconds()
{
    return processor != nullptr ? (float) processor->getElapsedSeconds() : 0.0f;
}

// On the message thread the id in the tree decides. Other threads get the entry last published by
// followSelectedScale, so they may briefly see the previous scale. The returned shared pointer
// keeps the scale alive for the caller; it is null when nothing is selected.
std::shared_ptr<Scale> HarvexManager::getSelectedScale()
{
    // Detection threads must not read the tree, which only the message thread writes.
    if (isMessageThread())
        return getScaleById (state.displayState.selectedScale.get());

    const auto* slot = selectedScaleSlot.load();
    return slot != nullptr ? *slot : nullptr;
}

// Clears everything that could sound or alter notes first and raises isRecording last, so
// recording starts from silence. Each call needs a matching endDetection, because the
// articulations are switched off here and only remembered until then.
void HarvexManager::beginDetection()
{
    // Notes that sound now would be recorded, or hang once the articulations are off.
    transformer.requestAllNotesOffOutputChannel();
    transformer.requestResetPlayback();
    // Detection records what is played, not the chords on the keys.
    mappingController.unmapAll();
    playbackEngine.stop (PlaybackStopRequest::all, false);
    suspendArticulations();
    state.analyserState.isRecording = true;
}

// Notes are ended after the articulations are back, so nothing played under the detection settings
// hangs on. Callers that do not know whether a recording runs should use stopDetectionRecording.
void HarvexManager::endDetection()
{
    restoreArticulations();
    transformer.requestAllNotesOffOutputChannel();
    transformer.requestResetPlayback();
    state.analyserState.isRecording = false;
}

//==============================================================================
void HarvexManager::setSelectedScale (std::shared_ptr<Scale> scale)
{
    // Listeners belong to one particular scale and are not moved to the new one: whoever wants to
    // follow it has to subscribe again after the change.
    for (auto& [previous, listener] : selectedScaleListeners)
        previous->removeChangeListener (listener);

    selectedScaleListeners.clear();

    // Writing the property triggers followSelectedScale, which updates the key layer and the
    // pointer for other threads. A null scale is stored as an empty id.
    state.displayState.selectedScale = scale != nullptr ? scale->getScaleId() : ScaleId{};

    // Notes locked to the old scale would hang.
    if (state.triggerState.scaleLock.get())
    {
        transformer.requestAllNotesOffOutputChannel();
        transformer.requestResetPlayback();
    }
}

bool HarvexManager::hasSelectedScale()
{
    return getSelectedScale() != nullptr;
}

void HarvexManager::addSelectedScaleListener (juce::ChangeListener* listener)
{
    auto scale = getSelectedScale();

    // With no scale selected nothing is registered, and the listener is not remembered for a later
    // selection.
    if (listener == nullptr || scale == nullptr)
        return;

    scale->addChangeListener (listener);
    // The scale is stored with its listener so that removal reaches the scale subscribed to, even
    // if another has been selected since, and so that the scale stays alive until then.
    selectedScaleListeners.emplace_back (std::move (scale), listener);
}

void HarvexManager::removeSelectedScaleListener (juce::ChangeListener* listener)
{
    // The predicate also unsubscribes. That works because remove_if applies it exactly once to
    // each entry, before the entry is moved or erased. All entries of the listener go, including
    // duplicates.
    selectedScaleListeners.erase (std::remove_if (selectedScaleListeners.begin(), selectedScaleListeners.end(),
                                                  [listener] (const auto& entry)
                                                  {
                                                      if (entry.second != listener)
                                                          return false;

                                                      entry.first->removeChangeListener (listener);
                                                      return true;
                                                  }),
                                  selectedScaleListeners.end());
}

// The handle's action captures this and the listener, so both must outlive it. If the scale has
// changed meanwhile, the action finds no entry and does nothing.
SubscriptionHandle HarvexManager::listenToSelectedScale (juce::ChangeListener* listener)
{
    addSelectedScaleListener (listener);
    return SubscriptionHandle ([this, listener] { removeSelectedScaleListener (listener); });
}

// Takes the scales best first. An empty list, or a missing scale in first place, clears the
// selection even if later entries hold scales.
void HarvexManager::applyDetectionResults (const std::vector<ScalePtr>& rankedScales)
{
    if (rankedScales.empty() || rankedScales.front() == nullptr)
    {
        setSelectedScale (nullptr);
        return;
    }

    auto& browser = state.browserState;

    // The best match is selected unless the browser has both a target scale and a target mode set.
    // With only one of them set, the other still uses its default and the match is taken.
    if (browser.selectedTargetScaleId.isUsingDefault() || browser.selectedTargetMode.isUsingDefault())
    {
        setSelectedScale (rankedScales.front());
        return;
    }

    auto& display = state.displayState;
    // The selection stays as it is, but its listeners are told of a change so that they refresh
    // for the new results.
    display.tree.sendPropertyChangeMessage (display.selectedScale.getPropertyID());
}

void HarvexManager::followSelectedScale()
{
    // Publishes the address of the database's own entry rather than a copy, so that other threads
    // can load it as one atomic pointer. This relies on entries staying in place in the database
    // once published. An id without an entry publishes null and clears the scale layer.
    const auto id = state.displayState.selectedScale.get();
    const auto found = MusicDatabase::get().scalesById.find ({id.rootNoteUuid, id.scaleTypeUuid});
    const ScalePtr* slot = found != MusicDatabase::get().scalesById.end() ? &found->second : nullptr;
    selectedScaleSlot = slot;

    if (slot == nullptr || *slot == nullptr)
    {
        keyState.clearScaleLayer();
        return;
    }

    const auto& scale = *slot;
    juce::Array<int> pitchClasses;

    {
        // The notes are read under the scale's lock, and the lock is released before the key state
        // is updated, so the two are never held up by each other here.
        const juce::ScopedLock sl (scale->getLock());

        for (const auto& note : scale->getNotes())
            pitchClasses.add (note->pitchClass);
    }

    keyState.updateScaleLayer (pitchClasses);
}

//==============================================================================
void HarvexManager::previewSlotChord (const ChordPtr& chord)
{
    // Several selected slots are edited together, and a playing list keeps the output to itself.
    if (chord == nullptr || selectedSlotTiles > 1 || playbackEngine.getPlaybackItemIdx() != -1)
        return;

    // Preparation comes first, so that what it silences does not cut off the preview notes
    // scheduled next.
    playbackEngine.prepareForPreview();
    transformer.schedulePreviewNotes (*chord, TransformerParameters{});
}

//==============================================================================
void HarvexManager::suspendScaleLock()
{
    // Remembers the switch for restoreScaleLock. Calls must alternate: a second suspend before the
    // restore would read the lock as off, and the restore would then leave it off.
    auto& scaleLock = state.triggerState.scaleLock;
    scaleLockWasOn = scaleLock.get();

    if (scaleLockWasOn)
        scaleLock = false;
}

void HarvexManager::restoreScaleLock()
{
    if (scaleLockWasOn)
        state.triggerState.scaleLock = true;
}

// Gives each index one fixed toggle, so that suspending and restoring agree on what a remembered
// flag means. Index 4 and anything above it reach isExpressionOn, so a further toggle needs its
// own case as well as a larger suspendedToggles.
juce::CachedValue<bool>& HarvexManager::getSuspendedToggle (size_t index)
{
    switch (index)
    {
        case 0:
            return state.voicingState.isVoicingPreviewOn;
        case 1:
            return state.humanizeState.isHumanizeOn;
        case 2:
            return state.arpState.isArpOn;
        case 3:
            return state.strumState.isStrumOn;
        default:
            return state.expressionState.isExpressionOn;
    }
}

void HarvexManager::suspendArticulations()
{
    state.triggerState.scaleLock = false;

    for (size_t i = 0; i < suspendedToggles.size(); ++i)
    {
        auto& toggle = getSuspendedToggle (i);
        // Only toggles that were on are written. With arp on and strum off, flag 2 becomes true
        // and flag 3 false, so restoring switches on the arp alone.
        suspendedToggles[i] = toggle.get();

        if (suspendedToggles[i])
            toggle = false;
    }
}

void HarvexManager::restoreArticulations()
{
    // The flags are not cleared here, so a second restore would switch on toggles that the user
    // has turned off since the first.
    for (size_t i = 0; i < suspendedToggles.size(); ++i)
        if (suspendedToggles[i])
            getSuspendedToggle (i) = true;
}

//==============================================================================
// The editor's views take these requests; while none is open each one does nothing, or says so
// in the log.

//==============================================================================
void HarvexManager::setViewModels (std::unique_ptr<ViewModels> models)
{
    viewModels = std::move (models);
}

// Without the models the browser and the scale explorer offer no chords.
std::vector<ChordPtr> HarvexManager::getBrowserChords()
{
    return viewModels != nullptr ? viewModels->getBrowserChords() : std::vector<ChordPtr>();
}

std::vector<ChordPtr> HarvexManager::getScaleExplorerChords (const juce::String& displayMode)
{
    return viewModels != nullptr ? viewModels->getScaleExplorerChords (displayMode) : std::vector<ChordPtr>();
}

void HarvexManager::setBrowserTab (BrowserPage page)
{
    if (viewModels != nullptr)
        viewModels->setBrowserTab (page);
    else
        BrowserPages::select (state, page);
}

void HarvexManager::openScalesTab()
{
    if (viewModels != nullptr)
    {
        viewModels->openScalesTab();
        return;
    }

    // Does on the state alone what is needed to show the scales without an editor: no chord set
    // chosen, the analysis cleared, then the page selected.
    state.browserState.chordSetUUID = juce::Uuid::null();
    analyse.clear (false);
    BrowserPages::select (state, BrowserPage::scales);
}

void HarvexManager::clearScaleFilters()
{
    if (viewModels != nullptr)
    {
        viewModels->clearScaleFilters();
        return;
    }

    auto& filters = state.filterState;
    filters.noteFilter = juce::String();
    filters.typeFilter = juce::String();
    filters.textFilter = juce::String();
}

std::vector<ChordPtr> HarvexManager::getCurrentScaleChords()
{
    return harmonyEngine.getCurrentScaleChords();
}

std::vector<ChordPtr> HarvexManager::getDestinationScaleChords()
{
    return harmonyEngine.getDestinationScaleChords();
}

ScalePtr HarvexManager::getDestinationScale()
{
    return getScaleById (state.modulationState.destinationScaleId.get());
}

std::vector<ChordPtr> HarvexManager::getNextModulationPath (const ScalePtr& from, const ScalePtr& to, int octave)
{
    return harmonyEngine.getNextModulationPath (from, to, octave);
}

std::vector<std::vector<ChordPtr>> HarvexManager::getModalInterchangeChords (const ScalePtr& scale, int shape)
{
    return harmonyEngine.getModalInterchangeChords (scale, shape);
}

std::vector<ChordPtr> HarvexManager::getMediants (const ConstChordPtr& chord, int octave)
{
    return harmonyEngine.getMediants (chord, octave);
}

std::vector<ChordPtr> HarvexManager::remapProgressionToScale (const ScalePtr& from, const ScalePtr& to)
{
    return harmonyEngine.remapProgressionToScale (from, to);
}

void HarvexManager::stopDetectionRecording()
{
    // The check keeps endDetection from running without a beginDetection, which would cut sounding
    // notes and bring back toggles remembered from an earlier recording.
    if (state.analyserState.isRecording.get())
        endDetection();
}

void HarvexManager::updateDetectionMidiLabels()
{
    analyser.updateMidiLabels();
}

//==============================================================================
EditorHost* HarvexManager::findEditorHost() const
{
    if (processor == nullptr)
        return nullptr;

    // Looked up for each request and not to be stored, since the editor can be closed between two
    // calls. The cast gives null both for no editor and for one that is not an EditorHost.
    return dynamic_cast<EditorHost*> (processor->getActiveEditor());
}

void HarvexManager::enterModulationExplorer()
{
    analyser.stopDetection();
    getTransformer().requestAllNotesOffOutputChannel();
    getTransformer().requestResetPlayback();
    getPlaybackEngine().stop (PlaybackStopRequest::browserAndScaleExplorer, false);
    state.modulationState.isModulationOpen = true;
    // Pushed here and taken back by restorePreviousMapping in leaveModulationExplorer, so entering
    // and leaving have to come in pairs.
    getMappingController().pushMappingHistory (true);
}

void HarvexManager::leaveModulationExplorer()
{
    getTransformer().requestAllNotesOffOutputChannel();
    getTransformer().requestResetPlayback();
    state.modulationState.isModulationOpen = false;
    getMappingController().restorePreviousMapping();
}

void HarvexManager::toggleModulationScreen()
{
    if (auto* host = findEditorHost())
        host->toggleModulationExplorer (! state.modulationState.isModulationOpen.get());
}

void HarvexManager::toggleChordPads()
{
    if (auto* host = findEditorHost())
        host->toggleChordPads();
}

void HarvexManager::toggleSideMenu()
{
    if (auto* host = findEditorHost())
        host->toggleSideMenu();
}

void HarvexManager::toggleMatrixPanel()
{
    if (auto* host = findEditorHost())
        host->toggleMatrixPanel();
}

void HarvexManager::setChordEditorOpen (bool open)
{
    // Falls through to the log line both without an editor and when the host answers false.
    if (auto* host = findEditorHost())
        if (host->setChordEditorOpen (open))
            return;

    juce::Logger::writeToLog ("Could not find UI to edit voicing.");
}

void HarvexManager::closePopup()
{
    if (auto* host = findEditorHost())
        host->closePopup();
}

void HarvexManager::showPopup (std::unique_ptr<juce::Component> popup, PopupPlacement placement)
{
    // The host gets the pointer by reference and can take the component over. If it declines, or
    // there is no host, the popup is destroyed below.
    if (auto* host = findEditorHost())
        if (host->showPopup (popup, placement))
            return;

    popup.reset();
    juce::Logger::writeToLog ("Could not find UI to add popup.");
}

//==============================================================================
void HarvexManager::addNotification (const juce::String& text)
{
    // A text already waiting is not queued twice; once its entry has been removed, the same text
    // can be queued again.
    for (const auto& waiting : pendingNotifications)
        if (waiting.kind == 1 && waiting.text == text)
            return;

    // Counting up gives each entry its own id, which removeNotification uses to find it even after
    // older ones have gone.
    ++notificationCounter;
    pendingNotifications.push_back ({text, 1, notificationCounter});
    startTimer (notificationTimerId, firstNotificationDelayMs);
}

void HarvexManager::showPendingNotifications()
{
    // Stopped first, so that the timer runs on only if the end of this method starts it again.
    // Entries stay queued after being handed to the host, until a remove method takes them out.
    stopTimer (notificationTimerId);

    if (pendingNotifications.empty())
        return;

    if (auto* host = findEditorHost())
    {
        if (host->canShowNotifications())
        {
            host->updateNotifications();
            return;
        }
    }

    // No desktop view can show them, so the queue waits and looks again.
    startTimer (notificationTimerId, notificationPollMs);
}

void HarvexManager::removeNotification (int id)
{
    pendingNotifications.erase (std::remove_if (pendingNotifications.begin(), pendingNotifications.end(),
                                                [id] (const PendingNotification& n) { return n.id == id; }),
                                pendingNotifications.end());
    // Lets the host show what remains. After the last entry has gone this only stops the timer.
    showPendingNotifications();
}

void HarvexManager::removeOldestNotification()
{
    if (! pendingNotifications.empty())
        pendingNotifications.erase (pendingNotifications.begin());
}

void HarvexManager::adviseBassSound()
{
    const auto bassSounds = harvex_settings_data::getSoundIdsInGroup ("Bass");
    const auto sound = state.audioState.playbackSoundId.get();

    if (std::find (bassSounds.begin(), bassSounds.end(), sound) == bassSounds.end())
        addNotification ("Select a Bass sound for optimal results");
}

//==============================================================================
MidiKeyboardState* HarvexManager::getKeyboardState() noexcept
{
    return processor != nullptr ? &processor->getKeyboardState() : nullptr;
}

void HarvexManager::setTimeSignature (int numerator, int denominator) noexcept
{
    timeSignatureNumerator = numerator;
    timeSignatureDenominator = denominator;
}

void HarvexManager::setSampleRate (double newSampleRate)
{
    // Zero, negative and unchanged rates are ignored: after 48000, a call with 0 leaves 48000 in
    // place.
    if (newSampleRate > 0.0 && newSampleRate != sampleRate.load())
        sampleRate = newSampleRate;
}

//==============================================================================
juce::File HarvexManager::getSetsFolder()
{
    const auto path = getSchema().setsFolderPath.getValue (*this);

    // A relative path has no defined base here, and juce::File expects a full one, so it is logged
    // and replaced by the default folder.
    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    juce::Logger::writeToLog ("Settings: the sets folder \"" + path + "\" is not a full path; the default is used");
    return harvex_settings_data::getDefaultSetsFolder();
}

void HarvexManager::reloadChordSets()
{
    loadChordSets (contentLibrary->getChordSets(), getSetsFolder());
}

//==============================================================================
bool HarvexManager::isVersionBeforeCurrent (const juce::String& version)
{
    // Compares as text, character by character: "1.7a" sorts before "2.2.0", and so does an empty
    // version. Any "a" or "b" marks a pre-release, so "2.2.0b1" counts as earlier although it
    // sorts after "2.2.0".
    return version.compare (currentVersionText) < 0 || version.containsChar ('a') || version.containsChar ('b');
}

void HarvexManager::upgradeSettings()
{
    auto& settingsSchema = getSchema();
    const auto version = getString (settingsSchema.currentVersion.getKey());

    if (! isVersionBeforeCurrent (version))
        return;

    // An exact match is needed. A stored "1.5" turns the guide on and then becomes "2.2.0"; a
    // stored "1.6" only has its version replaced.
    if (std::find_if (std::begin (versionsBeforeGuide), std::end (versionsBeforeGuide),
                      [&version] (const char* v) { return version == v; }) != std::end (versionsBeforeGuide))
        settingsSchema.guide.setValue (*this, true, true);

    // Written after the guide, so that the next hub to read it returns early and leaves the guide
    // setting alone.
    settingsSchema.currentVersion.setValue (*this, juce::String (currentVersionText), true);
}

void HarvexManager::applyDefaultSettings (bool reset)
{
    std::vector<StateDefault> stateDefaults;

    for (const auto& row : harvex_settings_data::getStateDefaultSettings (getSchema()))
    {
        auto property = findStateDefault (state, row.stateTree, row.stateProperty);

        if (property.setDefault == nullptr)
        {
            jassertfalse;
            juce::Logger::writeToLog (juce::String ("Settings: no state property ") + row.stateTree + "." +
                                      row.stateProperty);
            // An unknown row is skipped, so one wrong name does not keep the other defaults from
            // being applied.
            continue;
        }

        property.setDefault (harvex_settings_data::readSettingValue (*row.setting, *this));
        stateDefaults.push_back (std::move (property));
    }

    // A separate pass, so that all defaults are in place before the first reset can trigger a
    // property callback. Without reset, only the defaults change and no value is put back to them.
    if (reset)
        for (auto& property : stateDefaults)
            property.resetToDefault();
}

void HarvexManager::applyFontSizeDiff()
{
    setGlobalFontSizeOffset (state.displayState.userFontSizeDiff.get());

    // Views keep the fonts they were built with, so an open editor builds them anew.
    if (auto* host = findEditorHost())
        host->rebuildFromState();
}

//==============================================================================
void HarvexManager::actionListenerCallback (const juce::String& message)
{
    // Results are not applied while the scales page is selected, so a scale chosen there is not
    // replaced by detection.
    if (message != texts::isRunning() || BrowserPages::selected (state) == BrowserPage::scales)
        return;

    std::vector<ScalePtr> rankedScales;

    // A missing result keeps its place as null rather than being dropped, so a missing best result
    // clears the selection instead of promoting the second.
    for (const auto& result : analyse.getResults())
        rankedScales.push_back (result != nullptr ? result->getScale() : nullptr);

    applyDetectionResults (rankedScales);
}

void HarvexManager::timerCallback (int timerID)
{
    if (timerID == notificationTimerId)
        showPendingNotifications();
    else if (timerID == playbackMessagesTimerId)
        playbackEngine.deliverMessages();
}

} // namespace harvex
