/*
 * Checked reads of juce::var fields, and a walk over catalogue documents that builds on the same
 * parsed values. The field readers test the type before converting, because juce::var would
 * otherwise turn a number into text, or a text into a number, without complaint. A missing field
 * comes back as a void var and so fails the same test.
 */
#include "data/JsonFields.h"

namespace harvex::json
{

bool readText (const juce::var& object, const char* field, juce::String& out)
{
    const auto& v = object[field];

    if (! v.isString())
        return false;

    out = v.toString();
    return true;
}

bool readInt (const juce::var& object, const char* field, int& out)
{
    const auto& v = object[field];

    if (! (v.isInt() || v.isInt64()))
        return false;

    out = (int) v;
    return true;
}

bool readTextList (const juce::var& object, const char* field, juce::StringArray& out)
{
    const auto* array = object[field].getArray();

    if (array == nullptr)
        return false;

    for (const auto& item : *array)
    {
        if (! item.isString())
            return false;

        // Items are appended as they pass, so a list refused at a later item has already put the
        // earlier ones into out.
        out.add (item.toString());
    }

    return true;
}

bool readUuid (const juce::var& object, const char* field, juce::Uuid& out)
{
    juce::String text;

    if (! readText (object, field, text))
        return false;

    // Dashes are dropped wherever they stand; only the 32 digits count, not their grouping.
    const auto digits = text.removeCharacters ("-");

    if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return false;

    out = juce::Uuid (digits);
    return ! out.isNull();
}

bool forEachCatalogueEntry (const juce::String& documentText,
                            const juce::String& logPrefix,
                            const juce::String& entryKind,
                            const std::function<juce::String (const juce::Identifier&, const juce::var&)>& readEntry)
{
    juce::var document;
    const auto result = juce::JSON::parse (documentText, document);
    // Borrowed from document, which has to stay alive until the loop is done.
    auto* object = document.getDynamicObject();

    if (result.failed() || object == nullptr)
    {
        juce::Logger::writeToLog (logPrefix + entryKind + "s document is not a JSON object, nothing loaded"
                                  + (result.failed() ? " (" + result.getErrorMessage() + ")" : juce::String()));
        return false;
    }

    for (const auto& member : object->getProperties())
    {
        const auto problem = readEntry (member.name, member.value);

        // A refused entry is only logged; the walk goes on and the result stays true.
        if (problem.isNotEmpty())
            juce::Logger::writeToLog (logPrefix + entryKind + " entry \"" + member.name.toString() + "\" " + problem
                                      + ", skipped");
    }

    return true;
}

} // namespace harvex::json
