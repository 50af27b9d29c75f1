#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace harvex
{

/**
    Brings a saved "HarvexState" element written by an older version up to the current one. Every
    operation reads and writes only the element it is given, so a document can be converted before
    anything of it reaches the live state.
*/
class StateVersionConversions
{
public:
    /** The version every save writes. */
    static const juce::String& currentVersion();

    /** Whether the element has a child tagged exactly "InfoState"; without one it is a state of
        the first generation, whatever case another child's tag has. */
    static bool hasInfoRecord (const juce::XmlElement& stateElement);

    /** Converts the element in place along the chain that its InfoState version calls for; it ends
        with the current version. Elements of another tag, or without an InfoState, are left alone. */
    static void convertToCurrentVersion (juce::XmlElement& stateElement);

    /** Sets "versionNumber" of the element's first InfoState child (tag in any case), when it has one. */
    static void setInfoStateVersion (juce::XmlElement& stateElement, const juce::String& version);

    /** Numbered expression profiles become expression-set uuids. */
    static void convertState20To210 (juce::XmlElement& stateElement);

    /** Voice grouping: the trigger record and every progression slot play grouped, and slots with a
        performance of their own get a group each. */
    static void convertState21To220 (juce::XmlElement& stateElement);

    //==============================================================================
    /** Profile number -> the built-in expression set that replaced it. */
    static std::map<int, juce::Uuid> getExpressionProfileTable();

    /** Text order of version texts: by code point, a proper prefix first. */
    static bool sortsAfter (const juce::String& version, const juce::String& other);

    /** Leading white space, an optional sign and the digits up to the first other character;
        0 without digits. Saturates instead of overflowing. */
    static int parseLeadingInt (const juce::String& text);

    /** True when the text's first character after white space is one of 1, t, T, y, Y. */
    static bool parseLeadingBool (const juce::String& text);
};

} // namespace harvex
