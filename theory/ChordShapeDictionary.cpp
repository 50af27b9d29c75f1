#include "theory/ChordShapeDictionary.h"

#include "theory/MusicDatabase.h"

#include <dawg-builder.h>
#include <dictionary-builder.h>
#include <dictionary.h>

namespace harvex
{

namespace
{
    dawgdic::Dictionary dictionary;
    int numKeys = 0;
} // namespace

void ChordShapeDictionary::build (const std::vector<Entry>& sortedEntries)
{
    // The kit's initial hash-table size.
    dawgdic::DawgBuilder builder (256);
    const std::string* previous = nullptr;
    int count = 0;

    for (const auto& [key, id] : sortedEntries)
    {
        if (key.empty() || id < 0)
            continue;

        // Inserting a key equal to the one just inserted replaces its value, so the last wins.
        if (! builder.Insert (key.data(), key.size(), id))
        {
            juce::Logger::writeToLog ("[WARN]MusicDatabase:: chord shape key " + juce::String (key) +
                                      " is out of order, left out");
            continue;
        }

        if (previous == nullptr || *previous != key)
            ++count;

        previous = &key;
    }

    dawgdic::Dawg dawg;
    dawgdic::Dictionary built;

    if (! builder.Finish (&dawg) || ! dawgdic::DictionaryBuilder::Build (dawg, &built))
    {
        juce::Logger::writeToLog ("[WARN]MusicDatabase:: the chord shape dictionary could not be built");
        clear();
        return;
    }

    dictionary.Swap (&built);
    numKeys = count;
}

void ChordShapeDictionary::clear()
{
    dawgdic::Dictionary empty;
    dictionary.Swap (&empty);
    numKeys = 0;
}

int ChordShapeDictionary::lookupId (const std::string& key)
{
    return lookupId (key.data(), key.size());
}

size_t ChordShapeDictionary::writeKey (const int* counts, int rootPitchClass, char* out, size_t capacity) noexcept
{
    size_t length = 0;

    for (int offset = 0; offset < 12; ++offset)
    {
        for (int k = counts[(rootPitchClass + offset) % 12]; k > 0; --k)
        {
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

    if (length == 0 || dictionary.size() == 0 || ! dictionary.Find (key, length, &value))
        return -1;

    return value;
}

ChordTypePtr ChordShapeDictionary::lookup (const juce::String& key)
{
    return getChordTypeById (lookupId (key.toStdString()));
}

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

bool shapeKeyLess (const std::string& a, const std::string& b)
{
    // Keys hold only ASCII digits and "-", so byte order is code-point order.
    return a < b;
}

} // namespace harvex
