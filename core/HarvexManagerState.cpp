// The hub's part in saving and restoring the state: the state element, state files and clearing.

#include "core/HarvexAudioProcessor.h"
#include "core/HarvexManager.h"
#include "core/NativeStateFileChooser.h"
#include "core/StateFiles.h"
#include "core/StateVersionConversions.h"
#include "core/state/BrowserPage.h"
#include "data/ContentLibrary.h"

namespace harvex
{

// The lambdas hold this hub and look at its models only when they run, so each save writes the
// models as they are at that moment.
void HarvexManager::addStateContentSections()
{
    // This section passes a second writer besides the value tree one: toStateXml builds its XML
    // directly. The progression section below has the value tree writer alone.
    stateDocument.addContentSection ({"AnalyseContent", [this] { return analyse.toValueTree(); },
                                      [this] (const juce::XmlElement& e) { analyse.fromStateXml (e); }, "ANALYSE",
                                      [this] (const juce::XmlElement& e) { analyse.readLegacyItems (e); }},
                                     [this] { return analyse.toStateXml(); });

    stateDocument.addContentSection ({"ProgressionContent", [this] { return progressionModel.toValueTree(); },
                                      [this] (const juce::XmlElement& e) { progressionModel.initFromXml (e); },
                                      "PROGRESSION",
                                      [this] (const juce::XmlElement& e) { progressionModel.initFromOldXml (e); }});
}

//==============================================================================
std::unique_ptr<juce::XmlElement> HarvexManager::getStateAsXml()
{
    // A deep copy goes in, so whatever the document does to the tree while it builds the element
    // leaves the live state alone.
    return stateDocument.createStateElement (state.rootTree.createCopy());
}

// Restores in a fixed order: convert the element, load the records, read the content, then analyse
// again. The element is converted in place, so a caller that still needs its earlier form has to
// keep a copy.
void HarvexManager::initStateFromXml (juce::XmlElement* stateElement)
{
    // A null element or a foreign root tag leaves the current state as it was. The tag may differ
    // in case.
    if (stateElement == nullptr || ! stateElement->getTagName().equalsIgnoreCase (StateDocument::stateTag))
        return;

    // An element without an info record counts as version 1 and takes its own import, with no
    // conversion step before it.
    if (! StateVersionConversions::hasInfoRecord (*stateElement))
    {
        state.importVersion1Tree (stateDocument.createRecordsTree (*stateElement));
    }
    else
    {
        // The conversion has to come before createRecordsTree, which builds the tree from this
        // same element; the other way round, records in an old layout would be loaded.
        StateVersionConversions::convertToCurrentVersion (*stateElement);
        state.loadFromTree (stateDocument.createRecordsTree (*stateElement));
    }

    // The records are loaded first, so a content reader that fails leaves them in place.
    stateDocument.readContent (*stateElement);

    // The detection results follow the restored page and chord set.
    if (viewModels != nullptr)
        viewModels->analyseCurrentTab (true);
}

void HarvexManager::setInfoStateVersion (juce::XmlElement* stateElement, const juce::String& version)
{
    // A null element is ignored here and in the two conversions below, because
    // StateVersionConversions takes a reference.
    if (stateElement != nullptr)
        StateVersionConversions::setInfoStateVersion (*stateElement, version);
}

void HarvexManager::convertState20To210 (juce::XmlElement* stateElement)
{
    if (stateElement != nullptr)
        StateVersionConversions::convertState20To210 (*stateElement);
}

void HarvexManager::convertState21To220 (juce::XmlElement* stateElement)
{
    if (stateElement != nullptr)
        StateVersionConversions::convertState21To220 (*stateElement);
}

//==============================================================================
void HarvexManager::setStateFileChooserFactory (std::function<std::unique_ptr<IStateFileChooser>()> factory)
{
    // An empty factory brings the native dialog back, since both launching methods test for one
    // each time they run.
    stateFileChooserFactory = std::move (factory);
}

void HarvexManager::exportStateWithChooser()
{
    const auto proposed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (StateFiles::proposedFileName (juce::Time::getCurrentTime()));

    // The chooser is kept in a member because the launch returns before the user answers. A second
    // export replaces the chooser held here.
    exportStateChooser =
        stateFileChooserFactory != nullptr ? stateFileChooserFactory() : std::make_unique<NativeStateFileChooser>();
    exportStateChooser->launchSave ("Please select the location where to export your state.", proposed, "*.xml",
                                    [this] (const juce::File& chosen) { writeStateFile (chosen); });
}

void HarvexManager::importStateWithChooser()
{
    // Import keeps its chooser in a member of its own, so starting one leaves a pending export
    // alone.
    importStateChooser =
        stateFileChooserFactory != nullptr ? stateFileChooserFactory() : std::make_unique<NativeStateFileChooser>();
    importStateChooser->launchOpen ("Please select the location where your state is saved.",
                                    juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.xml",
                                    [this] (const juce::File& chosen) { readStateFile (chosen); });
}

void HarvexManager::writeStateFile (const juce::File& chosen)
{
    // Called from inside the chooser, which must outlive its own callback: release it later.
    juce::MessageManager::callAsync (
        [released = std::shared_ptr<IStateFileChooser> (std::move (exportStateChooser))] {});

    // An empty file means the user cancelled. The release is queued before this test, so a
    // cancelled dialog is let go as well.
    if (chosen == juce::File())
        return;

    // The state is taken now, after the choice, so changes made while the dialog was open are
    // saved too.
    const auto document = StateDocument::createDocument (getStateAsXml());
    const auto error = StateFiles::writeDocument (*document, chosen);

    // An empty string means the file was written; any other text goes both to the log and to the
    // user.
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("HarvexManager:: [WARN] " + error);
        addNotification (error);
    }
}

void HarvexManager::readStateFile (const juce::File& chosen)
{
    // The move empties the member at once, while the chooser lives on until the queued lambda is
    // destroyed. It becomes a shared_ptr because callAsync keeps the lambda in a std::function,
    // which needs a copyable capture.
    juce::MessageManager::callAsync (
        [released = std::shared_ptr<IStateFileChooser> (std::move (importStateChooser))] {});

    if (chosen == juce::File())
        return;

    auto document = StateFiles::readDocument (chosen);

    if (document == nullptr)
    {
        juce::Logger::writeToLog ("HarvexManager:: [WARN] not a state file: " + chosen.getFullPathName());
        addNotification ("The file " + chosen.getFileName() + " is not a state file.");
    }
    else if (processor != nullptr)
    {
        // The root tag picks the restore path, and the document's ownership passes to the
        // processor either way.
        if (document->getTagName() == StateFiles::legacyRootTag)
            processor->restoreLegacyStateFromXml (std::move (document));
        else
            processor->restoreStateFromXml (std::move (document));
    }

    // Reached after an unreadable file too; only a cancelled dialog skips it.
    afterStateFileRead();
}

void HarvexManager::loadStateFile (const juce::String& path)
{
    // Tested before a juce::File is built, because JUCE asserts on a relative path in debug
    // builds. Problems in this method are only logged, with no notification to the user.
    if (! juce::File::isAbsolutePath (path))
    {
        juce::Logger::writeToLog ("HarvexManager:: [WARN] state file path is not absolute: " + path);
        return;
    }

    auto document = StateFiles::readDocument (juce::File (path));

    if (document == nullptr)
        juce::Logger::writeToLog ("HarvexManager:: [WARN] not a state file: " + path);
    else if (processor != nullptr)
        processor->restoreStateFromXml (std::move (document));

    afterStateFileRead();
}

void HarvexManager::afterStateFileRead()
{
    // Existing views keep what they were built from, so the editor takes the restored size and
    // builds them anew.
    if (auto* host = findEditorHost())
        host->rebuildFromState();
}

void HarvexManager::importLegacyState (juce::XmlElement* stateElement)
{
    // Only content is read here: unlike initStateFromXml, this loads no records and starts no
    // analysis.
    if (stateElement != nullptr && stateElement->getTagName().equalsIgnoreCase ("STATE"))
        stateDocument.readLegacyContent (*stateElement);
}

//==============================================================================
void HarvexManager::clearState()
{
    // The progression's reset below is one undoable step of its own.
    progressionModel.getUndoManager().beginNewTransaction();

    // Tested before resetToDefaults below, which could otherwise change the flag while the editor
    // is still open.
    if (state.displayState.isEditingChord.get())
        setChordEditorOpen (false);

    // The open views go while the state they show still holds.
    if (auto* host = findEditorHost())
        host->closeOpenModes();

    state.resetToDefaults();
    progressionModel.reset (false);

    {
        // One lock spans both calls, so a thread that takes it finds the list before or after the
        // clearing, not halfway. The block releases it before the calls further down.
        const juce::ScopedLock sl (analyse.getLock());
        analyse.setItems ({}, false, false);
        analyse.clear (false);
    }

    // Held mapped keys stop now, and the keys play nothing from here on.
    mappingController.unmapAll();

    // The null id stands for no selected chord set. It is set before the tab changes, so anything
    // that reacts to the change already finds the selection gone.
    state.browserState.chordSetUUID = juce::Uuid::null();
    setBrowserTab (BrowserPage::detect);
    clearScaleFilters();

    // Ends a running capture and drops a finished take, which also turns the MIDI drag button back
    // to the progression.
    midiCapture.reset();
}

//==============================================================================
ProgressionSetWriter::Result HarvexManager::saveProgressionAsChordSet (const juce::String& typedName, bool overwrite)
{
    if (typedName.isEmpty())
        return {ProgressionSetWriter::Outcome::emptyName, {}, {}};

    const auto chordSets = progressionModel.exportChordSets();
    const auto selectedKey = progressionModel.exportKeyOfTab (progressionModel.selectedTabNum.load());
    const auto document = StateDocument::createDocument (getStateAsXml());

    auto result = ProgressionSetWriter::save (getSetsFolder(), typedName, overwrite, *document, chordSets,
                                              juce::Time::getCurrentTime());

    // Only these two outcomes are announced here; the others are left to the caller, which gets
    // the result in every case.
    if (result.outcome == ProgressionSetWriter::Outcome::failed ||
        result.outcome == ProgressionSetWriter::Outcome::invalidName)
        addNotification (result.message);

    if (result.outcome != ProgressionSetWriter::Outcome::saved)
        return result;

    // The library has to be reloaded before the lookup below, or the set just written would not be
    // found and the earlier selection would stay.
    reloadChordSets();

    // The set of the selected pattern, or the first one when that pattern holds no chord.
    const auto shown = chordSets.count (selectedKey) != 0 ? chordSets.find (selectedKey) : chordSets.begin();
    const juce::Uuid uuid (shown->second->getStringAttribute ("uuid").removeCharacters ("-"));

    // An id that the library does not list leaves the selection unchanged.
    if (contentLibrary->getChordSets().userSetsByUuid.count (uuid) != 0)
        state.browserState.chordSetUUID = uuid;

    // Announced, so that the browser shows the new set and its menu lists it.
    setBrowserTab (BrowserPage::user);
    return result;
}

//==============================================================================
void HarvexManager::exploreScaleFromChord (std::shared_ptr<Scale> scale, std::shared_ptr<Chord> chord, bool diatonic)
{
    clearScaleFilters();
    openScalesTab();

    // With view models the note goes through them; without them its pitch class is written
    // straight into the state, where -1 stands for a missing chord or root.
    if (viewModels != nullptr)
        viewModels->setExplorerSelectedNote (chord != nullptr ? chord->getRoot() : NotePtr());
    else
        state.scaleExplorerState.selectedNotePitch =
            chord != nullptr && chord->getRoot() != nullptr ? chord->getRoot()->pitchClass : -1;

    keyState.setAllKeys (2, false, true);
    keyState.setAllKeys (6, false, true);

    state.scaleExplorerState.selectedDisplayMode = juce::String (diatonic ? "diatonic" : "variations");
    // The scale comes last, so anything that reacts to it finds the filters, tab, note and display
    // mode already in place.
    setSelectedScale (std::move (scale));
}

void HarvexManager::setDetectedItems (std::vector<std::shared_ptr<Chord>> chords)
{
    {
        // The lock covers both the clearing and the refilling, so no other holder of it sees a
        // half-filled list. Null chords and rests are left out.
        const juce::ScopedLock sl (analyse.getLock());
        analyse.setItems ({}, false, false);
        analyse.clear (true);

        for (auto& chord : chords)
            if (chord != nullptr && ! chord->isRest())
                analyse.addItem (std::make_shared<RecordedItem> (chord), false);
    }

    state.browserState.chordSetUUID = juce::Uuid::null();
    BrowserPages::select (state, BrowserPage::detect);
}

void HarvexManager::replaceDetectedItems (std::vector<std::shared_ptr<Chord>> chords)
{
    // Declared outside the block so that the lock is held just for this look, not while the user
    // is being asked.
    bool nothingDetected;

    {
        const juce::ScopedLock sl (analyse.getLock());
        nothingDetected = analyse.getPlayedChords().empty();
    }

    if (nothingDetected)
    {
        // With nothing detected there is nothing to lose, so no question is asked.
        setDetectedItems (std::move (chords));
        return;
    }

    // The confirmation needs the desktop view; without one the replacement is dropped.
    if (auto* host = findEditorHost())
        if (host->confirm ("This will replace your current detection. Continue ?",
                           [this, chords = std::move (chords)] { setDetectedItems (chords); }))
            return;

    // Reached when there is no host or when confirm returns false; the present detection then
    // stays.
    juce::Logger::writeToLog ("Could not find UI to add popup.");
}

} // namespace harvex
