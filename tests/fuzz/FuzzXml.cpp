// XML text from outside: state files, chord-set files, sync messages.
#include "data/SafeXml.h"

namespace
{
/** The element as the writer keeps it: text children next to each other written as one text, an
    empty text not at all (the reader, like JUCE's, gives a CDATA section a text of its own), and a
    carriage return in a text written raw, which XML reads back as a line end. */
juce::String canonical (const juce::XmlElement& e)
{
    juce::String out ("<" + e.getTagName());

    for (int i = 0; i < e.getNumAttributes(); ++i)
        out << " " << e.getAttributeName (i) << "=[" << e.getAttributeValue (i) << "]";

    out << ">";
    juce::String text;

    for (auto* child : e.getChildIterator())
    {
        if (child->isTextElement())
        {
            text << child->getText().replace ("\r\n", "\n").replace ("\r", "\n");
            continue;
        }

        if (text.isNotEmpty())
            out << "[" << text << "]";

        text.clear();
        out << canonical (*child);
    }

    if (text.isNotEmpty())
        out << "[" << text << "]";

    return out + "</>";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String error;

    if (auto element = harvex::SafeXml::parse (data, size, error))
    {
        // What is read must write and read back the same.
        const auto written = element->toString();
        auto again = harvex::SafeXml::parse (written, error);

        if (again == nullptr || canonical (*again) != canonical (*element))
            __builtin_trap();
    }

    return 0;
}
