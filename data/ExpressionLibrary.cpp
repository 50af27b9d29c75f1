/*
 * Turns a phrase archive into lookup tables in two halves: reading yields a plain vector of
 * phrases without scales, and filing gives each phrase a scale and then a number. Only the scale
 * step touches the music database, so the reading can run before that is built. The load functions
 * fill whichever tables they are handed, while the lookups at the end go through
 * ExpressionTables::get() and so find nothing until a filled object is made live.
 */
#include "data/ExpressionLibrary.h"

#include "data/PhraseArchive.h"

#include "theory/MusicDatabase.h"
#include "theory/Note.h"
#include "theory/ScaleLookups.h"
#include "theory/ScaleRanking.h"

#include "HarvexData.h"

#include <future>
#include <memory>
#include <optional>
#include <unordered_map>

// The build's baked copy of the phrase archive (harvex_bake_phrases).
namespace HarvexBakedPhrases
{
extern const char* const phrases_bin;
extern const int phrases_binSize;
} // namespace HarvexBakedPhrases

namespace harvex
{

juce::String ExpressionSet::getNameKey() const
{
    return folder + "-" + subfolder + "-" + name;
}

namespace
{
    /** How far down the ranking the phrase scale looks for C major and A minor. */
    constexpr size_t rankedScalesConsidered = 11;

    void logProblem (const juce::String& text)
    {
        juce::Logger::writeToLog ("[WARN]ExpressionLibrary:: loadExpressions :: " + text);
    }

    /** The scales that fit a set of pitch classes, best first, as a scratch detection record ranks
        them; only the first ones are kept. */
    std::vector<ScalePtr> rankScalesOfPitchClasses (int pitchClassMask)
    {
        std::vector<NotePtr> notes;

        for (int pc = 0; pc < 12; ++pc)
            if ((pitchClassMask & (1 << pc)) != 0)
                if (auto note = getNoteForPitchClass (pc))
                    notes.push_back (note);

        // No pitch class means nothing to rank; the empty list becomes the default ScaleId in
        // choosePhraseScale.
        if (notes.empty())
            return {};

        std::vector<ScalePtr> ranked;

        for (const auto& result : rankScalesOfNotes (notes))
        {
            // Stops at 11 because choosePhraseScale looks no further down the list.
            if (ranked.size() == rankedScalesConsidered)
                break;

            ranked.push_back (result->getScale());
        }

        return ranked;
    }

    int pitchClassMaskOf (const ExpressionSet& set)
    {
        int mask = 0;

        // Sets one bit per pitch class, so octaves fold together: notes 60, 67 and 72 give bits 0,
        // 7 and 0, a mask of 129. The added 12 keeps the shift count in 0 to 11 even for a
        // negative number, where % alone gives a negative remainder.
        for (auto n : set.data.allNotes)
            mask |= 1 << (((n % 12) + 12) % 12);

        return mask;
    }

} // namespace

//==============================================================================
juce::String getBassScaleName (const juce::String& setName)
{
    // Names are compared whole and case-sensitively, so "Pop 1" does not catch "Pop 10". The two
    // lists share no name; one entered in both would get the major scale, as that list is searched
    // first.
    static const char* const inMajor[] = {"Funk 13",     "Funk 14",     "Funk 15",      "Jazz 1",       "Jazz 2",
                                          "Jazz 3",      "Jazz 4",      "Jazz 5",       "Jazz 6",       "Jazz 8",
                                          "Jazz 9",      "Jazz 10",     "Pop 1",        "Synthwave 1",  "Synthwave 2",
                                          "Synthwave 3", "Synthwave 8", "Synthwave 10", "Synthwave 12", "Trance 12",
                                          "Trance 14",   "Trance 15",   "Urban 3",      "Urban 12"};
    static const char* const inMinor[] = {
        "Funk 7",      "Funk 9",      "Funk 12",      "House 5",      "House 6",      "House 9",      "House 10",
        "House 13",    "Jazz 7",      "Pop 3",        "Pop 5",        "Pop 6",        "Pop 8",        "Pop 10",
        "Pop 11",      "Rock 4",      "Rock 6",       "Rock 8",       "Synthwave 4",  "Synthwave 5",  "Synthwave 6",
        "Synthwave 7", "Synthwave 9", "Synthwave 11", "Synthwave 13", "Synthwave 14", "Synthwave 15", "Synthwave 16",
        "Trance 4",    "Trance 5",    "Trance 6",     "Trance 7",     "Trance 9",     "Trance 11",    "Trance 13",
        "Trance 16",   "Urban 2",     "Urban 6"};

    for (const auto* name : inMajor)
        if (setName == name)
            return "C Major scale";

    for (const auto* name : inMinor)
        if (setName == name)
            return "C Minor scale";

    return {};
}

ScaleId choosePhraseScale (const std::vector<ScalePtr>& rankedScales, const juce::String& setName)
{
    if (rankedScales.empty())
        return {};

    // A null scale, or one without a root or type, counts as no match instead of being
    // dereferenced.
    const auto isScale = [] (const ScalePtr& scale, const char* root, const char* typeName)
    {
        return scale != nullptr && scale->getRootNote() != nullptr && scale->getScaleType() != nullptr &&
               scale->getRootNote()->name == root && scale->getScaleType()->name == typeName;
    };

    const auto considered = juce::jmin (rankedScalesConsidered, rankedScales.size());
    std::optional<size_t> c, a;

    for (size_t i = 0; i < considered; ++i)
    {
        // Each index keeps the first hit, which is the best rank of that scale, since the list is
        // ordered best first.
        if (! c && isScale (rankedScales[i], "C", "Major scale"))
            c = i;
        else if (! a && isScale (rankedScales[i], "A", "Minor scale"))
            a = i;
    }

    // The lower index wins: with C major at 4 and A minor at 2, A minor is chosen; with C major at
    // 4 and no A minor among the first 11, C major is. With neither, the top-ranked scale stands,
    // which may be null and then gives the default id.
    const auto& chosen = (c && (! a || *c < *a)) ? rankedScales[*c] : a ? rankedScales[*a] : rankedScales.front();
    auto result = chosen != nullptr ? chosen->getScaleId() : ScaleId();

    const auto bassScale = getBassScaleName (setName);

    // The table overrides the ranking only when its scale is found in the database; otherwise the
    // ranked choice is kept and the miss is logged.
    if (bassScale.isNotEmpty())
    {
        if (auto scale = getScaleByName (bassScale))
            result = scale->getScaleId();
        else
            juce::Logger::writeToLog ("[WARN]ExpressionLibrary:: choosePhraseScale :: no scale " + bassScale);
    }

    return result;
}

//==============================================================================
void loadExpressions (ExpressionTables& tables)
{
    fileExpressions (tables, readExpressions());
}

void loadExpressions (ExpressionTables& tables, const void* archiveData, size_t archiveSize)
{
    fileExpressions (tables, readExpressions (archiveData, archiveSize));
}

std::vector<ExpressionSet> readExpressions()
{
    // The build bakes what the archive reads into a form that needs no inflating or parsing; the
    // archive stays the source, and is read itself should the baked form ever not read.
    if (auto baked = readBakedPhrases (HarvexBakedPhrases::phrases_bin, (size_t) HarvexBakedPhrases::phrases_binSize))
        return std::move (*baked);

    logProblem ("the baked phrases do not read; reading the archive");
    return readExpressions (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
}

std::vector<ExpressionSet> readExpressions (const void* archiveData, size_t archiveSize)
{
    return readPhraseArchive (archiveData, archiveSize);
}

void fileExpressions (ExpressionTables& tables, std::vector<ExpressionSet> sets)
{
    choosePhraseScales (sets);
    fileChosenExpressions (tables, std::move (sets));
}

void choosePhraseScales (std::vector<ExpressionSet>& sets)
{
    // Each distinct pitch-class set is ranked once; most phrases share the notes of a few scales.
    std::vector<int> masks;
    // Maps a mask to its place in masks. The size passed to emplace is the index the mask is about
    // to get, and a repeated mask fails to insert and is not pushed again: masks 129, 145, 129
    // leave two entries, with indexes 0 and 1.
    std::unordered_map<int, size_t> maskIndex;

    for (const auto& set : sets)
        if (maskIndex.emplace (pitchClassMaskOf (set), masks.size()).second)
            masks.push_back (pitchClassMaskOf (set));

    // The rankings only read the finished database, so half of them rank on a thread of their own.
    std::vector<std::vector<ScalePtr>> rankings (masks.size());
    // Needs no lock: rankings already has its full size, and the two calls cover separate index
    // ranges, so no element is written by both threads.
    const auto rankRange = [&] (size_t begin, size_t end)
    {
        for (auto i = begin; i < end; ++i)
            rankings[i] = rankScalesOfPitchClasses (masks[i]);
    };

    // A second thread starts from 16 masks on: 15 give a half of 7 and all rank here, while 17
    // give 8, so this thread takes 0 to 7 and the other 8 to 16.
    const auto half = masks.size() / 2;
    auto other = half >= 8 ? std::async (std::launch::async, rankRange, half, masks.size()) : std::future<void>();
    rankRange (0, other.valid() ? half : masks.size());

    // Must come before the loop below reads rankings: it waits for the other half and rethrows an
    // exception raised there.
    if (other.valid())
        other.get();

    // The mask is computed again from unchanged notes, so at() finds the entry made above.
    for (auto& set : sets)
        set.scaleId = choosePhraseScale (rankings[maskIndex.at (pitchClassMaskOf (set))], set.name);
}

void fileChosenExpressions (ExpressionTables& tables, std::vector<ExpressionSet> sets)
{
    int id = 1;

    for (auto& read : sets)
    {
        // The phrase is moved out of the vector here, so the key and uuid below are taken from
        // set, not from the emptied read. The tables share this one object.
        auto set = std::make_shared<const ExpressionSet> (std::move (read));
        tables.expressionSetsById.emplace (id, set);
        // emplace keeps an existing entry, so of two phrases with the same name key or uuid the
        // first answers that lookup; the later one is still found by its id.
        tables.expressionSetsByName.emplace (set->getNameKey(), set);
        tables.expressionIdByUuid.emplace (set->uuid, id);
        ++id;
    }
}

void reloadExpressions (ExpressionTables& tables)
{
    // Needed first: ids start again at 1 and emplace would keep the old phrases under them.
    tables.clear();
    loadExpressions (tables);
}

//==============================================================================
ConstExpressionSetPtr getExpressionSetByUuid (const juce::Uuid& uuid)
{
    const auto& tables = ExpressionTables::get();
    const auto it = tables.expressionIdByUuid.find (uuid);
    // Goes from uuid to id and then from id to set, both in the live tables.
    return it != tables.expressionIdByUuid.end() ? getExpressionSetById (it->second) : nullptr;
}

ConstExpressionSetPtr getExpressionSetById (int id)
{
    const auto& tables = ExpressionTables::get();
    const auto it = tables.expressionSetsById.find (id);
    return it != tables.expressionSetsById.end() ? it->second : nullptr;
}

ConstExpressionSetPtr getExpressionSetByName (const juce::String& nameKey)
{
    const auto& tables = ExpressionTables::get();
    const auto it = tables.expressionSetsByName.find (nameKey);
    return it != tables.expressionSetsByName.end() ? it->second : nullptr;
}

ExpressionSetPtr copyExpressionSet (const ConstExpressionSetPtr& set)
{
    // The copy is not const, so its holder can edit it without changing the set that the tables
    // share.
    return set != nullptr ? std::make_shared<ExpressionSet> (*set) : nullptr;
}

} // namespace harvex
