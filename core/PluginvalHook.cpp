/*
 * Turns a state chunk from a validation tool into calls on the manager, and adds the detected
 * chords to later saves. handleMessage recognises such a chunk by its root tag and runs its
 * commands one after another. One of them, StartAudioDetection, sets validationMode, which
 * addResults checks before it writes anything. Nothing here sets the flag back, so it stays on for
 * the rest of the hook's life, also after a ClearState.
 */
#include "core/PluginvalHook.h"

#include "core/HarvexManager.h"
#include "core/StateDocument.h"
#include "core/state/BrowserPage.h"
#include "core/state/SharedTexts.h"

namespace harvex
{

PluginvalHook::PluginvalHook (HarvexManager* m)
    : manager (m)
{
}

bool PluginvalHook::handleMessage (const juce::XmlElement* document)
{
    if (document == nullptr || document->getTagName() != StateDocument::validationTag)
        return false;

    // Commands run in document order, and a tag that is none of the three is passed over without
    // ending the loop.
    const auto run = [this, document]
    {
        for (auto* command : document->getChildIterator())
        {
            const auto tag = command->getTagName();

            if (tag == "ClearState")
                clearState();
            else if (tag == "StartAudioDetection")
                startAudioDetection();
            else if (tag == "LoadChordSet")
                loadChordSet (*command);
        }
    };

    // The host may send the chunk from any thread; the models expect the message thread.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // Without a message manager there is no message thread to lock out, and on that thread itself
    // the lock is not needed, so both cases run directly.
    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        run();
    }
    else
    {
        const juce::MessageManagerLock lock;
        run();
    }

    // The root tag alone decides the result: a message without a single known command still counts
    // as handled.
    return true;
}

void PluginvalHook::clearState()
{
    manager->clearState();
}

void PluginvalHook::startAudioDetection()
{
    validationMode = true;
    auto& analyser = manager->getState().analyserState;
    analyser.isRecording = true;
    analyser.analyserSource = texts::sourceAudio();
}

void PluginvalHook::loadChordSet (const juce::XmlElement& command)
{
    // A command with only one of the two attributes changes neither the tab nor the chord set.
    if (! command.hasAttribute ("browserTab") || ! command.hasAttribute ("chordSetUUID"))
        return;

    manager->setBrowserTab (BrowserPages::fromName (command.getStringAttribute ("browserTab")));
    manager->getState().browserState.chordSetUUID = juce::Uuid (command.getStringAttribute ("chordSetUUID"));
}

void PluginvalHook::addResults (juce::XmlElement* stateDocument)
{
    if (stateDocument != nullptr && validationMode)
        writeResults (*stateDocument->createNewChildElement ("PluginvalData"));
}

void PluginvalHook::writeResults (juce::XmlElement& pluginvalData)
{
    // Created before the loop, so a save without detected chords still carries an empty
    // FoundChords element.
    auto* found = pluginvalData.createNewChildElement ("AudioDetection")->createNewChildElement ("FoundChords");

    // getItems copies the list under the record's lock.
    for (const auto& item : manager->getAnalyse().getItems())
        if (item != nullptr && item->isChord() && item->getChord() != nullptr)
            found->createNewChildElement ("Chord")->setAttribute ("name", item->getChord()->getName (false));
}

} // namespace harvex
