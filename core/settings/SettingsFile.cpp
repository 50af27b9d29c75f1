/*
 * Turns settings XML into key and value pairs and back. Both readers check the size, let SafeXml
 * parse and share readSettingsDocument, which collects the pairs before it touches the target set,
 * so a rejected document changes nothing. The pairs then enter through mergeValues, which edits
 * the set's own arrays with the help of a hash index. The writer builds the document in memory,
 * writes it to a temporary file and swaps that in once the byte count is confirmed.
 */
#include "core/settings/SettingsFile.h"

#include "data/SafeXml.h"

#include <unordered_map>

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
    bool readSettingsDocument (std::unique_ptr<juce::XmlElement> document, juce::PropertySet& into, juce::String& error)
    {
        // error keeps whatever the parser put into it.
        if (document == nullptr)
            return false;

        if (! document->hasTagName (fileTag))
        {
            error = "its root is " + document->getTagName() + ", not " + fileTag;
            return false;
        }

        juce::StringArray keys, values;

        for (auto* e : document->getChildWithTagNameIterator (valueTag))
        {
            const auto name = e->getStringAttribute (nameAttribute);

            if (name.isNotEmpty())
            {
                keys.add (name);
                // A nested element becomes one line of XML text without a header, so the set holds
                // a plain string that writeSettingsFile can parse back into an element.
                values.add (e->getFirstChildElement() != nullptr
                                ? e->getFirstChildElement()->toString (
                                      juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                : e->getStringAttribute (valueAttribute));
            }
        }

        const juce::ScopedLock sl (into.getLock());
        mergeValues (into.getAllProperties(), keys, values);
        return true;
    }
} // namespace

void mergeValues (juce::StringPairArray& into, const juce::StringArray& keys, const juce::StringArray& values)
{
    jassert (keys.size() == values.size());

    // The array hands out its key and value lists only as const; appending to both keeps them
    // paired exactly as set() would, without its search over every key.
    auto& intoKeys = const_cast<juce::StringArray&> (into.getAllKeys());
    auto& intoValues = const_cast<juce::StringArray&> (into.getAllValues());
    // Maps a key to its index in both arrays. With a=1 already there, and keys b, b with values 2,
    // 3, the first b is appended at index 1 holding 2; the second finds index 1 and changes it to
    // 3.
    std::unordered_map<juce::String, int> positions;
    positions.reserve ((size_t) (intoKeys.size() + keys.size()));

    for (int i = 0; i < intoKeys.size(); ++i)
        positions.emplace (intoKeys[i], i);

    for (int i = 0; i < keys.size(); ++i)
    {
        // The size is read before the key is added, so it is the index the new key will get.
        if (const auto [it, added] = positions.emplace (keys[i], intoKeys.size()); added)
        {
            intoKeys.add (keys[i]);
            intoValues.add (values[i]);
        }
        else
        {
            intoValues.set (it->second, values[i]);
        }
    }
}

bool readSettingsFile (const juce::File& file, juce::PropertySet& into, juce::String& error)
{
    error.clear();

    // exists() is also true for a folder, so a folder at this path is not taken for a missing
    // file.
    if (! file.exists())
        return true;

    if (file.getSize() > maxSettingsFileBytes)
    {
        error = "it is larger than " + juce::String (maxSettingsFileBytes / 1024) + " KB";
        return false;
    }

    return readSettingsDocument (harvex::SafeXml::parseFile (file, error), into, error);
}

bool readSettingsText (const void* data, size_t size, juce::PropertySet& into, juce::String& error)
{
    error.clear();

    if (size > (size_t) maxSettingsFileBytes)
    {
        error = "it is larger than " + juce::String (maxSettingsFileBytes / 1024) + " KB";
        return false;
    }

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

        // A failed parse is how plain text is told apart, so error is ignored here. release()
        // hands the element to its new parent, which deletes it.
        if (auto element = harvex::SafeXml::parse (values.getAllValues()[i], error))
            e->addChildElement (element.release());
        else
            e->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    // juce::XmlElement::writeTo (File) misses a short write (a full disk) and would put the cut
    // file in place, so the bytes are written and counted here.
    juce::MemoryOutputStream text;
    document.writeTo (text, {});

    // Deletes its file on destruction unless that was moved over the target, so an early return
    // leaves the old settings file in place.
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        // The stream buffers its output, so a failed write may not show until it is flushed.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // The block above has closed the stream by now; Windows may refuse to move a file that is
    // still open.
    return temporary.getFile().getSize() == (juce::int64) text.getDataSize() &&
           temporary.overwriteTargetFileWithTemporary();
}

} // namespace harvex_settings_data
