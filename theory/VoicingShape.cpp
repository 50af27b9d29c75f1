#include "theory/VoicingShape.h"

#include "theory/ChordAnalysis.h"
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
    const auto chord = analyseChordFromPitches (pitches);

    if (chord == nullptr)
        return {};

    setVoicedPitches (*chord, pitches, voicingKinds::extraction());
    return extractVoicingShape (chord);
}

void applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape, std::vector<int>& out)
{
    out.clear();

    if (chord == nullptr)
        return;

    // The tones to place: the canonical layout where it is built, else the chord's own pitches.
    CanonicalLayout layout;

    if (! getCanonicalLayout (chord, std::nullopt, layout))
    {
        layout.numPitches = 0;

        for (const auto& [pitch, list] : chord->getNotes())
            for (size_t k = 0; k < list.size() && layout.numPitches < CanonicalLayout::maxTones; ++k)
                layout.pitches[(size_t) layout.numPitches++] = pitch;
    }

    std::array<bool, 12> isChordClass{};

    for (int i = 0; i < layout.numPitches; ++i)
        isChordClass[(size_t) mod12 (layout.pitches[(size_t) i])] = true;

    const auto r = rootPitchClassOf (*chord);

    // The shape moved onto the root: by absolute pitch class, the octaves of that tone, one more
    // for a class below the root's (it belongs to the root's octave below).
    std::array<const std::vector<int>*, 12> moved{};

    for (const auto& [interval, octaves] : shape)
        if (interval >= 0 && interval < 12 && ! octaves.empty())
            moved[(size_t) mod12 (interval + r)] = &octaves;

    static constexpr int offsets[] = {0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6};
    std::array<bool, 12> used{};

    for (int a = 0; a < 12; ++a)
    {
        if (moved[(size_t) a] == nullptr)
            continue;

        const auto lift = a < r ? 1 : 0;

        for (const auto g : offsets)
        {
            const auto t = a + g;
            const auto h = t < 0 ? -1 : (t > 12 ? 1 : 0);
            const auto c = (t + 12) % 12;

            if (! isChordClass[(size_t) c])
                continue;

            bool placedAll = true;

            for (const auto o : *moved[(size_t) a])
            {
                const auto m = c + 12 * (o + lift + 2 + h);

                if (contains (out, m))
                {
                    placedAll = false;
                    continue;
                }

                out.push_back (m);
                used[(size_t) c] = true;
            }

            if (placedAll)
                break;
        }
    }

    for (int i = 0; i < layout.numPitches; ++i)
    {
        const auto p = layout.pitches[(size_t) i];
        const auto c = (size_t) mod12 (p);

        if (moved[c] != nullptr || used[c])
            continue;

        out.push_back (p);
        used[c] = true;
    }
}

std::vector<int> applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape)
{
    std::vector<int> result;
    result.reserve (16);
    applyVoicingShape (chord, shape, result);
    return result;
}

void applyVoicingShapeToChord (const ChordPtr& chord, const VoicingShape& shape)
{
    if (chord == nullptr)
        return;

    setVoicedPitches (*chord, applyVoicingShape (chord, shape), voicingKinds::detection());
}

} // namespace harvex
