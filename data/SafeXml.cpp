/*
 * Turns XML held in memory, a string, a file or a host state chunk into JUCE elements, accepting
 * only a narrow subset of XML. The entry points do their own early checks and then meet in the
 * parse overload that takes a depth limit. There the bytes are trimmed, measured and checked as
 * UTF-8, walked by MarkupCheck, parsed by pugixml and rebuilt by Converter, and a failure at one
 * step keeps the later ones from running. A refusal gives a null pointer and leaves its reason in
 * the caller's error string.
 */
#include "data/SafeXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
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

        // At the top of each round i stands at the start of a character, and i never passes size,
        // so the subtractions from size below cannot wrap.
        while (i < size)
        {
            // Nearly everything we read is ASCII: step over it eight bytes at a time.
            while (size - i >= 8)
            {
                juce::uint64 block;
                // Copied rather than read through a cast pointer, since p + i need not be aligned
                // for a 64-bit load.
                std::memcpy (&block, p + i, sizeof (block));

                // The mask picks the top bit of each of the eight bytes, so the test gives the
                // same answer in either byte order. A hit only says that one of the eight is not
                // ASCII; the code below then steps to it byte by byte.
                if ((block & 0x8080808080808080ull) != 0)
                    break;

                i += 8;
            }

            if (i >= size)
                break;

            const auto c = p[i];

            if (c < 0x80)
            {
                ++i;
                continue;
            }

            size_t length = 0;
            // The range allowed for the second byte, which is where the strict rules bite. After
            // e0 it starts at a0 and after f0 at 90, which shuts out overlong forms; after ed it
            // ends at 9f, which shuts out surrogates; after f4 it ends at 8f, which keeps to
            // U+10FFFF. So ed a0 80, which would be U+D800, is refused at its first byte.
            unsigned char low = 0x80, high = 0xbf;

            // The lead bytes c0 and c1 could only start overlong forms, and 80 to bf only continue
            // a character, so they reach the last branch along with f5 and above.
            if (c >= 0xc2 && c <= 0xdf)
                length = 2;
            else if (c >= 0xe0 && c <= 0xef)
                length = 3, low = c == 0xe0 ? 0xa0 : 0x80, high = c == 0xed ? 0x9f : 0xbf;
            else if (c >= 0xf0 && c <= 0xf4)
                length = 4, low = c == 0xf0 ? 0x90 : 0x80, high = c == 0xf4 ? 0x8f : 0xbf;
            else
                return i;

            // The length test must come first: it keeps p[i + 1] and the loop below inside the
            // buffer when the text ends in the middle of a character.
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

    /** The characters a tag's scan must look at: quotes, '&', '<' and '>'. */
    bool isTagSpecial (char c) noexcept { return c == '"' || c == '\'' || c == '&' || c == '<' || c == '>'; }

    /**
        Walks the markup before pugixml sees it: refuses declarations, processing instructions,
        unknown entities, text or a second element beside the root, and nesting deeper than the
        limit. Comments, CDATA and the XML declaration are skipped whole, so their content is never
        mistaken for markup.
    */
    class MarkupCheck
    {
    public:
        // Holds a view, not a copy, so the bytes must outlive the check.
        MarkupCheck (std::string_view textToCheck, int depthLimitToUse)
            : text (textToCheck)
            , depthLimit (depthLimitToUse)
        {
        }

        // One pass from front to back: every branch either moves pos forward or fails. True means
        // the markup is within the rules kept here; whether closing tags match their opening tags
        // is left to pugixml.
        bool run()
        {
            // Leading blanks are allowed ahead of the XML declaration, so its place is the first
            // byte that is not blank rather than byte 0.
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
                    // Outside the root even a reference to a blank, such as &#32;, counts as text
                    // and is refused.
                    if (depth == 0)
                        return fail ("text outside the root element");

                    if (! readEntity())
                        return false;
                }
                else if (depth > 0)
                {
                    // Text inside an element: only the next '<' or '&' matters.
                    while (pos < text.size() && text[pos] != '<' && text[pos] != '&')
                        ++pos;
                }
                else
                {
                    if (! isXmlWhitespace (c))
                        return fail ("text outside the root element");

                    ++pos;
                }
            }

            // The depth is above zero when an element is still open and can be below zero after a
            // surplus closing tag; both are refused here.
            if (depth != 0)
                return fail ("the document ends inside an element");

            // Reached by a document of nothing but blanks, comments or a declaration.
            if (roots == 0)
                return fail ("no root element");

            return true;
        }

        // Set only when run() returns false.
        juce::String error;

    private:
        std::string_view text;
        // The cursor doubles as the position that fail() reports, so a method that fails should
        // leave it at the spot to blame.
        size_t pos = 0, firstMarkup = 0;
        // The number of elements open at the cursor, and the number of elements met at depth zero.
        int depth = 0, roots = 0;
        const int depthLimit;

        // Always returns false, so that a caller can record the reason and leave in one statement.
        bool fail (const char* what)
        {
            error = juce::String (what) + " (at byte " + juce::String ((juce::int64) pos) + ")";
            return false;
        }

        bool startsWith (std::string_view prefix) const noexcept
        {
            // Near the end of the text compare() sees a shorter piece, which is simply unequal, so
            // no length test is needed as long as pos is within the text.
            return text.compare (pos, prefix.size(), prefix) == 0;
        }

        bool skipPast (std::string_view opener, std::string_view closer, const char* unterminated)
        {
            // The search starts behind the whole opener, so that the two cannot share characters:
            // "<!-->" opens a comment and does not close it.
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

            // Comments and CDATA sections also begin with "<!", so this test has to stay behind
            // theirs.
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

        // Finds the end of a tag, opening, closing or self-closing, and updates the depth. Quotes
        // are tracked because a '>' inside an attribute value does not end the tag: in <a b="x>y">
        // the second '>' is the end.
        bool readTag()
        {
            const auto start = pos;
            const bool closing = pos + 1 < text.size() && text[pos + 1] == '/';
            char quote = 0;
            ++pos;

            for (; pos < text.size(); ++pos)
            {
                // Names, blanks and attribute text carry no markup: skip them in one tight loop.
                while (pos < text.size() && ! isTagSpecial (text[pos]))
                    ++pos;

                if (pos >= text.size())
                    break;

                const auto c = text[pos];

                // An '&' in a value is checked as strictly as one in text. This comes before the
                // plain quoted case, which would pass over it.
                if (quote != 0 && c == '&')
                {
                    if (! readEntity())
                        return false;

                    --pos; // readEntity stopped past the entity; the loop steps on
                }
                else if (quote != 0)
                {
                    // Only the quote character that opened the value closes it, so "it's" is one
                    // value.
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
                // Points the error at the tag's '<' instead of the end of the text.
                pos = start;
                return fail ("unterminated tag");
            }

            // Looks at the one character before the '>'. In <a b="/"> that is the closing quote,
            // so a slash inside a value does not make the tag self-closing.
            const bool selfClosing = text[pos - 1] == '/';
            ++pos;

            if (closing)
            {
                --depth;
                return true;
            }

            // The root count rises only at depth zero, thanks to the short circuit, so nested
            // elements do not touch it.
            if (depth == 0 && ++roots > 1)
                return fail ("a second root element");

            // A self-closing element opens no level and so is not measured here. With a limit of
            // 2, <a><b><c> fails at c, while <a><b><c/> passes and is refused later by
            // Converter::convert, which counts c as level 3.
            if (! selfClosing && ++depth > depthLimit)
                return fail ("elements nested too deep");

            return true;
        }

        /** Moves past an entity or character reference that pugixml expands to something valid. */
        bool readEntity()
        {
            const auto semicolon = text.find (';', pos);

            // The distance is capped so that a bare '&' is not paired with some far semicolon. The
            // longest reference accepted below, such as &#x10FFFF;, fits well within it.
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

            // Only a small 'x' marks hexadecimal, as XML has it; with a capital one the 'X' is
            // taken for a decimal digit and refused.
            const bool hex = name[1] == 'x';
            const auto digits = name.substr (hex ? 2 : 1);
            juce::uint32 value = 0;

            // The digit caps keep the sum below from overflowing: six hex digits reach at most
            // 0xffffff and seven decimal ones 9999999, both far within 32 bits. They also refuse
            // long runs of leading zeros.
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

            // Zero is refused too, since the expanded text is later read as a zero-terminated
            // string and would be cut there.
            if (value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                return fail ("character reference to no character");

            pos = semicolon + 1;
            return true;
        }
    };

    juce::String fromUtf8 (const char* text)
    {
        // The length can be taken from the terminator because no zero gets into a value: parse()
        // cuts its input at the first one and MarkupCheck refuses &#0;.
        return juce::String::fromUTF8 (text, (int) std::strlen (text));
    }

    /**
        Builds the JUCE elements of one parsed document. Each distinct tag and attribute name is
        checked and made a juce::Identifier once per document: every Identifier made from text
        goes through JUCE's global string pool under its lock, which cost more than the parse.
    */
    class Converter
    {
    public:
        Converter (juce::String& errorToSet, int depthLimitToUse)
            : error (errorToSet)
            , depthLimit (depthLimitToUse)
        {
        }

        /** Children are prepended from the last, since appending walks the list. */
        std::unique_ptr<juce::XmlElement> convert (const pugi::xml_node& node, int depth)
        {
            // Bounds the recursion and catches the self-closing elements that MarkupCheck does not
            // count. The root is level 1.
            if (depth > depthLimit)
            {
                error = "elements nested too deep";
                return {};
            }

            // The pointer leads into the name table and may dangle after the next identifierFor
            // call, which can grow the table. It has to be used up before the attributes are
            // looked at.
            const auto* tag = identifierFor (node.name(), "bad element name ");

            if (tag == nullptr)
                return {};

            auto element = std::make_unique<juce::XmlElement> (*tag);

            for (const auto& attribute : node.attributes())
            {
                const auto* name = identifierFor (attribute.name(), "bad attribute name ");

                if (name == nullptr)
                    return {};

                // When a name appears twice on an element, the later value replaces the earlier
                // one.
                element->setAttribute (*name, fromUtf8 (attribute.value()));
            }

            // One list serves every level: this element's children sit above its base.
            const auto base = children.size();
            juce::String pendingText;
            bool hasPendingText = false;

            // Turns the text gathered so far into one text element. It runs before each child that
            // ends a run of text, and once after the last child, so that text and elements keep
            // their order: "a<b/>c" gives text, element, text.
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
                        auto converted = convert (child, depth + 1);

                        // Whatever this level has already put in the list stays there on failure
                        // and is freed with the converter, so a converter is not to be used again
                        // after one.
                        if (converted == nullptr)
                            return {};

                        // The inner call has cut the list back to where it found it, so this lands
                        // right behind the element's earlier siblings.
                        children.push_back (std::move (converted));
                        break;
                    }

                    case pugi::node_pcdata:
                        // JUCE reads text on both sides of a comment as one block.
                        pendingText += fromUtf8 (child.value());
                        // A flag of its own, so that the flush depends on a text node having been
                        // seen and not on what the text holds.
                        hasPendingText = true;
                        break;

                    case pugi::node_cdata:
                        // A CDATA section becomes a text element of its own and is not joined with
                        // the text around it.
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

            for (auto i = children.size(); i > base; --i)
                element->prependChildElement (children[i - 1].release());

            // The slots above the base are null now that the new element owns the children.
            // Dropping them gives the parent its own children at the end of the list again.
            children.resize (base);
            return element;
        }

    private:
        // One slot of the name table. A null text marks it free, and the kept hash lets most
        // unequal names be told apart without comparing their text and lets grow() place entries
        // without reading names again.
        struct Name
        {
            const char* text = nullptr;
            size_t length = 0;
            juce::uint32 hash = 0;
            juce::Identifier identifier;
        };

        // The caller's string, written only on failure.
        juce::String& error;
        const int depthLimit;
        std::vector<Name> names = std::vector<Name> (16); // open addressing, a power of two in size
        size_t numNames = 0;
        std::vector<std::unique_ptr<juce::XmlElement>> children;

        /** The name's Identifier; nullptr with the error set for a name JUCE would not write. The
            texts point into the parsed document, which outlives the converter. */
        const juce::Identifier* identifierFor (const char* text, const char* whatIsBad)
        {
            // FNV-1a, which also measures the name.
            juce::uint32 hash = 2166136261u;
            size_t length = 0;

            for (; text[length] != 0; ++length)
                hash = (hash ^ (unsigned char) text[length]) * 16777619u;

            const auto mask = names.size() - 1;

            // Linear probing: a name sits at its hash's slot or in the run of taken slots after
            // it, so the first free slot proves it is new. The loop ends because the table is kept
            // at least half empty.
            for (auto slot = (size_t) hash & mask;; slot = (slot + 1) & mask)
            {
                auto& entry = names[slot];

                if (entry.text == nullptr)
                    break;

                if (entry.hash == hash && entry.length == length && std::memcmp (entry.text, text, length) == 0)
                    return &entry.identifier;
            }

            // Only a name's first appearance in the document gets this far, so the validity check
            // and the string pool are paid for once per name.
            const auto name = juce::String::fromUTF8 (text, (int) length);

            if (! juce::XmlElement::isValidXmlName (name))
            {
                error = whatIsBad + name.quoted();
                return nullptr;
            }

            // Grows before the table would be more than half full: 16 slots take eight names, and
            // the ninth, with 18 > 16, doubles them to 32.
            if ((numNames + 1) * 2 > names.size())
                grow();

            // Taken afresh, since grow() may have changed the size and with it the slot where the
            // probe starts.
            const auto newMask = names.size() - 1;
            auto slot = (size_t) hash & newMask;

            while (names[slot].text != nullptr)
                slot = (slot + 1) & newMask;

            names[slot] = {text, length, hash, juce::Identifier (name)};
            ++numNames;
            return &names[slot].identifier;
        }

        // Moves every entry to a table of twice the size, which keeps the size a power of two as
        // the masks require. Pointers handed out by identifierFor are invalid afterwards.
        void grow()
        {
            std::vector<Name> bigger (names.size() * 2);
            const auto mask = bigger.size() - 1;

            for (auto& entry : names)
            {
                if (entry.text == nullptr)
                    continue;

                auto slot = (size_t) entry.hash & mask;

                // Looking for a free slot is enough: the entries are already distinct, so no names
                // need comparing.
                while (bigger[slot].text != nullptr)
                    slot = (slot + 1) & mask;

                bigger[slot] = std::move (entry);
            }

            names = std::move (bigger);
        }
    };
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> SafeXml::parse (const void* data, size_t size, juce::String& error)
{
    return parse (data, size, error, maxDepth);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const void* data, size_t size, juce::String& error, int depthLimit)
{
    // A caller can tighten the limit but not raise it above maxDepth; zero or less becomes 1,
    // which admits a lone root.
    depthLimit = juce::jlimit (1, maxDepth, depthLimit);
    error.clear();

    if (data == nullptr || size == 0)
    {
        error = "empty document";
        return {};
    }

    const auto* bytes = static_cast<const char*> (data);

    // The text ends at its first zero byte, so a terminator or padding behind it is neither parsed
    // nor counted against the size cap.
    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size)))
        size = (size_t) (zero - bytes);

    // The byte order mark is dropped before the checks, so the offsets in their messages count
    // from the byte after it.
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

    // Comes before the markup walk and the parse, so both work on well-formed UTF-8.
    if (const auto bad = findInvalidUtf8 (reinterpret_cast<const unsigned char*> (bytes), size);
        bad != std::string_view::npos)
    {
        error = "invalid UTF-8 at byte " + juce::String ((juce::int64) bad);
        return {};
    }

    MarkupCheck check ({bytes, size}, depthLimit);

    if (! check.run())
    {
        error = check.error;
        return {};
    }

    // Must live until the conversion is done, since the converter's name table points into it. The
    // finished elements hold their own strings and do not need it.
    pugi::xml_document document;
    // load_buffer parses a copy, so the caller's bytes stay as they are. With these flags pugixml
    // makes no nodes for comments or the declaration, drops text that is only blanks, and leaves
    // tabs and line breaks in attribute values instead of turning them into spaces.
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

    // The root counts as level 1, in step with MarkupCheck, where opening the root brings the
    // depth to 1.
    return Converter (error, depthLimit).convert (root, 1);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::String& text, juce::String& error)
{
    // The byte count leaves out the terminator, so an empty string arrives with size zero and is
    // reported as an empty document.
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), error);
}

// Reads the file whole, but no further than one byte past the size cap, and hands the bytes to
// parse(). The size is tested before reading so that a huge file costs neither time nor memory.
std::unique_ptr<juce::XmlElement> SafeXml::parseFile (const juce::File& file, juce::String& error)
{
#if JUCE_WINDOWS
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
#else
    // Read with as few system calls as we can: a folder of chord sets is hundreds of small files.
    const auto path = file.getFullPathName();
    struct stat info;

    // stat follows links, so a link to a regular file is accepted, while a folder, pipe or device
    // is turned away before it is opened.
    if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        error = "not a regular file";
        return {};
    }

    if (info.st_size > (off_t) maxDocumentBytes)
    {
        error = "document larger than " + juce::String ((juce::int64) maxDocumentBytes) + " bytes";
        return {};
    }

    // Not blocking, in case a pipe took the file's place since the check.
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
    {
        error = "the file does not open";
        return {};
    }

    // One byte more than the cap shows a file that grew after the size was read.
    const auto limit = maxDocumentBytes + 1;
    // The spare byte lets an unchanged file be read without resizing: for 100 bytes the buffer has
    // 101, the first read fills 100 and the next finds the end. It also keeps the buffer from
    // being empty for an empty file.
    std::vector<char> bytes (std::min ((size_t) info.st_size + 1, limit));
    size_t numRead = 0;

    while (numRead < limit)
    {
        // Only a file that grew gets here. The buffer doubles up to the limit, so there is always
        // room for at least one byte and a result of zero from read means the end of the file.
        if (numRead == bytes.size())
            bytes.resize (std::min (bytes.size() * 2, limit));

        const auto n = ::read (fd, bytes.data() + numRead, bytes.size() - numRead);

        // A signal cut the call short before any data came; the read is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            break;

        numRead += (size_t) n;
    }

    ::close (fd);
    return parse (bytes.data(), numRead, error);
#endif
}

// Unwraps a chunk laid out as a four-byte mark, a four-byte little-endian text length, the text
// and a zero byte, then parses the text with the default depth limit.
std::unique_ptr<juce::XmlElement> SafeXml::parseHostChunk (const void* data, size_t size, juce::String& error)
{
    // The size test comes first, so that the mark and the length are read only when both are
    // there. It also leaves size at 9 or more, which the subtraction further down relies on.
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
