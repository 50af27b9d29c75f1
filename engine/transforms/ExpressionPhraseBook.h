#pragma once

#include "data/ExpressionTables.h"
#include "theory/Scale.h"
#include "theory/ScaleId.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace harvex
{

/**
    The expression library and the scales its phrases are carried into, prepared for the audio
    thread: built once on the message thread from the live expression tables and the music
    database, then only read. Every lookup is a search in sorted arrays and every scale move works
    on tables of numerals, so playing a phrase neither parses, locks nor allocates.
*/
class ExpressionPhraseBook
{
public:
    enum class Folder
    {
        other,
        rhythms,
        grooves,
        phrases,
        bass,
        melody
    };

    struct Event
    {
        int noteIndex = 0;
        int velocity = 0;
        int position = 0;
        int duration = 0;
    };

    struct Phrase
    {
        juce::Uuid uuid;
        Folder folder = Folder::other;
        int octaveDiff = 0;
        int ticksPerBeat = 0;
        int lastPosition = 0;
        std::vector<int> notes;
        std::vector<Event> events;
        /** Index into the scales, or -1. */
        int referenceScale = -1;
    };

    struct ScaleEntry
    {
        const Scale* scale = nullptr;
        ScaleId id;
        int root = 0;
        juce::uint16 mask = 0;
        int noteCount = 0;
        int typeIndex = -1;
    };

    /** The scale families that chord types name directly. */
    enum class ChordScale
    {
        major,
        minor,
        locrian,
        lydianAugmentedSharp2,
        count
    };

    static constexpr int candidatesPerRoot = 28;
    /** What moveToScale returns for a pitch whose degree the destination lacks. */
    static constexpr int dropped = -10000;

    /** Reads the expression tables and the live music database. Message thread. */
    explicit ExpressionPhraseBook (const ExpressionTables& tables);

    //==============================================================================
    const Phrase* findPhrase (const juce::Uuid& uuid) const noexcept;
    int findScale (const ScaleId& id) const noexcept;
    const ScaleEntry* getScale (int index) const noexcept;

    /** The major, harmonic minor, melodic minor (asc) and harmonic major scales on a root with
        their seven modes each, in that order; -1 where the database has none. */
    const std::array<int, candidatesPerRoot>& getModeCandidates (int rootPitchClass) const noexcept;
    int getChordScale (int rootPitchClass, ChordScale family) const noexcept;
    int getCMajorScale() const noexcept { return cMajorScale; }

    /** One pitch carried from one scale to another by degree, as movePitchesToScale does it, before
        its sort; dropped when the destination lacks the degree. */
    int moveToScale (int pitch, int fromScale, int toScale, bool moveWithinTritone) const noexcept;

    size_t getNumPhrases() const noexcept { return phrases.size(); }

private:
    struct TypeEntry
    {
        /** The numeral of each semitone above C in the type on C, or -1. */
        std::array<int, 12> numeralOfOffset{};
        /** The pitch class on C of each numeral, or -1. */
        std::vector<int> pitchClassOfNumeral;
        bool hasScaleOnC = false;
    };

    std::vector<Phrase> phrases; // by uuid
    std::vector<ScaleEntry> scales;
    std::vector<std::pair<ScaleId, int>> scaleIndexById;
    std::vector<TypeEntry> types;
    std::array<std::array<int, candidatesPerRoot>, 12> modeCandidates{};
    std::array<std::array<int, (size_t) ChordScale::count>, 12> chordScales{};
    int cMajorScale = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExpressionPhraseBook)
};

} // namespace harvex
