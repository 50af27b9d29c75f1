#pragma once

#include "engine/playback/MidiCapture.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace harvex
{

class HarvexState;
class HarvexKeyState;
class MappingController;
class MidiKeyboardState;
class ProgressionModel;
class VoicingModel;
class PerformanceProfileTable;
class PlaybackEngine;
class EngineItem;
struct HumanizeSupport;
class ScaleLockModel;

/**
    What the MIDI engine needs of the instance's hub. The hub lives in a layer above the engine,
    so the engine declares what it uses and the hub implements it.
    The tempo, the ticks per beat and the host's play state are read on the audio thread.
*/
class TransformerHost
{
public:
    virtual ~TransformerHost() = default;

    virtual HarvexState& getState() noexcept = 0;
    virtual HarvexKeyState& getKeyState() noexcept = 0;
    virtual ProgressionModel& getProgressionModel() noexcept = 0;
    /** The processor's keyboard state, whose pending events the views inject; null without one. */
    virtual MidiKeyboardState* getKeyboardState() noexcept = 0;
    /** The take that the output stage fills while capturing. */
    virtual MidiCapture& getMidiCapture() noexcept = 0;
    virtual VoicingModel& getVoicingModel() noexcept = 0;
    /** The strum profiles and the strum in progress; written only by the strumming transform. */
    virtual PerformanceProfileTable& getPerformanceProfileTable() noexcept = 0;
    virtual const HumanizeSupport& getHumanizeSupport() const noexcept = 0;
    /** The key mapping; its audio-thread queries are read with the engine lock held. */
    virtual MappingController& getMappingController() noexcept = 0;

    virtual double getTempo() const noexcept = 0;
    virtual int getTicksPerBeat() const noexcept = 0;
    /** The host transport's play state as last read at the start of the audio callback. */
    virtual bool isHostPlaying() const noexcept = 0;

    /** The instance's playback engine, whose events the pass takes; null without one. */
    virtual PlaybackEngine* findPlaybackEngine() noexcept { return nullptr; }
    /** What the host sync read from the play head; audio thread. */
    virtual void setTempo (double) noexcept {}
    virtual void setTimeSignature (int, int) noexcept {}
    virtual void setHostPlaying (bool) noexcept {}
    /** Hands the item the playback last prepared under scale lock to the state; audio thread. */
    virtual void postLastPlayableItem (const EngineItem&) noexcept {}
    /** The instance's scale lock; null for hosts without one. */
    virtual ScaleLockModel* getScaleLockModel() noexcept { return nullptr; }

    /** Shows a short notification to the user. Message thread. */
    virtual void showNotification (const juce::String& text) { juce::ignoreUnused (text); }
};

} // namespace harvex
