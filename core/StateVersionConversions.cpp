/*
 * Upgrades a saved state element step by step. convertToCurrentVersion reads the version from the
 * InfoState child, runs the conversions it calls for from oldest to newest, and stamps the current
 * version at the end. Between steps the new version is written into the element and read again, so
 * the later tests treat it like a state saved by that version. The conversions change attributes
 * only and neither add nor remove child elements, so the loops over children stay valid meanwhile.
 */
#include "core/StateVersionConversions.h"

#include "core/state/StateValueConverters.h"

#include <HarvexData.h>

#include <limits>

namespace harvex
{

namespace
{
    const char* const infoStateTag = "InfoState";
    const char* const versionAttribute = "versionNumber";

    bool isStateElement (const juce::XmlElement& element)
    {
        return element.getTagName().equalsIgnoreCase ("HarvexState");
    }

    // An InfoState without the attribute gives an empty text, which matches none of the version
    // tests, so such a state is stamped as current without a conversion.
    juce::String readVersion (const juce::XmlElement& stateElement)
    {
        for (auto* child : stateElement.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (infoStateTag))
                return child->getStringAttribute (versionAttribute);

        return {};
    }

    // A missing attribute counts as profile 1, while one that is present but has no digits reads
    // as 0.
    int readNumber (const juce::XmlElement& element, const char* attribute)
    {
        return element.hasAttribute (attribute)
                   ? StateVersionConversions::parseLeadingInt (element.getStringAttribute (attribute))
                   : 1;
    }

    // A profile number that the table lacks gives the text of the null uuid instead of stopping
    // the conversion.
    juce::String uuidText (const std::map<int, juce::Uuid>& table, int profile)
    {
        const auto found = table.find (profile);
        const auto uuid = found != table.end() ? found->second : juce::Uuid::null();
        return juce::VariantConverter<juce::Uuid>::toVar (uuid).toString();
    }

    // Calls fn for the slots that lie directly under a ProgressionPattern, itself a direct child
    // of content. These tags must match exactly, unlike the InfoState tag in readVersion.
    template <typename Fn>
    void forEachSlot (juce::XmlElement& content, Fn&& fn)
    {
        for (auto* pattern : content.getChildIterator())
            if (pattern->getTagName() == "ProgressionPattern")
                for (auto* slot : pattern->getChildIterator())
                    if (slot->getTagName() == "ProgressionSlot")
                        fn (*slot);
    }
} // namespace

const juce::String& StateVersionConversions::currentVersion()
{
    static const juce::String version ("2.2.0");
    return version;
}

bool StateVersionConversions::hasInfoRecord (const juce::XmlElement& stateElement)
{
    // getChildByName would ignore the case.
    for (auto* child : stateElement.getChildIterator())
        if (child->getTagName() == infoStateTag)
            return true;

    return false;
}

void StateVersionConversions::convertToCurrentVersion (juce::XmlElement& stateElement)
{
    if (! isStateElement (stateElement) || ! hasInfoRecord (stateElement))
        return;

    auto version = readVersion (stateElement);

    // A state of 2.0.3 passes through the whole chain: its profiles are converted and it becomes
    // 2.1.0 here, it is raised to 2.1.1 further down, and the last step then adds the grouping.
    if (version.startsWith ("2.0") || version.startsWith ("2.1.0a"))
    {
        convertState20To210 (stateElement);
        setInfoStateVersion (stateElement, "2.1.0");
        version = readVersion (stateElement);
    }

    // Versions starting with 2.1.0b skip the profile conversion and are only relabelled, which
    // lets them pass the exact comparison with 2.1.0 that follows.
    if (version.startsWith ("2.1.0b"))
    {
        setInfoStateVersion (stateElement, "2.1.0");
        version = readVersion (stateElement);
    }

    if (version == "2.1.0")
    {
        setInfoStateVersion (stateElement, "2.1.1");
        version = readVersion (stateElement);
    }

    // 2.2.0a8 itself is still converted, because it does not sort after itself; 2.2.0a9 is not. A
    // plain 2.2.0 lacks the "a" and skips this step as well.
    if (version.startsWith ("2.1") || (version.startsWith ("2.2.0a") && ! sortsAfter (version, "2.2.0a8")))
        convertState21To220 (stateElement);

    setInfoStateVersion (stateElement, currentVersion());
}

void StateVersionConversions::setInfoStateVersion (juce::XmlElement& stateElement, const juce::String& version)
{
    for (auto* child : stateElement.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (infoStateTag))
        {
            child->setAttribute (versionAttribute, version);
            return;
        }
    }
}

void StateVersionConversions::convertState20To210 (juce::XmlElement& stateElement)
{
    if (! isStateElement (stateElement))
        return;

    // Fetched once for the whole element, since each call parses the embedded JSON again and a
    // progression may hold many slots.
    const auto table = getExpressionProfileTable();

    for (auto* child : stateElement.getChildIterator())
    {
        if (child->getTagName() == "ExpressionState")
        {
            // The old number has to be read before the next statement removes its attribute.
            child->setAttribute ("expressionSetUuid", uuidText (table, readNumber (*child, "expressionProfileId")));
            child->removeAttribute ("expressionProfileId");

            // The panel choice lives in a sibling record, so it is set through the parent element;
            // a state without a DisplayState child simply goes without it.
            if (parseLeadingBool (child->getStringAttribute ("isExpressionOn")))
                if (auto* display = stateElement.getChildByName ("DisplayState"))
                    display->setAttribute ("selectedArticulationPanel", "1");
        }
        else if (child->getTagName() == "ProgressionContent")
        {
            forEachSlot (*child,
                         [&table] (juce::XmlElement& slot)
                         {
                             slot.setAttribute ("expressionSetUuid",
                                                uuidText (table, readNumber (slot, "expressionId")));
                             slot.removeAttribute ("expressionId");
                         });
        }
    }
}

void StateVersionConversions::convertState21To220 (juce::XmlElement& stateElement)
{
    if (! isStateElement (stateElement))
        return;

    // Group 1 is shared by the slots in mode 4. The counter is raised before use, so the others
    // start at 2, and it runs on across patterns: modes 4, 2, 0 give the groups 1, 2, 3. A slot
    // without a playbackPerformanceMode gets a group of its own too.
    int group = 1;

    for (auto* child : stateElement.getChildIterator())
    {
        if (child->getTagName() == "TriggerState")
        {
            child->setAttribute ("groupPlaybackBehaviour", "3");
        }
        else if (child->getTagName() == "ProgressionContent")
        {
            forEachSlot (*child,
                         [&group] (juce::XmlElement& slot)
                         {
                             slot.setAttribute ("groupPlaybackBehaviour", "3");

                             // Mode 4 is "no performance": the slot follows the global settings.
                             if (slot.hasAttribute ("playbackPerformanceMode") &&
                                 parseLeadingInt (slot.getStringAttribute ("playbackPerformanceMode")) == 4)
                                 slot.setAttribute ("groupId", "1");
                             else
                                 slot.setAttribute ("groupId", juce::String (++group));
                         });
        }
    }
}

//==============================================================================
std::map<int, juce::Uuid> StateVersionConversions::getExpressionProfileTable()
{
    std::map<int, juce::Uuid> table;
    const auto json = juce::JSON::parse (
        juce::String::fromUTF8 (HarvexData::expressionprofiles_json, HarvexData::expressionprofiles_jsonSize));

    // The property names are the profile numbers as text. If the JSON does not parse to an object,
    // the table stays empty and each lookup in uuidText gives the null uuid.
    if (auto* object = json.getDynamicObject())
        for (const auto& entry : object->getProperties())
            table[entry.name.toString().getIntValue()] = juce::VariantConverter<juce::Uuid>::fromVar (entry.value);

    jassert (table.size() == 198);
    return table;
}

bool StateVersionConversions::sortsAfter (const juce::String& version, const juce::String& other)
{
    return version.compare (other) > 0;
}

int StateVersionConversions::parseLeadingInt (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;
    // The sign is stepped over whether it is plus or minus, but only a minus sets the flag.
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 value = 0;
    // This is 2147483648, one more than the largest int, so that negating it gives exactly the
    // smallest int. Capping at each digit also keeps the 64-bit value from overflowing, however
    // long the text is.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    for (; p.isDigit(); ++p)
        value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));

    if (negative)
        value = -value;

    // The positive side can still be one too high here: "2147483648" comes back as 2147483647,
    // while "-2147483648" fits as it is. An ordinary text such as " -12ab" gives -12.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}

bool StateVersionConversions::parseLeadingBool (const juce::String& text)
{
    // Index 0 of an empty text is the terminating zero character, so an empty or missing attribute
    // reads as false. Only the first letter counts: "true" and "yes" are true, "on" is false.
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

} // namespace harvex
