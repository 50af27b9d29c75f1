#include "theory/VoicingShape.h"

#include "theory/MusicDatabase.h"
#include "theory/VoicingProfiles.h"

#include <algorithm>
#include <array>

namespace harvex
{

namespace
{
    constexpr float defaultVelocity = 0.7f;

    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    int floorDiv12 (int x)
    {
        return (x - mod12 (x)) / 12;
    }

    int rootPitchClassOf (const Chord& chord)
    {
        const auto& root = chord.getRoot();
        return root != nullptr && root->pitchClass >= 0 ? root->pitchClass : 0;
    }

    std::vector<NotePtr> notesOfPitchClasses (const std::vector<int>& pitches)
    {
        std::vector<NotePtr> notes;
        notes.reserve (pitches.size());

        for (const auto p : pitches)
            notes.push_back (noteSlotForPitchClass (mod12 (p)));

        return notes;
    }

    /** Lays the chord out as exactly these pitches, with a voicing of the given kind. */
    void setVoicedPitches (Chord& chord, const std::vector<int>& pitches, const juce::String& kind)
    {
        const auto base = 12 * (chord.getOctave() + 2);
        std::vector<int> offsets;
        offsets.reserve (pitches.size());

        for (const auto p : pitches)
            offsets.push_back (p - base);

        chord.setVoicing (std::make_shared<const Voicing> (std::move (offsets), kind, rootPitchClassOf (chord), 0));
        // Inversion 0 sorts the offsets and sounds base + each offset.
        chord.setInversion (0);
        chord.setVoicingNotes (notesOfPitchClasses (pitches));
    }

    bool contains (const std::vector<int>& list, int value)
    {
        return std::find (list.begin(), list.end(), value) != list.end();
    }
} // namespace

//==============================================================================
VoicingShape extractVoicingShape (const ChordPtr& chord)
{
    VoicingShape shape;

    if (chord == nullptr || chord->getRoot() == nullptr || chord->getRoot()->pitchClass < 0)
        return shape;

    const auto r = chord->getRoot()->pitchClass;

    for (const auto p : chord->getPitches (true))
    {
        const auto d = mod12 (p);
        const auto octave = floorDiv12 (p) - 2 - (d < r ? 1 : 0);
        shape[mod12 (d - r)].push_back (octave);
    }

    return shape;
}

VoicingShape extractVoicingShapeFromPitches (const std::vector<int>& pitches)
{
    // The chord of these pitches with the first as the bass: only its root shapes the result, and
    // chord analysis roots every set (catalogue chord or not) where this reading of the same
    // pitches does, so the cheaper reading gives the same shape.
    std::vector<int> offsets;
    offsets.reserve (pitches.size());

    for (const auto p : pitches)
        offsets.push_back (p - 60);

    const auto chord =
        std::make_shared<Chord> (std::make_shared<const Voicing> (std::move (offsets), voicingKinds::named(), 0, 0));

    if (chord->getRoot() == nullptr || chord->getType() == nullptr)
        return {};

    setVoicedPitches (*chord, pitches, voicingKinds::extraction());
    return extractVoicingShape (chord);
}

std::vector<int> applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape)
{
    std::vector<int> result;

    if (chord == nullptr)
        return result;

    const auto canonical = getCanonicalChord (chord);
    const auto& layout = canonical != nullptr ? *canonical : *chord;
    const auto pitches = layout.getPitches (true);

    std::array<bool, 12> isChordClass{};

    for (const auto p : pitches)
        isChordClass[(size_t) mod12 (p)] = true;

    const auto r = rootPitchClassOf (*chord);

    // The shape moved onto the root: absolute pitch class -> octaves, a class below the root
    // belonging to the octave above the root's.
    std::map<int, std::vector<int>> moved;

    for (const auto& [interval, octaves] : shape)
    {
        if (octaves.empty())
            continue;

        const auto a = mod12 (interval + r);
        auto& list = moved[a];

        for (const auto o : octaves)
            list.push_back (a < r ? o + 1 : o);
    }

    static constexpr int offsets[] = {0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6};
    std::vector<int> used;

    for (const auto& [a, octaves] : moved)
    {
        for (const auto g : offsets)
        {
            const auto t = a + g;
            const auto h = t < 0 ? -1 : (t > 12 ? 1 : 0);
            const auto c = (t + 12) % 12;

            if (! isChordClass[(size_t) c])
                continue;

            bool placedAll = true;

            for (const auto o : octaves)
            {
                const auto m = c + 12 * (o + 2 + h);

                if (contains (result, m))
                {
                    placedAll = false;
                    continue;
                }

                result.push_back (m);
                used.push_back (c);
            }

            if (placedAll)
                break;
        }
    }

    for (const auto p : pitches)
    {
        const auto c = mod12 (p);

        if (moved.count (c) > 0 || contains (used, c))
            continue;

        result.push_back (p);
        used.push_back (c);
    }

    return result;
}

void applyVoicingShapeToChord (const ChordPtr& chord, const VoicingShape& shape)
{
    if (chord == nullptr)
        return;

    setVoicedPitches (*chord, applyVoicingShape (chord, shape), voicingKinds::detection());
}

} // namespace harvex
