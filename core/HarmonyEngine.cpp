/*
 * Works out chord suggestions for moving between scales: pathways, secondary chords, mediants,
 * borrowed chords and a progression remapped into another scale. A pathway request goes through
 * cachedPaths to buildModulationPaths, which counts the triads both scales share and chooses by
 * that count: templates when none or seven are shared, permutations when two to four are. State
 * values are read directly on the message thread and from copies elsewhere. One lock guards the
 * caches, the cached scale, the clock function and the destination copy; pathways, mediants and
 * scale rankings are computed with it released.
 */
#include "core/HarmonyEngine.h"

#include "core/state/HarvexState.h"
#include "core/state/ThreadRole.h"
#include "theory/ChordIdentification.h"
#include "theory/ChordSpelling.h"
#include "theory/MovePitchesToScale.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"
#include "theory/ScaleRanking.h"
#include "theory/TheoryTables.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <numeric>

namespace harvex
{

namespace
{
    // How long a scale ranked from the progression is reused. The test is strict, so at an age of
    // exactly 2000 ms it is ranked again.
    constexpr juce::uint32 currentScaleLifetimeMs = 2000;

    // Built on the first call, which C++ guarantees happens once even with two threads, and
    // returned by reference, so comparing a type name copies no string.
    const juce::String& majorTypeName()
    {
        static const juce::String name ("Major scale");
        return name;
    }

    const juce::String& minorTypeName()
    {
        static const juce::String name ("Minor scale");
        return name;
    }

    bool onMessageThread()
    {
        return isMessageThread();
    }

    // -1 stands for a missing chord as well as for a chord without a root, so callers test one
    // number instead of two pointers.
    int rootPitchClassOf (const ConstChordPtr& chord)
    {
        return chord != nullptr && chord->getRoot() != nullptr ? chord->getRoot()->pitchClass : -1;
    }

    /** The scale's triads in degree order, those rooted below its root one octave up. */
    std::vector<ChordPtr> triadsAtOctave (const Scale& scale, int octave)
    {
        auto triads = scale.getDiatonicTriads (octave);
        const auto root = scale.getRootPitchClass();

        for (auto& triad : triads)
        {
            // For a scale on G (7) at octave 3, the triads on G, A and B stay at 3 and those on C,
            // D, E and F# go to 4, so the row rises from the root. A triad without a root stays at
            // the given octave.
            const auto pc = rootPitchClassOf (triad);
            triad->setOctave (pc >= 0 && pc < root ? octave + 1 : octave);
        }

        return triads;
    }

    /** The octave that puts a destination root within six semitones below or above the source root. */
    int octaveWithinTritone (int octave, int fromRoot, int toRoot)
    {
        // The difference runs from -11 to 11. From B (11) to C (0) it is -11, so C goes an octave
        // up and ends 1 semitone above; from C to G it is 7, so G goes an octave down and ends 5
        // below.
        const auto diff = toRoot - fromRoot;
        return diff < -5 ? octave + 1 : (diff > 6 ? octave - 1 : octave);
    }

    //==============================================================================
    // Pathway templates, written as degree tokens: "sIII" is the source's triad on III, "dV" the
    // destination's on V, "dV-7" the catalogue chord "7" on the root of dV at its octave.

    struct ZeroPivotRow
    {
        bool fromMajor;
        bool toMajor;
        // Steps on the circle of fifths, folded to at most 6 as zeroPivotPaths computes them.
        int distance;
        const char* paths; // paths separated by ";"
    };

    // Each pairing of major and minor has one row for each distance from 3 to 6; a smaller
    // distance matches nothing and gives no pathway. The search takes the first match, so a second
    // row with the same three keys would never be reached.
    const ZeroPivotRow zeroPivotRows[] = {
        {true, true, 3, "sIII dI dIV dV-7; sIII dI dII-maj dV-7"},
        {true, true, 4, "sIV sI dIV dV; sI dI dIV dV"},
        {true, true, 5, "sVI sII-maj dIV dV"},
        {true, true, 6, "sII-maj dIV dII dV-7"},
        {true, false, 3, "sVI dVI dVII dV; dVI dIII dIV dV-min7"},
        {true, false, 4, "sVI dVI dVII dV; sVI dIII dVI dVII"},
        {true, false, 5, "sII-maj dVI dIV dVII; sII-maj dVI dIV-min7 dV-min7"},
        {true, false, 6, "sII-maj dVI dIII dVII"},
        {false, true, 3, "sVI sIII dIV dV; sVI sIV dIV dV; sVI dIV dII-maj dV"},
        {false, true, 4, "sIV dI dIV dV"},
        {false, true, 5, "sIV sV dIV dV"},
        {false, true, 6, "sIV-maj dIV dII dV"},
        {false, false, 3, "sIV dIII dIV dV"},
        {false, false, 4, "sIV-maj dIII dVI dVII"},
        {false, false, 5, "sIV dVI dIV dVII"},
        {false, false, 6, "sV dVI dIII dVII"},
    };

    // Both full-overlap templates use "d" tokens only, because fullOverlapPaths hands the reader
    // an empty source list: an "s" token would fail there and empty the whole result.
    const char* const fullOverlapToMajor = "dIV dIII dIV dV; dVI dI dII dV";
    const char* const fullOverlapToMinor =
        "dI dIV dII dV; dI dVI dIV dV; dI dII dIV dVII; dI dIV dVI dVII; dI dIV dV dIV; dI dVI dVII dIV";

    /** Resolves template tokens against the two triad lists; the extra chords are made once per build. */
    class TemplateReader
    {
    public:
        TemplateReader (const std::vector<ChordPtr>& sourceTriads, const std::vector<ChordPtr>& destinationTriads)
            : source (sourceTriads)
            , destination (destinationTriads)
        {
        }

        /** The paths of a template; empty when any token cannot be resolved. */
        std::vector<HarmonyEngine::Path> read (const char* text)
        {
            std::vector<HarmonyEngine::Path> paths;

            for (const auto& pathText : juce::StringArray::fromTokens (text, ";", {}))
            {
                HarmonyEngine::Path path;

                // Without the trim, the space after each ";" would yield an empty first token,
                // which resolves to nothing and would discard the template.
                for (const auto& token : juce::StringArray::fromTokens (pathText.trim(), " ", {}))
                {
                    // One token that fails drops every path, including those already read, so a
                    // template is either complete or absent.
                    auto chord = resolve (token);

                    if (chord == nullptr)
                        return {};

                    path.push_back (std::move (chord));
                }

                paths.push_back (std::move (path));
            }

            return paths;
        }

    private:
        ChordPtr resolve (const juce::String& token)
        {
            // A token that occurs in several paths gives the same Chord object each time, so a
            // change made to it through one path shows in the others.
            const auto found = resolved.find (token);

            if (found != resolved.end())
                return found->second;

            const auto& triads = token.startsWithChar ('s') ? source : destination;
            // A token without a dash passes through whole: "dV" gives "V", and so does "dV-min7",
            // whose "min7" is picked up below.
            const auto numeral = token.substring (1).upToFirstOccurrenceOf ("-", false, false);
            const auto index = romanNumerals().indexOf (numeral);

            // The templates name triads by degree, which only holds for seven triads.
            if (triads.size() != 7 || index < 0)
                return {};

            auto chord = triads[(size_t) index];

            if (token.containsChar ('-'))
            {
                const auto typeName = token.fromFirstOccurrenceOf ("-", false, false);
                const auto& root = chord->getRoot();

                if (root == nullptr)
                    return {};

                // For "dV-7" with C major as destination, the triad on V is rooted on G, so the
                // name looked up is "G 7".
                auto extra = getSharedChordByName (root->name + " " + typeName);

                if (extra == nullptr)
                    return {};

                // The replacement takes over the octave of the triad it stands in for, which
                // triadsAtOctave has already placed relative to the scale's root.
                extra->setOctave (chord->getOctave());
                chord = std::move (extra);
            }

            resolved[token] = chord;
            return chord;
        }

        // Held by reference, so both lists must outlive the reader; the callers here use it as a
        // temporary within one statement.
        const std::vector<ChordPtr>& source;
        const std::vector<ChordPtr>& destination;
        std::map<juce::String, ChordPtr> resolved;
    };

    std::vector<HarmonyEngine::Path> zeroPivotPaths (const Scale& from, const Scale& to,
                                                     const std::vector<ChordPtr>& sourceTriads,
                                                     const std::vector<ChordPtr>& destinationTriads)
    {
        const auto fromType = from.getScaleType();
        const auto toType = to.getScaleType();

        if (fromType == nullptr || toType == nullptr)
            return {};

        // Multiplying semitones by 7 modulo 12 turns them into steps on the circle of fifths. From
        // C to Eb, 3 * 7 % 12 is 9, folded to 3; from C to E, 4 * 7 % 12 is 4. The fold makes both
        // directions equal, so the absolute difference is enough.
        const auto fifths = (std::abs (to.getRootPitchClass() - from.getRootPitchClass()) * 7) % 12;
        auto u = fifths <= 6 ? fifths : 12 - fifths;

        // Differing types add 3 and the sum is folded again: C major to F# minor gives 6 + 3 = 9,
        // then 3, which selects the first major-to-minor row.
        if (fromType != toType)
            u += 3;

        const auto v = u <= 6 ? u : 12 - u;

        const auto isMajorOrMinor = [] (const ScaleType& type)
        { return type.name == majorTypeName() || type.name == minorTypeName(); };

        // The flags below treat whatever is not major as minor, so any other type has to leave
        // here.
        if (! isMajorOrMinor (*fromType) || ! isMajorOrMinor (*toType))
            return {};

        const auto fromMajor = fromType->name == majorTypeName();
        const auto toMajor = toType->name == majorTypeName();

        for (const auto& row : zeroPivotRows)
            if (row.fromMajor == fromMajor && row.toMajor == toMajor && row.distance == v)
                return TemplateReader (sourceTriads, destinationTriads).read (row.paths);

        return {};
    }

    std::vector<HarmonyEngine::Path> fullOverlapPaths (const Scale& to, const std::vector<ChordPtr>& destinationTriads)
    {
        const auto toType = to.getScaleType();

        if (toType == nullptr)
            return {};

        const std::vector<ChordPtr> none;

        if (toType->name == majorTypeName())
            return TemplateReader (none, destinationTriads).read (fullOverlapToMajor);

        if (toType->name == minorTypeName())
            return TemplateReader (none, destinationTriads).read (fullOverlapToMinor);

        return {};
    }

    std::vector<HarmonyEngine::Path> pivotOrderingPaths (const Scale& to, const std::vector<ChordPtr>& pivots,
                                                         const std::vector<ChordPtr>& destinationTriads)
    {
        // The anchor is named by degree, which only holds for seven triads.
        if (destinationTriads.size() != 7)
            return {};

        const auto pivotOnFifth = std::any_of (pivots.begin(), pivots.end(),
                                               [&to] (const ChordPtr& pivot)
                                               {
                                                   const auto pc = rootPitchClassOf (pivot);
                                                   return pc >= 0 && to.getRomanNumeralOfNote (pc) == "V";
                                               });

        // The closing chord is the destination's V (index 4), or its IV (index 3) when one of the
        // pivots already stands on V.
        const auto& anchor = destinationTriads[pivotOnFifth ? 3 : 4];

        // Indices are permuted rather than the chord pointers, so the order of the paths follows
        // the degrees and not memory addresses. Starting sorted lets next_permutation visit each
        // ordering once before it returns false.
        std::vector<size_t> order (pivots.size());
        std::iota (order.begin(), order.end(), (size_t) 0);

        std::vector<HarmonyEngine::Path> paths;

        do
        {
            HarmonyEngine::Path path;
            path.reserve (order.size() + 1);

            // Each ordering is read backwards, so the first path starts on the highest degree.
            // From C major to G major the shared triads are C, Em, G and Am, none of them on D, so
            // the first of the 24 paths is Am, G, Em, C, D.
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                path.push_back (pivots[*it]);

            path.push_back (anchor);
            paths.push_back (std::move (path));
        } while (std::next_permutation (order.begin(), order.end()));

        return paths;
    }

    //==============================================================================
    struct MediantRow
    {
        // Semitones above the chord's root: 8 and 9 are the major and the minor third below,
        // counted an octave higher so that the sum stays positive.
        int offset;
        const char* typeName;
    };

    const MediantRow mediantRows[] = {
        {8, "min"}, {8, "maj"}, {9, "min"}, {9, "maj"}, {3, "min"}, {3, "maj"}, {4, "min"}, {4, "maj"},
    };
} // namespace

//==============================================================================
HarmonyEngine::HarmonyEngine (HarvexState& stateToUse, SelectedScaleFunction selectedScaleToUse,
                              ProgressionSource* progressionToUse)
    : state (stateToUse)
    , selectedScale (std::move (selectedScaleToUse))
    , progression (progressionToUse)
    , playbackOctave (stateToUse.scaleExplorerState.playbackOctave.get())
    , triadNum (stateToUse.modulationState.triadNum.get())
    , suggestionNum (stateToUse.modulationState.suggestionNum.get())
    , destinationScaleId (stateToUse.modulationState.destinationScaleId.get())
{
    // The initialiser list has already filled the copies, so they hold real values before the
    // first change arrives. The callbacks capture this, which is why their handles are kept for
    // the destructor.
    auto& explorer = state.scaleExplorerState;
    auto& modulation = state.modulationState;

    playbackOctaveHandle = state.addPropertyCallback (
        explorer.playbackOctave, [this] { playbackOctave = state.scaleExplorerState.playbackOctave.get(); });
    triadNumHandle =
        state.addPropertyCallback (modulation.triadNum, [this] { triadNum = state.modulationState.triadNum.get(); });
    suggestionNumHandle = state.addPropertyCallback (modulation.suggestionNum, [this]
                                                     { suggestionNum = state.modulationState.suggestionNum.get(); });
    destinationHandle = state.addPropertyCallback (modulation.destinationScaleId,
                                                   [this]
                                                   {
                                                       // The id is read before the lock is taken, so the
                                                       // state is not called with the lock held. Unlike the
                                                       // three numbers it is not atomic and needs the lock
                                                       // for the copy.
                                                       const auto id = state.modulationState.destinationScaleId.get();
                                                       const juce::ScopedLock sl (lock);
                                                       destinationScaleId = id;
                                                   });
}

// Removes what the constructor registered, because a change dispatched later would run a lambda on
// a destroyed engine.
HarmonyEngine::~HarmonyEngine()
{
    state.removePropertyCallback (state.scaleExplorerState.playbackOctave, playbackOctaveHandle);
    state.removePropertyCallback (state.modulationState.triadNum, triadNumHandle);
    state.removePropertyCallback (state.modulationState.suggestionNum, suggestionNumHandle);
    state.removePropertyCallback (state.modulationState.destinationScaleId, destinationHandle);
}

void HarmonyEngine::setMillisecondCounter (std::function<juce::uint32()> counter)
{
    const juce::ScopedLock sl (lock);
    millisecondCounter = std::move (counter);
}

// Takes no lock itself: getCurrentScale calls it with the lock held, which also keeps
// millisecondCounter from being replaced during the call.
juce::uint32 HarmonyEngine::now() const
{
    return millisecondCounter != nullptr ? millisecondCounter() : juce::Time::getMillisecondCounter();
}

// The names are ordered, so the pathways from one scale to another and those back have separate
// entries. The octave belongs to the key because the chords are built at it.
juce::String HarmonyEngine::makePathKey (const Scale& from, const Scale& to, int octave)
{
    return from.getName() + "," + to.getName() + "," + juce::String (octave);
}

// On the message thread the state itself is read: a state listener that asks the engine while
// the change is dispatched hears it before this engine's own callbacks have copied it.
bool HarmonyEngine::readsStateDirectly() noexcept
{
    return isMessageThread();
}

int HarmonyEngine::currentPlaybackOctave() const
{
    return readsStateDirectly() ? state.scaleExplorerState.playbackOctave.get() : playbackOctave.load();
}

int HarmonyEngine::currentTriadNum() const
{
    return readsStateDirectly() ? state.modulationState.triadNum.get() : triadNum.load();
}

int HarmonyEngine::currentSuggestionNum() const
{
    return readsStateDirectly() ? state.modulationState.suggestionNum.get() : suggestionNum.load();
}

ScalePtr HarmonyEngine::getDestinationScale() const
{
    if (readsStateDirectly())
        return getScaleById (state.modulationState.destinationScaleId.get());

    // Held through the lookup, since the destination callback may replace the id on the message
    // thread at the same time.
    const juce::ScopedLock sl (lock);
    return getScaleById (destinationScaleId);
}

//==============================================================================
ScalePtr HarmonyEngine::getCurrentScale()
{
    // The function may be unset or may return an empty pointer; in both cases the search goes on
    // to the progression.
    if (selectedScale != nullptr)
        if (auto scale = selectedScale())
            return scale;

    if (progression != nullptr && ! progression->isSelectedTabEmpty())
    {
        {
            const juce::ScopedLock sl (lock);

            // Unsigned difference, so a wrap of the counter is harmless.
            if (cachedScale != nullptr && now() - cachedScaleTime < currentScaleLifetimeMs)
                return cachedScale;
        }

        // Ranking runs with the lock released. When it finds nothing, nothing is cached, so the
        // next call ranks again, and this one falls back to the fixed scale below.
        const auto results = rankScalesOfChords (progression->getSelectedTabChords());

        if (! results.empty() && results.front()->getScale() != nullptr)
        {
            // The return value is copied before this lock is released, so another thread storing
            // its own result cannot disturb it.
            const juce::ScopedLock sl (lock);
            cachedScale = results.front()->getScale();
            cachedScaleTime = now();
            return cachedScale;
        }
    }

    return getScaleByName ("C Major scale");
}

std::vector<ChordPtr> HarmonyEngine::getCurrentScaleChords()
{
    return getCurrentScale()->getDiatonicChords (currentTriadNum(), currentPlaybackOctave());
}

std::vector<ChordPtr> HarmonyEngine::getDestinationScaleChords()
{
    const auto destination = getDestinationScale();

    if (destination == nullptr)
        return {};

    // With the explorer at octave 4, a current root C (0) and a destination root A (9), the
    // difference of 9 gives octave 3: the destination lies 3 semitones below instead of 9 above.
    const auto octave = octaveWithinTritone (currentPlaybackOctave(), getCurrentScale()->getRootPitchClass(),
                                             destination->getRootPitchClass());

    return destination->getDiatonicChords (currentTriadNum(), octave);
}

//==============================================================================
std::vector<ChordPtr> HarmonyEngine::getPivotChords (const ScalePtr& from, const ScalePtr& to)
{
    if (from == nullptr || to == nullptr)
        return {};

    auto triads = triadsAtOctave (*from, currentPlaybackOctave());
    // remove_if keeps the order of the triads that stay, so the pivots remain in degree order, on
    // which the sequence of paths in pivotOrderingPaths depends.
    triads.erase (std::remove_if (triads.begin(), triads.end(),
                                  [&to] (const ChordPtr& triad) { return ! to->containsChord (triad); }),
                  triads.end());
    return triads;
}

std::vector<HarmonyEngine::Path> HarmonyEngine::buildModulationPaths (const ScalePtr& from, const ScalePtr& to,
                                                                      int octave)
{
    std::vector<Path> paths;

    if (from != nullptr && to != nullptr)
    {
        const auto sourceTriads = triadsAtOctave (*from, octave);

        // The pivots stay at the explorer's octave whatever the octave asked for; at that octave
        // they are the source triads that lie in the destination, so those are not built twice.
        std::vector<ChordPtr> pivots;

        if (octave == currentPlaybackOctave())
            std::copy_if (sourceTriads.begin(), sourceTriads.end(), std::back_inserter (pivots),
                          [&to] (const ChordPtr& triad) { return to->containsChord (triad); });
        else
            pivots = getPivotChords (from, to);

        const auto destinationOctave = octaveWithinTritone (octave, from->getRootPitchClass(), to->getRootPitchClass());
        const auto destinationTriads = triadsAtOctave (*to, destinationOctave);

        // One, five or six shared triads have no method and end in the default. Seven is the case
        // of scales such as C major and A minor, which share all their triads; there the templates
        // use destination chords alone.
        switch (pivots.size())
        {
            case 0:
                paths = zeroPivotPaths (*from, *to, sourceTriads, destinationTriads);
                break;
            case 2:
            case 3:
            case 4:
                paths = pivotOrderingPaths (*to, pivots, destinationTriads);
                break;
            case 7:
                paths = fullOverlapPaths (*to, destinationTriads);
                break;
            default:
                break;
        }
    }

    // The list is never left empty: a single empty path stands for no pathway. That gives
    // getNextModulationPath something to index and lets hasModulationPaths answer false.
    if (paths.empty())
        paths.emplace_back();

    return paths;
}

// Both scales must be non-null, because the key is made from them at once; the two callers check
// first. The returned reference stays valid while other keys are added, since inserting into a
// std::map does not move its elements.
const std::vector<HarmonyEngine::Path>& HarmonyEngine::cachedPaths (const ScalePtr& from, const ScalePtr& to,
                                                                    int octave)
{
    const auto key = makePathKey (*from, *to, octave);

    {
        const juce::ScopedLock sl (lock);
        const auto found = pathsCache.find (key);

        if (found != pathsCache.end())
            return found->second;
    }

    // Built outside the lock, so that the other thread never waits for a build; when both build
    // the same key, the first one stored is the one every caller sees. A stored list is never
    // changed or removed, so it may be read after the lock is released.
    auto built = buildModulationPaths (from, to, octave);

    const juce::ScopedLock sl (lock);
    return pathsCache.emplace (key, std::move (built)).first->second;
}

std::vector<HarmonyEngine::Path> HarmonyEngine::getModulationPaths (const ScalePtr& from, const ScalePtr& to,
                                                                    int octave)
{
    if (from == nullptr || to == nullptr)
        return {};

    return cachedPaths (from, to, octave);
}

HarmonyEngine::Path HarmonyEngine::getNextModulationPath (const ScalePtr& from, const ScalePtr& to, int octave)
{
    // A missing scale gives no list: nothing to step through and nothing to store.
    if (from == nullptr || to == nullptr)
        return {};

    const auto& paths = cachedPaths (from, to, octave);

    if (paths.empty())
        return {};

    // The number is brought into range here but not advanced; stepping to another pathway means
    // changing it in the state. It can exceed the list because lists differ in length from one
    // pair of scales to the next.
    const auto stored = currentSuggestionNum();
    // Widening with the sign and then going unsigned brings negative numbers into range too: with
    // 6 paths, 7 gives index 1 and -1 gives 3.
    const auto index = (size_t) ((juce::uint64) (juce::int64) stored % (juce::uint64) paths.size());

    // Only the message thread writes the state; elsewhere the number is used as it is brought
    // into range, and the message thread stores it the next time it asks.
    if (onMessageThread() && (int) index != stored)
        state.modulationState.suggestionNum = (int) index;

    return paths[index];
}

bool HarmonyEngine::hasModulationPaths (const ScalePtr& from, const ScalePtr& to, int octave)
{
    if (from == nullptr || to == nullptr)
        return false;

    const auto key = makePathKey (*from, *to, octave);

    {
        const juce::ScopedLock sl (lock);
        const auto found = hasPathsCache.find (key);

        if (found != hasPathsCache.end())
            return found->second;
    }

    // Which path is returned does not matter, as a list holds either filled paths or the single
    // empty one. On the message thread this call can also rewrite the stored suggestion number,
    // but only until the answer is cached.
    const auto answer = ! getNextModulationPath (from, to, octave).empty();

    const juce::ScopedLock sl (lock);
    return hasPathsCache.emplace (key, answer).first->second;
}

//==============================================================================
std::vector<ChordPtr> HarmonyEngine::secondaryChords (const ScalePtr& scale, int shape, int octave, size_t position)
{
    if (scale == nullptr)
        return {};

    std::vector<NotePtr> notes;
    ScaleTypePtr type;
    NotePtr root;

    {
        // Notes, type and root are copied under the scale's own lock so that they belong together;
        // the chords are then built from the copies.
        const juce::ScopedLock sl (scale->getLock());
        notes = scale->getNotes();
        type = scale->getScaleType();
        root = scale->getRootNote();
    }

    if (type == nullptr || root == nullptr)
        return {};

    std::vector<ChordPtr> result;

    for (const auto& note : notes)
    {
        // For D major the note E leads to "E Major scale", whose chord at position 1 stands on F#.
        const auto sameType = getScaleByName (note->name + " " + type->name);

        if (sameType == nullptr)
            continue;

        auto chords = sameType->getDiatonicChords (shape, octave);

        // A scale of fewer notes may have no chord at that position: the note is left out.
        if (chords.size() <= position)
            continue;

        auto chord = chords[position];

        // The chord lies as many letters above its note as in the note's own scale, counted from
        // the note as this scale writes it (G#7 over C# in D major, not Ab7 over Db).
        const auto own = chord->getSpelling();
        // In the example above, Ab lies four letters above Db, and four letters above C is G,
        // hence G#. If either spelling is unset, the chord keeps the one it came with.
        const auto ownRoot = spellingInKey (*sameType, note->pitchClass);
        if (own.isSet() && ownRoot.isSet())
            chord->setSpelling (spellingMovedBy (spellingInKey (*scale, note->pitchClass),
                                                 own.rootLetter - ownRoot.rootLetter, own.rootPitchClass));

        // In A major (9) the note C# (1) has a lower number than the root although it follows it
        // in the scale, so its chord moves up to keep the row rising.
        if (note->pitchClass < root->pitchClass)
            chord->setOctave (chord->getOctave() + 1);

        result.push_back (std::move (chord));
    }

    return result;
}

std::vector<ChordPtr> HarmonyEngine::getSecondaryScaleChords (const ScalePtr& scale, int shape, int octave)
{
    // Positions count from 0, so 1 is degree II: the note C in C major gives a chord on D.
    return secondaryChords (scale, shape, octave, 1);
}

std::vector<ChordPtr> HarmonyEngine::getSecondaryScaleSeventhChords (const ScalePtr& scale, int octave)
{
    // Shape 4 asks for seventh chords and position 4 is degree V: the note C in C major gives G7.
    return secondaryChords (scale, 4, octave, 4);
}

std::vector<ChordPtr> HarmonyEngine::getMediants (const ConstChordPtr& chord, int octave)
{
    // A null chord also gives -1, so the chord may be dereferenced after this test.
    const auto r = rootPitchClassOf (chord);

    if (r < 0)
        return {};

    // A mediant is written a third from its source as the source is written.
    const auto source = effectiveSpelling (*chord, getCurrentScale().get());
    // The letter is part of the key because the current scale can change how the source is
    // written, and the mediants are spelled from it.
    const auto key = chord->getName (false) + "," + juce::String (octave) + "," + juce::String (source.rootLetter);

    {
        const juce::ScopedLock sl (lock);
        const auto found = mediantsCache.find (key);

        if (found != mediantsCache.end())
            return found->second;
    }

    std::vector<ChordPtr> mediants;
    mediants.reserve (std::size (mediantRows));

    for (const auto& row : mediantRows)
    {
        // For a chord on A (9), offset 8 gives 17 % 12 = 5, an F. As 5 is less than 9, that
        // mediant is raised an octave below and so lies above the source root like the others.
        const auto pc = (r + row.offset) % 12;
        const auto note = noteSlotForPitchClass (pc);
        const auto type = getChordTypeByName (row.typeName);

        // A row whose note or type is not found is left out, so the list can be shorter than the
        // table and positions in it may shift.
        if (note == nullptr || type == nullptr)
            continue;

        auto mediant = std::make_shared<Chord> (note, type, octave, 0);
        mediant->setSpelling (spellingAThirdAway (source, row.offset));

        if (pc < r)
            mediant->setOctave (octave + 1);

        mediants.push_back (std::move (mediant));
    }

    const juce::ScopedLock sl (lock);
    // If another thread stored this key first, its list is returned and this one is dropped.
    // Callers get a copy of the vector, but its pointers lead to the cached Chord objects, so
    // changing a mediant changes it for later callers too.
    return mediantsCache.emplace (key, std::move (mediants)).first->second;
}

std::vector<HarmonyEngine::ModalInterchangeMode> HarmonyEngine::getModalInterchangeModes (const ScalePtr& scale)
{
    if (scale == nullptr)
        return {};

    NotePtr root;
    ScaleTypePtr type;
    juce::String spelled, current;

    {
        // The names are read under the same hold of the lock as root and type, so the comparison
        // in the loop works with values that match.
        const juce::ScopedLock sl (scale->getLock());
        root = scale->getRootNote();
        type = scale->getScaleType();

        if (root == nullptr || type == nullptr)
            return {};

        spelled = scale->getSpelledNoteName (root->pitchClass);
        current = scale->getName();
    }

    std::vector<ModalInterchangeMode> modes;
    // If the scale's own mode is sixth of seven, the first five fill places 0 to 4; the own mode
    // then resets the place to 0, the seventh goes to 1, and the five end up behind them in their
    // old order. Without a match the family's order stands.
    size_t insertAt = 0;

    for (const auto& [degree, mode] : getModesOfParentScale (type->parentScale))
    {
        // This form serves for the lookup and, beside the spelled one, for recognising the scale's
        // own mode, so the scale is found whichever way its root is written.
        const auto plain = root->name + " " + mode->name;
        auto modeScale = getScaleByName (plain);

        if (modeScale == nullptr)
            continue;

        // The scale's own mode goes first; the modes after it in the family follow it, then the ones before.
        if (spelled + " " + mode->name == current || plain == current)
            insertAt = 0;

        modes.insert (modes.begin() + (std::ptrdiff_t) insertAt++, {std::move (modeScale), mode->modDisplayName});
    }

    return modes;
}

std::vector<std::vector<ChordPtr>> HarmonyEngine::getModalInterchangeChords (const ScalePtr& scale, int shape)
{
    // Read once, so that the rows share one octave even if the setting changes meanwhile. The rows
    // follow getModalInterchangeModes index by index, which lets titles from the same scale be
    // paired with them.
    const auto octave = currentPlaybackOctave();
    std::vector<std::vector<ChordPtr>> rows;

    for (const auto& mode : getModalInterchangeModes (scale))
        rows.push_back (mode.scale->getDiatonicChords (shape, octave));

    return rows;
}

//==============================================================================
std::vector<ChordPtr> HarmonyEngine::remapProgressionToScale (const ScalePtr& from, const ScalePtr& to)
{
    if (progression == nullptr)
        return {};

    std::vector<ChordPtr> result;

    // A null source entry is skipped and shortens the result, while a chord that cannot be
    // identified after the move stays as a null entry. Callers must therefore test each element.
    for (const auto& chord : progression->getSelectedTabChords())
    {
        if (chord == nullptr)
            continue;

        if (chord->getType() == restChordType())
        {
            result.push_back (chord);
            continue;
        }

        // The pitches are moved first and the chord is then identified afresh from where they
        // landed, so its type can change as well as its root. The velocities are those of the
        // original chord.
        const auto moved = movePitchesToScale (chord->getPitches (true), from, to, true);
        auto remapped = identifyChordFromNotes (PlayableItem (moved, chord->getVelocities()));

        // Moved into the scale, it is written in it.
        if (remapped != nullptr)
            keepSpellingOfKey (*remapped, to.get());

        result.push_back (std::move (remapped));
    }

    return result;
}

} // namespace harvex
