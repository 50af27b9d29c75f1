#include "engine/transforms/VoicingChordTable.h"

#include "engine/transformer/EngineItem.h"

#include <cstring>

namespace harvex
{

VoicingChordTable::Key VoicingChordTable::keyOf (const EngineItem& item)
{
    Key key;
    std::array<int, 128> distinct;
    const auto count = item.getDistinctPitches (distinct);

    for (int i = 0; i < count; ++i)
        key.pitches[(size_t) (distinct[(size_t) i] / 64)] |= juce::uint64 (1) << (distinct[(size_t) i] % 64);

    key.name = item.getChordName();
    return key;
}

VoicingChordTable::Key VoicingChordTable::keyOf (const PlayableItem& item)
{
    // An engine item is too large for the stack.
    auto engineItem = std::make_unique<EngineItem>();
    engineItem->assignFrom (item);
    return keyOf (*engineItem);
}

VoicingChordTable::VoicingChordTable (std::vector<Entry> newEntries)
{
    entries.reserve (newEntries.size());

    size_t size = 8;
    while (size < newEntries.size() * 2)
        size *= 2;

    slots.assign (size, -1);
    mask = size - 1;

    for (auto& entry : newEntries)
    {
        if (find (entry.key) != nullptr)
            continue;

        auto slot = hash (entry.key.pitches, entry.key.name.c_str()) & mask;
        while (slots[slot] >= 0)
            slot = (slot + 1) & mask;

        slots[slot] = (int) entries.size();
        entries.push_back (std::move (entry));
    }
}

size_t VoicingChordTable::hash (const std::array<juce::uint64, 2>& pitches, const char* name) noexcept
{
    // FNV-1a over the pitch words and the name's bytes.
    juce::uint64 h = 14695981039346656037ull;
    const auto mix = [&h] (juce::uint64 byte)
    {
        h ^= byte;
        h *= 1099511628211ull;
    };

    for (const auto word : pitches)
        for (int shift = 0; shift < 64; shift += 8)
            mix ((word >> shift) & 0xff);

    for (auto* c = name; *c != 0; ++c)
        mix ((juce::uint8) *c);

    return (size_t) h;
}

const ChordPtr* VoicingChordTable::find (const std::array<juce::uint64, 2>& pitches, const char* name) const noexcept
{
    if (entries.empty())
        return nullptr;

    for (auto slot = hash (pitches, name) & mask;; slot = (slot + 1) & mask)
    {
        const auto index = slots[slot];
        if (index < 0)
            return nullptr;

        const auto& entry = entries[(size_t) index];
        if (entry.key.pitches == pitches && std::strcmp (entry.key.name.c_str(), name) == 0)
            return &entry.chord;
    }
}

const ChordPtr* VoicingChordTable::find (const Key& key) const noexcept
{
    return find (key.pitches, key.name.c_str());
}

const ChordPtr* VoicingChordTable::find (const std::array<int, 128>& distinct, int count,
                                         const char* name) const noexcept
{
    std::array<juce::uint64, 2> pitches{};

    for (int i = 0; i < count; ++i)
    {
        const auto p = distinct[(size_t) i];
        if (p < 0 || p > 127)
            return nullptr;
        pitches[(size_t) (p / 64)] |= juce::uint64 (1) << (p % 64);
    }

    return find (pitches, name != nullptr ? name : "");
}

} // namespace harvex
