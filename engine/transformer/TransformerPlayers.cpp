#include "engine/transformer/MidiSequenceOps.h"
#include "engine/transformer/Transformer.h"

#include "core/state/HarvexKeyState.h"
#include "data/ExpressionLibrary.h"

#include <cmath>

namespace harvex
{

namespace
{
    constexpr int noteCount = 128;

    bool isFollow (const TransformerParameters& p) noexcept
    {
        return p.groupPlaybackBehaviour == 1 || p.groupPlaybackBehaviour == 2;
    }
} // namespace

//==============================================================================
void Transformer::ChordPlayer::clear() noexcept
{
    noteOnItem.clear();
    noteOffItem.clear();
    rendered.clear();
    pending = false;
}

bool Transformer::PatternPlayer::isLatchedAndQuantized (bool arpeggio) const noexcept
{
    return arpeggio ? parameters.arpLatchOn && parameters.arpQuantizeOn
                    : parameters.expressionLatchOn && parameters.expressionQuantizeOn;
}

void Transformer::PatternPlayer::clear() noexcept
{
    input.clear();
    expanded.clear();
    rendered.clear();
    chord.clear();
    for (auto* buffer : {&pattern, &previous, &window, &previousWindow})
        buffer->clear();
    pending = waiting = started = stopped = newPattern = false;
    loopPosition = loopLength = anchor = 0.0;
    previousLoopPosition = previousLoopLength = previousAnchor = 0.0;
}

//==============================================================================
void Transformer::routeStart (const EngineItem& item, const TransformerParameters& parameters,
                              int samplePosition) noexcept
{
    const auto startPattern = [&] (PatternPlayer& player)
    {
        player.pending = player.started = true;
        player.input.addNotesFrom (item);
        player.input.copyPropertiesFrom (item);
        player.input.setOriginalSamplePosition (samplePosition);
        player.parameters = parameters;
    };

    if (parameters.isArpOn)
    {
        if (parameters.arpLatchOn)
        {
            // The latched player renders with the parameters of the chord it plays.
            arpPlayer.parameters = parameters;
            startArpLatch (item);
        }
        else
        {
            startPattern (arpPlayer);
        }
        return;
    }

    if (parameters.isExpressionOn)
    {
        if (parameters.expressionLatchOn)
        {
            expressionPlayer.parameters = parameters;
            startExpressionLatch (item);
        }
        else
        {
            startPattern (expressionPlayer);
        }
        return;
    }

    auto& player = parameters.isStrumOn ? strumPlayer : plainPlayer;
    player.noteOnItem.addNotesFrom (item);
    player.noteOnItem.copyPropertiesFrom (item);
    player.noteOnItem.setOriginalSamplePosition (samplePosition);
    player.parameters = parameters;
    player.pending = true;
}

void Transformer::routeStop (const EngineItem& item, const TransformerParameters& parameters,
                             int samplePosition) noexcept
{
    const auto stopPattern = [&] (PatternPlayer& player)
    {
        player.pending = player.stopped = true;
        player.input.removeNotesOf (item);
    };

    // A latch holds only what its player still plays: the key that stopped it, or a key of a
    // chord the latch has replaced, is not held (it would stop the next start of that chord).
    const auto hold = [&] (PatternPlayer& player, int latchLayer)
    {
        for (int i = 0; i < item.getNoteCount (true); ++i)
        {
            if (player.input.containsPitch (item[i].pitch))
                holdLatchNote (item[i].pitch, latchLayer);
        }
    };

    if (parameters.isArpOn)
    {
        if (parameters.arpLatchOn)
            hold (arpPlayer, HarvexKeyState::arpeggioLatchLayer);
        else
            stopPattern (arpPlayer);
        return;
    }

    if (parameters.isExpressionOn)
    {
        if (parameters.expressionLatchOn)
            hold (expressionPlayer, HarvexKeyState::expressionLatchLayer);
        else
            stopPattern (expressionPlayer);
        return;
    }

    // A note started in this pass and not yet sounded is simply taken back.
    auto& player = parameters.isStrumOn ? strumPlayer : plainPlayer;
    player.pending = true;
    for (int i = 0; i < item.getNoteCount (true); ++i)
    {
        const auto& note = item[i];
        if (player.noteOnItem.containsPitch (note.pitch))
        {
            player.noteOnItem.removeNote (note.pitch);
        }
        else
        {
            player.noteOffItem.addMidiNote (note);
            player.noteOffItem.setOriginalSamplePosition (samplePosition);
        }
    }
}

//==============================================================================
void Transformer::startArpLatch (const EngineItem& item) noexcept
{
    startLatch (arpPlayer, item, HarvexKeyState::arpeggioLatchLayer, true);
}

void Transformer::startExpressionLatch (const EngineItem& item) noexcept
{
    startLatch (expressionPlayer, item, HarvexKeyState::expressionLatchLayer, false);
}

void Transformer::startLatch (PatternPlayer& player, const EngineItem& item, int latchLayer, bool arpeggio) noexcept
{
    auto& keys = host.getKeyState();

    // The same notes as the latch holds: the latched chord pressed again. A chord with a note the
    // latch does not hold is another chord at once; only one whose notes all are latched needs the
    // walk over every key for a latched note it lacks.
    bool same = true;
    for (int i = 0; i < item.getNoteCount (true) && same; ++i)
        same = isOnIn (keys.getKeyWord (juce::jlimit (0, noteCount - 1, item[i].pitch)), latchLayer);
    if (same)
    {
        std::array<bool, noteCount> pitches{};
        for (int i = 0; i < item.getNoteCount (true); ++i)
            pitches[(size_t) juce::jlimit (0, noteCount - 1, item[i].pitch)] = true;
        for (int note = 0; note < noteCount && same; ++note)
            same = pitches[(size_t) note] == isOnIn (keys.getKeyWord (note), latchLayer);
    }

    // None, one, or more than one: counting stops at two.
    int heldKeys = 0;
    for (int note = 0; note < noteCount && heldKeys < 2; ++note)
        if (keys.getTriggerCount (note) > 0)
            ++heldKeys;

    // A mapped key whose chord the latch ends lets go of its chord in the mapping too.
    auto& mapping = host.getMappingController();
    const auto releaseMappedKey = [&] (bool firstOnly)
    {
        for (int note = 0; note < noteCount; ++note)
        {
            if (keys.getTriggerCount (note) > 0 && mapping.isKeyHeld (note, MappingController::lockHeld))
            {
                mapping.releaseKey (note, MappingController::lockHeld);
                mapping.dropHeldEntry (note, MappingController::lockHeld);
                return true;
            }
            if (keys.getTriggerCount (note) > 0 && ! firstOnly)
                return false;
        }
        return false;
    };

    const auto release = [&]
    {
        if (arpeggio)
            releaseArpLatch();
        else
            releaseExpressionLatch();
        player.input.clear();
        player.expanded.clear();
        player.rendered.clear();
    };

    // Without a key down, the one preview that plays stands for the key.
    const bool onePreview = heldKeys == 0 && numPreviewSlots == 1;

    if (same)
    {
        // One key or preview plays the latched chord again: the latch stops.
        if (heldKeys == 1 || onePreview)
        {
            if (heldKeys == 1)
                releaseMappedKey (false);
            release();
            player.pending = true;
            keys.clearTriggerCounts();
            // The preview is over: its stop must not latch the notes again.
            if (onePreview)
                numPreviewSlots = 0;
        }
        return;
    }

    // A new chord replaces the latched one. With several keys down, it does so only when one of
    // them is a held mapped key (released now); otherwise the new notes join the latch.
    if (heldKeys == 1 || onePreview || (heldKeys >= 2 && releaseMappedKey (true)))
        release();

    player.pending = true;
    player.input.addNotesFrom (item);
}

void Transformer::holdArpLatchNotes (const EngineItem& item) noexcept
{
    holdLatchNotes (item, HarvexKeyState::arpeggioLatchLayer);
}

void Transformer::holdExpressionLatchNotes (const EngineItem& item) noexcept
{
    holdLatchNotes (item, HarvexKeyState::expressionLatchLayer);
}

void Transformer::holdLatchNotes (const EngineItem& item, int latchLayer) noexcept
{
    for (int i = 0; i < item.getNoteCount (true); ++i)
        holdLatchNote (item[i].pitch, latchLayer);
}

void Transformer::holdLatchNote (int pitch, int latchLayer) noexcept
{
    log (latchLayer == HarvexKeyState::arpeggioLatchLayer ? "Transformer:: Dealing with Arp Latch ON"
                                                          : "Transformer:: Dealing with Exp Latch ON");
    auto& keys = host.getKeyState();
    pitch = juce::jlimit (0, noteCount - 1, pitch);
    if (! keys.isKeyOn (pitch, latchLayer))
        keys.setKeyFromAudioThread (pitch, latchLayer, true);
    else
        keys.decrementSoundingCount (pitch);
}

void Transformer::releaseArpLatch()
{
    log ("Transformer:: Dealing with Arp Latch OFF");
    releaseLatch (HarvexKeyState::arpeggioLatchLayer, HarvexKeyState::arpeggioLayer);
}

void Transformer::releaseExpressionLatch()
{
    log ("Transformer:: Dealing with Exp Latch OFF");
    releaseLatch (HarvexKeyState::expressionLatchLayer, HarvexKeyState::expressionReleaseLayer);
}

//==============================================================================
void Transformer::renderStrumAndPlain() noexcept
{
    for (auto* player : {&plainPlayer, &strumPlayer})
    {
        if (! player->pending)
            continue;

        player->pending = false;
        // The timing transforms drop the key's sample position; the chord keeps it.
        if (player == &strumPlayer && ! player->noteOnItem.isEmpty())
            strumItem (*player);
        if (player->parameters.isHumanizeOn && ! player->noteOnItem.isEmpty())
            humanizeItem (player->noteOnItem, player->rendered, 0.0);
    }
}

void Transformer::scheduleChordPlayer (ChordPlayer& player, juce::MidiBuffer& destination, bool quantized, int channel)
{
    const auto tickOf = [this, quantized] (const EngineItem& item)
    {
        if (quantized)
            return blockStartTick + ticksToQuantize;
        return blockStartTick +
               (item.hasOriginalSamplePosition() ? samplesToTicks (item.getOriginalSamplePosition()) : 0.0);
    };

    if (! player.noteOffItem.isEmpty())
    {
        const auto offTick = tickOf (player.noteOffItem);
        if (&destination == &strumEvents)
            dropUnsoundedStrumNotes (player.noteOffItem, offTick);
        player.noteOffItem.addNoteOffsAt (destination, channel, offTick);
        player.noteOffItem.clear();
    }

    if (! player.noteOnItem.isEmpty())
    {
        player.noteOnItem.addNoteOnsTo (destination, channel, 1.0f, tickOf (player.noteOnItem));
        player.noteOnItem.clear();
    }
}

void Transformer::dropUnsoundedStrumNotes (EngineItem& noteOffs, double offTick) noexcept
{
    // A key released before the strum reached its note never sounds: its waiting note-on goes, and
    // so does the note-off, which would otherwise leave first and hang the note.
    const auto offPosition = (int) offTick;
    bool dropped = false;
    scratchEvents.clear();
    for (const auto meta : strumEvents)
    {
        const bool noteOn = meta.numBytes >= 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0;
        if (noteOn && meta.samplePosition > offPosition && noteOffs.containsPitch (meta.data[1]))
        {
            noteOffs.removeNote (meta.data[1]);
            dropped = true;
            continue;
        }
        scratchEvents.addEvent (meta.data, meta.numBytes, meta.samplePosition);
    }

    if (dropped)
        strumEvents.swapWith (scratchEvents);
    scratchEvents.clear();
}

//==============================================================================
void Transformer::renderPatterns() noexcept
{
    renderPattern (arpPlayer, true);
    renderPattern (expressionPlayer, false);
}

void Transformer::keepAsPrevious (PatternPlayer& player, bool arpeggio) noexcept
{
    if (hasNoEvents (player.pattern) || ! hasNoEvents (player.previous))
        return;

    player.previousLoopPosition = player.loopPosition;
    player.previousLoopLength = player.loopLength;
    player.previousAnchor = player.anchor;

    if (player.isLatchedAndQuantized (arpeggio) && ! player.waiting)
    {
        // It plays on until the quantize point.
        player.previous.addEvents (player.pattern, 0, -1, 0);
        return;
    }

    // Only the note-offs of what sounds now, at tick 0: they end at once. A step exactly on the
    // position has not sounded yet, one a fraction of a tick before it has: the cut is rounded up,
    // as a window counts a step in once its tick lies before the window's end.
    const auto at =
        player.loopLength > 0.0 ? std::fmod (juce::jmax (0.0, player.loopPosition), player.loopLength) : 0.0;
    const auto cut = (int) std::ceil (at);
    cutAt (player.pattern, cut, false, -cut, player.previous);
}

void Transformer::renderPattern (PatternPlayer& player, bool arpeggio) noexcept
{
    if (player.pending)
    {
        player.pending = false;
        const auto follow = isFollow (player.parameters);
        const auto quantizeOn = arpeggio ? player.parameters.arpQuantizeOn : player.parameters.expressionQuantizeOn;

        if (! player.input.isEmpty())
        {
            const bool wasRunning = ! player.pattern.isEmpty();
            keepAsPrevious (player, arpeggio);
            player.pattern.clear();

            if (arpeggio)
                renderArpeggio (player);
            else
                renderExpression (player);

            player.rendered.toMidiMessageSequence (player.pattern, outputChannel.load(), 1.0f, 0.0);
            player.newPattern = true;

            // Positions are measured from the anchor. A kept step keeps the timeline; a new start
            // begins at the key's sample position (or, quantized, where the due-event step puts it):
            // the negative position makes the first window end with this block.
            if (follow && wasRunning && ! quantizeOn)
            {
                player.anchor = blockStartTick - player.loopPosition;
            }
            else
            {
                const auto delay = quantizeOn || ! player.input.hasOriginalSamplePosition()
                                       ? 0.0
                                       : samplesToTicks (player.input.getOriginalSamplePosition());
                player.anchor = blockStartTick + delay;
                player.loopPosition = -delay;
            }
        }
        else
        {
            if (! arpeggio)
                playPhraseChord (player, true);
            keepAsPrevious (player, arpeggio);
            player.rendered.clear();
            player.expanded.clear();
            player.pattern.clear();
            player.loopPosition = 0.0;
            player.newPattern = player.waiting = false;
        }
    }

    player.loopLength = getLoopLength (player, arpeggio);
}

double Transformer::getLoopLength (const PatternPlayer& player, bool arpeggio) const noexcept
{
    if (arpeggio)
        return arpeggioLength (player);

    // Without notes a phrase has no length: the set is not looked up.
    const auto noteCount = player.rendered.getNoteCount (false);
    if (noteCount <= 0)
        return 0.0;
    return expressionTransform.getPhraseLength (noteCount, player.parameters.expressionSetUuid,
                                                player.parameters.expressionResolutionId);
}

void Transformer::renderArpeggio (PatternPlayer& player) noexcept
{
    auto& p = player.parameters;
    player.expanded = player.input;
    addExtraOctaves (player.input, player.scratch, p.arpOctaveRange);
    player.expanded.addNotesFrom (player.scratch);
    arpeggioTransform.apply (player.expanded, player.rendered, p.arpPatternId, p.arpNoteDurationPercentage,
                             p.arpTimingId);
    if (p.isHumanizeOn && ! player.rendered.isEmpty())
        humanizeItem (player.rendered, player.scratch, arpeggioLength (player));
}

double Transformer::arpeggioLength (const PatternPlayer& player) const noexcept
{
    if (player.expanded.isEmpty())
        return 0.0;

    const auto& p = player.parameters;
    // Every note the arpeggio plays counts, as it counts them: an octave copy of a chord note too.
    return arpeggioTransform.getPatternLength (player.expanded.getNoteCount (true), p.arpPatternId, p.arpTimingId);
}

void Transformer::strumItem (ChordPlayer& player) noexcept
{
    strummingTransform.apply (player.noteOnItem, player.rendered, player.parameters.strumDirectionId,
                              player.parameters.strumProfileId);
    player.rendered.copyPropertiesFrom (player.noteOnItem);
    player.noteOnItem = player.rendered;
}

void Transformer::humanizeItem (EngineItem& item, EngineItem& scratch, double limit) noexcept
{
    humanizeTransform.apply (item, scratch, (float) limit);
    scratch.copyPropertiesFrom (item);
    item = scratch;
}

void Transformer::playPhraseChord (PatternPlayer& player, bool released) noexcept
{
    // "Phrases" and "Melody" sets with the chord styles also play the chord itself, as a plain
    // chord that sounds until the phrase's keys let go.
    const auto& p = player.parameters;
    const auto set = getExpressionSetByUuid (p.expressionSetUuid);
    const bool melody = set != nullptr && set->folder == "Melody";
    const bool playsChord = set != nullptr && (melody || set->folder == "Phrases") &&
                            (p.expressionPhrasePlayStyle == 1 || p.expressionPhrasePlayStyle == 2);

    if (! player.chord.isEmpty())
    {
        plainPlayer.noteOffItem.addNotesFrom (player.chord);
        plainPlayer.pending = true;
        player.chord.clear();
    }

    if (released || ! playsChord)
        return;

    if (melody && p.isVoicingPreviewOn)
        voicingTransform.apply (player.input, player.chord, chainScratch->voicing);
    else
        player.chord = player.input;

    plainPlayer.noteOnItem.addNotesFrom (player.chord);
    plainPlayer.parameters = p;
    plainPlayer.pending = true;
}

void Transformer::renderExpression (PatternPlayer& player) noexcept
{
    playPhraseChord (player, false);

    // Beside the chord the phrase plays its melody alone (an octave up for style 1).
    auto phraseParameters = player.parameters;
    if (! player.chord.isEmpty())
        phraseParameters.expressionPhrasePlayStyle = player.parameters.expressionPhrasePlayStyle == 1 ? 4 : 3;

    expressionTransform.apply (player.input, player.rendered, phraseParameters);
    if (player.parameters.isHumanizeOn && ! player.rendered.isEmpty())
        humanizeItem (player.rendered, player.scratch, getLoopLength (player, false));
}

void Transformer::switchPattern (PatternPlayer& player, bool quantizeOn, bool latchOn) noexcept
{
    const auto reached = ticksToQuantize < ticksThisBlock;

    if (! hasNoEvents (player.previous))
    {
        if (! (quantizeOn && latchOn))
        {
            player.previousWindow.clear();
            player.previousWindow.addEvents (player.previous, 0, -1, (int) std::trunc (blockStartTick));
            player.previous.clear();
        }
        else if (! reached)
        {
            loopWindowBetween (player.previous, player.previousLoopPosition, blockEndTick - player.previousAnchor,
                               player.previousLoopLength, player.previousAnchor, false, player.previousWindow,
                               loopScratch);
        }
        else
        {
            loopWindow (player.previous, player.previousLoopPosition, ticksToQuantize, player.previousLoopLength,
                        player.previousAnchor, true, player.previousWindow, loopScratch);
            player.previous.clear();
        }
    }

    if (hasNoEvents (player.pattern))
        return;

    if (quantizeOn)
    {
        if (player.newPattern)
        {
            player.newPattern = false;
            player.waiting = true;
        }

        if (player.waiting)
        {
            if (! reached)
                return;

            // The new pattern starts exactly on the quantize point.
            player.waiting = false;
            player.anchor = blockStartTick + ticksToQuantize;
            player.loopPosition = -ticksToQuantize;
        }
    }
    else
    {
        player.newPattern = false;
    }

    loopWindowBetween (player.pattern, player.loopPosition, blockEndTick - player.anchor, player.loopLength,
                       player.anchor, false, player.window, loopScratch);
}

void Transformer::movePatternWindows (PatternPlayer& player) noexcept
{
    // The previous pattern's window first: its note-offs come before the new pattern's note-ons.
    for (auto* window : {&player.previousWindow, &player.window})
    {
        if (! hasNoEvents (*window))
        {
            mergeInto (dueEvents, *window);
            window->clear();
        }
    }

    // Where the next block's window starts: the tick this one's ended at.
    player.loopPosition = blockEndTick - player.anchor;
    player.previousLoopPosition = blockEndTick - player.previousAnchor;
}

void Transformer::clearPlayers() noexcept
{
    for (auto* player : {&plainPlayer, &strumPlayer})
        player->clear();
    for (auto* player : {&arpPlayer, &expressionPlayer})
        player->clear();
    strumEvents.clear();
}

} // namespace harvex
