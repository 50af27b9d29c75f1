/*
 * Finds the chord that belongs to a set of pitches and a chord name, in a hash table that the
 * constructor fills and later calls only read. The pitches are packed into two 64-bit words, so
 * their order does not matter, and the lookups by key, by pitch array and for the voicing form
 * share one hash and one probe. Beside it, each distinct non-empty name of the entries is resolved
 * to a template in a sorted list, which findName searches when only the name can help.
 */
#include "engine/transforms/VoicingChordTable.h"

#include "engine/transformer/EngineItem.h"

#include <algorithm>
#include <cstring>

namespace harvex
{

VoicingChordTable::Key VoicingChordTable::keyOf (const EngineItem& item)
{
    Key key;
    std::array<int, 128> distinct;
    const auto count = item.getDistinctPitches (distinct);

    // Pitch 67 sets bit 3 of word 1. The shifted 1 must be 64 bits wide, as shifts of up to 63
    // would overflow an int.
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
    // At least twice as many slots as entries, so a probe always meets a free one and ends: 4
    // entries get 8 slots, 5 get 16. A power of two lets & mask stand in for a modulo.
    while (size < newEntries.size() * 2)
        size *= 2;

    slots.assign (size, -1);
    mask = size - 1;

    for (auto& entry : newEntries)
    {
        // Works on the half-built table, because each pass leaves the slots and entries in step.
        if (find (entry.key) != nullptr)
            continue;

        // Takes the first free slot from the hashed one on, wrapping at the end; findEntry must
        // walk the same way to find it again.
        auto slot = hash (entry.key.pitches, entry.key.name.c_str()) & mask;
        while (slots[slot] >= 0)
            slot = (slot + 1) & mask;

        // Must precede the move below, which takes the chord out of entry. The size before
        // push_back is the index the entry will get.
        entry.voicing = makeVoicingChord (entry.chord);
        slots[slot] = (int) entries.size();
        entries.push_back (std::move (entry));
    }

    std::vector<std::string> distinctNames;
    for (const auto& entry : entries)
        if (! entry.key.name.empty())
            distinctNames.push_back (entry.key.name);
    // Sorting brings equal names together for unique, and leaves the byte order that the binary
    // search in findName relies on.
    std::sort (distinctNames.begin(), distinctNames.end());
    distinctNames.erase (std::unique (distinctNames.begin(), distinctNames.end()), distinctNames.end());

    names.reserve (distinctNames.size());
    for (const auto& name : distinctNames)
        names.push_back (resolveName (name));
}

VoicingChordTable::NameTemplate VoicingChordTable::resolveName (const std::string& name)
{
    NameTemplate result;
    result.name = name;

    // As VoicingTransform::findChord reads a name.
    const auto text = juce::String::fromUTF8 (name.c_str());
    const auto blank = text.indexOfChar (' ');
    // "C maj7" has the type part "maj7"; a name without a blank has an empty one.
    const auto typePart = blank < 0 ? juce::String() : text.substring (blank + 1);

    if (typePart == "?")
    {
        result.kind = NameTemplate::Kind::unidentified;
        return result;
    }

    const auto chord = getSharedChordByName (text);
    // The kind stays at its default, analysePitches.
    if (chord == nullptr)
        return result;

    const auto& voicing = chord->getVoicing();
    // A chord without a voicing, or with one of another kind, sounds the played pitches.
    result.kind = voicing != nullptr && voicing->kind == voicingKinds::named() ? NameTemplate::Kind::asNamed
                                                                               : NameTemplate::Kind::playedPitches;
    result.chord = makeVoicingChord (chord);
    return result;
}

const VoicingChordTable::NameTemplate* VoicingChordTable::findName (const char* name) const noexcept
{
    if (name == nullptr || name[0] == 0)
        return nullptr;

    const auto found =
        std::lower_bound (names.begin(), names.end(), name,
                          [] (const NameTemplate& t, const char* n) { return std::strcmp (t.name.c_str(), n) < 0; });
    // lower_bound gives the first name not below the wanted one, which may be a different name, so
    // equality is checked too.
    return found != names.end() && std::strcmp (found->name.c_str(), name) == 0 ? &*found : nullptr;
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

    // Without the cast, a byte above 127 could be negative where char is signed and would set all
    // the upper bits.
    for (auto* c = name; *c != 0; ++c)
        mix ((juce::uint8) *c);

    return (size_t) h;
}

const VoicingChordTable::Entry* VoicingChordTable::findEntry (const std::array<juce::uint64, 2>& pitches,
                                                              const char* name) const noexcept
{
    if (entries.empty())
        return nullptr;

    // Entries are never removed, so the first free slot proves that the key is absent.
    for (auto slot = hash (pitches, name) & mask;; slot = (slot + 1) & mask)
    {
        const auto index = slots[slot];
        if (index < 0)
            return nullptr;

        const auto& entry = entries[(size_t) index];
        // Different keys can meet in one slot, so the whole key is compared, not just the hash.
        if (entry.key.pitches == pitches && std::strcmp (entry.key.name.c_str(), name) == 0)
            return &entry;
    }
}

const ChordPtr* VoicingChordTable::find (const Key& key) const noexcept
{
    const auto* entry = findEntry (key.pitches, key.name.c_str());
    // Points into the table's own entries, so it is valid only as long as the table lives.
    return entry != nullptr ? &entry->chord : nullptr;
}

const ChordPtr* VoicingChordTable::find (const std::array<int, 128>& distinct, int count,
                                         const char* name) const noexcept
{
    const auto* entry = findEntry (distinct, count, name);
    return entry != nullptr ? &entry->chord : nullptr;
}

const VoicingChord* VoicingChordTable::findVoicing (const std::array<int, 128>& distinct, int count,
                                                    const char* name) const noexcept
{
    const auto* entry = findEntry (distinct, count, name);
    return entry != nullptr ? &entry->voicing : nullptr;
}

const VoicingChordTable::Entry* VoicingChordTable::findEntry (const std::array<int, 128>& distinct, int count,
                                                              const char* name) const noexcept
{
    std::array<juce::uint64, 2> pitches{};

    for (int i = 0; i < count; ++i)
    {
        const auto p = distinct[(size_t) i];
        // A pitch outside 0..127 has no bit in the two words; the lookup fails instead of indexing
        // past them.
        if (p < 0 || p > 127)
            return nullptr;
        pitches[(size_t) (p / 64)] |= juce::uint64 (1) << (p % 64);
    }

    // A null name finds the entries stored with an empty name.
    return findEntry (pitches, name != nullptr ? name : "");
}

} // namespace harvex
