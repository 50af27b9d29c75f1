/*
 * Recognises chord shapes by mapping interval keys to chord-type ids. One build fills three
 * process-wide stores from the same sorted entries: a dawgdic dictionary for key texts, a table
 * indexed by interval bits, and a list of type facts indexed by id. The lookups only read these
 * stores and take no lock, so build and clear must not overlap with them. Building also asks the
 * database for each type, so the types have to be resolvable by then.
 */
#include "theory/ChordShapeDictionary.h"

#include "theory/MusicDatabase.h"

#include <array>
#include <dawg-builder.h>
#include <dictionary-builder.h>
#include <dictionary.h>

namespace harvex
{

namespace
{
    dawgdic::Dictionary dictionary;
    int numKeys = 0;

    // The ids by interval bits, and the facts by id; both filled by build.
    std::array<int, 4096> idsByIntervalBits = []
    {
        std::array<int, 4096> ids{};
        ids.fill (-1);
        return ids;
    }();
    std::vector<ChordShapeDictionary::TypeFacts> typeFacts;
    // Ids may have gaps, so this marks which slots of typeFacts hold a resolved type.
    std::vector<bool> hasTypeFacts;

    /** The bits of a key text of distinct ascending intervals 0..11 written as writeKey writes
        them; -1 for any other text. */
    int intervalBitsOfKey (const std::string& key)
    {
        auto bits = 0;
        auto last = -1;
        size_t i = 0;

        while (i < key.size())
        {
            size_t end = key.find ('-', i);
            if (end == std::string::npos)
                end = key.size();

            const auto token = key.substr (i, end - i);
            // Two-digit tokens must start with 1, which turns away "04" and "20"; the length limit
            // also keeps std::stoi from overflowing.
            if (token.empty() || token.size() > 2 || token.find_first_not_of ("0123456789") != std::string::npos ||
                (token.size() == 2 && token[0] != '1'))
                return -1;

            const auto interval = std::stoi (token);
            // A bit set cannot express a repeated or unordered interval, so "0-4-4" is refused
            // here and can be found by its text alone.
            if (interval > 11 || interval <= last)
                return -1;

            // For "0-4-7" this sets bits 0, 4 and 7, giving 1 + 16 + 128 = 145.
            bits |= 1 << interval;
            last = interval;
            i = end + 1;

            if (end < key.size() && i == key.size())
                return -1; // a trailing "-"
        }

        return last < 0 ? -1 : bits;
    }

    // Goes from the id to its name and back to a type, so ids that share a name get the same
    // facts.
    ChordShapeDictionary::TypeFacts factsOf (int id)
    {
        ChordShapeDictionary::TypeFacts facts;
        const auto type = getChordTypeById (id);
        facts.byName = type != nullptr ? getChordTypeByName (type->name) : ChordTypePtr();

        if (facts.byName != nullptr)
        {
            const auto& f = facts.byName->formula;
            facts.threeTones = f.size() == 3;
            // Tokens are compared as text and by position: 1, 3, #5 is accepted, while 1, 4, 5 has
            // three tones but is not.
            facts.acceptedTriad = f.size() == 3 && f[0] == "1" && (f[1] == "b3" || f[1] == "3") &&
                                  (f[2] == "b5" || f[2] == "5" || f[2] == "#5");
        }

        return facts;
    }
} // namespace

void ChordShapeDictionary::build (const std::vector<Entry>& sortedEntries)
{
    // The kit's initial hash-table size.
    dawgdic::DawgBuilder builder (256);
    const std::string* previous = nullptr;
    int count = 0;
    std::vector<const Entry*> inserted;

    for (const auto& entry : sortedEntries)
    {
        const auto& [key, id] = entry;

        if (key.empty() || id < 0)
            continue;

        // Inserting a key equal to the one just inserted replaces its value, so the last wins.
        if (! builder.Insert (key.data(), key.size(), id))
        {
            juce::Logger::writeToLog ("[WARN]MusicDatabase:: chord shape key " + juce::String (key) +
                                      " is out of order, left out");
            continue;
        }

        // Equal keys are neighbours in sorted order, so comparing with the last accepted key is
        // enough to count distinct ones.
        if (previous == nullptr || *previous != key)
            ++count;

        // These pointers refer to the caller's entries, which stay unchanged until build returns.
        inserted.push_back (&entry);

        previous = &key;
    }

    dawgdic::Dawg dawg;
    dawgdic::Dictionary built;

    // A failed build leaves all stores empty instead of keeping the previous contents.
    if (! builder.Finish (&dawg) || ! dawgdic::DictionaryBuilder::Build (dawg, &built))
    {
        juce::Logger::writeToLog ("[WARN]MusicDatabase:: the chord shape dictionary could not be built");
        clear();
        return;
    }

    // The swap hands the old dictionary to the local object, which releases it on return.
    dictionary.Swap (&built);
    numKeys = count;

    clearTables();

    for (const auto* entry : inserted)
    {
        const auto& [key, id] = *entry;

        // As in the dictionary, the last of equal keys decides.
        if (const auto bits = intervalBitsOfKey (key); bits > 0)
            idsByIntervalBits[(size_t) bits] = id;

        // The lists grow to the largest id seen, so their size follows the id values, not the
        // number of types.
        if ((size_t) id >= typeFacts.size())
        {
            typeFacts.resize ((size_t) id + 1);
            hasTypeFacts.resize ((size_t) id + 1, false);
        }

        if (! hasTypeFacts[(size_t) id])
        {
            typeFacts[(size_t) id] = factsOf (id);
            // When the name resolves to no type the flag stays false, and getTypeFacts then
            // answers nullptr.
            hasTypeFacts[(size_t) id] = typeFacts[(size_t) id].byName != nullptr;
        }
    }
}

void ChordShapeDictionary::clearTables()
{
    idsByIntervalBits.fill (-1);
    typeFacts.clear();
    hasTypeFacts.clear();
}

void ChordShapeDictionary::clear()
{
    dawgdic::Dictionary empty;
    dictionary.Swap (&empty);
    numKeys = 0;
    clearTables();
}

int ChordShapeDictionary::lookupIdOfIntervalBits (int bits) noexcept
{
    return bits > 0 && bits < 4096 ? idsByIntervalBits[(size_t) bits] : -1;
}

// The returned pointer refers into typeFacts, so it is valid only until the next build or clear.
const ChordShapeDictionary::TypeFacts* ChordShapeDictionary::getTypeFacts (int id) noexcept
{
    return id >= 0 && (size_t) id < typeFacts.size() && hasTypeFacts[(size_t) id] ? &typeFacts[(size_t) id] : nullptr;
}

int ChordShapeDictionary::lookupId (const std::string& key)
{
    return lookupId (key.data(), key.size());
}

// The root must not be negative, because it goes into the index of counts. No terminating zero is
// written, so the caller has to use the returned length.
size_t ChordShapeDictionary::writeKey (const int* counts, int rootPitchClass, char* out, size_t capacity) noexcept
{
    size_t length = 0;

    for (int offset = 0; offset < 12; ++offset)
    {
        // A pitch class that occurs twice writes its interval twice, giving keys such as
        // "0-4-4-7".
        for (int k = counts[(rootPitchClass + offset) % 12]; k > 0; --k)
        {
            // Room for a separator and two digits is demanded before each interval, even a shorter
            // one: "0-4-7" has five characters but needs a capacity of 6.
            if (length + 3 > capacity)
                return 0;

            if (length > 0)
                out[length++] = '-';

            if (offset >= 10)
                out[length++] = '1';

            out[length++] = (char) ('0' + offset % 10);
        }
    }

    return length;
}

int ChordShapeDictionary::lookupId (const char* key, size_t length) noexcept
{
    dawgdic::ValueType value = -1;

    // An empty dictionary has no units for Find to walk, so its size is tested first.
    if (length == 0 || dictionary.size() == 0 || ! dictionary.Find (key, length, &value))
        return -1;

    return value;
}

ChordTypePtr ChordShapeDictionary::lookup (const juce::String& key)
{
    return getChordTypeById (lookupId (key.toStdString()));
}

// The list is used in the order given: 4, 0, 7 becomes "4-0-7" and does not match "0-4-7".
ChordTypePtr ChordShapeDictionary::find (const std::vector<int>& intervals)
{
    return getChordTypeById (lookupId (intervalsToKeyBytes (intervals)));
}

int ChordShapeDictionary::getNumKeys()
{
    return numKeys;
}

//==============================================================================
std::string intervalsToKeyBytes (const std::vector<int>& intervals)
{
    std::string key;

    for (size_t i = 0; i < intervals.size(); ++i)
    {
        if (i > 0)
            key += '-';

        key += std::to_string (intervals[i]);
    }

    return key;
}

juce::String intervalsToKey (const std::vector<int>& intervals)
{
    return juce::String (intervalsToKeyBytes (intervals));
}

// This is text order, not numeric order: "0-10" comes before "0-4" because '1' is less than '4'.
// Entries passed to build need this order.
bool shapeKeyLess (const std::string& a, const std::string& b)
{
    // Keys hold only ASCII digits and "-", so byte order is code-point order.
    return a < b;
}

} // namespace harvex
