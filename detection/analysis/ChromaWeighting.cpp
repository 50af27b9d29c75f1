/*
 * Condenses chroma frames into a short list of MIDI notes, in steps that keep no state between
 * calls. accumulate builds a table of twelve weighted pitch classes, chooseTemplate reads interval
 * ranks above the bass from it, applyTemplate scales and re-sorts it, and gateNotes keeps what
 * stands out. The table has to be sorted before chooseTemplate and gateNotes, because both take an
 * entry's position as its rank. The remaining functions compare profiles, formulas and pitch-class
 * sets.
 */
#include "detection/analysis/ChromaWeighting.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    // The two cases differ only at the thirds (3 and 4) and at interval 11.
    constexpr std::array<float, 12> minorCase{1.1f, 0.7f, 0.4f, 1.1f, 0.7f, 0.4f, 0.3f, 1.0f, 0.8f, 0.75f, 0.7f, 0.6f};
    constexpr std::array<float, 12> majorCase{1.1f, 0.7f, 0.4f, 0.5f, 1.1f, 0.4f, 0.3f, 1.0f, 0.8f, 0.75f, 0.7f, 0.7f};

    int intervalAbove (int pitchClass, int base)
    {
        // The added 12 handles a negative remainder: class 0 over base 9 gives -9, then 3.
        return ((pitchClass - base) % 12 + 12) % 12;
    }
} // namespace

ChromaWeighting::Table ChromaWeighting::emptyTable()
{
    Table table{};
    for (int k = 0; k < 12; ++k)
        table[(size_t) k] = {(k + 9) % 12, 0.0f};
    return table;
}

float ChromaWeighting::frameWeight (int i)
{
    // Frame 6 counts about 0.97, frames 2 and 10 about a third of that, and frames from 14 on
    // under 0.02, so later frames barely move the profile.
    const auto near = std::pow (2.71828, -((double) (i - 6) * (i - 6)) / 16.0);
    const auto wide = std::pow (2.71828, -((double) (i - 20) * (i - 20)) / 6400.0);
    return (float) near * (float) wide;
}

void ChromaWeighting::accumulate (const std::vector<std::vector<float>>& frames, Table& table)
{
    // Bin k is added to entry k below, so a table left sorted by an earlier pass must return to
    // bin order first.
    table = emptyTable();
    float sum = 0.0f;

    for (size_t i = 0; i < frames.size(); ++i)
    {
        const auto w = frameWeight ((int) i);
        sum += w;

        for (size_t k = 0; k < 12 && k < frames[i].size(); ++k)
            table[k].weight += w * frames[i][k];
    }

    // The small term keeps the division defined without frames; all weights then stay 0.
    for (auto& entry : table)
        entry.weight /= 1e-7f + sum;
}

void ChromaWeighting::sortByWeight (Table& table)
{
    std::sort (table.begin(), table.end(), [] (const Entry& a, const Entry& b) { return a.weight > b.weight; });
}

std::array<float, 12> ChromaWeighting::chooseTemplate (const Table& sorted, int bass)
{
    // Inverts the table: rankOf[7] is the position of the fifth above the bass, 0 being the
    // strongest.
    std::array<int, 12> rankOf{};
    for (size_t r = 0; r < sorted.size(); ++r)
        rankOf[(size_t) intervalAbove (sorted[r].pitchClass, bass)] = (int) r;

    const auto r2 = rankOf[2], r3 = rankOf[3], r4 = rankOf[4], r5 = rankOf[5], r6 = rankOf[6], r7 = rankOf[7];

    auto weights = r3 <= r4 ? minorCase : majorCase;

    // A second or fourth that outranks both thirds reads as a suspension: the stronger of the two
    // rises to 1, and the thirds are levelled so that neither is favoured.
    if (std::min (r2, r5) < std::min (r3, r4))
    {
        weights[r2 < r5 ? 2 : 5] = 1.0f;
        weights[3] = weights[4] = 0.7f;
        weights[10] = weights[11] = 0.8f;
    }

    // Tested apart from the suspension, so both overrides can apply to one template.
    if (r6 < r7)
    {
        weights[6] = 1.0f;
        weights[7] = 0.3f;
    }

    return weights;
}

void ChromaWeighting::applyTemplate (Table& table, const std::array<float, 12>& weights, int bass)
{
    for (auto& entry : table)
    {
        const auto u = intervalAbove (entry.pitchClass, bass);
        entry.weight *= weights[(size_t) u];
    }

    // Scaling can change the order, and gateNotes takes the front entry as the largest.
    sortByWeight (table);
}

float ChromaWeighting::similarity (const std::vector<std::vector<float>>& frames, size_t from, size_t to,
                                   const std::vector<float>& profile)
{
    // Holds the sum, not the mean: cosine similarity ignores scale, so no division is needed.
    std::array<float, 12> mean{};
    for (auto i = from; i < to && i < frames.size(); ++i)
        for (size_t k = 0; k < 12 && k < frames[i].size(); ++k)
            mean[k] += frames[i][k];

    float dot = 0.0f, a = 0.0f, b = 0.0f;
    for (size_t k = 0; k < 12 && k < profile.size(); ++k)
    {
        dot += mean[k] * profile[k];
        a += mean[k] * mean[k];
        b += profile[k] * profile[k];
    }
    // A silent or empty side has no direction and counts as identical.
    return a > 0.0f && b > 0.0f ? dot / std::sqrt (a * b) : 1.0f;
}

bool ChromaWeighting::lacksThirdOrFifth (const juce::StringArray& formula)
{
    const auto has = [&formula] (std::initializer_list<const char*> entries)
    {
        for (auto e : entries)
            if (formula.contains (e))
                return true;
        return false;
    };
    return ! has ({"3", "b3", "2", "4"}) || ! has ({"5", "b5", "#5"});
}

int ChromaWeighting::pitchClassesOf (const std::vector<int>& pitches)
{
    int classes = 0;
    for (auto pitch : pitches)
        classes |= 1 << ((pitch % 12 + 12) % 12);
    return classes;
}

bool ChromaWeighting::differOnlyByColour (int classes, int otherClasses, int root)
{
    int colour = 0;
    // With root 0, {0, 4, 7} and {0, 4, 7, 10} differ only in bit 10 and match; {0, 3, 7} against
    // {0, 4, 7} does not.
    for (auto interval : {2, 10, 11})
        colour |= 1 << ((root + interval) % 12);
    return ((classes ^ otherClasses) & ~colour) == 0;
}

bool ChromaWeighting::isAcceptedInterval (int top, int bass)
{
    // Counted upward from the bass only: class 0 over bass 9 gives 3 and passes, class 9 over bass
    // 0 gives 9 and fails.
    const auto v = intervalAbove (top, bass);
    return top == bass || v == 3 || v == 4 || v == 7;
}

ChromaWeighting::Gate ChromaWeighting::gateNotes (Table& sorted, int bass)
{
    Gate gate;
    // The bass goes in whatever its weight. If its class also passes the gate it appears again an
    // octave higher, and both count towards the 3 to 5.
    gate.notes.push_back (bass + 48);

    const auto largest = sorted.front().weight;
    if (largest != 0.0f)
        for (auto& entry : sorted)
            entry.weight /= largest;

    std::array<float, 12> values{};
    for (size_t k = 0; k < 12; ++k)
        values[k] = sorted[k].weight;

    auto ordered = values;
    std::sort (ordered.begin(), ordered.end());
    const auto median = (ordered[5] + ordered[6]) * 0.5f;

    float mean = 0.0f;
    for (auto x : values)
        mean += x;
    mean /= 12.0f;

    float squares = 0.0f;
    for (auto x : values)
        squares += (x - mean) * (x - mean);
    const auto deviation = std::sqrt (squares / 12.0f);

    // The bar rises with rank: with mean 0.4 and median 0.3 the threshold is 0.436, so rank 0 must
    // exceed 0.436 and rank 4 about 0.70. An all-zero table passes nothing, as the comparison is
    // strict.
    const auto threshold = mean * 0.34f + median;

    for (size_t r = 0; r < 12; ++r)
        if (sorted[r].weight > ((float) r * 0.15f + 1.0f) * threshold)
            gate.notes.push_back (sorted[r].pitchClass + 60);

    gate.deviation = (double) deviation;
    gate.accepted = gate.notes.size() >= 3 && gate.notes.size() <= 5 && gate.deviation > 0.2735;
    return gate;
}

} // namespace harvex
