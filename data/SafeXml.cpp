#include "data/SafeXml.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>
#include <vector>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace harvex
{

namespace
{
    constexpr juce::uint32 hostChunkMagic = 0x21324356; // "VC2!" read as a little-endian number

    /** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. The offset of the
        first bad byte, or npos. */
    size_t findInvalidUtf8 (const unsigned char* p, size_t size) noexcept
    {
        size_t i = 0;

        while (i < size)
        {
            const auto c = p[i];

            if (c < 0x80)
            {
                ++i;
                continue;
            }

            size_t length = 0;
            unsigned char low = 0x80, high = 0xbf;

            if (c >= 0xc2 && c <= 0xdf)
                length = 2;
            else if (c >= 0xe0 && c <= 0xef)
                length = 3, low = c == 0xe0 ? 0xa0 : 0x80, high = c == 0xed ? 0x9f : 0xbf;
            else if (c >= 0xf0 && c <= 0xf4)
                length = 4, low = c == 0xf0 ? 0x90 : 0x80, high = c == 0xf4 ? 0x8f : 0xbf;
            else
                return i;

            if (size - i < length || p[i + 1] < low || p[i + 1] > high)
                return i;

            for (size_t k = 2; k < length; ++k)
                if ((p[i + k] & 0xc0) != 0x80)
                    return i;

            i += length;
        }

        return std::string_view::npos;
    }

    bool isXmlWhitespace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    /**
        Walks the markup before pugixml sees it: refuses declarations, processing instructions,
        unknown entities, text or a second element beside the root, and nesting deeper than the
        limit. Comments, CDATA and the XML declaration are skipped whole, so their content is never
        mistaken for markup.
    */
    class MarkupCheck
    {
    public:
        explicit MarkupCheck (std::string_view textToCheck)
            : text (textToCheck)
        {
        }

        bool run()
        {
            firstMarkup = text.find_first_not_of (" \t\r\n");

            while (pos < text.size())
            {
                const auto c = text[pos];

                if (c == '<')
                {
                    if (! readMarkup())
                        return false;
                }
                else if (c == '&')
                {
                    if (depth == 0)
                        return fail ("text outside the root element");

                    if (! readEntity())
                        return false;
                }
                else
                {
                    if (depth == 0 && ! isXmlWhitespace (c))
                        return fail ("text outside the root element");

                    ++pos;
                }
            }

            if (depth != 0)
                return fail ("the document ends inside an element");

            if (roots == 0)
                return fail ("no root element");

            return true;
        }

        juce::String error;

    private:
        std::string_view text;
        size_t pos = 0, firstMarkup = 0;
        int depth = 0, roots = 0;

        bool fail (const char* what)
        {
            error = juce::String (what) + " (at byte " + juce::String ((juce::int64) pos) + ")";
            return false;
        }

        bool startsWith (std::string_view prefix) const noexcept
        {
            return text.compare (pos, prefix.size(), prefix) == 0;
        }

        bool skipPast (std::string_view opener, std::string_view closer, const char* unterminated)
        {
            const auto close = text.find (closer, pos + opener.size());

            if (close == std::string_view::npos)
                return fail (unterminated);

            pos = close + closer.size();
            return true;
        }

        bool readMarkup()
        {
            if (startsWith ("<!--"))
                return skipPast ("<!--", "-->", "unterminated comment");

            if (startsWith ("<![CDATA["))
                return depth > 0 ? skipPast ("<![CDATA[", "]]>", "unterminated CDATA section")
                                 : fail ("text outside the root element");

            if (startsWith ("<!"))
                return fail ("DOCTYPE and entity declarations are not accepted");

            // Only the XML declaration, ahead of everything else; JUCE loops for ever on some
            // instructions inside elements, and nothing we read carries any.
            if (startsWith ("<?xml") && pos == firstMarkup && text.size() > pos + 5 && isXmlWhitespace (text[pos + 5]))
                return skipPast ("<?", "?>", "unterminated XML declaration");

            if (startsWith ("<?"))
                return fail ("processing instructions are not accepted");

            return readTag();
        }

        bool readTag()
        {
            const auto start = pos;
            const bool closing = pos + 1 < text.size() && text[pos + 1] == '/';
            char quote = 0;
            ++pos;

            for (; pos < text.size(); ++pos)
            {
                const auto c = text[pos];

                if (quote != 0 && c == '&')
                {
                    if (! readEntity())
                        return false;

                    --pos; // readEntity stopped past the entity; the loop steps on
                }
                else if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                else if (c == '<')
                {
                    return fail ("'<' inside a tag");
                }
            }

            if (pos >= text.size())
            {
                pos = start;
                return fail ("unterminated tag");
            }

            const bool selfClosing = text[pos - 1] == '/';
            ++pos;

            if (closing)
            {
                --depth;
                return true;
            }

            if (depth == 0 && ++roots > 1)
                return fail ("a second root element");

            if (! selfClosing && ++depth > SafeXml::maxDepth)
                return fail ("elements nested too deep");

            return true;
        }

        /** Moves past an entity or character reference that pugixml expands to something valid. */
        bool readEntity()
        {
            const auto semicolon = text.find (';', pos);

            if (semicolon == std::string_view::npos || semicolon - pos > 12)
                return fail ("'&' that starts no entity");

            const auto name = text.substr (pos + 1, semicolon - pos - 1);

            if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            {
                pos = semicolon + 1;
                return true;
            }

            if (name.size() < 2 || name[0] != '#')
                return fail ("unknown entity");

            const bool hex = name[1] == 'x';
            const auto digits = name.substr (hex ? 2 : 1);
            juce::uint32 value = 0;

            if (digits.empty() || digits.size() > (hex ? 6 : 7))
                return fail ("bad character reference");

            for (const auto d : digits)
            {
                const auto v = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) d)
                                   : (d >= '0' && d <= '9' ? d - '0' : -1);

                if (v < 0)
                    return fail ("bad character reference");

                value = value * (hex ? 16u : 10u) + (juce::uint32) v;
            }

            if (value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                return fail ("character reference to no character");

            pos = semicolon + 1;
            return true;
        }
    };

    juce::String fromUtf8 (const char* text)
    {
        return juce::String::fromUTF8 (text, (int) std::strlen (text));
    }

    /** Builds the JUCE element; children are prepended from the last, since appending walks the list. */
    std::unique_ptr<juce::XmlElement> convert (const pugi::xml_node& node, int depth, juce::String& error)
    {
        if (depth > SafeXml::maxDepth)
        {
            error = "elements nested too deep";
            return {};
        }

        const auto tag = fromUtf8 (node.name());

        if (! juce::XmlElement::isValidXmlName (tag))
        {
            error = "bad element name " + tag.quoted();
            return {};
        }

        auto element = std::make_unique<juce::XmlElement> (tag);

        for (const auto& attribute : node.attributes())
        {
            const auto name = fromUtf8 (attribute.name());

            if (! juce::XmlElement::isValidXmlName (name))
            {
                error = "bad attribute name " + name.quoted();
                return {};
            }

            element->setAttribute (juce::Identifier (name), fromUtf8 (attribute.value()));
        }

        std::vector<std::unique_ptr<juce::XmlElement>> children;
        juce::String pendingText;
        bool hasPendingText = false;

        const auto flushText = [&]
        {
            if (hasPendingText)
                children.emplace_back (juce::XmlElement::createTextElement (pendingText));

            pendingText.clear();
            hasPendingText = false;
        };

        for (const auto& child : node.children())
        {
            switch (child.type())
            {
                case pugi::node_element:
                {
                    flushText();
                    auto converted = convert (child, depth + 1, error);

                    if (converted == nullptr)
                        return {};

                    children.push_back (std::move (converted));
                    break;
                }

                case pugi::node_pcdata:
                    // JUCE reads text on both sides of a comment as one block.
                    pendingText += fromUtf8 (child.value());
                    hasPendingText = true;
                    break;

                case pugi::node_cdata:
                    flushText();
                    children.emplace_back (juce::XmlElement::createTextElement (fromUtf8 (child.value())));
                    break;

                case pugi::node_null:
                case pugi::node_document:
                case pugi::node_comment:
                case pugi::node_pi:
                case pugi::node_declaration:
                case pugi::node_doctype:
                default:
                    break;
            }
        }

        flushText();

        for (auto it = children.rbegin(); it != children.rend(); ++it)
            element->prependChildElement (it->release());

        return element;
    }
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> SafeXml::parse (const void* data, size_t size, juce::String& error)
{
    error.clear();

    if (data == nullptr || size == 0)
    {
        error = "empty document";
        return {};
    }

    const auto* bytes = static_cast<const char*> (data);

    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size)))
        size = (size_t) (zero - bytes);

    if (size >= 3 && std::memcmp (bytes, "\xef\xbb\xbf", 3) == 0)
    {
        bytes += 3;
        size -= 3;
    }

    if (size > maxDocumentBytes)
    {
        error = "document larger than " + juce::String ((juce::int64) maxDocumentBytes) + " bytes";
        return {};
    }

    if (const auto bad = findInvalidUtf8 (reinterpret_cast<const unsigned char*> (bytes), size);
        bad != std::string_view::npos)
    {
        error = "invalid UTF-8 at byte " + juce::String ((juce::int64) bad);
        return {};
    }

    MarkupCheck check ({bytes, size});

    if (! check.run())
    {
        error = check.error;
        return {};
    }

    pugi::xml_document document;
    const auto result =
        document.load_buffer (bytes, size, pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol, pugi::encoding_utf8);

    if (! result)
    {
        error = juce::String (result.description()) + " (at byte " + juce::String ((juce::int64) result.offset) + ")";
        return {};
    }

    const auto root = document.document_element();

    if (root.empty())
    {
        error = "no root element";
        return {};
    }

    return convert (root, 1, error);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::String& text, juce::String& error)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), error);
}

std::unique_ptr<juce::XmlElement> SafeXml::parseFile (const juce::File& file, juce::String& error)
{
#if ! JUCE_WINDOWS
    struct stat info;

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        error = "not a regular file";
        return {};
    }
#endif

    const auto size = file.getSize();

    if (size > (juce::int64) maxDocumentBytes)
    {
        error = "document larger than " + juce::String ((juce::int64) maxDocumentBytes) + " bytes";
        return {};
    }

    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        error = "the file does not open";
        return {};
    }

    // One byte more than the cap shows a file that grew after the size was read.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) maxDocumentBytes + 1);
    return parse (bytes.getData(), bytes.getSize(), error);
}

std::unique_ptr<juce::XmlElement> SafeXml::parseHostChunk (const void* data, size_t size, juce::String& error)
{
    if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != hostChunkMagic)
    {
        error = "not an XML state chunk";
        return {};
    }

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);

    if (length == 0)
    {
        error = "empty document";
        return {};
    }

    // The text and its closing zero byte must both be there: anything less is a cut chunk.
    if (length > size - 9)
    {
        error = "its length does not match";
        return {};
    }

    return parse (static_cast<const char*> (data) + 8, length, error);
}

} // namespace harvex
