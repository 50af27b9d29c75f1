#pragma once

#include "theory/Chord.h"
#include "theory/ProgressionSource.h"
#include "theory/Scale.h"
#include "theory/ScaleId.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace harvex
{

class HarvexState;

/**
    The theory behind the modulation explorer of one instance: the scale the user works in, the
    pathways of pivot chords from one scale to another, the secondary chords, mediants and
    borrowed chords of a scale, and the progression's chords moved into another scale.

    Threads: the message thread and the audio thread (a key switch maps explorer chords) both
    call in. The pathway, answer and mediant caches and the cached current scale are shared, so
    one engine lock serialises every lookup-or-fill of them; lists are built outside the lock and
    the first one stored for a key wins. The engine never writes the state off the message
    thread: off the message thread it reads the few state values it needs from copies that
    property callbacks keep current (on the message thread it reads the state itself, which a
    state listener may ask about before those callbacks have run), and stores the
    normalised suggestion number only when called on the message thread. Caches fill on demand
    and are never emptied.
*/
class HarmonyEngine
{
public:
    /** A pathway: the chords that lead from one scale into another. */
    using Path = std::vector<ChordPtr>;

    /** What the engine reads of the progression: the selected tab's chords. */
    using ProgressionSource = harvex::ProgressionSource;

    /** Gives the hub's selected scale, or an empty pointer; may be asked on any calling thread. */
    using SelectedScaleFunction = std::function<ScalePtr()>;

    /** Built and destroyed on the message thread. The progression may be null (no chords);
        the state and the progression must outlive the engine. */
    HarmonyEngine (HarvexState& state, SelectedScaleFunction selectedScale, ProgressionSource* progression);
    ~HarmonyEngine();

    //==============================================================================
    /** The selected scale; else the best scale for the progression's selected tab, analysed at
        most every 2000 ms; else "C Major scale". Never empty. */
    ScalePtr getCurrentScale();

    /** The diatonic chords of the current scale in the explorer's shape and octave. */
    std::vector<ChordPtr> getCurrentScaleChords();

    /** The diatonic chords of the destination scale, within a tritone of the current root;
        empty when the destination names no scale. */
    std::vector<ChordPtr> getDestinationScaleChords();

    //==============================================================================
    /** The triads of from (at the explorer's octave) that lie wholly in to, in degree order. */
    std::vector<ChordPtr> getPivotChords (const ScalePtr& from, const ScalePtr& to);

    /** Every pathway from one scale to another; one empty path when there is none. */
    std::vector<Path> buildModulationPaths (const ScalePtr& from, const ScalePtr& to, int octave);

    /** The cached pathways (built once per pair and octave); empty when a scale is missing. */
    std::vector<Path> getModulationPaths (const ScalePtr& from, const ScalePtr& to, int octave);

    /** The pathway the stored suggestion number points at, which on the message thread is
        brought into range and stored back; empty when a scale is missing. */
    Path getNextModulationPath (const ScalePtr& from, const ScalePtr& to, int octave);

    /** Whether any pathway exists; answered once per pair and octave and then read from the cache. */
    bool hasModulationPaths (const ScalePtr& from, const ScalePtr& to, int octave);

    //==============================================================================
    /** For every scale note, the degree-II chord of the same-type scale on that note. */
    std::vector<ChordPtr> getSecondaryScaleChords (const ScalePtr& scale, int shape, int octave);

    /** For every scale note, the degree-V seventh chord of the same-type scale on that note. */
    std::vector<ChordPtr> getSecondaryScaleSeventhChords (const ScalePtr& scale, int octave);

    /** The minor and major triads a major third below, a minor third below, a minor third above
        and a major third above the chord's root; cached by chord name and octave. */
    std::vector<ChordPtr> getMediants (const ConstChordPtr& chord, int octave);

    /** A mode of the scale's family on its root, with its title. */
    struct ModalInterchangeMode
    {
        ScalePtr scale;
        juce::String title;
    };

    /** The modes of the scale's family on its root in the rows' order, its own mode first: what the chords and
        the screen's titles both walk. */
    static std::vector<ModalInterchangeMode> getModalInterchangeModes (const ScalePtr& scale);

    /** The diatonic chords of every mode of the scale's family on its root, its own mode first. */
    std::vector<std::vector<ChordPtr>> getModalInterchangeChords (const ScalePtr& scale, int shape);

    //==============================================================================
    /** The selected tab's chords moved from one scale into the other, in slot order: a rest stays
        the same object, a chord left with fewer than two distinct pitches becomes an empty entry. */
    std::vector<ChordPtr> remapProgressionToScale (const ScalePtr& from, const ScalePtr& to);

    //==============================================================================
    /** Replaces juce::Time::getMillisecondCounter for the current scale's 2000 ms cache (tests). */
    void setMillisecondCounter (std::function<juce::uint32()> counter);

    /** "from name,to name,octave": the key of the pathway caches. */
    static juce::String makePathKey (const Scale& from, const Scale& to, int octave);

private:
    juce::uint32 now() const;
    ScalePtr getDestinationScale() const;
    static bool readsStateDirectly() noexcept;
    int currentPlaybackOctave() const;
    int currentTriadNum() const;
    int currentSuggestionNum() const;
    const std::vector<Path>& cachedPaths (const ScalePtr& from, const ScalePtr& to, int octave);
    std::vector<ChordPtr> secondaryChords (const ScalePtr& scale, int shape, int octave, size_t position);

    HarvexState& state;
    SelectedScaleFunction selectedScale;
    ProgressionSource* progression;
    std::function<juce::uint32()> millisecondCounter;

    // Copies of the state values the engine reads, kept current by property callbacks.
    std::atomic<int> playbackOctave;
    std::atomic<int> triadNum;
    std::atomic<int> suggestionNum;
    ScaleId destinationScaleId; // guarded by lock
    juce::Uuid playbackOctaveHandle, triadNumHandle, suggestionNumHandle, destinationHandle;

    juce::CriticalSection lock;
    std::map<juce::String, bool> hasPathsCache;
    std::map<juce::String, std::vector<ChordPtr>> mediantsCache;
    std::map<juce::String, std::vector<Path>> pathsCache;
    ScalePtr cachedScale;
    juce::uint32 cachedScaleTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonyEngine)
};

} // namespace harvex
