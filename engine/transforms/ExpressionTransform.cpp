/*
 * Turns a chord into the timed notes of a stored phrase: apply finds the set in the current phrase
 * book, works out one time scale and branches by folder. Rhythms play the chord's own pitches by
 * index, grooves re-voice the chord in workItem and then use the rhythm player, and phrases, bass
 * and melody carry the set's notes into a scale chosen by findPhraseScale. Rebuilding publishes a
 * new book through an atomic pointer; scale indices and phrase pointers belong to the book they
 * came from. Because apply writes the scratch workItem, one instance must not run it on two
 * threads at once.
 */
#include "engine/transforms/ExpressionTransform.h"

#include "engine/transformer/TransformerHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace harvex
{

namespace
{
    using Folder = ExpressionPhraseBook::Folder;
    using ChordScale = ExpressionPhraseBook::ChordScale;

    // The result is a percentage used as a divisor, so zero and negative ids must become 100. An
    // id of 200 gives 100 / 200 = 0.5 and halves all times.
    int resolutionOf (int resolutionId) noexcept
    {
        return resolutionId > 0 ? resolutionId : 100;
    }

    int pitchClassOf (int pitch) noexcept
    {
        // The second addition is for negative pitches, whose remainder is negative in C++: -1
        // gives -1, then 11.
        return ((pitch % 12) + 12) % 12;
    }

    float phraseVelocity (int eventVelocity, float noteVelocity) noexcept
    {
        // The mean of both velocities on a 0 to 1 scale, kept audible but below full: 127 with 0.5
        // gives 0.75, while 127 with 1.0 is cut to 0.9.
        return juce::jlimit (0.3f, 0.9f, ((float) eventVelocity / 127.0f + noteVelocity) * 0.5f);
    }

    float velocityOfPitch (const EngineItem& item, int pitch) noexcept
    {
        for (int i = 0; i < item.getNoteCount (true); ++i)
            if (item[i].pitch == pitch)
                return item[i].velocity;

        // A pitch the item lacks counts as silent, so phraseVelocity then halves the event's
        // velocity and lifts it to at least 0.3.
        return 0.0f;
    }

    /** The lowest pitch of each pitch class, ascending; returns how many. */
    int onePitchPerClass (const EngineItem& item, std::array<int, 12>& out) noexcept
    {
        std::array<bool, 12> seen{};
        int n = 0;

        for (int i = 0; i < item.getNoteCount (true) && n < 12; ++i)
        {
            // The first note met stands for its class, so "lowest" holds only while the item's
            // notes ascend.
            const auto pc = pitchClassOf (item[i].pitch);

            if (! seen[(size_t) pc])
            {
                seen[(size_t) pc] = true;
                out[(size_t) n++] = item[i].pitch;
            }
        }

        return n;
    }

    /** The root of a chord name's first word ("C#/Db" is 1), or -1. */
    int rootPitchClassOf (const char* name) noexcept
    {
        static constexpr int letters[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G

        // This also turns away an empty name and keeps the letter within the table.
        if (name[0] < 'A' || name[0] > 'G')
            return -1;

        // Accidentals are added before wrapping, so "Bb" is 11 - 1 = 10 and "Cb" is 0 - 1, which
        // wraps to 11.
        auto pc = letters[name[0] - 'A'];

        for (auto* c = name + 1; *c != 0 && *c != ' ' && *c != '/'; ++c)
        {
            if (*c == '#')
                ++pc;
            else if (*c == 'b')
                --pc;
            else
                return -1;
        }

        return pitchClassOf (pc);
    }

    bool isOneOf (const char* text, std::initializer_list<const char*> names) noexcept
    {
        for (const auto* name : names)
            if (std::strcmp (text, name) == 0)
                return true;

        return false;
    }

    // The type must match a listed spelling exactly. Any other type, such as a plain "7", gives
    // -1, and playPhrase then stays in the set's reference scale.
    int chordScaleOf (const ExpressionPhraseBook& book, int root, const char* type) noexcept
    {
        if (isOneOf (type, {"maj", "maj7", "maj9", "maj11", "maj13"}))
            return book.getChordScale (root, ChordScale::major);
        if (isOneOf (type, {"min", "min7", "min9", "min11", "min13", "min11 b13"}))
            return book.getChordScale (root, ChordScale::minor);
        if (isOneOf (type, {"dim", "min7(b5)", "min7(b5) b9", "min11(b5 b9)", "min11(b5 b9) b13"}))
            return book.getChordScale (root, ChordScale::locrian);
        if (isOneOf (type, {"aug", "maj7(#5)", "maj7(#5) #9", "maj7(#5) #9 #11", "maj13(#5 #9 #11)"}))
            return book.getChordScale (root, ChordScale::lydianAugmentedSharp2);

        return -1;
    }

    int popCount (juce::uint16 bits) noexcept
    {
        int n = 0;

        // Each step clears the lowest set bit, so the loop runs once per set bit: 1011 takes three
        // rounds.
        for (; bits != 0; bits &= (juce::uint16) (bits - 1))
            ++n;

        return n;
    }
} // namespace

ExpressionTransform::ExpressionTransform (TransformerHost& hostToUse)
    : host (&hostToUse)
{
    rebuildPhraseBook();
}

ExpressionTransform::~ExpressionTransform() = default;

void ExpressionTransform::rebuildPhraseBook()
{
    // The live library's book is the same for every instance: the first builds it, the others
    // share it while any holds it. It reads only the live tables and the music database, which
    // outlive the hubs that hold the book.
    static std::mutex sharedLock;
    // Weak, so the cache itself keeps no book alive: when the last transform holding it goes, the
    // next call builds afresh.
    static std::weak_ptr<const ExpressionPhraseBook> shared;
    static juce::uint32 sharedGeneration = 0;

    std::shared_ptr<const ExpressionPhraseBook> live;
    {
        // Held through the build, so that two instances asking at once do not both build a book.
        const std::lock_guard<std::mutex> guard (sharedLock);
        // Read before the tables, so the stored number is never newer than the content the book
        // was built from.
        const auto generation = ExpressionTables::getLiveGeneration();
        live = shared.lock();
        // A book that is alive but of another generation is replaced only here; transforms already
        // holding it keep it in their own lists.
        if (live == nullptr || sharedGeneration != generation)
        {
            live = std::make_shared<const ExpressionPhraseBook> (ExpressionTables::get());
            shared = live;
            sharedGeneration = generation;
        }
    }
    use (std::move (live));
}

void ExpressionTransform::rebuildPhraseBook (const ExpressionTables& tables)
{
    // A book from tables passed in stays with this instance and never enters the shared cache.
    use (std::make_shared<const ExpressionPhraseBook> (tables));
}

void ExpressionTransform::use (std::shared_ptr<const ExpressionPhraseBook> fresh)
{
    // The pointer is taken before the move empties fresh. The release store pairs with the acquire
    // loads, so a reader that sees the new pointer also sees a fully built book.
    book.store (fresh.get(), std::memory_order_release);
    books.push_back (std::move (fresh));
}

//==============================================================================
double ExpressionTransform::getPhraseLength (int noteCount, const juce::Uuid& setUuid, int resolutionId) const noexcept
{
    const auto* b = book.load (std::memory_order_acquire);
    // The note count only tells an empty chord from a sounding one; it does not alter the length.
    const auto* phrase = b != nullptr && noteCount > 0 ? b->findPhrase (setUuid) : nullptr;

    if (phrase == nullptr || phrase->ticksPerBeat <= 0)
        return 0.0;

    // Integer division keeps whole beats: a last position of 1900 at 480 ticks per beat counts as
    // 3. With 960 host ticks and a resolution of 200 the length is 960 * 3 * 0.5 = 1440.
    const auto beats = phrase->lastPosition / phrase->ticksPerBeat;
    return (double) host->getTicksPerBeat() * beats * (100.0 / resolutionOf (resolutionId));
}

const Scale* ExpressionTransform::getSetReferenceScale (const juce::Uuid& setUuid) const noexcept
{
    const auto* b = book.load (std::memory_order_acquire);
    const auto* phrase = b != nullptr ? b->findPhrase (setUuid) : nullptr;
    const auto* entry = phrase != nullptr ? b->getScale (phrase->referenceScale) : nullptr;
    return entry != nullptr ? entry->scale : nullptr;
}

const Scale* ExpressionTransform::getPhraseScale (const EngineItem& item, int playMode, const ScaleId& scaleId,
                                                  bool melodyOrBass) const noexcept
{
    const auto* b = book.load (std::memory_order_acquire);

    if (b == nullptr)
        return nullptr;

    // Null here means that no scale was derived. The fallback to the set's reference scale happens
    // in playPhrase, so a caller wanting the scale that sounds must apply it too.
    const auto* entry = b->getScale (findPhraseScale (*b, item, playMode, scaleId, melodyOrBass));
    return entry != nullptr ? entry->scale : nullptr;
}

// Mode 2 takes the selected scale, mode 1 derives one from the chord name, and other modes give
// -1. The index returned is valid only in the book passed in.
int ExpressionTransform::findPhraseScale (const ExpressionPhraseBook& b, const EngineItem& item, int playMode,
                                          const ScaleId& scaleId, bool melodyOrBass) const noexcept
{
    if (playMode == 2)
        return b.findScale (scaleId);

    if (playMode != 1 || ! item.hasChordName())
        // Without a name the chord's scale would take an analysis, which the audio thread cannot
        // run: the caller falls back on the set's own scale.
        return -1;

    const auto* name = item.getChordName();
    const auto root = rootPitchClassOf (name);
    // The chord type starts after the first blank: "C#/Db min7" gives root 1 and type "min7". The
    // root parser stops at the slash, so the second spelling is not read.
    const auto* blank = std::strchr (name, ' ');

    if (root < 0 || blank == nullptr)
        return -1;

    if (! melodyOrBass)
        return chordScaleOf (b, root, blank + 1);

    // The mode that holds most of the chord, then most of the selected scale; among equals the
    // selected scale's own type, else the first.
    const auto* selected = b.getScale (b.findScale (scaleId));

    if (selected == nullptr)
        selected = b.getScale (b.getCMajorScale());

    const auto selectedMask = selected != nullptr ? selected->mask : (juce::uint16) 0;
    std::array<int, ExpressionPhraseBook::candidatesPerRoot> inChord{}, inSelected{};
    const auto& candidates = b.getModeCandidates (root);
    int mostInChord = -1, mostInSelected = -1;

    for (size_t c = 0; c < candidates.size(); ++c)
    {
        // Marks a candidate the database lacks; the later passes accept only counts of zero or
        // more, so it can never win.
        inChord[c] = -1;

        if (const auto* candidate = b.getScale (candidates[c]))
        {
            inChord[c] = 0;

            // Counts notes, not pitch classes, so a doubled note weighs twice. Bit n of a mask
            // stands for pitch class n.
            for (int i = 0; i < item.getNoteCount (true); ++i)
                if ((candidate->mask >> pitchClassOf (item[i].pitch)) & 1)
                    ++inChord[c];

            // The scale's pitches from its root up to the octave above.
            inSelected[c] = popCount (candidate->mask & selectedMask) + ((selectedMask >> candidate->root) & 1);
            mostInChord = std::max (mostInChord, inChord[c]);
        }
    }

    // Needs the final mostInChord, hence a pass of its own: a scale that fits the selection well
    // but holds fewer chord notes must not raise the bar.
    for (size_t c = 0; c < candidates.size(); ++c)
        if (inChord[c] == mostInChord && mostInChord >= 0)
            mostInSelected = std::max (mostInSelected, inSelected[c]);

    int bestIndex = -1;

    for (size_t c = 0; c < candidates.size(); ++c)
    {
        if (mostInChord < 0 || inChord[c] != mostInChord || inSelected[c] != mostInSelected)
            continue;

        // The candidate can be dereferenced unchecked, since an inChord of zero or more was only
        // given to scales that exist.
        const auto hasSelectedType =
            selected != nullptr && b.getScale (candidates[c])->typeIndex == selected->typeIndex;

        // The first tied candidate is taken and a later one replaces it only if it has the
        // selected type.
        if (bestIndex < 0 || hasSelectedType)
            bestIndex = candidates[c];
    }

    return bestIndex;
}

//==============================================================================
void ExpressionTransform::apply (const EngineItem& input, EngineItem& result,
                                 const TransformerParameters& parameters) const noexcept
{
    // Cleared before any early return, so an unknown set or empty input yields an empty result.
    // The input must therefore be a different object from result.
    result.clear();
    const auto* b = book.load (std::memory_order_acquire);
    const auto* phrase = b != nullptr ? b->findPhrase (parameters.expressionSetUuid) : nullptr;

    if (phrase == nullptr || input.isEmpty() || phrase->ticksPerBeat <= 0)
        return;

    const auto factor = (double) host->getTicksPerBeat() * (100.0 / resolutionOf (parameters.expressionResolutionId));
    // Converts phrase ticks to host ticks: with 960 host ticks, resolution 200 and 240 phrase
    // ticks per beat it is 480 / 240 = 2, so an event at 120 lands on 240.
    const auto timeScale = factor / phrase->ticksPerBeat;

    switch (phrase->folder)
    {
        case Folder::rhythms:
            playRhythm (*phrase, input, timeScale, true, result);
            break;
        case Folder::grooves:
            playGroove (*phrase, input, timeScale, result);
            break;
        case Folder::phrases:
        case Folder::bass:
        case Folder::melody:
            playPhrase (*b, *phrase, input, parameters, timeScale, result);
            break;
        case Folder::other:
            break;
    }
}

// An event's note index picks from the chord's distinct pitches, so the set supplies timing and
// velocity but no pitch. An octaveDiff of -1 leaves the chord where it is; 0 lifts it by an
// octave.
void ExpressionTransform::playRhythm (const Phrase& phrase, const EngineItem& item, double timeScale, bool extend,
                                      EngineItem& result) const noexcept
{
    std::array<int, 128> pitches{};
    const auto n = item.getDistinctPitches (pitches);
    const auto shift = (phrase.octaveDiff + 1) * 12;

    auto play = [&] (const ExpressionPhraseBook::Event& e, int noteIndex)
    {
        // Events naming a note the chord lacks are left out: a triad skips those with index 3. The
        // same check covers the copied indices below.
        if (! juce::isPositiveAndBelow (noteIndex, n))
            return;

        const auto pitch = pitches[(size_t) noteIndex];
        result.addNote (pitch + shift, phraseVelocity (e.velocity, velocityOfPitch (item, pitch)),
                        e.position * timeScale, e.duration * timeScale);
    };

    for (const auto& e : phrase.events)
        play (e, e.noteIndex);

    // Notes beyond the set's own repeat the rhythm of the notes its events name in turn, without
    // building the extended copy.
    const auto d = (int) phrase.notes.size();
    const auto numEvents = (int) phrase.events.size();

    // An empty event list must leave here, or j % numEvents would divide by zero.
    if (! extend || d == 0 || numEvents == 0)
        return;

    // With three set notes, a chord of seven and events naming 0, 1, 2 in order, the extra notes
    // 3, 4 and 5 copy 0, 1 and 2 in round 1, and note 6 copies 0 in round 2.
    for (int count = d, j = 0, round = 1; count < n; ++count)
    {
        const auto named = phrase.events[(size_t) (j % numEvents)].noteIndex;
        const auto copyIndex = named + d * round;

        for (const auto& e : phrase.events)
            if (e.noteIndex == named)
                play (e, copyIndex);

        if (++j == d)
        {
            j = 0;
            ++round;
        }
    }
}

void ExpressionTransform::playGroove (const Phrase& phrase, const EngineItem& item, double timeScale,
                                      EngineItem& result) const noexcept
{
    // The set's layout: one voice per pitch class, in order of first appearance, holding the octave
    // offsets of its notes.
    constexpr int maxOffsets = 32;
    std::array<std::array<int, maxOffsets>, 12> offsets{};
    std::array<int, 12> offsetCount{}, voicePitchClass{};
    int numVoices = 0;

    if (phrase.notes.empty())
        return;

    const auto first = phrase.notes.front();

    for (auto note : phrase.notes)
    {
        int v = 0;

        while (v < numVoices && voicePitchClass[(size_t) v] != pitchClassOf (note))
            ++v;

        if (v == numVoices)
            voicePitchClass[(size_t) numVoices++] = pitchClassOf (note);

        // Offsets are whole octaves from the set's first note: 48, 55, 60, 64 give voice C the
        // offsets 0 and 1, voice G 0 and voice E 1. Notes past the cap are skipped to stay inside
        // the array.
        if (offsetCount[(size_t) v] < maxOffsets)
            offsets[(size_t) v][(size_t) offsetCount[(size_t) v]++] = (note - first) / 12;
    }

    std::array<int, 12> p{};
    const auto n = onePitchPerClass (item, p);
    // Only the first n entries are sorted, as the rest are unused zeros that would come to the
    // front.
    std::sort (p.begin(), p.begin() + n);

    // Must precede the folding, which divides by n.
    if (n == 0)
        return;

    // Voices beyond the chord's pitch classes fold into the voice v mod n, above or below it.
    for (int v = n; v < numVoices; ++v)
    {
        auto& target = offsets[(size_t) (v % n)];
        auto& count = offsetCount[(size_t) (v % n)];

        for (int i = 0; i < offsetCount[(size_t) v] && count < maxOffsets; ++i)
        {
            if (count == 0)
                continue;

            // Each note of a surplus voice adds one octave to its target: a fourth voice with one
            // note, folded into a first voice holding {0} on a three-class chord, makes it {0, 1}.
            // Above offset 8 the addition goes below the first offset instead, down to -2.
            if (target[(size_t) count - 1] + 1 <= 8)
                target[(size_t) count] = target[(size_t) count - 1] + 1, ++count;
            else if (target[0] - 1 >= -2)
                target[(size_t) count] = target[0] - 1, ++count;
        }
    }

    // A chord with more pitch classes than the set has voices uses only its lowest ones.
    numVoices = std::min (numVoices, n);
    const auto base = p[0] / 12;
    const auto velocity = item.getAverageVelocity();
    auto raised = 0;

    workItem.clear();

    for (int v = 0; v < numVoices; ++v)
    {
        // Pitches are rebuilt from pitch classes, so once the chord crosses a C the later voices
        // need an octave more. For 64, 67, 72 the base is 60: E gives 64, G 67, and C would fall
        // to 60 without the 12.
        if (v > 0 && raised == 0 && pitchClassOf (p[(size_t) v]) < pitchClassOf (p[0]))
            raised = 12;

        for (int i = 0; i < offsetCount[(size_t) v]; ++i)
            workItem.addNote (base * 12 + pitchClassOf (p[(size_t) v]) + offsets[(size_t) v][(size_t) i] * 12 + raised,
                              velocity);
    }

    // No extension here: the voicing already follows the set's layout.
    playRhythm (phrase, workItem, timeScale, false, result);
}

// Moves the set's notes into the target scale, shifts them near the chord, and lets the events
// pick from that table. The chord itself decides the scale, the register, the velocities and which
// notes may sound.
void ExpressionTransform::playPhrase (const ExpressionPhraseBook& b, const Phrase& phrase, const EngineItem& item,
                                      const TransformerParameters& parameters, double timeScale,
                                      EngineItem& result) const noexcept
{
    std::array<int, 128> pitches{};
    workItem = item;

    // A single note sounds as a fifth.
    if (item.getDistinctPitches (pitches) == 1)
    {
        // Read from item rather than workItem, so adding a note cannot disturb the reference. A
        // pitch above 120 gets no fifth, as it would leave the MIDI range.
        const auto& note = item[0];

        if (note.pitch + 7 < 128)
            workItem.addNote (note.pitch + 7, note.velocity, note.getStart(), note.getDuration());
    }

    const auto reference = phrase.referenceScale;

    // Without a reference scale there are no degrees to carry over, so the phrase stays silent
    // even if a target could be found.
    if (b.getScale (reference) == nullptr)
        return;

    const auto melodyOrBass = phrase.folder == Folder::melody || phrase.folder == Folder::bass;
    const auto playMode = parameters.expressionPhrasePlayMode;
    auto target = findPhraseScale (b, workItem, playMode, parameters.selectedScale, melodyOrBass);

    if (b.getScale (target) == nullptr)
        target = reference;

    // The set's notes carried into the phrase scale, ascending, without repeats.
    std::array<int, 128> w{};
    int wCount = 0;

    for (auto note : phrase.notes)
    {
        const auto moved = b.moveToScale (note, reference, target, true);

        if (moved != ExpressionPhraseBook::dropped && wCount < (int) w.size())
            w[(size_t) wCount++] = moved;
    }

    // Sorting comes first because std::unique removes only neighbouring repeats. From here an
    // index means the nth lowest remaining pitch, no longer the nth note of the set.
    std::sort (w.begin(), w.begin() + wCount);
    wCount = (int) (std::unique (w.begin(), w.begin() + wCount) - w.begin());

    const auto* targetScale = b.getScale (target);
    const auto f = playMode == 2 ? targetScale->root + 48 : item.getMidiNoteAt (0).pitch;
    // Puts the lowest pitch at or less than an octave below f: 60 against 50 gives 0, 45 against
    // 48 gives -1. Integer division would round the latter to 0 and start above the chord.
    auto octave = wCount > 0 && f >= 0 ? (int) std::floor ((f - w[0]) / 12.0) : 0;

    // The default of 2 is neutral; 3 plays an octave higher.
    if (playMode == 2)
        octave += playbackOctave.load (std::memory_order_relaxed) - 2;

    // The tritone above the selected scale's root is taken from the selected scale itself.
    const auto selected = b.findScale (parameters.selectedScale);
    const auto tritoneScale = b.getScale (selected) != nullptr ? selected : target;
    const auto tritone = (b.getScale (tritoneScale)->root + 6) % 12;
    int kept = 0;

    for (int k = 0; k < wCount; ++k)
    {
        auto pitch = w[(size_t) k];

        if (pitchClassOf (pitch) == tritone)
            pitch = b.moveToScale (pitch, target, tritoneScale, true);

        // Compacts in place: kept never passes k, so no unread entry is overwritten.
        if (pitch != ExpressionPhraseBook::dropped)
            w[(size_t) kept++] = pitch;
    }

    const auto tableSize = std::min ((int) phrase.notes.size(), kept);
    std::array<int, 128> table{};

    for (int k = 0; k < tableSize; ++k)
        table[(size_t) k] = octave * 12 + w[(size_t) k];

    const auto style = parameters.expressionPhrasePlayStyle;
    auto shift = 0;

    if (phrase.folder == Folder::bass)
    {
        const auto* selectedEntry = b.getScale (selected);
        // Roots C to E stay, while F and above, or an unknown selected scale, drop an octave.
        shift = selectedEntry != nullptr && selectedEntry->root < 5 ? 0 : -12;
    }

    if (phrase.folder == Folder::melody)
        shift += 12;

    // Adds to the folder's shift: a melody in style 1 goes up 24, a bass that was lowered returns
    // to 0.
    if (style == 1 || style == 4)
        shift += 12;

    const auto distinct = workItem.getDistinctPitches (pitches);
    std::array<int, 12> classes{};
    const auto numClasses = onePitchPerClass (workItem, classes);

    for (const auto& e : phrase.events)
    {
        if (! juce::isPositiveAndBelow (e.noteIndex, tableSize))
            continue;

        const auto pitch = table[(size_t) e.noteIndex];
        const auto pc = pitchClassOf (pitch);
        // Chords of three or more pitch classes let the whole table sound. With two classes only
        // the pitch classes of the first two table entries pass, with one only that of the first.
        const auto sounds = numClasses > 2 || pc == pitchClassOf (table[0]) ||
                            (numClasses == 2 && tableSize > 1 && pc == pitchClassOf (table[1]));

        if (! sounds || distinct == 0)
            continue;

        // Chord notes lend their velocity in rotation: event index 4 on three distinct pitches
        // uses pitch 1. The check above keeps distinct from being zero here.
        const auto noteVelocity = velocityOfPitch (workItem, pitches[(size_t) (e.noteIndex % distinct)]);
        result.addNote (pitch + phrase.octaveDiff * 12 + shift, phraseVelocity (e.velocity, noteVelocity),
                        e.position * timeScale, e.duration * timeScale);
    }

    // These styles also hold the chord under the phrase for its whole length.
    if (phrase.folder != Folder::bass && (style == 1 || style == 2))
    {
        const auto length =
            getPhraseLength (item.getNoteCount (true), parameters.expressionSetUuid, parameters.expressionResolutionId);
        std::array<bool, 128> played{};

        // Collected before any held note is added, so it marks only what the phrase itself plays.
        for (int j = 0; j < result.getNoteCount (true); ++j)
            played[(size_t) result[j].pitch] = true;

        // Goes through the original item, so the fifth added to a single note is not held. Held
        // notes keep their own velocity.
        for (int i = 0; i < item.getNoteCount (true); ++i)
            if (! played[(size_t) item[i].pitch])
                result.addNote (item[i].pitch, item[i].velocity, 0.0, length);
    }

    result.clearProperties();
}

} // namespace harvex
