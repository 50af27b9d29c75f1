/*
 * Holds one progression slot and publishes its chord and settings as immutable snapshots. Writes
 * to the tree or the chord lead to publish, at once or at the end of the outermost ScopedBatch; it
 * parses the tree, swaps the content pointer under a spin lock and retires the old snapshot. The
 * getters work from read(), so they never touch the tree. Batch state and the retired list have no
 * lock and belong to the message thread.
 */
#include "progression/PSlot.h"

#include <algorithm>

namespace
{
// Longer than a reader on the audio thread keeps a copy of a slot's content or chord.
constexpr juce::uint32 readerCopyGraceMs = 1000;
} // namespace

namespace harvex
{

namespace slotIds
{
    const juce::Identifier progressionSlot{"ProgressionSlot"};

// The text of each identifier is the property's own name, so renaming an entry in the list also
// changes the key under which trees hold it.
#define HARVEX_SLOT_ID_DEFINITION(name, kind, value) const juce::Identifier name{#name};
    HARVEX_SLOT_PROPERTIES (HARVEX_SLOT_ID_DEFINITION)
#undef HARVEX_SLOT_ID_DEFINITION
} // namespace slotIds

namespace
{
    // Splits at the first comma only: "a,b" gives "a" and "b", while "a,b,c" gives "a" and "b,c".
    // Text without a comma becomes the first part, with the second left empty.
    ScaleId scaleIdFromText (const juce::String& text)
    {
        if (! text.containsChar (','))
            return makeScaleId (text, {});

        return makeScaleId (text.upToFirstOccurrenceOf (",", false, false),
                            text.fromFirstOccurrenceOf (",", false, false));
    }
} // namespace

//==============================================================================
PSlot::Settings PSlot::Settings::fromTree (const juce::ValueTree& tree)
{
    // A missing property yields a void var, which converts to 0 here and to empty text below.
    const auto number = [&tree] (const juce::Identifier& id) { return static_cast<int> (tree[id]); };
    const auto text = [&tree] (const juce::Identifier& id) { return tree[id].toString(); };

    Settings s;
    s.octave = number (slotIds::octave);
    s.inversion = number (slotIds::inversion);
    s.semitoneDelta = number (slotIds::semitoneDelta);
    s.durationCoefficient = static_cast<double> (tree[slotIds::durationCoefficient]);
    s.repeat = number (slotIds::repeat);
    // The missing case names Uuid::null() because a default-constructed juce::Uuid is a random
    // one.
    s.expressionSetUuid = tree.hasProperty (slotIds::expressionSetUuid) ? juce::Uuid (text (slotIds::expressionSetUuid))
                                                                        : juce::Uuid::null();
    s.expressionResolutionId = number (slotIds::expressionResolutionId);
    s.expressionPhrasePlayStyle = number (slotIds::expressionPhrasePlayStyle);
    s.expressionPhrasePlayMode = number (slotIds::expressionPhrasePlayMode);
    s.expressionScaleId = scaleIdFromText (text (slotIds::expressionScaleId));
    s.arpTiming = number (slotIds::arpTiming);
    s.arpPatternId = number (slotIds::arpPatternId);
    s.arpNoteLength = number (slotIds::arpNoteLength);
    s.arpOctaveRange = number (slotIds::arpOctaveRange);
    s.strummingProfileId = number (slotIds::strummingProfileId);
    s.strummingDirectionId = number (slotIds::strummingDirectionId);
    s.playbackPerformanceMode = number (slotIds::playbackPerformanceMode);
    s.groupId = number (slotIds::groupId);
    s.groupPlaybackBehaviour = number (slotIds::groupPlaybackBehaviour);
    return s;
}

//==============================================================================
PSlot::PSlot (int slotIndex, int tabIndex)
    : slotIdx (slotIndex)
    , tabIdx (tabIndex)
    , state (slotIds::progressionSlot)
{
// The property list supplies the identifiers and these starting values, but fromTree and Settings
// name each setting by hand, so a new property has to be added there as well.
#define HARVEX_SLOT_NEW_VALUE(name, kind, value) state.setProperty (slotIds::name, value, nullptr);
    HARVEX_SLOT_PROPERTIES (HARVEX_SLOT_NEW_VALUE)
#undef HARVEX_SLOT_NEW_VALUE

    publish();
    // Listening starts after the starting values are written, so they cause one publish instead of
    // one each. That first publish also gives read() a content to return, which the getters
    // dereference without a check.
    state.addListener (this);
}

PSlot::~PSlot()
{
    // getState hands out handles to the same tree, and one of them may outlive the slot; the tree
    // must not call a destroyed listener.
    state.removeListener (this);
}

//==============================================================================
std::shared_ptr<const PSlot::Content> PSlot::read() const
{
    const juce::SpinLock::ScopedLockType sl (contentLock);
    return content;
}

ChordPtr PSlot::getChord() const
{
    return read()->chord;
}

// Each getter takes its own snapshot, so two calls in a row may straddle a publish. A caller that
// needs values that belong together should keep the result of one read().
int PSlot::getOctave() const
{
    return read()->settings.octave;
}

int PSlot::getInversion() const
{
    return read()->settings.inversion;
}

int PSlot::getSemitoneDelta() const
{
    return read()->settings.semitoneDelta;
}

bool PSlot::isEmpty() const
{
    return getChord() == nullptr;
}

bool PSlot::isRest() const
{
    // One copy serves both the null test and the call, so a chord replaced in between does no
    // harm. A rest has a chord and therefore does not count as empty.
    const auto c = getChord();
    return c != nullptr && c->isRest();
}

//==============================================================================
void PSlot::setChord (ChordPtr newChord)
{
    chord = std::move (newChord);

    // Inside a batch the new chord stays private to the slot, and readers go on seeing the old
    // content until the batch ends.
    if (batchDepth > 0)
        changedInBatch = true;
    else
        publish();
}

void PSlot::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    if (batchDepth > 0)
        changedInBatch = true;
    else
        publish();
}

void PSlot::publish()
{
    // Parsing and allocation happen before the lock, which then covers two pointer moves. The old
    // content leaves through replaced, so it is not freed while the lock is held.
    auto next = std::make_shared<const Content> (Content{chord, Settings::fromTree (state)});
    std::shared_ptr<const Content> replaced;

    {
        const juce::SpinLock::ScopedLockType sl (contentLock);
        replaced = std::move (content);
        content = std::move (next);
    }

    // The first publish, from the constructor, has nothing to retire.
    if (replaced != nullptr)
        retired.emplace_back (std::move (replaced), juce::Time::getMillisecondCounter());
    releaseRetired();
}

void PSlot::releaseRetired()
{
    // A retired content is out of reach of new readers. It goes here, on the message thread, once
    // the slot holds its only reference and its chord will not die with a reader: nobody else
    // holds it, the current content does, or it was replaced longer ago than a reader keeps a copy.
    const auto now = juce::Time::getMillisecondCounter();
    // Reading content without the lock is fine here, as only the message thread replaces it.
    const auto current = content != nullptr ? content->chord : nullptr;
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [&current, now] (const auto& entry)
                                   {
                                       const auto& c = entry.first;
                                       // The unsigned difference stays right when the millisecond
                                       // counter wraps: replaced at 4294967290 and checked at
                                       // 1000, the age is 1006. Two retired contents with the same
                                       // chord keep its count above 1, so they wait for the age
                                       // test unless the chord is still current. The check runs
                                       // only on a publish, so entries can stay longer than the
                                       // grace time.
                                       return c.use_count() == 1 &&
                                              (c->chord == nullptr || c->chord == current ||
                                               c->chord.use_count() == 1 || now - entry.second > readerCopyGraceMs);
                                   }),
                   retired.end());
}

//==============================================================================
PSlot::ScopedBatch::ScopedBatch (PSlot& s)
    : slot (s)
{
    ++slot.batchDepth;
}

PSlot::ScopedBatch::~ScopedBatch()
{
    // The flag is cleared only when the depth reaches 0. With two nested batches the inner one
    // goes from 2 to 1 and leaves it set, and the outer one publishes once; a batch without
    // changes publishes nothing.
    if (--slot.batchDepth == 0 && std::exchange (slot.changedInBatch, false))
        slot.publish();
}

} // namespace harvex
