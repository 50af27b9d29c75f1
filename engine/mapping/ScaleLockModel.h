#pragma once

#include "core/state/HarvexState.h"
#include "engine/transformer/EngineItem.h"
#include "engine/transformer/SnapshotExchange.h"
#include "engine/transformer/TransformerParameters.h"
#include "theory/Scale.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>

namespace harvex
{

class PlayableItem;
class TransformerHost;

/**
    Where a rebuild of the lock tables leaves the held lock-zone keys: each keeps the note it plays
    now, so that its release stops that note and not the one the new tables give the key. The
    engine implements it.
*/
class LockedKeyHolder
{
public:
    virtual ~LockedKeyHolder() = default;

    virtual TransformerParameters readParametersFromState() const = 0;
    /** The lock the audio pass holds for its whole pass; the calls below need it held. */
    virtual const juce::CriticalSection& getLock() const noexcept = 0;
    virtual bool hasHeldItem (int key) const noexcept = 0;
    virtual void setHeldItem (int key, const EngineItem& item, const TransformerParameters& parameters,
                              bool start) noexcept = 0;
};

/**
    The scale lock of one instance: follows the lock settings, the selected scale and the last
    played item, keeps the tables the modes need and shows the affected keys in key-state layer 5.

    Every reaction runs on the message thread (the audio thread posts the last played item through
    the hub's mailbox, whose delivery writes the state there). The rebuilt tables go to the audio
    thread whole through a triple buffer, so the audio thread never sees them half-built; the
    audio thread takes the latest with takeLatestTables and then maps notes without locking or
    allocating.
*/
class ScaleLockModel : public HarvexState::PropertyListener, public juce::ChangeListener
{
public:
    using ScaleSource = std::function<ScalePtr()>;
    using ZoneBaseSource = std::function<int()>;

    /** The first key of the zone of modes 3 and 4 when nothing else says where it is. */
    static constexpr int defaultZoneBase = 60;
    static constexpr int zoneSize = 24;

    /** Everything the audio thread reads, in fixed storage. */
    struct Tables
    {
        bool lockOn = false;
        bool chordMuted = false;
        int mode = 1;
        int zoneBase = defaultZoneBase;
        /** The selected scale; the music database owns it and outlives every instance. */
        const Scale* scale = nullptr;
        int chordPitchCount = 0;
        std::array<int, 128> chordPitches{};
        bool hasChord = false;
        std::array<int, 7> lockPitches{};
    };

    ScaleLockModel (TransformerHost& host, ScaleSource selectedScale);
    ~ScaleLockModel() override;

    /** Where the lock zone starts (the key after the mapped keys); the hub supplies it. */
    void setZoneBaseSource (ZoneBaseSource source);

    /** The engine that keeps the held lock-zone keys across a rebuild; null for none. */
    void setLockedKeyHolder (LockedKeyHolder* holder) noexcept { lockedKeyHolder = holder; }

    //==============================================================================
    // Audio thread (or one reader thread at a time).

    /** Takes the latest published tables, when new ones arrived. */
    void takeLatestTables() noexcept;

    /** Writes the locked notes of an item (start 0, duration 500; muted keys dropped) with the
        latest tables. Any thread: renders on the message thread run the chain too, so the tables
        are taken and read under the engine's lock, which the audio pass already holds. */
    void lockItem (const EngineItem& input, EngineItem& result) noexcept;

    /** The locked note for a key, or -1 for a muted key, with the tables last taken. */
    int mapNote (int note, const Scale* scale, int mode) const noexcept;

    /** mapNote with the selected scale and mode of the tables last taken. */
    int mapNoteWithCurrentScale (int note) const noexcept;

    /** Empty when the lock mutes mapped chords (modes 3 and 4 with chord mute), else a copy. */
    void applyChordMute (const EngineItem& item, EngineItem& result) const noexcept;

    const Tables& getAudioTables() const noexcept { return audioTables; }

    //==============================================================================
    // Message thread.

    juce::StringArray getLockNoteNames() const { return lockNoteNames; }
    int getChordPitchCount() const noexcept { return tables.chordPitchCount; }
    /** What the held lock-zone keys of the last rebuild stop with. */
    const TransformerParameters& getSingleNoteParameters() const noexcept { return singleNoteParameters; }
    const Tables& getTables() const noexcept { return tables; }

    void rebuildLockTables (const PlayableItem* lastPlayedItem);
    void updateKeyLayer (const ScalePtr& scale, int mode);

    void propertyChanged (const juce::Identifier& property) override;
    /** The mapped keys moved, so the zone may have moved. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void readSettings();
    void rebuildFromState();
    void publish() noexcept;
    void prepareSingleNoteParameters();
    /** Publishes the tables; first, with the audio pass held off, every held lock-zone key gets
        the note it plays with the tables the audio thread still has. */
    void publishHoldingKeys();

    TransformerHost& host;
    ScaleSource selectedScaleSource;
    ZoneBaseSource zoneBaseSource;

    Tables tables;
    juce::StringArray lockNoteNames;
    ConstChordPtr currentChord;
    bool layerShown = false;
    LockedKeyHolder* lockedKeyHolder = nullptr;
    TransformerParameters singleNoteParameters;
    EngineItem heldNote;

    SnapshotExchange<Tables> exchange;
    Tables audioTables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleLockModel)
};

} // namespace harvex
