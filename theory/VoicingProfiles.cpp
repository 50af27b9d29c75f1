#include "theory/VoicingProfiles.h"

#include "theory/MusicDatabase.h"
#include "theory/TheoryTables.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace harvex
{

namespace
{
    using Int64 = long long;

    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    Int64 ceilDiv12 (Int64 x)
    {
        return (x + 11) / 12;
    }

    int clampToInt (Int64 x)
    {
        return (int) std::clamp<Int64> (x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    /** A formula token as a degree: leading flats and sharps dropped, then its decimal value (0 without digits). */
    int degreeOfToken (const juce::String& token)
    {
        auto p = token.getCharPointer();

        while (*p == 'b' || *p == '#')
            ++p;

        return juce::CharacterFunctions::getIntValue<int> (p);
    }

    void readLayout (const Chord& chord, int semitoneShift, CanonicalLayout& layout)
    {
        layout.numPitches = 0;
        layout.numDegrees = 0;

        for (const auto& entry : chord.getNotes())
            if (layout.numPitches < CanonicalLayout::maxTones)
                layout.pitches[(size_t) layout.numPitches++] = entry.first + semitoneShift;

        if (const auto& type = chord.getType())
            for (const auto& token : type->formula)
                if (layout.numDegrees < CanonicalLayout::maxTones)
                    layout.degrees[(size_t) layout.numDegrees++] = degreeOfToken (token);

        layout.numChordNotes = (int) chord.getChordNotes().size();
    }

    /** The catalogue chord that getCanonicalChord would copy, read in place from the database's
        table of chords on each root: no key text, no cache lock, no copy. Empty when the chord is
        not a catalogue chord on one of the twelve notes. */
    const Chord* findCatalogueChord (const Chord& chord)
    {
        const auto& root = chord.getRoot();
        const auto& type = chord.getType();

        if (root == nullptr || type == nullptr || type->isUnidentified || root->pitchClass < 0)
            return nullptr;

        const auto named = MusicDatabase::get().chordTypesByName.find (type->name);

        if (named == MusicDatabase::get().chordTypesByName.end())
            return nullptr;

        const auto& onRoot = getChordsOnRootNote (getNoteByName (root->name));
        const auto id = (size_t) named->second->id;

        if (id < onRoot.size() && onRoot[id]->getType() == named->second)
            return onRoot[id].get();

        for (const auto& c : onRoot)
            if (c->getType() == named->second)
                return c.get();

        return nullptr;
    }

    /** What getCanonicalChord makes of an unidentified chord, worked out in place: the restacked
        pitches of makeChordFromPitches (whose voicing sounds them from 12 * (octave + 2)), the
        formula of its ad hoc type and one chord note per pitch class. */
    bool readRestackedLayout (const Chord& chord, std::optional<int> octave, CanonicalLayout& layout)
    {
        layout.numPitches = 0;
        layout.numDegrees = 0;

        std::array<bool, 12> hasClass{};
        auto base = 24;
        auto previous = -1;
        auto shift = 0;
        bool first = true;

        for (const auto& [pitch, list] : chord.getNotes())
        {
            for (size_t k = 0; k < list.size(); ++k)
            {
                const auto d = mod12 (pitch);

                if (d <= previous || std::abs (d - previous) < 5)
                    base += 12;

                const auto restacked = base + d;
                previous = d;
                hasClass[(size_t) d] = true;

                if (first)
                {
                    // The chord starts at the octave of its first pitch; a new octave moves every pitch.
                    const auto startOctave = (restacked - mod12 (restacked)) / 12 - 2;
                    shift = octave.has_value() ? 12 * (*octave - startOctave) : 0;
                    first = false;
                }

                const auto p = restacked + shift;

                // Later pitches only climb, and the note map keeps MIDI pitches only.
                if (p >= 0 && p <= 127 && layout.numPitches < CanonicalLayout::maxTones)
                    layout.pitches[(size_t) layout.numPitches++] = p;
            }
        }

        if (first)
            return false;

        // The ad hoc formula: the pitch classes by distance above the first, named within the
        // octave where a name exists, else an octave or two up, those after the others.
        const auto& names = toneNameBySemitones();
        std::array<int, 12> later{};
        int numLater = 0;
        int numClasses = 0;
        auto rootClass = -1;

        for (const auto& [pitch, list] : chord.getNotes())
        {
            if (! list.empty())
            {
                rootClass = mod12 (pitch);
                break;
            }
        }

        for (int step = 0; step < 12; ++step)
        {
            const auto c = mod12 (rootClass + step);

            if (! hasClass[(size_t) c])
                continue;

            ++numClasses;
            const auto d = c - rootClass;

            if (const auto it = names.find (d); it != names.end())
                layout.degrees[(size_t) layout.numDegrees++] = degreeOfToken (it->second);
            else if (const auto up = names.find (d + 12); up != names.end())
                later[(size_t) numLater++] = degreeOfToken (up->second);
            else if (const auto twoUp = names.find (d + 24); twoUp != names.end())
                later[(size_t) numLater++] = degreeOfToken (twoUp->second);
        }

        for (int i = 0; i < numLater; ++i)
            layout.degrees[(size_t) layout.numDegrees++] = later[(size_t) i];

        layout.numChordNotes = numClasses;
        return true;
    }

    void appendOwnPitches (const Chord& chord, std::vector<int>& out)
    {
        for (const auto& [pitch, list] : chord.getNotes())
            for (size_t k = 0; k < list.size(); ++k)
                out.push_back (pitch);
    }

    bool isTaken (const std::vector<int>& taken, Int64 value)
    {
        return std::find (taken.begin(), taken.end(), value) != taken.end();
    }

    /** The spreading rule over pitches already ascending, appending to out (taken values so far). */
    template <typename Pitches>
    void spreadInto (const Pitches& ascending, int low, int high, std::vector<int>& out)
    {
        for (const auto pitch : ascending)
        {
            const Int64 p = pitch;

            if (low <= p && p <= high)
            {
                if (! isTaken (out, p))
                {
                    out.push_back ((int) p);
                    continue;
                }

                bool placed = false;

                for (auto v = p + 12; v <= high && ! placed; v += 12)
                    if (! isTaken (out, v))
                        out.push_back ((int) v), placed = true;

                for (auto v = p - 12; v >= low && ! placed; v -= 12)
                    if (! isTaken (out, v))
                        out.push_back ((int) v), placed = true;
            }
            else if (p > high)
            {
                // Each step either finds a free value or passes a taken one, so the walks are short
                // however wide the range.
                for (auto v = p - 12 * ceilDiv12 (p - high); v >= low; v -= 12)
                {
                    if (! isTaken (out, v))
                    {
                        out.push_back ((int) v);
                        break;
                    }
                }
            }
            else
            {
                for (auto v = p + 12 * ceilDiv12 ((Int64) low - p); v <= high; v += 12)
                {
                    if (! isTaken (out, v))
                    {
                        out.push_back ((int) v);
                        break;
                    }
                }
            }
        }

        std::sort (out.begin(), out.end());
    }

    /** Every note's pitch of an item, ascending, without copying the note map. */
    struct AllPitchesOf
    {
        struct Iterator
        {
            PlayableItem::NoteMap::const_iterator key;
            PlayableItem::NoteMap::const_iterator end;
            size_t index = 0;

            int operator*() const { return key->first; }
            bool operator!= (const Iterator& other) const { return key != other.key || index != other.index; }

            Iterator& operator++()
            {
                if (++index >= key->second.size())
                {
                    index = 0;
                    ++key;
                    skipEmpty();
                }

                return *this;
            }

            void skipEmpty()
            {
                while (key != end && key->second.empty())
                    ++key;
            }
        };

        const PlayableItem::NoteMap& notes;

        Iterator begin() const
        {
            Iterator it{notes.begin(), notes.end(), 0};
            it.skipEmpty();
            return it;
        }

        Iterator end() const { return {notes.end(), notes.end(), 0}; }
    };

    /** The window around the key centre in which a tone of this degree keeps its octave. */
    int keyWindowOfDegree (int degree)
    {
        if (degree >= 0 && degree <= 6)
            return 6;

        if (degree >= 7 && degree <= 13)
            return 18;

        return 0;
    }

    /** How far an open voicing lifts a tone of this degree. */
    int openLiftOfDegree (int degree)
    {
        switch (degree)
        {
            case 2:
            case 3:
            case 4:
            case 6:
            case 7:
            case 8:
            case 9:
            case 10:
            case 12:
                return 12;
            default:
                return 0;
        }
    }

    void closeGapsAbove (std::vector<int>& r, size_t from)
    {
        for (size_t i = from; i + 1 < r.size(); ++i)
            if (r[i + 1] - r[i] > 12)
                r[i + 1] -= 12;
    }
} // namespace

//==============================================================================
bool getCanonicalLayout (const ChordPtr& chord, std::optional<int> octave, CanonicalLayout& layout)
{
    layout.numPitches = layout.numDegrees = layout.numChordNotes = 0;

    if (chord == nullptr)
        return false;

    if (const auto* catalogue = findCatalogueChord (*chord))
    {
        readLayout (*catalogue, octave.has_value() ? 12 * (*octave - catalogue->getOctave()) : 0, layout);
        return layout.numPitches > 0;
    }

    const auto& type = chord->getType();

    if (type == nullptr || type->isUnidentified)
        return readRestackedLayout (*chord, octave, layout) && layout.numPitches > 0;

    // A named chord on no note has no canonical chord.
    if (chord->getRoot() == nullptr || chord->getRoot()->pitchClass < 0)
        return false;

    // Types outside the catalogue (interval names) are built, or copied from the cache.
    const auto canonical = getCanonicalChord (chord);

    if (canonical == nullptr)
        return false;

    if (octave.has_value())
        canonical->setOctave (*octave);

    readLayout (*canonical, 0, layout);
    return layout.numPitches > 0;
}

//==============================================================================
const std::array<VoicingProfileEntry, 9>& voicingPanelProfiles()
{
    static const std::array<VoicingProfileEntry, 9> entries{{
        {voicingProfileIds::dynamic, "Dynamic"},
        {voicingProfileIds::dynamicPlusOneOctave, "Dynamic +1 Oct"},
        {voicingProfileIds::dynamicPlusTwoOctaves, "Dynamic +2 Oct"},
        {voicingProfileIds::groupingC1B2, "Grouping C1-B2"},
        {voicingProfileIds::groupingC2B3, "Grouping C2-B3"},
        {voicingProfileIds::groupingC3B4, "Grouping C3-B4"},
        {voicingProfileIds::openVoicing, "Open Voicing"},
        {voicingProfileIds::openVoicingPlusOneOctave, "Open Voicing +1 Oct"},
        {voicingProfileIds::extracted, "Extracted"},
    }};

    return entries;
}

VoicingRange dynamicVoicingRange (std::optional<int> keyCentre)
{
    if (! keyCentre.has_value())
        return {60, 71};

    return {*keyCentre - 6, *keyCentre + 6};
}

std::optional<VoicingRange> getVoicingProfileRange (int profileId, std::optional<int> keyCentre)
{
    using namespace voicingProfileIds;

    switch (profileId)
    {
        case dynamic:
            return dynamicVoicingRange (keyCentre);
        case dynamicPlusOneOctave:
        case dynamicPlusTwoOctaves:
        {
            const auto lift = profileId == dynamicPlusOneOctave ? 12 : 24;
            const auto range = dynamicVoicingRange (keyCentre);
            return VoicingRange{range.lowest + lift, range.highest + lift};
        }
        case groupingC1B2:
            return VoicingRange{36, 59};
        case groupingC2B3:
            return VoicingRange{48, 71};
        case groupingC3B4:
            return VoicingRange{60, 83};
        case fitted:
            return VoicingRange{60, 71};
        case dropTwo:
        case dropTwoWithBass:
        case extracted:
        case openVoicing:
        case openVoicingPlusOneOctave:
            return VoicingRange{0, 127};
        default:
            return std::nullopt;
    }
}

//==============================================================================
ChordPtr getCanonicalChord (const ChordPtr& chord)
{
    if (chord == nullptr)
        return {};

    const auto& type = chord->getType();

    if (type != nullptr && ! type->isUnidentified)
    {
        const auto& root = chord->getRoot();
        return root != nullptr ? getChordByName (root->name, type->name) : ChordPtr();
    }

    std::vector<int> restacked;
    auto base = 24;
    auto previous = -1;

    for (const auto pitch : chord->getPitches (true))
    {
        const auto d = mod12 (pitch);

        if (d <= previous || std::abs (d - previous) < 5)
            base += 12;

        restacked.push_back (base + d);
        previous = d;
    }

    return makeChordFromPitches (restacked);
}

int fitPitchIntoRange (int pitch, int low, int high)
{
    Int64 p = pitch;

    if (p < low)
        p += 12 * ceilDiv12 ((Int64) low - p);

    if (p > high)
        p -= 12 * ceilDiv12 (p - (Int64) high);

    return clampToInt (p);
}

std::vector<int> spreadPitchesIntoRange (std::vector<int> pitches, int low, int high)
{
    std::sort (pitches.begin(), pitches.end());

    std::vector<int> taken;
    taken.reserve (pitches.size());
    spreadInto (pitches, low, high, taken);
    return taken;
}

//==============================================================================
void voiceChordWithProfile (const ChordPtr& chord, const VoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out)
{
    using namespace voicingProfileIds;

    out.clear();

    if (chord == nullptr)
        return;

    const auto& root = chord->getRoot();
    const auto m = root != nullptr && root->pitchClass >= 0 ? root->pitchClass : 0;
    CanonicalLayout layout;

    if (! getCanonicalLayout (chord, m < mod12 (settings.keyCentre) ? 4 : 3, layout))
    {
        appendOwnPitches (*chord, out);
        return;
    }

    const auto& p = layout.pitches;
    const auto n = layout.numPitches;
    const auto count = std::min (layout.numChordNotes, n);
    const auto degree = [&layout] (int i) { return i < layout.numDegrees ? layout.degrees[(size_t) i] : 0; };
    const auto low = settings.lowestNote;
    const auto high = settings.highestNote;
    const auto k = settings.keyCentre;

    switch (settings.profileId)
    {
        case fittedWithBass:
        {
            out.push_back (p[0] - 24);
            const auto top = n >= 5 ? high + 6 : high;

            for (int i = 0; i < count; ++i)
                out.push_back (fitPitchIntoRange (p[(size_t) i], low, top));

            break;
        }

        case dynamic:
        case dynamicPlusOneOctave:
        case dynamicPlusTwoOctaves:
        {
            const auto offset =
                settings.profileId == dynamic ? 0 : (settings.profileId == dynamicPlusOneOctave ? 12 : 24);
            out.push_back (p[0] - 24 + offset);

            for (int i = 0; i < count; ++i)
            {
                const auto pitch = p[(size_t) i];
                out.push_back ((std::abs (pitch - k) <= keyWindowOfDegree (degree (i)) ? pitch : pitch - 12) + offset);
            }

            std::sort (out.begin(), out.end());
            // The gap above the bass stays open.
            closeGapsAbove (out, 1);
            break;
        }

        case fitted:
            for (int i = 0; i < count; ++i)
                out.push_back (fitPitchIntoRange (p[(size_t) i], low, high));

            break;

        case dropTwo:
        case dropTwoWithBass:
            if (settings.profileId == dropTwoWithBass)
                out.push_back (p[0] - 12);

            for (int i = 0; i < count; ++i)
                out.push_back (fitPitchIntoRange (p[(size_t) i], low, high) - (i == n - 2 ? 12 : 0));

            break;

        case extracted:
            applyVoicingShape (chord, shape, out);
            break;

        case groupingC1B2:
        case groupingC2B3:
        case groupingC3B4:
            spreadInto (AllPitchesOf{chord->getNotes()}, low, high, out);
            break;

        case openVoicing:
        case openVoicingPlusOneOctave:
        {
            if (count == 0)
                break;

            const auto offset = settings.profileId == openVoicing ? -12 : 0;

            for (int i = 0; i < count; ++i)
                out.push_back (p[(size_t) i] + offset + openLiftOfDegree (degree (i)));

            if (layout.numDegrees > 0 && layout.degrees[(size_t) layout.numDegrees - 1] == 7)
                out.back() -= 12;

            out.push_back (out.front() + 12);
            std::sort (out.begin(), out.end());
            closeGapsAbove (out, 0);
            break;
        }

        default:
            break;
    }
}

std::vector<int> voiceChordWithProfile (const ChordPtr& chord, const VoicingShape& shape,
                                        const VoicingSettings& settings)
{
    std::vector<int> out;
    out.reserve (16);
    voiceChordWithProfile (chord, shape, settings, out);
    return out;
}

} // namespace harvex
