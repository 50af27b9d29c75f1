/*
 * Writes the values of a received XML element into the instance's state, one attribute at a time,
 * and counts what was taken and what was refused. apply() walks the groups of the message and
 * hands each record element to applyRecord(), which picks the state record by tag name. From there
 * the property macros call applyProperty() for each property of that record, and the read()
 * overload for the property's type decides whether the text is acceptable. A refused value leaves
 * its property as it was and does not stop the rest, so a message can be applied in part.
 */
#include "sync/SyncStateApplier.h"

#include "core/state/BrowserPage.h"
#include "core/state/HarvexState.h"
#include "progression/ProgressionModel.h"
#include "theory/ScaleLookups.h"

#include <cmath>
#include <map>

namespace harvex
{

namespace
{
    // Both ends are allowed values.
    struct Range
    {
        double min, max;
    };

    // The numeric properties a peer may set, with the values they may take. A number that is not
    // listed here is not taken from a peer.
    const std::map<juce::String, Range>& numericRanges()
    {
        // Keys are the record name, a dot and the property name, exactly as HARVEX_SYNC_APPLY
        // builds them; a key spelled otherwise is not found, and its number is refused.
        static const std::map<juce::String, Range> ranges{
            {"AudioState.playbackSoundId", {0, 16383}},
            {"TriggerState.scaleLockMode", {0, 16}},
            {"TriggerState.mappedOctave", {-2, 8}},
            {"TriggerState.outputMIDIChannel", {1, 16}},
            {"TriggerState.playbackSpeedFactor", {0.5, 16}},
            {"TriggerState.quantizeMode", {0, 16}},
            {"TriggerState.sustainPedalBehaviour", {0, 16}},
            {"TriggerState.groupPlaybackBehaviour", {0, 16}},
            {"ArpState.arpPatternId", {0, 1000}},
            {"ArpState.arpNoteDurationPercentage", {1, 1000}},
            {"ArpState.arpTimingId", {0, 1000}},
            {"ArpState.arpOctaveRange", {1, 8}},
            {"StrumState.strumProfileId", {0, 1000}},
            {"StrumState.strumDirectionId", {0, 16}},
            {"ExpressionState.expressionResolutionId", {0, 10000}},
            {"ExpressionState.expressionPhrasePlayStyle", {0, 16}},
            {"ExpressionState.expressionPhrasePlayMode", {0, 16}},
            {"VoicingState.voicingProfileId", {0, 1000}},
            {"VoicingState.lowestNote", {0, 127}},
            {"VoicingState.highestNote", {0, 127}},
            {"HumanizeState.humanizeProfileId", {0, 16100}},
        };
        return ranges;
    }

    // A longer list is refused as a whole, not cut short.
    constexpr int maxListedNotes = 128;

    // Checks the form of the text before converting it, because getDoubleValue alone would also
    // accept text with trailing characters. After an optional minus the first character must be a
    // digit, so ".5" and "--1" fail, and an integral number may hold digits only, so "3.0" fails
    // too. For mappedOctave, "-2" passes as the lower bound and "-3" is refused. A null range
    // refuses the number. On a false return out may already hold the rejected value, so callers
    // pass a local.
    bool readNumber (const juce::String& text, const Range* range, bool integral, double& out)
    {
        if (range == nullptr || text.isEmpty() || text.length() > 24)
            return false;

        const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        if (digits.isEmpty() || ! digits.containsOnly (integral ? "0123456789" : "0123456789.eE+-") ||
            ! juce::CharacterFunctions::isDigit (digits[0]))
            return false;

        out = text.getDoubleValue();
        return std::isfinite (out) && out >= range->min && out <= range->max;
    }

    // The match is exact and case-sensitive, so "True" or "yes" is refused. The range is ignored
    // here, and booleans need no row in numericRanges().
    bool read (const juce::String& text, const Range*, bool& out)
    {
        if (text == "1" || text == "true")
            out = true;
        else if (text == "0" || text == "false")
            out = false;
        else
            return false;
        return true;
    }

    bool read (const juce::String& text, const Range* range, int& out)
    {
        double value = 0;

        if (! readNumber (text, range, true, value))
            return false;

        // The cast loses nothing: the text held digits only, and the ranges lie well within int.
        out = (int) value;
        return true;
    }

    // Fractions and exponents are allowed: for playbackSpeedFactor "5e-1" gives 0.5, the lowest
    // value it may take.
    bool read (const juce::String& text, const Range* range, float& out)
    {
        double value = 0;

        if (! readNumber (text, range, false, value))
            return false;

        out = (float) value;
        return true;
    }

    // Takes the undashed form only, 32 hexadecimal digits; empty text is refused, unlike for lists
    // and scale ids.
    bool read (const juce::String& text, const Range*, juce::Uuid& out)
    {
        if (text.length() != 32 || ! text.containsOnly ("0123456789abcdefABCDEF"))
            return false;

        out = juce::VariantConverter<juce::Uuid>::fromVar (text);
        return true;
    }

    // Reads notes joined by hyphens: "60-64-67" gives 60, 64 and 67, and empty text is a valid
    // empty list. As the hyphen separates, a negative number cannot be written: "-60" starts with
    // an empty part and is refused.
    bool read (const juce::String& text, const Range*, IntList& out)
    {
        if (text.isEmpty())
        {
            out = IntList{};
            return true;
        }

        const auto parts = juce::StringArray::fromTokens (text, "-", {});

        if (parts.size() > maxListedNotes)
            return false;

        IntList list;

        for (const auto& part : parts)
        {
            // At most three digits are let through before the conversion, so getIntValue cannot
            // overflow. One bad part refuses the list, and out stays untouched because the notes
            // are gathered in a local.
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 127)
                return false;
            list.values.add (part.getIntValue());
        }

        out = list;
        return true;
    }

    // Not taken from a peer: the last played item is the receiver's own.
    bool read (const juce::String&, const Range*, OptionalPlayableItem&)
    {
        // The overload must exist for applyProperty to compile with this type; an attribute of
        // this kind that is present counts as refused.
        return false;
    }

    // A scale id is two halves of 32 characters with a comma between them at index 32, which makes
    // 65. Empty text yields a default ScaleId without a lookup. Any other id must also belong to a
    // scale that getScaleById finds; when it does not, out already holds that id, so it may be
    // used only after a true return.
    bool readScaleId (const juce::String& text, ScaleId& out)
    {
        if (text.isEmpty())
        {
            out = ScaleId{};
            return true;
        }

        if (text.length() != 65 || text[32] != ',' ||
            ! text.removeCharacters (",").containsOnly ("0123456789abcdefABCDEF"))
            return false;

        out = ScaleId::fromVar (text);
        return getScaleById (out) != nullptr;
    }

    // An attribute that is absent counts neither as applied nor as refused, and its property keeps
    // its value. The text is parsed into a local first, so the cached value is assigned only after
    // a successful read.
    template <typename T>
    void applyProperty (const juce::XmlElement& element, juce::CachedValue<T>& value, const juce::String& key,
                        SyncStateApplier::Result& result)
    {
        const auto name = value.getPropertyID().toString();

        if (! element.hasAttribute (name))
            return;

        const auto found = numericRanges().find (key);
        T parsed{};

        if (read (element.getStringAttribute (name), found != numericRanges().end() ? &found->second : nullptr, parsed))
        {
            value = parsed;
            ++result.applied;
        }
        else
        {
            ++result.refused;
        }
    }

    // Has no general body: HARVEX_SYNC_RECORD below supplies one specialisation per record. Each
    // adds the names of all its properties to names, whether or not the element carries them.
    template <typename Record>
    void applyProperties (const juce::XmlElement& element, Record& record, const char* recordName,
                          juce::StringArray& names, SyncStateApplier::Result& result);

// Expands to the steps for one property. For arpOctaveRange in ArpState it adds "arpOctaveRange"
// to names and looks up the range under "ArpState.arpOctaveRange". The other macro arguments are
// not used.
#define HARVEX_SYNC_APPLY(Type, name, defaultValue, isSetting)                                                         \
    names.add (#name);                                                                                                 \
    applyProperty (element, record.name, juce::String (recordName) + "." #name, result);
// The body comes from the record's own property list, so a property added there is taken from
// peers without a change here, except that a number is refused until numericRanges() has a row for
// it.
#define HARVEX_SYNC_RECORD(Record)                                                                                     \
    template <>                                                                                                        \
    void applyProperties (const juce::XmlElement& element, Record& record, const char* recordName,                     \
                          juce::StringArray& names, SyncStateApplier::Result& result)                                  \
    {                                                                                                                  \
        HARVEX_STATE_PROPERTIES_##Record (HARVEX_SYNC_APPLY)                                                           \
    }

    // A further record needs a line here and a branch in applyRecord(), and also a name in
    // articulationRecords() if it travels in the articulation group.
    HARVEX_SYNC_RECORD (AudioState)
    HARVEX_SYNC_RECORD (TriggerState)
    HARVEX_SYNC_RECORD (ArpState)
    HARVEX_SYNC_RECORD (StrumState)
    HARVEX_SYNC_RECORD (ExpressionState)
    HARVEX_SYNC_RECORD (VoicingState)
    HARVEX_SYNC_RECORD (HumanizeState)
#undef HARVEX_SYNC_RECORD
#undef HARVEX_SYNC_APPLY

    void countUnknownAttributes (const juce::XmlElement& element, const juce::StringArray& known,
                                 SyncStateApplier::Result& result)
    {
        // Counts only names the record does not have. A known attribute with a bad value was
        // already counted by applyProperty, so none is counted twice.
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (! known.contains (element.getAttributeName (i)))
                ++result.refused;
    }

    // The order matters: applyProperties fills names, and countUnknownAttributes compares against
    // them. A TriggerState with mappedOctave="3", outputMIDIChannel="17", an unknown attribute and
    // one child element gives 1 applied and 3 refused.
    template <typename Record>
    void applyRecordOf (const juce::XmlElement& element, Record& record, const char* recordName,
                        SyncStateApplier::Result& result)
    {
        juce::StringArray names;
        applyProperties (element, record, recordName, names, result);
        countUnknownAttributes (element, names, result);
        result.refused += element.getNumChildElements();
    }

    // Returns the first match, or nullptr when there is none; later children of the same name are
    // neither applied nor counted.
    const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildIterator())
            if (child->hasTagName (name))
                return child;
        return nullptr;
    }
} // namespace

// The names serve as child tags to look for in apply() and as the tags that applyRecord()
// dispatches on, so both must agree.
const juce::StringArray& SyncStateApplier::articulationRecords()
{
    static const juce::StringArray names{"TriggerState",    "ArpState",     "StrumState",
                                         "ExpressionState", "VoicingState", "HumanizeState"};
    return names;
}

// A tag that matches no branch counts as one refusal, whatever the element contains.
SyncStateApplier::Result SyncStateApplier::applyRecord (const juce::XmlElement& e, HarvexState& state)
{
    Result result;

    if (e.hasTagName (stateTreeTypes::AudioState))
        applyRecordOf (e, state.audioState, stateTreeTypes::AudioState, result);
    else if (e.hasTagName (stateTreeTypes::TriggerState))
        applyRecordOf (e, state.triggerState, stateTreeTypes::TriggerState, result);
    else if (e.hasTagName (stateTreeTypes::ArpState))
        applyRecordOf (e, state.arpState, stateTreeTypes::ArpState, result);
    else if (e.hasTagName (stateTreeTypes::StrumState))
        applyRecordOf (e, state.strumState, stateTreeTypes::StrumState, result);
    else if (e.hasTagName (stateTreeTypes::ExpressionState))
        applyRecordOf (e, state.expressionState, stateTreeTypes::ExpressionState, result);
    else if (e.hasTagName (stateTreeTypes::VoicingState))
        applyRecordOf (e, state.voicingState, stateTreeTypes::VoicingState, result);
    else if (e.hasTagName (stateTreeTypes::HumanizeState))
        applyRecordOf (e, state.humanizeState, stateTreeTypes::HumanizeState, result);
    else if (e.hasTagName (stateTreeTypes::DisplayState))
    {
        // Of DisplayState only the selected scale is looked at; its other attributes and children
        // are passed over without being counted.
        const auto name = state.displayState.selectedScale.getPropertyID().toString();
        ScaleId id;

        if (e.hasAttribute (name) && readScaleId (e.getStringAttribute (name), id))
        {
            // The scale is stored before the page is switched, so the new scale is already in
            // place when the page changes.
            state.displayState.selectedScale = id;
            ++result.applied;

            // The detection page gives way to the scales page, unless the scale explorer is open.
            if (BrowserPages::selected (state) == BrowserPage::detect && ! state.scaleExplorerState.isOpen.get())
            {
                state.browserState.chordSetUUID = juce::Uuid::null();
                BrowserPages::select (state, BrowserPage::scales);
                result.scalesPageOpened = true;
            }
        }
        else
        {
            // A scale that is present but unreadable or unknown is one refusal; an absent one is
            // none.
            result.refused += e.hasAttribute (name) ? 1 : 0;
        }
    }
    else
        ++result.refused;

    return result;
}

// Groups are applied in the order the message holds them, and nothing is rolled back when a later
// one is refused.
SyncStateApplier::Result SyncStateApplier::apply (const juce::XmlElement& sync, HarvexState& state,
                                                  ProgressionModel& progression)
{
    Result result;
    // Sums the counts and keeps the flag once it is set, so a later group cannot clear it.
    const auto add = [&result] (const Result& r)
    {
        result.applied += r.applied;
        result.refused += r.refused;
        result.scalesPageOpened = result.scalesPageOpened || r.scalesPageOpened;
    };

    for (auto* group : sync.getChildIterator())
    {
        if (group->hasTagName ("ProgressionContent"))
        {
            // The whole progression counts as one applied item, however many chords it holds.
            progression.initFromXml (*group);
            ++result.applied;
        }
        else if (group->hasTagName (stateTreeTypes::AudioState))
        {
            add (applyRecord (*group, state));
        }
        else if (group->hasTagName ("SELECTEDSCALE"))
        {
            if (const auto* display = firstChildNamed (*group, stateTreeTypes::DisplayState))
                add (applyRecord (*display, state));
        }
        else if (group->hasTagName ("ARTICULATION"))
        {
            // Looks the records up by name instead of walking the children, so each is applied at
            // most once and in a fixed order, whatever order the peer wrote them in. A missing
            // record leaves the state's own untouched.
            for (const auto& name : articulationRecords())
                if (const auto* record = firstChildNamed (*group, name))
                    add (applyRecord (*record, state));
        }
        else if (! group->hasTagName ("META"))
        {
            // META is passed over without being counted; any other unknown group adds one refusal.
            ++result.refused;
        }
    }

    return result;
}

} // namespace harvex
