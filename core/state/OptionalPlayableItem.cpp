/*
 * Implements a value that owns at most one PlayableItem, and its trip to and from a juce::var.
 * Copies clone the held item, so two values do not share one, while moves hand the pointer over
 * and leave the source empty. toObject splits the notes into two parallel arrays, and fromObject
 * checks both arrays before it builds an item from them. Only pitch and velocity make that trip,
 * the same two things equality compares.
 */
#include "core/state/OptionalPlayableItem.h"

#include "theory/PlayableItem.h"

namespace
{
const juce::Identifier& midiNotesId()
{
    static const juce::Identifier id ("midiNotes");
    return id;
}

const juce::Identifier& velocitiesId()
{
    static const juce::Identifier id ("velocities");
    return id;
}

// An empty array passes, as no element fails the test. Doubles, booleans and numeric texts are
// refused, not converted.
bool isIntegerArray (const juce::var& v)
{
    if (! v.isArray())
        return false;

    for (const auto& element : *v.getArray())
        if (! (element.isInt() || element.isInt64()))
            return false;

    return true;
}

// Limits the value while it is still 64 bits wide, so the cast to int cannot wrap: 4294967356 with
// the bounds 0 and 127 gives 127, where casting first would give 60.
int limitedInt (const juce::var& v, int low, int high)
{
    return (int) juce::jlimit ((juce::int64) low, (juce::int64) high, (juce::int64) v);
}
} // namespace

OptionalPlayableItem::OptionalPlayableItem() noexcept = default;

OptionalPlayableItem::OptionalPlayableItem (const harvex::PlayableItem& i)
    : item (std::make_unique<harvex::PlayableItem> (i))
{
}

OptionalPlayableItem::OptionalPlayableItem (const OptionalPlayableItem& other)
    : item (other.item != nullptr ? std::make_unique<harvex::PlayableItem> (*other.item) : nullptr)
{
}

OptionalPlayableItem& OptionalPlayableItem::operator= (const OptionalPlayableItem& other)
{
    if (this != &other)
    {
        // The copy is built before the held item goes.
        auto copy = other.item != nullptr ? std::make_unique<harvex::PlayableItem> (*other.item) : nullptr;
        item = std::move (copy);
    }
    return *this;
}

// Defaulted here and not in the header, because deleting through the unique_ptr needs the complete
// PlayableItem, which the header only forward-declares.
OptionalPlayableItem::OptionalPlayableItem (OptionalPlayableItem&&) noexcept = default;
OptionalPlayableItem& OptionalPlayableItem::operator= (OptionalPlayableItem&&) noexcept = default;
OptionalPlayableItem::~OptionalPlayableItem() = default;

bool OptionalPlayableItem::operator== (const OptionalPlayableItem& other) const noexcept
{
    // Past this test both pointers can be dereferenced.
    if (item == nullptr || other.item == nullptr)
        return item == nullptr && other.item == nullptr;

    const auto& a = item->getNotes();
    const auto& b = other.item->getNotes();
    if (a.size() != b.size())
        return false;

    // The sizes are equal here, so j needs no end test of its own.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    {
        if (i->first != j->first || i->second.size() != j->second.size())
            return false;

        for (size_t n = 0; n < i->second.size(); ++n)
            if (i->second[n].pitch != j->second[n].pitch || i->second[n].velocity != j->second[n].velocity)
                return false;
    }

    return true;
}

juce::var OptionalPlayableItem::toObject() const
{
    // The var shares ownership of the reference-counted object, so the raw pointer stays valid as
    // long as result lives.
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    if (item != nullptr)
    {
        juce::Array<juce::var> pitches, velocities;
        for (const auto& [pitch, velocity] : item->getNoteVelocityPairs())
        {
            pitches.add (pitch);
            velocities.add (velocity);
        }
        object->setProperty (midiNotesId(), pitches);
        object->setProperty (velocitiesId(), velocities);
    }

    return result;
}

OptionalPlayableItem OptionalPlayableItem::fromObject (const juce::var& object)
{
    // The memberless object that toObject writes for an empty value ends here and reads back as
    // empty.
    if (! object.isObject() || ! object.hasProperty (midiNotesId()) || ! object.hasProperty (velocitiesId()))
        return {};

    const auto& notes = object[midiNotesId()];
    const auto& velocities = object[velocitiesId()];
    if (! isIntegerArray (notes) || ! isIntegerArray (velocities))
        return {};

    std::vector<int> pitches;
    std::vector<float> levels;
    for (const auto& n : *notes.getArray())
        pitches.push_back (limitedInt (n, -1, 128)); // out of range either way: dropped below
    // Velocity 127 becomes 1.0 and 64 about 0.504; 200 is limited to 127 first and also gives 1.0.
    for (const auto& v : *velocities.getArray())
        levels.push_back ((float) (limitedInt (v, 0, 127) / 127.0));

    // Pairs up to the shorter list, start 0, duration 500; pitches outside 0..127 are dropped.
    return OptionalPlayableItem (harvex::PlayableItem (pitches, levels));
}
