/*
 * Decides which letter and accidental a chord root or chord tone is written with. Letters are
 * numbered 0 to 6 from C to B and pitch classes 0 to 11 from C. A chord's own spelling comes
 * first, then the key's, then a plain name, and an unset spelling, a letter of -1 or an empty text
 * tells the caller to try the next source. Spellings derived from a key or from another chord pass
 * through writeWithLetter, which settles the letter that can really be written.
 */
#include "theory/ChordSpelling.h"

#include "theory/Chord.h"
#include "theory/MusicDatabase.h"
#include "theory/Scale.h"
#include "theory/ScaleLookups.h"
#include "theory/TheoryTables.h"

namespace harvex
{

namespace
{
    constexpr int naturalPitchClass[] = {0, 2, 4, 5, 7, 9, 11};
    const char* const letters[] = {"C", "D", "E", "F", "G", "A", "B"};
    const char* const sharpNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const char* const flatNames[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

    // Letter steps above the tonic of each chromatic degree: 1 b2 2 b3 3 4 #4 5 b6 6 b7 7.
    constexpr int chromaticDegreeSteps[] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};

    // The % operator keeps the sign of x, so m is added back: mod (-2, 7) gives 5, not -2.
    int mod (int x, int m)
    {
        return ((x % m) + m) % m;
    }

    bool isBlackKey (int pitchClass)
    {
        const auto p = mod (pitchClass, 12);
        return p == 1 || p == 3 || p == 6 || p == 8 || p == 10;
    }

    int naturalLetterOf (int pitchClass)
    {
        for (int i = 0; i < 7; ++i)
            if (naturalPitchClass[i] == pitchClass)
                return i;
        return -1;
    }

    /** The degree number of a formula token ("b3" 3, "#11" 11), 0 when it has none. */
    int degreeOfToken (const juce::String& token)
    {
        return token.retainCharacters ("0123456789").getIntValue();
    }

    int rootPitchClassOf (const Chord& chord)
    {
        const auto& root = chord.getRoot();
        return root != nullptr ? root->pitchClass : -1;
    }
} // namespace

//==============================================================================
int letterOf (const juce::String& written)
{
    if (written.isEmpty())
        return -1;

    // Only the first character counts and case matters: "Bb" gives 6, while a lower-case "b" gives
    // -1.
    const auto c = written[0];

    for (int i = 0; i < 7; ++i)
        if (c == letters[i][0])
            return i;

    return -1;
}

juce::String writeWithLetter (int pitchClass, int letter)
{
    if (pitchClass < 0 || pitchClass > 11 || letter < 0 || letter > 6)
        return {};

    // Signed distance from the letter's natural, within -5..6.
    auto d = mod (pitchClass - naturalPitchClass[letter], 12);
    // The wrap lets a letter reach across the octave: pitch class 11 on the letter C gives 11,
    // then -1, hence "Cb".
    if (d > 6)
        d -= 12;

    switch (d)
    {
        case 0:
            return letters[letter];
        case 1:
            return juce::String (letters[letter]) + "#";
        case -1:
            return juce::String (letters[letter]) + "b";
        // Two accidentals read badly in a chord symbol: the plain name on the same side.
        case 2:
            // The written name can start with another letter than the one asked for: pitch class 2
            // on the letter C gives "D". Callers that store a letter therefore read it back from
            // the text.
            return sharpNames[pitchClass];
        case -2:
            return flatNames[pitchClass];
        default:
            return {};
    }
}

int letterInKey (const Scale& key, int pitchClass)
{
    if (pitchClass < 0 || pitchClass > 11)
        return -1;

    // Held until return, so it covers the reads of the note name and of the tonic alike.
    const juce::ScopedLock sl (key.getLock());

    // Writing the name and reading it back replaces a double accidental: pitch class 7 spelled on
    // F becomes "G", so the letter is G.
    if (const auto inScale = key.getSpelledNoteName (pitchClass); inScale.isNotEmpty())
        return letterOf (writeWithLetter (pitchClass, letterOf (inScale)));

    if (! isBlackKey (pitchClass))
        return naturalLetterOf (pitchClass);

    const auto tonic = key.getRootPitchClass();
    const auto tonicLetter = letterOf (key.getSpelledNoteName (tonic));

    // Without a spelled tonic there is no letter to count from, so the sharp name decides.
    if (tonicLetter < 0)
        return letterOf (sharpNames[pitchClass]);

    // With tonic D (letter 1), pitch class 10 lies 8 semitones up, which is 5 letter steps: letter
    // 6, written "Bb".
    const auto letter = (tonicLetter + chromaticDegreeSteps[mod (pitchClass - tonic, 12)]) % 7;
    return letterOf (writeWithLetter (pitchClass, letter));
}

juce::String writeKeyRoot (int pitchClass, bool minor)
{
    const auto note = getNoteForPitchClass (pitchClass);

    if (note == nullptr)
        return {};

    const auto scale = getScaleByName (note->name + (minor ? " Minor scale" : " Major scale"));
    return scale != nullptr ? scale->getRootSpelling() : note->getSharpSpelledName();
}

ChordSpelling spellingInKey (const Scale& key, int rootPitchClass)
{
    const auto letter = letterInKey (key, rootPitchClass);
    return letter >= 0 ? ChordSpelling{rootPitchClass, letter} : ChordSpelling{};
}

ChordSpelling spellingAThirdAway (const ChordSpelling& source, int semitonesUp)
{
    const auto up = mod (semitonesUp, 12);

    // After the reduction to 0..11 a third down appears as 8 or 9, so -3 and 9 mean the same move.
    if (! source.isSet() || (up != 3 && up != 4 && up != 8 && up != 9))
        return {};

    // From C, 9 semitones up counts two letters down: letter 5 and pitch class 9, which is A.
    return spellingMovedBy (source, up <= 4 ? 2 : -2, mod (source.rootPitchClass + up, 12));
}

int neoRiemannianLetterSteps (const juce::String& transformation, bool minorSource)
{
    // Each elementary step flips the mode, so a compound one reads its next step from the new mode.
    const auto stepOf = [] (juce::juce_wchar t, bool minor)
    {
        switch (t)
        {
            case 'L':
                return minor ? -2 : 2;
            case 'R':
                return minor ? 2 : -2;
            default:
                return 0;
        }
    };

    juce::String steps;

    // Any other text leaves steps empty and gives 0, the same result as "P".
    if (transformation == "P" || transformation == "L" || transformation == "R")
        steps = transformation;
    else if (transformation == "N")
        steps = "RLP";
    else if (transformation == "S")
        steps = "LPR";

    auto total = 0;
    auto minor = minorSource;

    // P moves no letter but still flips the mode, which matters inside "LPR". For "N" on a major
    // source, R gives -2, L now reads minor and gives -2, and P gives 0: the total of -4 becomes
    // 3.
    for (const auto t : steps)
    {
        total += stepOf (t, minor);
        minor = ! minor;
    }

    // Within -3..3: a fourth up is three letters up, a fifth up three letters down.
    total = mod (total, 7);
    return total > 3 ? total - 7 : total;
}

ChordSpelling spellingMovedBy (const ChordSpelling& source, int letterSteps, int newRootPitchClass)
{
    if (! source.isSet() || newRootPitchClass < 0 || newRootPitchClass > 11)
        return {};

    const auto letter = mod (source.rootLetter + letterSteps, 7);
    const auto written = writeWithLetter (newRootPitchClass, letter);
    // The letter is taken from the written text: Gb moved two letters down to pitch class 2 would
    // be E with two flats, is written "D", and is stored with the letter D.
    return written.isNotEmpty() ? ChordSpelling{newRootPitchClass, letterOf (written)} : ChordSpelling{};
}

//==============================================================================
ChordSpelling effectiveSpelling (const Chord& chord, const Scale* key)
{
    const auto root = rootPitchClassOf (chord);

    if (root < 0)
        return {};

    // The chord's own spelling counts only while it matches the present root; otherwise the key
    // decides.
    if (chord.getSpelling().matches (root))
        return chord.getSpelling();

    return key != nullptr ? spellingInKey (*key, root) : ChordSpelling{};
}

juce::String writeChordRoot (const Chord& chord, const Scale* key)
{
    const auto& root = chord.getRoot();

    if (root == nullptr || root->pitchClass < 0)
        return {};

    const auto spelling = effectiveSpelling (chord, key);
    const auto written = spelling.isSet() ? writeWithLetter (root->pitchClass, spelling.rootLetter) : juce::String();
    // The note's own name is the fallback, both for an unset spelling and for a letter too far
    // from the pitch.
    return written.isNotEmpty() ? written : root->name;
}

juce::String writeChordTone (const Chord& chord, int pitchClass, const Scale* key)
{
    if (pitchClass < 0 || pitchClass > 11)
        return {};

    const auto spelling = effectiveSpelling (chord, key);

    if (spelling.isSet() && chord.getType() != nullptr)
    {
        const auto above = mod (pitchClass - spelling.rootPitchClass, 12);

        // The first token at the right distance that can be written decides. On a C root, "b7"
        // matches pitch class 10 and counts six letters up to "Bb"; "#11" matches 6 and wraps from
        // ten letters to three, giving "F#".
        for (const auto& token : chord.getType()->formula)
        {
            const auto degree = degreeOfToken (token);

            if (degree >= 1 && mod (semitonesOfToken (token), 12) == above)
                if (const auto written = writeWithLetter (pitchClass, (spelling.rootLetter + degree - 1) % 7);
                    written.isNotEmpty())
                    return written;
        }
    }

    // Reached by tones outside the formula and by chords without a type or spelling; the key then
    // names the tone without regard to the root.
    if (key != nullptr)
        if (const auto written = writeWithLetter (pitchClass, letterInKey (*key, pitchClass)); written.isNotEmpty())
            return written;

    return sharpNames[pitchClass];
}

void keepSpellingOfKey (Chord& chord, const Scale* key)
{
    const auto root = rootPitchClassOf (chord);

    if (root < 0 || chord.getSpelling().matches (root) || key == nullptr)
        return;

    // Once stored, the spelling is used even when a later call passes no key. A spelling that did
    // not match the root is replaced here, possibly by an unset one.
    chord.setSpelling (spellingInKey (*key, root));
}

} // namespace harvex
