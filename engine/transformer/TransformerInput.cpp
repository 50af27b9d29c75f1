#include "engine/transformer/Transformer.h"

#include "core/state/HarvexKeyState.h"
#include "data/ExpressionLibrary.h"
#include "engine/mapping/ScaleLockModel.h"
#include "theory/Note.h"

namespace harvex
{

namespace
{
    constexpr int noteCount = 128;

    bool isNoteMessage (juce::uint8 status) noexcept
    {
        const auto type = status & 0xf0;
        return type == 0x80 || type == 0x90;
    }

    // A key without a chord of its own while mapping is on plays without the articulations that
    // are kept for bound notes.
    TransformerParameters forUnboundKey (const TransformerParameters& parameters) noexcept
    {
        auto p = parameters;
        if (p.isMapped)
        {
            p.isVoicingPreviewOn = p.isVoicingPreviewOn && ! p.voicingBoundNotesOnly;
            p.isArpOn = p.isArpOn && ! p.arpBoundNotesOnly;
            p.isStrumOn = p.isStrumOn && ! p.strumBoundNotesOnly;
            p.isExpressionOn = p.isExpressionOn && ! p.expressionBoundNotesOnly;
        }
        return p;
    }

    /** The folder of the parameters' expression set while expression is on; empty otherwise. */
    bool expressionFolderIs (const TransformerParameters& p, std::initializer_list<const char*> folders)
    {
        if (! p.isExpressionOn)
            return false;

        const auto set = getExpressionSetByUuid (p.expressionSetUuid);
        if (set == nullptr)
            return false;

        for (const auto* folder : folders)
            if (set->folder == folder)
                return true;
        return false;
    }

    // The black keys above C, D, F, G and A are the switches 1 to 5.
    int blackKeyNumber (int key) noexcept
    {
        switch (key % 12)
        {
            case 1:
                return 1;
            case 3:
                return 2;
            case 6:
                return 3;
            case 8:
                return 4;
            case 10:
                return 5;
            default:
                return 0;
        }
    }

    void addSwitch (std::array<int, 12>& list, int& count, int degree) noexcept
    {
        if (count < (int) list.size())
            list[(size_t) count++] = degree;
    }

    void removeSwitch (std::array<int, 12>& list, int& count, int degree) noexcept
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (list[(size_t) i] != degree)
                list[(size_t) kept++] = list[(size_t) i];
        count = kept;
    }
} // namespace

//==============================================================================
void Transformer::handleInputEvent (const juce::MidiMessage& message, int samplePosition,
                                    const TransformerParameters& parameters)
{
    handleInputEvent (message.getRawData(), message.getRawDataSize(), samplePosition, parameters);
}

void Transformer::handleInputEvent (const juce::uint8* data, int numBytes, int samplePosition,
                                    const TransformerParameters& parameters)
{
    if (numBytes <= 0)
        return;

    const auto status = data[0];
    const auto type = status & 0xf0;

    if (isNoteMessage (status))
    {
        // A note without its key, or with a data byte outside 0..127, is nothing we can play.
        if (numBytes < 3 || data[1] >= noteCount || data[2] >= 0x80)
            return;

        if (type == 0x90 && data[2] > 0)
            noteOn (data[1], data[2] / 127.0f, samplePosition, parameters);
        else
            noteOff (data[1], samplePosition, parameters);
        return;
    }

    if (type == 0xb0 && numBytes >= 3 && data[1] == 123)
    {
        log ("Transformer:: All note OFF message receive");
        // Leaves at the first sample of the block: the tick where this block starts before the clock moves.
        const auto tick = (int) blockStartTick;
        const juce::uint8 offStatus = (juce::uint8) (0x80 | (status & 0x0f));
        for (int note = 0; note < noteCount; ++note)
        {
            const juce::uint8 bytes[] = {offStatus, (juce::uint8) note, 0};
            dueEvents.addEvent (bytes, 3, tick);
        }
        return;
    }

    if (type == 0xb0 && numBytes >= 3 && data[1] == 64)
    {
        const auto behaviour = sustainPedalBehaviour.load();
        if (data[2] >= 64)
        {
            log ("Transformer:: Sustain ON - INPUT (from real Sustain Pedal Pressed down)");
            if (behaviour == 1)
                internalSustainDown = true;
            else if (behaviour == 2)
                passOn (data, numBytes, samplePosition);
        }
        else
        {
            log ("Transformer:: Sustain OFF- INPUT (from real Sustain Pedal Release)");
            if (behaviour == 1 || behaviour == 2)
                passOn (data, numBytes, samplePosition);
        }
        return;
    }

    passOn (data, numBytes, samplePosition);
}

void Transformer::passOn (const juce::uint8* data, int numBytes, int samplePosition)
{
    const auto tick = blockStartTick + ticksThisBlock + samplesToTicks (samplePosition);
    dueEvents.addEvent (data, numBytes, (int) tick);
}

//==============================================================================
void Transformer::noteOn (int key, float velocity, int samplePosition, const TransformerParameters& parameters)
{
    startNote (key, velocity, samplePosition, parameters, true);
}

void Transformer::startNote (int key, float velocity, int samplePosition, const TransformerParameters& parameters,
                             bool countTrigger)
{
    if (! juce::isPositiveAndBelow (key, noteCount))
        return;

    auto& keys = host.getKeyState();
    if (countTrigger)
        keys.incrementTriggerCount (key);

    if (keys.isKeyOn (key, HarvexKeyState::keySwitchLayer))
    {
        keys.setKeyFromAudioThread (key, HarvexKeyState::midiInputLayer, true);
        keySwitchOn (key);
        return;
    }

    if (parameters.isMapped && host.getMappingController().isKeyMapped (key))
    {
        startMappedKey (key, velocity, samplePosition, parameters);
        return;
    }

    keys.setKeyFromAudioThread (key, HarvexKeyState::midiInputLayer, true);
    keyItem.clear();
    keyItem.addNote (key, velocity);
    const auto p = forUnboundKey (parameters);
    lockSingleNote (keyItem, p);
    routeStart (keyItem, p, samplePosition);
}

void Transformer::startMappedKey (int key, float velocity, int samplePosition, const TransformerParameters& parameters)
{
    auto& keys = host.getKeyState();
    auto& mapping = host.getMappingController();

    // One mapped chord sounds at a time.
    mapping.releaseHeldKeys (MappingController::lockHeld);
    mapping.pressKey (key, MappingController::lockHeld);
    keys.setKeyFromAudioThread (key, HarvexKeyState::midiInputLayer, true);

    keyItem.clear();
    keyItem.addNote (key, velocity);
    mappingTransform.apply (keyItem, mappedItem);

    // A chord of the progression plays with its slot's settings.
    auto p = parameters;
    if (stateMapped.load())
    {
        const auto source = mappingSource.load();
        const auto index = mapping.getSlotIndexForKey (key);
        auto& progression = host.getProgressionModel();
        ProgressionModel::SlotPtr slot;

        if (source == 4)
        {
            if (! progression.isMultiTabMode())
            {
                slot = progression.getSlot (index, progression.selectedTabNum.load());
            }
            else
            {
                progression.getMultiTabSlots (shrinkBindings.load(), multiTabSlots);
                if (juce::isPositiveAndBelow (index, (int) multiTabSlots.size()))
                    slot = multiTabSlots[(size_t) index];
                multiTabSlots.clear();
            }
        }
        else if (source >= 5 && source <= 11)
        {
            slot = progression.getSlot (index, source - 5);
        }

        if (source >= 4 && source <= 11)
            p = getParametersForSlot (slot);
    }

    auto* item = &mappedItem;
    if (p.isVoicingPreviewOn && expressionAllowsVoicing (p))
    {
        voicingTransform.apply (mappedItem, voicedItem, *keyVoicings[(size_t) key]);
        item = &voicedItem;
    }

    if (p.scaleLock)
    {
        messageQueue.postLastPlayableItem (*item);
        if (auto* scaleLockModel = host.getScaleLockModel())
        {
            scaleLockModel->applyChordMute (*item, keyItem);
            item = &keyItem;
        }
    }

    mapping.storeHeldEntry (key, *item, p, MappingController::lockHeld);

    routeStart (*item, p, samplePosition);
}

void Transformer::lockSingleNote (EngineItem& item, const TransformerParameters& parameters) noexcept
{
    if (! parameters.scaleLock)
        return;

    scaleLockTransform.apply (item, mappedItem);
    item = mappedItem;
}

void Transformer::noteOff (int key, int samplePosition, const TransformerParameters& parameters)
{
    if (! juce::isPositiveAndBelow (key, noteCount))
        return;

    auto& keys = host.getKeyState();
    auto& mapping = host.getMappingController();
    keys.decrementTriggerCount (key);

    if (keys.isKeyOn (key, HarvexKeyState::keySwitchLayer))
    {
        keySwitchOff (key);
    }
    else if (parameters.isMapped && mapping.isKeyMapped (key))
    {
        mapping.releaseKey (key, MappingController::lockHeld); // a key not held is left alone
        // Routed from its place, without a copy: the stop changes no held chord.
        if (const auto* chord = mapping.findHeldEntry (key, MappingController::lockHeld))
        {
            routeStop (chord->item, chord->parameters, samplePosition);
            mapping.dropHeldEntry (key, MappingController::lockHeld);
        }
    }
    else if (auto& held = (*heldItems)[(size_t) key]; held.held)
    {
        // The lock moved the key to another note while it was held: what it played stops.
        queueHeldItem (held);
    }
    else
    {
        keyItem.clear();
        keyItem.addNote (key, 0.0f);
        const auto p = forUnboundKey (parameters);
        lockSingleNote (keyItem, p);
        routeStop (keyItem, p, samplePosition);
    }

    if (keys.getSoundingCount (key) <= 1)
        keys.setKeyFromAudioThread (key, HarvexKeyState::midiInputLayer, false);
}

void Transformer::stopHeldChord (const HeldChord& chord) noexcept
{
    routeStop (chord.item, chord.parameters, 0);
}

bool Transformer::hasHeldItem (int key) const noexcept
{
    return juce::isPositiveAndBelow (key, noteCount) && (*heldItems)[(size_t) key].held;
}

void Transformer::setHeldItem (int key, const EngineItem& item, const TransformerParameters& parameters,
                               bool start) noexcept
{
    if (! juce::isPositiveAndBelow (key, noteCount))
        return;

    auto& entry = (*heldItems)[(size_t) key];
    entry.item = item;
    entry.parameters = parameters;
    entry.start = start;
    entry.held = true;
}

void Transformer::queueHeldItem (HeldItem& entry) noexcept
{
    entry.held = false;

    if (numQueuedPreviews < previewQueueCapacity)
    {
        auto& queued = (*startStopQueue)[(size_t) numQueuedPreviews++];
        queued.item = entry.item;
        queued.parameters = entry.parameters;
        queued.start = entry.start;
        return;
    }

    // A full queue must not lose a stop: routed now, it plays as the drained queue would.
    if (entry.start)
        routeStart (entry.item, entry.parameters, 0);
    else
        routeStop (entry.item, entry.parameters, 0);
}

//==============================================================================
bool Transformer::isInKeySwitchOctave (int key) const noexcept
{
    const auto firstMappedKey = mappedOctave.load() * 12 + 24;
    return key >= firstMappedKey - 12 && key < firstMappedKey;
}

void Transformer::keySwitchOn (int key)
{
    log ("Transformer:: Dealing with KeySwitch ON");
    auto& keys = host.getKeyState();
    const bool melodyKey = keys.isKeyOn (key, HarvexKeyState::keySwitchTargetLayer);
    if (! isInKeySwitchOctave (key) && ! melodyKey)
        return;

    const auto& p = currentParameters;
    const auto degree = getWhiteKeyDegree (key);

    if (degree < 0)
    {
        if (! stateMapped.load())
            return;

        const auto number = blackKeyNumber (key);
        if ((number == 1 || number == 2) && expressionFolderIs (p, {"Phrases", "Bass", "Melody"}))
        {
            messageQueue.post (EngineMessageQueue::Kind::phrasePlayMode, number);
        }
        else if ((number == 3 || number == 4) && p.scaleLock && (scaleLockMode == 3 || scaleLockMode == 4) &&
                 keyboardView.load())
        {
            messageQueue.post (EngineMessageQueue::Kind::chordMuted, number == 3 ? 1 : 0);
        }
        return;
    }

    auto& progression = host.getProgressionModel();

    if (melodyKey)
    {
        if (expressionFolderIs (p, {"Melody"}))
        {
            addSwitch (heldMelodySwitches, numHeldMelodySwitches, degree);
            messageQueue.post (EngineMessageQueue::Kind::melodyVariant, degree);
        }
        return;
    }

    if (! padOpen.load() || progression.isMultiTabMode())
    {
        if (! modulationOpen.load())
        {
            log ("Transformer:: this Keyswitch has nothing to map");
        }
        else if (progression.isModulationRowAvailable (degree - 1))
        {
            messageQueue.post (EngineMessageQueue::Kind::mapModulationRow, degree);
            addSwitch (heldTabSwitches, numHeldTabSwitches, degree);
        }
        else
        {
            log ("Transformer:: could not Keyswitch - nothing to map ?");
        }
        return;
    }

    if (progression.isPlayableTab (degree - 1))
    {
        progression.selectTab (degree - 1);
        messageQueue.post (EngineMessageQueue::Kind::refreshTabMapping);
        addSwitch (heldTabSwitches, numHeldTabSwitches, degree);
    }
    else
    {
        log ("Transformer:: could not Keyswitch - nothing to map ?");
    }
}

void Transformer::keySwitchOff (int key)
{
    log ("Transformer:: Dealing with KeySwitch OFF");
    const auto degree = getWhiteKeyDegree (key);
    if (degree < 0)
        return;

    auto& progression = host.getProgressionModel();

    if (host.getKeyState().isKeyOn (key, HarvexKeyState::keySwitchTargetLayer))
    {
        if (! expressionFolderIs (currentParameters, {"Melody"}))
            return;

        removeSwitch (heldMelodySwitches, numHeldMelodySwitches, degree);
        if (numHeldMelodySwitches > 0)
            messageQueue.post (EngineMessageQueue::Kind::melodyVariant,
                               heldMelodySwitches[(size_t) numHeldMelodySwitches - 1]);
        return;
    }

    removeSwitch (heldTabSwitches, numHeldTabSwitches, degree);
    if (numHeldTabSwitches == 0)
        return;

    // The switch still held takes over again.
    const auto last = heldTabSwitches[(size_t) numHeldTabSwitches - 1];
    if (padOpen.load() && ! progression.isMultiTabMode())
    {
        if (mappingSource.load() != last + 4)
        {
            progression.selectTab (last - 1);
            messageQueue.post (EngineMessageQueue::Kind::refreshTabMapping);
        }
    }
    else if (modulationOpen.load())
    {
        if (mappingSource.load() != last + 11)
            messageQueue.post (EngineMessageQueue::Kind::mapModulationRow, last);
    }
}

int Transformer::getHeldTabSwitches (std::array<int, 12>& out) const noexcept
{
    const juce::ScopedLock sl (lock);
    std::copy (heldTabSwitches.begin(), heldTabSwitches.begin() + numHeldTabSwitches, out.begin());
    return numHeldTabSwitches;
}

int Transformer::getHeldMelodySwitches (std::array<int, 12>& out) const noexcept
{
    const juce::ScopedLock sl (lock);
    std::copy (heldMelodySwitches.begin(), heldMelodySwitches.begin() + numHeldMelodySwitches, out.begin());
    return numHeldMelodySwitches;
}

//==============================================================================
void Transformer::deliverMessage (const EngineMessageQueue::Message& message, const EngineItem* item)
{
    using Kind = EngineMessageQueue::Kind;
    auto& s = host.getState();

    switch (message.kind)
    {
        case Kind::log:
            if (message.text != nullptr)
                juce::Logger::writeToLog (message.text);
            break;
        case Kind::lastPlayableItem:
            if (item != nullptr)
            {
                const auto played = item->toPlayableItem();
                s.triggerState.setLastPlayableItem (&played);
            }
            break;
        case Kind::chordMuted:
            s.triggerState.scaleLockChordMuted = message.value != 0;
            host.showNotification (message.value != 0 ? "KEYS-LOCK: Chord Mute" : "KEYS-LOCK: Chord Unmute");
            break;
        case Kind::phrasePlayMode:
            s.expressionState.expressionPhrasePlayMode = message.value;
            host.showNotification (message.value == 1 ? "PHRASE MODE: Chord Based" : "PHRASE MODE: Scale Based");
            break;
        case Kind::melodyVariant:
            applyMelodyVariant (message.value);
            break;
        case Kind::refreshTabMapping:
            host.getMappingController().refreshProgressionTabMapping();
            break;
        case Kind::mapModulationRow:
            host.getMappingController().mapModulationRow (message.value, false);
            break;
    }
}

void Transformer::applyMelodyVariant (int degree)
{
    auto& expression = host.getState().expressionState;
    const auto current = getExpressionSetByUuid (expression.expressionSetUuid.get());
    if (current == nullptr || current->folder != "Melody")
        return;

    // The group's base set is named like its sub-folder; its variants add " 1" to " 4".
    auto nameKey = current->folder + "-" + current->subfolder + "-" + current->subfolder;
    if (degree >= 2)
        nameKey << " " << (degree - 1);

    if (const auto variant = getExpressionSetByName (nameKey))
        expression.expressionSetUuid = variant->uuid;
}

} // namespace harvex
