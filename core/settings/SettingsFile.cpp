#include "core/settings/SettingsFile.h"

#include "data/SafeXml.h"

namespace harvex_settings_data
{

namespace
{
    const char* const fileTag = "PROPERTIES";
    const char* const valueTag = "VALUE";
    const char* const nameAttribute = "name";
    const char* const valueAttribute = "val";
} // namespace

namespace
{
    bool readSettingsDocument (std::unique_ptr<juce::XmlElement> document, juce::PropertySet& into,
                               juce::String& error)
    {
        if (document == nullptr)
            return false;

        if (! document->hasTagName (fileTag))
        {
            error = "its root is " + document->getTagName() + ", not " + fileTag;
            return false;
        }

        juce::StringPairArray values (false);

        for (auto* e : document->getChildWithTagNameIterator (valueTag))
        {
            const auto name = e->getStringAttribute (nameAttribute);

            if (name.isNotEmpty())
                values.set (name, e->getFirstChildElement() != nullptr
                                      ? e->getFirstChildElement()->toString (
                                            juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                      : e->getStringAttribute (valueAttribute));
        }

        const juce::ScopedLock sl (into.getLock());
        into.getAllProperties().addArray (values);
        return true;
    }
} // namespace

bool readSettingsFile (const juce::File& file, juce::PropertySet& into, juce::String& error)
{
    error.clear();

    if (! file.exists())
        return true;

    return readSettingsDocument (harvex::SafeXml::parseFile (file, error), into, error);
}

bool readSettingsText (const void* data, size_t size, juce::PropertySet& into, juce::String& error)
{
    error.clear();
    return readSettingsDocument (harvex::SafeXml::parse (data, size, error), into, error);
}

bool writeSettingsFile (const juce::File& file, const juce::StringPairArray& values)
{
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement document (fileTag);

    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = document.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, values.getAllKeys()[i]);

        // A value that is an XML document is stored as that element.
        juce::String error;

        if (auto element = harvex::SafeXml::parse (values.getAllValues()[i], error))
            e->addChildElement (element.release());
        else
            e->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    return document.writeTo (file, {});
}

} // namespace harvex_settings_data
