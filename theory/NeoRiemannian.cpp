/*
 * Turns a chord into neighbouring major or minor triads by shifting the pitches of one tone class
 * at a time. The source is first reduced to a plain triad; the moved pitches then go to chord
 * identification, which names the result. Compound transforms chain the basic ones, so each step
 * works on the chord identified by the step before it. The entry by letter picks the transform,
 * then applies the voicing shape, then the spelling. An empty chord travels through the steps as
 * an empty pointer.
 */
#include "theory/NeoRiemannian.h"

#include "theory/ChordIdentification.h"
#include "theory/ChordSpelling.h"
#include "theory/TheoryTables.h"
#include "theory/VoicingShape.h"

namespace harvex
{

namespace
{
    // The C++ remainder keeps the sign of the dividend, hence the second wrap: -1 gives -1 + 12 =
    // 11, and 12 gives 0.
    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    bool isThirdToken (const juce::String& token)
    {
        return token == "b3" || token == "3";
    }

    bool isFifthToken (const juce::String& token)
    {
        return token == "b5" || token == "5" || token == "#5";
    }

    // A missing root, or one with a negative pitch class such as the silent note, counts as 0, so
    // the tone arithmetic has a base.
    int rootPitchClassOf (const Chord& chord)
    {
        const auto& root = chord.getRoot();
        return root != nullptr && root->pitchClass >= 0 ? root->pitchClass : 0;
    }

    /** The pitch class of the last formula token of a group, or -1 when the formula has none. */
    template <typename IsInGroup>
    int lastToneClass (const Chord& chord, IsInGroup isInGroup)
    {
        // A wrapped pitch class is never -1, so for a formula without such a token moveTone finds
        // no match and moves nothing.
        auto result = -1;

        if (const auto& type = chord.getType())
            for (const auto& token : type->formula)
                if (isInGroup (token))
                    result = mod12 (semitonesOfToken (token) + rootPitchClassOf (chord));

        return result;
    }

    enum class Tone
    {
        root,
        third,
        fifth
    };

    /** Moves every pitch of one tone class and names the moved pitches again. */
    ChordPtr moveTone (const ChordPtr& chord, Tone tone, int semitones)
    {
        if (chord == nullptr)
            return {};

        const auto toneClass = tone == Tone::root    ? rootPitchClassOf (*chord)
                               : tone == Tone::third ? lastToneClass (*chord, isThirdToken)
                                                     : lastToneClass (*chord, isFifthToken);

        // Repeated pitches are included so that the list lines up by index with getVelocities;
        // each moved pitch thus keeps its own velocity.
        auto pitches = chord->getPitches (true);

        // Doublings in other octaves move too. A pitch pushed outside 0..127 is dropped when the
        // PlayableItem is built.
        for (auto& p : pitches)
            if (mod12 (p) == toneClass)
                p += semitones;

        return identifyChordFromNotes (PlayableItem (pitches, chord->getVelocities()));
    }

    // A chord without a type counts as not minor, so the transforms take their major branch for
    // it.
    bool isMinorChord (const ChordPtr& chord)
    {
        return chord != nullptr && chord->getType() != nullptr && chord->getType()->isMinor;
    }
} // namespace

//==============================================================================
ChordPtr reduceToTriad (const ChordPtr& source)
{
    if (source == nullptr)
        return {};

    juce::StringArray formula;

    if (const auto& type = source->getType())
        formula = type->formula;

    juce::StringArray taken;
    bool hasRoot = false, hasThird = false, hasFifth = false;

    // The first match of each kind wins. Altered fifths are passed over here, so a formula of 1,
    // b3, b5 ends up with a perfect fifth.
    for (const auto& token : formula)
    {
        if (token == "1" && ! hasRoot)
        {
            taken.add (token);
            hasRoot = true;
        }
        else if (isThirdToken (token) && ! hasThird)
        {
            taken.add (token);
            hasThird = true;
        }
        else if (token == "5" && ! hasFifth)
        {
            taken.add (token);
            hasFifth = true;
        }
    }

    // Completed tones go to the end of the list, so it need not be ascending: a formula of 3, 5
    // gives 3, 5, 1.
    if (! hasRoot)
        taken.add ("1");

    // "#9" sounds the same pitch class as "b3" (15 - 12 = 3), so it decides for minor only when
    // the formula has no third of its own.
    if (! hasThird)
        taken.add (formula.contains ("#9") ? "b3" : "3");

    if (! hasFifth)
        taken.add ("5");

    std::vector<int> semitones;

    for (const auto& token : taken)
        semitones.push_back (semitonesOfToken (token));

    auto voicing =
        std::make_shared<const Voicing> (std::move (semitones), voicingKinds::chord(), rootPitchClassOf (*source), 0);
    return std::make_shared<Chord> (std::move (voicing), source->getOctave(), source->getInversion());
}

ChordPtr neoRiemannianP (const ChordPtr& triad)
{
    // C major 60 64 67 becomes 60 63 67, C minor; applied again, 63 goes back to 64.
    return moveTone (triad, Tone::third, isMinorChord (triad) ? 1 : -1);
}

ChordPtr neoRiemannianL (const ChordPtr& triad)
{
    // C major 60 64 67 becomes 59 64 67, E minor; C minor 60 63 67 becomes 60 63 68, Ab major.
    return isMinorChord (triad) ? moveTone (triad, Tone::fifth, 1) : moveTone (triad, Tone::root, -1);
}

ChordPtr neoRiemannianR (const ChordPtr& triad)
{
    // C major 60 64 67 becomes 60 64 69, A minor; C minor 60 63 67 becomes 58 63 67, Eb major.
    return isMinorChord (triad) ? moveTone (triad, Tone::root, -2) : moveTone (triad, Tone::fifth, 2);
}

ChordPtr neoRiemannianN (const ChordPtr& triad)
{
    // From C major the steps lead to A minor, F major and F minor.
    return neoRiemannianP (neoRiemannianL (neoRiemannianR (triad)));
}

ChordPtr neoRiemannianS (const ChordPtr& triad)
{
    // From C major the steps lead to E minor, E major and C# minor.
    return neoRiemannianR (neoRiemannianP (neoRiemannianL (triad)));
}

ChordPtr applyNeoRiemannianTransform (const ChordPtr& source, const juce::String& letter, bool keepVoicing,
                                      const Scale* key)
{
    const auto triad = reduceToTriad (source);
    ChordPtr result;

    if (letter == "P")
        result = neoRiemannianP (triad);
    else if (letter == "L")
        result = neoRiemannianL (triad);
    else if (letter == "R")
        result = neoRiemannianR (triad);
    else if (letter == "N")
        result = neoRiemannianN (triad);
    else if (letter == "S")
        result = neoRiemannianS (triad);
    else
        result = triad;

    // The source's own layout, not the triad's: the seventh and doublings show where tones sat.
    if (keepVoicing && result != nullptr)
        applyVoicingShapeToChord (result, extractVoicingShape (source));

    // The letter steps depend on the mode before the move, so the triad is tested and not the
    // result. For an unknown letter both are the same object, but still a new chord apart from the
    // source.
    if (result != nullptr && result->getRoot() != nullptr && source != nullptr)
        result->setSpelling (spellingMovedBy (effectiveSpelling (*source, key),
                                              neoRiemannianLetterSteps (letter, isMinorChord (triad)),
                                              result->getRoot()->pitchClass));

    return result;
}

std::vector<ChordPtr> getNeoRiemannianTransforms (const ChordPtr& source, bool keepVoicing, const Scale* key)
{
    std::vector<ChordPtr> results;

    if (source == nullptr)
        return results;

    // Whatever a transform returns is pushed, so an index always stands for the same letter.
    for (const auto* letter : {"P", "L", "R", "N", "S"})
        results.push_back (applyNeoRiemannianTransform (source, letter, keepVoicing, key));

    return results;
}

} // namespace harvex
