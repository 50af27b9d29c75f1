#include "theory/ScaleRanking.h"

#include "theory/MusicDatabase.h"

#include <algorithm>

namespace harvex
{

void rankScales (const std::vector<NotePtr>& notes, const std::vector<ChordPtr>& chords,
                 std::vector<AnalyseResultPtr>& results)
{
    // The results of one ranking live in one block with the notes and chords they were counted
    // from, handed out through pointers that share it: a ranking runs after every recorded item
    // and makes a result for nearly every scale.
    struct Ranking
    {
        Ranking (const std::vector<NotePtr>& n, const std::vector<ChordPtr>& c)
            : material (n, c)
        {
        }

        const AnalyseResult::Material material;
        std::vector<AnalyseResult> results;
    };

    auto block = std::make_shared<Ranking> (notes, chords);
    block->results.reserve (MusicDatabase::get().allScales.size());

    for (const auto& scale : MusicDatabase::get().allScales)
        if (AnalyseResult::holdsAnyNote (*scale, block->material))
            block->results.emplace_back (scale, block->material);

    results.reserve (results.size() + block->results.size());

    for (const auto& r : block->results)
        results.emplace_back (block, &r);

    // Sorted by rank alone, without reaching into the results for each comparison.
    struct Entry
    {
        std::pair<juce::uint64, juce::uint64> rank;
        size_t index;
    };

    std::vector<Entry> order;
    order.reserve (results.size());

    for (size_t i = 0; i < results.size(); ++i)
        order.push_back ({results[i]->getRank(), i});

    std::sort (order.begin(), order.end(), [] (const Entry& a, const Entry& b) { return a.rank > b.rank; });

    std::vector<AnalyseResultPtr> sorted;
    sorted.reserve (results.size());

    for (const auto& e : order)
        sorted.push_back (std::move (results[e.index]));

    results = std::move (sorted);
}

std::vector<AnalyseResultPtr> rankScalesOfChords (const std::vector<ChordPtr>& chords)
{
    std::vector<NotePtr> notes;

    for (const auto& c : chords)
        if (c != nullptr)
            for (const auto& n : c->getChordNotes())
                if (n != nullptr && std::find (notes.begin(), notes.end(), n) == notes.end())
                    notes.push_back (n);

    std::vector<AnalyseResultPtr> results;
    rankScales (notes, chords, results);
    return results;
}

std::vector<AnalyseResultPtr> rankScalesOfNotes (const std::vector<NotePtr>& notes)
{
    std::vector<AnalyseResultPtr> results;
    rankScales (notes, {}, results);
    return results;
}

} // namespace harvex
