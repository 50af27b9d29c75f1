/*
 * Keeps timed notes in a map from pitch to a list, and offers ways to add, remove, cut, read and
 * export them. Every way of adding ends in addNote, which alone decides whether a note is valid.
 * Reading walks the map in key order, so pitch and velocity lists taken from the same unchanged
 * item match by index. A key can outlive its notes after truncateAt, which the counting and
 * removing code has to reckon with.
 */
#include "theory/PlayableItem.h"

#include <cmath>
#include <limits>

namespace harvex
{

namespace
{
    bool isValidNote (int pitch, float velocity) noexcept
    {
        // The comparisons are false for NaN, so it is rejected too.
        return pitch >= 0 && pitch <= 127 && velocity >= 0.0f && velocity <= 1.0f;
    }

    // Stored notes can be edited in place through getMidiNotePtrAt, past the check in addNote, so
    // readers limit the values again.
    int clampPitch (int pitch) noexcept
    {
        return juce::jlimit (0, 127, pitch);
    }
    // jlimit would let NaN through, because its comparisons are false for it, so NaN is turned
    // into 0 first.
    float clampVelocity (float v) noexcept
    {
        return std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);
    }

    void addPairs (PlayableItem& item, const std::vector<int>& pitches, const std::vector<float>& velocities)
    {
        const auto count = std::min (pitches.size(), velocities.size());

        for (size_t i = 0; i < count; ++i)
            item.addNote (pitches[i], velocities[i], 0.0, 500.0);
    }
} // namespace

//==============================================================================
PlayableItem::PlayableItem (const std::vector<MidiNote>& midiNotes)
{
    for (const auto& n : midiNotes)
        addMidiNote (n);
}

PlayableItem::PlayableItem (const std::vector<int>& pitches, const std::vector<float>& velocities)
{
    addPairs (*this, pitches, velocities);
}

PlayableItem::PlayableItem (const std::vector<int>& pitches, float velocity)
{
    addPitches (pitches, velocity);
}

PlayableItem::PlayableItem (int pitch, float velocity)
{
    addNote (pitch, velocity, 0.0, 500.0);
}

PlayableItem::PlayableItem (const MidiNote& note)
{
    addNote (note.pitch, note.velocity, 0.0, 500.0);
}

//==============================================================================
void PlayableItem::addNote (int pitch, float velocity, double start, double duration)
{
    // The map entry is created only after the check. Indexing first would leave an empty key for a
    // rejected note, and getNoteCount (false) would count it.
    if (isValidNote (pitch, velocity))
        notes[pitch].emplace_back (pitch, velocity, start, duration);
}

void PlayableItem::addMidiNote (const MidiNote& note)
{
    addNote (note.pitch, note.velocity, note.getStart(), note.getDuration());
}

void PlayableItem::addNotesFrom (const PlayableItem& other)
{
    // Adding to the lists while walking them would invalidate the iterators. The copy is a
    // different object, so the inner call takes the normal path, and each note ends up doubled.
    if (&other == this)
    {
        const auto copy = other;
        addNotesFrom (copy);
        return;
    }

    for (const auto& [pitch, list] : other.notes)
        for (const auto& n : list)
            addMidiNote (n);
}

void PlayableItem::addPitches (const std::vector<int>& pitches, float velocity)
{
    for (auto p : pitches)
        addNote (p, velocity, 0.0, 500.0);
}

void PlayableItem::removeNote (int pitch)
{
    // A key with an empty list can be left by truncateAt; there is no note to take away then, and
    // the key stays.
    auto it = notes.find (pitch);

    if (it == notes.end() || it->second.empty())
        return;

    if (it->second.size() == 1)
        notes.erase (it);
    else
        it->second.pop_back();
}

void PlayableItem::removeNotesOf (const PlayableItem& other)
{
    // The pitches are gathered before anything is removed, so the other item may be this one. Two
    // notes at 60 and one at 64 give 60, 60, 64, and so three removals.
    std::vector<int> pitches;

    for (const auto& [pitch, list] : other.notes)
        pitches.insert (pitches.end(), list.size(), pitch);

    for (auto p : pitches)
        removeNote (p);
}

// Only the notes go; the properties stay.
void PlayableItem::clearNotes()
{
    notes.clear();
}

void PlayableItem::replaceNotes (const std::vector<int>& pitches, float velocity)
{
    clearNotes();
    addPitches (pitches, velocity);
}

void PlayableItem::setNotesWithVelocities (const std::vector<int>& pitches, const std::vector<float>& velocities)
{
    clearNotes();
    addPairs (*this, pitches, velocities);
}

void PlayableItem::truncateAt (double t)
{
    for (auto& [pitch, list] : notes)
    {
        std::vector<MidiNote> kept;
        kept.reserve (list.size());

        // Each note is taken by value, since it may be shortened before it goes into the new list.
        // With t = 500, a note from 0 to 800 ends at 500, one from 100 to 500 is kept as it is,
        // and one starting at 500 is dropped.
        for (auto n : list)
        {
            if (n.getStart() >= t)
                continue;

            if (n.getEnd() > t)
                n.setEnd (t);

            kept.push_back (n);
        }

        // Even an empty list stays under its key, so getPitches (false) still reports the pitch
        // while getPitches (true) does not.
        list = std::move (kept);
    }
}

//==============================================================================
int PlayableItem::getNoteCount (bool countAllNotes) const
{
    if (! countAllNotes)
        return (int) notes.size();

    size_t count = 0;

    for (const auto& [pitch, list] : notes)
        count += list.size();

    return (int) count;
}

std::vector<int> PlayableItem::getPitches (bool allNotes) const
{
    std::vector<int> result;

    for (const auto& [pitch, list] : notes)
    {
        // With true there is one entry per note, read from the note itself; with false one entry
        // per key, whether or not it still has notes.
        if (allNotes)
        {
            for (const auto& n : list)
                result.push_back (clampPitch (n.pitch));
        }
        else
        {
            result.push_back (clampPitch (pitch));
        }
    }

    return result;
}

// Walks the notes in the same order as getPitches (true), so entry i of both lists belongs to the
// same note. Code that rebuilds an item from the two lists relies on this.
std::vector<float> PlayableItem::getVelocities() const
{
    std::vector<float> result;

    for (const auto& [pitch, list] : notes)
        for (const auto& n : list)
            result.push_back (clampVelocity (n.velocity));

    return result;
}

// Takes one entry per key, unlike getVelocities, which gives one per note. For notes 60, 60, 64
// the list 0.2, 0.9 sets both 60s to 0.2 and the 64 to 0.9. A key without notes still uses up an
// entry, keys beyond the list keep their velocities, and surplus entries are ignored.
void PlayableItem::setVelocities (const std::vector<float>& velocities)
{
    size_t i = 0;

    for (auto& [pitch, list] : notes)
    {
        if (i >= velocities.size())
            break;

        const auto v = clampVelocity (velocities[i++]);

        for (auto& n : list)
            n.velocity = v;
    }
}

// The mean is taken over notes, so a pitch stored twice weighs twice. Test the empty case with
// std::isnan, because NaN equals nothing, not even itself.
float PlayableItem::getAverageVelocity() const
{
    const auto velocities = getVelocities();

    if (velocities.empty())
        return std::numeric_limits<float>::quiet_NaN();

    float sum = 0.0f;

    for (auto v : velocities)
        sum += v;

    return sum / (float) velocities.size();
}

// These are the stored notes with their timing, not limited to the valid ranges as in getPitches
// and getVelocities.
std::vector<MidiNote> PlayableItem::getMidiNotes() const
{
    std::vector<MidiNote> result;

    for (const auto& [pitch, list] : notes)
        result.insert (result.end(), list.begin(), list.end());

    return result;
}

MidiNote PlayableItem::getMidiNoteAt (int n) const
{
    // The cast only lets this const method reuse the index walk; the note is copied out and
    // nothing is written through the pointer.
    if (auto* note = const_cast<PlayableItem*> (this)->getMidiNotePtrAt (n))
        return *note;

    return {};
}

// The pointer holds only until the notes of that key are changed or removed. Writing a new pitch
// through it does not move the note to another key.
MidiNote* PlayableItem::getMidiNotePtrAt (int n)
{
    if (n < 0)
        return nullptr;

    // The index is reduced by each list it passes: with two notes at 60 and one at 64, n = 2
    // becomes 0 at the second key and finds the 64.
    for (auto& [pitch, list] : notes)
    {
        if ((size_t) n < list.size())
            return &list[(size_t) n];

        n -= (int) list.size();
    }

    return nullptr;
}

std::vector<int> PlayableItem::getPitchesOnePerPitchClass() const
{
    std::vector<int> result;
    bool seen[12] = {};

    // Keys come in ascending order, so the first one seen of a class is the lowest: 60, 64, 72
    // gives 60, 64.
    for (const auto& [pitch, list] : notes)
    {
        const auto pc = ((pitch % 12) + 12) % 12;

        if (! seen[pc])
        {
            seen[pc] = true;
            result.push_back (clampPitch (pitch));
        }
    }

    return result;
}

std::vector<std::pair<int, int>> PlayableItem::getNoteVelocityPairs() const
{
    std::vector<std::pair<int, int>> result;

    for (const auto& [pitch, list] : notes)
        for (const auto& n : list)
            result.emplace_back (clampPitch (n.pitch), velocityToStoredValue (clampVelocity (n.velocity)));

    return result;
}

//==============================================================================
void PlayableItem::setProperty (const juce::String& name, const juce::String& text)
{
    properties[name] = text;
}

void PlayableItem::mergeProperties (const PropertyMap& other)
{
    // Where both maps hold a name, the incoming text replaces the present one.
    for (const auto& [name, text] : other)
        properties[name] = text;
}

void PlayableItem::removeProperties (const PropertyMap& other)
{
    // Given this item's own map, the loop below would erase the entries it is walking, so the map
    // is cleared in one go.
    if (&other == &properties)
    {
        properties.clear();
        return;
    }

    // Only the names count; an entry goes even if its text differs.
    for (const auto& entry : other)
        properties.erase (entry.first);
}

juce::String PlayableItem::getProperty (const juce::String& name) const
{
    const auto it = properties.find (name);
    return it != properties.end() ? it->second : juce::String();
}

//==============================================================================
juce::MidiBuffer PlayableItem::toMidiBuffer (int channel, float timeScale, double offset) const
{
    juce::MidiBuffer buffer;

    // In addEvents a length of -1 sets no end limit, and the last 0 leaves the event positions
    // unshifted.
    for (const auto& [pitch, list] : notes)
        for (const auto& n : list)
            buffer.addEvents (n.toMidiBuffer (channel, timeScale, offset, true, true, false), 0, -1, 0);

    return buffer;
}

// Returns a new buffer and leaves the item unchanged.
juce::MidiBuffer PlayableItem::addNoteOnsTo (int channel, float timeScale, double offset) const
{
    juce::MidiBuffer buffer;

    for (const auto& [pitch, list] : notes)
        for (const auto& n : list)
            buffer.addEvents (n.toMidiBuffer (channel, timeScale, offset, true, false, false), 0, -1, 0);

    return buffer;
}

juce::MidiBuffer PlayableItem::addNoteOffsAt (int channel, double time) const
{
    juce::MidiBuffer buffer;

    // The stored timing is scaled by 0 and the wanted time is passed as the offset, so one time
    // serves for every note.
    for (const auto& [pitch, list] : notes)
        for (const auto& n : list)
            buffer.addEvents (n.toMidiBuffer (channel, 0.0f, time, false, true, true), 0, -1, 0);

    return buffer;
}

juce::ValueTree PlayableItem::toValueTree() const
{
    static const juce::Identifier itemType ("PlayableItem");
    static const juce::Identifier noteType ("MidiNote");
    static const juce::Identifier number ("number");
    static const juce::Identifier velocity ("velocity");

    juce::ValueTree tree (itemType);

    // The nullptr arguments mean that building the tree is not recorded for undo.
    for (const auto& [pitch, value] : getNoteVelocityPairs())
    {
        juce::ValueTree child (noteType);
        child.setProperty (number, pitch, nullptr);
        child.setProperty (velocity, value, nullptr);
        tree.appendChild (child, nullptr);
    }

    return tree;
}

std::shared_ptr<PlayableItem> playableItemFromXml (const juce::XmlElement& element)
{
    juce::Logger::writeToLog ("Analyser:: RecordedItem FROM state xml");

    // The tree of an item without notes has no children, so it reads back as an empty pointer, not
    // as an empty item.
    if (! element.getTagName().equalsIgnoreCase ("PlayableItem") || element.getFirstChildElement() == nullptr)
        return {};

    std::vector<int> pitches;
    std::vector<float> velocities;

    // Both lists grow together, so they stay paired. A missing attribute reads as 0, and a pair
    // outside the valid range is dropped by the constructor below.
    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("MidiNote"))
            continue;

        pitches.push_back (child->getIntAttribute ("number"));
        velocities.push_back (storedValueToVelocity (child->getIntAttribute ("velocity")));
    }

    return std::make_shared<PlayableItem> (pitches, velocities);
}

} // namespace harvex
