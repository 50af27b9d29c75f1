#include "theory/VoicingProfiles.h"

#include "theory/ChordAnalysis.h"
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
    const ConstChordPtr* findCatalogueEntry (const Chord& chord)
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
            return &onRoot[id];

        for (const auto& c : onRoot)
            if (c->getType() == named->second)
                return &c;

        return nullptr;
    }

    const Chord* findCatalogueChord (const Chord& chord)
    {
        const auto* entry = findCatalogueEntry (chord);
        return entry != nullptr ? entry->get() : nullptr;
    }

    /** What getCanonicalChord makes of an unidentified chord, worked out in place: the restacked
        pitches of makeChordFromPitches (whose voicing sounds them from 12 * (octave + 2)), the
        formula of its ad hoc type and one chord note per pitch class. */
    template <typename Pitches>
    bool readRestackedLayout (const Pitches& ascending, std::optional<int> octave, CanonicalLayout& layout)
    {
        layout.numPitches = 0;
        layout.numDegrees = 0;

        std::array<bool, 12> hasClass{};
        auto base = 24;
        auto previous = -1;
        auto shift = 0;
        bool first = true;

        for (const auto pitch : ascending)
        {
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

        for (const auto pitch : ascending)
        {
            rootClass = mod12 (pitch);
            break;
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

    int rootPitchClassOf (const Chord& chord)
    {
        const auto& root = chord.getRoot();
        return root != nullptr && root->pitchClass >= 0 ? root->pitchClass : 0;
    }

    /** Pitches in an array, as a range. */
    struct PitchSpan
    {
        const int* first;
        int count;

        const int* begin() const { return first; }
        const int* end() const { return first + count; }
    };

    /** What the voicing rules read of a chord object. */
    struct ChordSource
    {
        const ChordPtr& chord;

        bool isNull() const { return chord == nullptr; }
        int root() const { return rootPitchClassOf (*chord); }
        bool layout (std::optional<int> octave, CanonicalLayout& l) const
        {
            return getCanonicalLayout (chord, octave, l);
        }
        AllPitchesOf pitches() const { return {chord->getNotes()}; }
    };

    /** The same of a chord in fixed storage. */
    struct FixedSource
    {
        const VoicingChord& chord;

        bool isNull() const { return false; }
        int root() const { return chord.rootPitchClass; }
        PitchSpan pitches() const { return {chord.pitches.data(), chord.numPitches}; }

        bool layout (std::optional<int> octave, CanonicalLayout& l) const
        {
            l.numPitches = l.numDegrees = l.numChordNotes = 0;
            const auto* from = chord.layoutChord.get();

            switch (chord.layout)
            {
                case VoicingChord::Layout::catalogue:
                    from = from != nullptr ? findCatalogueChord (*from) : nullptr;
                    [[fallthrough]];
                case VoicingChord::Layout::inPlace:
                    if (from == nullptr)
                        return false;
                    readLayout (*from, octave.has_value() ? 12 * (*octave - from->getOctave()) : 0, l);
                    return l.numPitches > 0;
                case VoicingChord::Layout::restacked:
                    return readRestackedLayout (pitches(), octave, l) && l.numPitches > 0;
                case VoicingChord::Layout::none:
                    break;
            }

            return false;
        }
    };

    template <typename Visit>
    void forEachShapeTone (const VoicingShape& shape, Visit&& visit)
    {
        for (const auto& [interval, octaves] : shape)
            visit (interval, PitchSpan{octaves.data(), (int) octaves.size()});
    }

    template <typename Visit>
    void forEachShapeTone (const FixedVoicingShape& shape, Visit&& visit)
    {
        for (int interval = 0; interval < 12; ++interval)
            visit (interval, PitchSpan{shape.octaves[(size_t) interval].data(), shape.counts[(size_t) interval]});
    }

    bool contains (const std::vector<int>& list, int value)
    {
        return std::find (list.begin(), list.end(), value) != list.end();
    }

    /** applyVoicingShape over either kind of chord and shape. */
    template <typename Source, typename Shape>
    void applyShape (const Source& chord, const Shape& shape, std::vector<int>& out)
    {
        out.clear();

        if (chord.isNull())
            return;

        // The tones to place: the canonical layout where it is built, else the chord's own pitches.
        CanonicalLayout layout;

        if (! chord.layout (std::nullopt, layout))
        {
            layout.numPitches = 0;

            for (const auto pitch : chord.pitches())
                if (layout.numPitches < CanonicalLayout::maxTones)
                    layout.pitches[(size_t) layout.numPitches++] = pitch;
        }

        std::array<bool, 12> isChordClass{};

        for (int i = 0; i < layout.numPitches; ++i)
            isChordClass[(size_t) mod12 (layout.pitches[(size_t) i])] = true;

        const auto r = chord.root();

        // The shape moved onto the root: by absolute pitch class, the octaves of that tone, one more
        // for a class below the root's (it belongs to the root's octave below).
        std::array<PitchSpan, 12> moved{};

        forEachShapeTone (shape,
                          [&moved, r] (int interval, PitchSpan octaves)
                          {
                              if (interval >= 0 && interval < 12 && octaves.count > 0)
                                  moved[(size_t) mod12 (interval + r)] = octaves;
                          });

        static constexpr int offsets[] = {0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6};
        std::array<bool, 12> used{};

        for (int a = 0; a < 12; ++a)
        {
            if (moved[(size_t) a].count == 0)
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

                for (const auto o : moved[(size_t) a])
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

            if (moved[c].count > 0 || used[c])
                continue;

            out.push_back (p);
            used[c] = true;
        }
    }

    /** The cached chord of each interval on each root, for the analysis of two pitch classes. */
    const std::array<std::array<ConstChordPtr, 13>, 12>& intervalChords()
    {
        static const auto table = []
        {
            std::array<std::array<ConstChordPtr, 13>, 12> chords;
            const auto& names = intervalNames();

            for (int r = 0; r < 12; ++r)
                if (const auto root = noteSlotForPitchClass (r))
                    for (int i = 0; i < 13 && i < names.size(); ++i)
                        chords[(size_t) r][(size_t) i] = getCachedChordByName (root->name, names[i].toLowerCase());

            return chords;
        }();

        return table;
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
        return readRestackedLayout (AllPitchesOf{chord->getNotes()}, octave, layout) && layout.numPitches > 0;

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
namespace
{
    template <typename Source, typename Shape>
    void voiceWithProfile (const Source& chord, const Shape& shape, const VoicingSettings& settings,
                           std::vector<int>& out)
    {
        using namespace voicingProfileIds;

        out.clear();

        if (chord.isNull())
            return;

        const auto m = chord.root();
        CanonicalLayout layout;

        if (! chord.layout (m < mod12 (settings.keyCentre) ? 4 : 3, layout))
        {
            for (const auto pitch : chord.pitches())
                out.push_back (pitch);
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
                    out.push_back ((std::abs (pitch - k) <= keyWindowOfDegree (degree (i)) ? pitch : pitch - 12) +
                                   offset);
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
                applyShape (chord, shape, out);
                break;

            case groupingC1B2:
            case groupingC2B3:
            case groupingC3B4:
                spreadInto (chord.pitches(), low, high, out);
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
} // namespace

void voiceChordWithProfile (const ChordPtr& chord, const VoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out)
{
    voiceWithProfile (ChordSource{chord}, shape, settings, out);
}

void voiceChordWithProfile (const ChordPtr& chord, const FixedVoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out)
{
    voiceWithProfile (ChordSource{chord}, shape, settings, out);
}

void voiceChordWithProfile (const VoicingChord& chord, const FixedVoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out) noexcept
{
    voiceWithProfile (FixedSource{chord}, shape, settings, out);
}

void applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape, std::vector<int>& out)
{
    applyShape (ChordSource{chord}, shape, out);
}

void applyVoicingShape (const ChordPtr& chord, const FixedVoicingShape& shape, std::vector<int>& out)
{
    applyShape (ChordSource{chord}, shape, out);
}

void applyVoicingShape (const VoicingChord& chord, const FixedVoicingShape& shape, std::vector<int>& out) noexcept
{
    applyShape (FixedSource{chord}, shape, out);
}

//==============================================================================
void VoicingChord::setPitches (const int* ascending, int count) noexcept
{
    numPitches = juce::jlimit (0, maxPitches, count);
    std::copy (ascending, ascending + numPitches, pitches.begin());
}

VoicingChord makeVoicingChord (const ChordPtr& chord)
{
    VoicingChord result;

    if (chord == nullptr)
        return result;

    result.rootPitchClass = rootPitchClassOf (*chord);

    for (const auto pitch : AllPitchesOf{chord->getNotes()})
        if (result.numPitches < VoicingChord::maxPitches)
            result.pitches[(size_t) result.numPitches++] = pitch;

    const auto& type = chord->getType();

    if (const auto* catalogue = findCatalogueEntry (*chord))
    {
        // The database's own chord, which outlives every copy the audio thread makes of this one.
        result.layout = VoicingChord::Layout::inPlace;
        result.layoutChord = *catalogue;
    }
    else if (type == nullptr || type->isUnidentified)
    {
        result.layout = VoicingChord::Layout::restacked;
    }
    else if (chord->getRoot() != nullptr && chord->getRoot()->pitchClass >= 0)
    {
        // The cached chord that getCanonicalChord copies: the cache keeps it, so the audio thread,
        // which may hold the last copy of a template, never frees it.
        if (auto canonical = getCachedChordByName (chord->getRoot()->name, type->name))
        {
            result.layout = VoicingChord::Layout::inPlace;
            result.layoutChord = std::move (canonical);
        }
    }

    return result;
}

void prepareVoicingAnalysis()
{
    [[maybe_unused]] const auto& table = intervalChords();
}

bool analyseIntoVoicingChord (const std::vector<int>& pitches, VoicingChord& out) noexcept
{
    out.layout = VoicingChord::Layout::none;
    out.layoutChord = nullptr;
    out.rootPitchClass = 0;
    out.numPitches = 0;

    ChordShape shape;

    if (! analyseChordShapeFromPitches (pitches, shape))
        return false;

    out.setPitches (pitches.data(), (int) pitches.size());
    out.rootPitchClass = mod12 (pitches.front());

    switch (shape.kind)
    {
        case ChordShape::Kind::catalogue:
            if (shape.catalogueChord != nullptr)
            {
                out.rootPitchClass = rootPitchClassOf (*shape.catalogueChord);
                out.layout = VoicingChord::Layout::catalogue;
                out.layoutChord = shape.catalogueChord;
            }
            break;

        case ChordShape::Kind::interval:
            out.rootPitchClass = shape.rootPitchClass;
            if (shape.intervalIndex >= 0 && shape.intervalIndex < 13)
                if ((out.layoutChord = intervalChords()[(size_t) shape.rootPitchClass][(size_t) shape.intervalIndex]))
                    out.layout = VoicingChord::Layout::inPlace;
            break;

        case ChordShape::Kind::triadWithExtensions:
            // Its ad hoc type names no chord that a canonical layout could be read from.
            out.rootPitchClass = shape.rootPitchClass;
            break;

        case ChordShape::Kind::unidentified:
            out.layout = VoicingChord::Layout::restacked;
            break;

        case ChordShape::Kind::none:
            break;
    }

    return true;
}

void unidentifiedIntoVoicingChord (const std::vector<int>& pitches, VoicingChord& out) noexcept
{
    out.layoutChord = nullptr;
    out.setPitches (pitches.data(), (int) pitches.size());
    out.rootPitchClass = pitches.empty() ? 0 : mod12 (pitches.front());
    out.layout = pitches.empty() ? VoicingChord::Layout::none : VoicingChord::Layout::restacked;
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
