/*
 * Parses JSON text by recursive descent into a flat vector of nodes and answers lookups on it by
 * node index. parse copies the text, then parseValue and parseContainer append nodes and link them
 * by firstChild and nextSibling, while begin, pos and end mark the place in the copy. Strings and
 * numbers are stored as offsets, either into that copy or into the strings buffer of decoded text,
 * so a node stays meaningful only until the next parse. The first failure records its message and
 * byte offset, unwinds the recursion and empties the tree.
 */
#include "data/JsonTree.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace harvex
{

namespace
{
    // Bounds the recursion of the parser and, through the tree it builds, that of toVar. The
    // outermost container has depth 0, so the 64th nested one has depth 63 and passes, and the
    // 65th fails.
    constexpr int maxDepth = 64;

    /** Per byte: whether it is JSON whitespace, and whether it stands for itself inside a string
        (printable ASCII other than the quote and the backslash). Documents are half indentation. */
    struct ByteClasses
    {
        bool whitespace[256] = {};
        bool plain[256] = {};
    };

    constexpr ByteClasses makeByteClasses()
    {
        // NUL belongs to neither class. The scans over whitespace and plain runs rely on that to
        // stop at the end of the copy without comparing with end at each byte.
        ByteClasses classes;

        for (int c = 0; c < 256; ++c)
        {
            classes.whitespace[c] = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            classes.plain[c] = c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
        }

        return classes;
    }

    constexpr ByteClasses byteClasses = makeByteClasses();

    bool isWhitespace (char c) noexcept
    {
        // Where char is signed, a byte such as 0xC3 would be a negative index without the cast.
        return byteClasses.whitespace[(unsigned char) c];
    }
    bool isPlain (char c) noexcept
    {
        return byteClasses.plain[(unsigned char) c];
    }

    int hexValue (char c) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
} // namespace

bool JsonTree::parse (const char* text, size_t size)
{
    nodes.clear();
    strings.clear();
    error.clear();
    document.clear();
    // fail computes its offset as pos - begin, so both need a value before the size check below
    // can report anything.
    begin = pos = end = document.data();

    // Text offsets are 31 bits.
    if (size >= (size_t) decodedText)
    {
        fail ("document too large");
        return false;
    }

    // One copy of the whole text, so that plain strings need none of their own.
    if (text != nullptr)
        document.assign (text, size);

    // Taken only after the assign, which may move the buffer. From here until the parse ends the
    // document must not change, or the pointers dangle.
    begin = pos = document.data();
    end = begin + document.size();

    // The top value becomes node 0: a container claims its node before it reads its children, and
    // a scalar is the only node there is.
    const auto top = parseValue (0);

    if (top >= 0)
    {
        skipWhitespace();

        if (pos == end)
            return true;

        fail ("text after the document");
    }

    // Dropping the half-built nodes is what makes root() return -1. The error text is kept for
    // getError.
    nodes.clear();
    strings.clear();
    document.clear();
    return false;
}

// Returns -1 so that the functions returning a node index can pass it straight on. The bool ones
// write fail (...) >= 0, which is always false.
int JsonTree::fail (const char* what)
{
    if (error.isEmpty())
        error = juce::String (what) + " at byte " + juce::String ((juce::int64) (pos - begin));

    return -1;
}

void JsonTree::skipWhitespace() noexcept
{
    // The copy ends in a NUL, which is no whitespace, so the scan stops at the end by itself.
    while (isWhitespace (*pos))
        ++pos;
}

int JsonTree::parseValue (int depth)
{
    skipWhitespace();

    if (pos == end)
        return fail ("unexpected end");

    const auto c = *pos;

    if (c == '{')
        return parseContainer (Kind::object, depth);

    if (c == '[')
        return parseContainer (Kind::array, depth);

    Node node;

    if (c == '"')
    {
        node.kind = Kind::string;

        if (! parseString (node.textStart, node.textLength))
            return -1;
    }
    else if (c == '-' || (c >= '0' && c <= '9'))
    {
        if (! parseNumber (node))
            return -1;
    }
    else if (c == 't' || c == 'f')
    {
        // Only the first letter has been seen here; parseLiteral checks the whole word. In "truex"
        // the word matches, and the caller then refuses the x that follows.
        node.kind = Kind::boolean;
        node.integer = c == 't' ? 1 : 0;

        if (! parseLiteral (c == 't' ? "true" : "false"))
            return -1;
    }
    else if (c == 'n')
    {
        if (! parseLiteral ("null"))
            return -1;
    }
    else
    {
        return fail ("unexpected character");
    }

    // A scalar is appended only once it has parsed completely, and its index is the vector's last.
    nodes.push_back (node);
    return (int) nodes.size() - 1;
}

int JsonTree::parseContainer (Kind kind, int depth)
{
    if (depth >= maxDepth)
        return fail ("nesting too deep");

    const auto close = kind == Kind::object ? '}' : ']';
    // Kept as an index, not a reference, because the children are pushed onto the same vector and
    // may reallocate it.
    const auto index = (int) nodes.size();
    nodes.push_back ({});
    nodes.back().kind = kind;
    ++pos;

    skipWhitespace();

    if (pos < end && *pos == close)
    {
        ++pos;
        return index;
    }

    // Links the children in document order. For [7, 8] the array is node 0 and the elements are
    // nodes 1 and 2: node 0 gets firstChild 1 and count 2, and node 1 gets nextSibling 2.
    int previous = -1;

    for (;;)
    {
        // The name comes before its value, whose node does not exist yet, so it waits here until
        // the child has been parsed. Array elements keep an empty name.
        juce::uint32 keyStart = 0, keyLength = 0;

        if (kind == Kind::object)
        {
            skipWhitespace();

            if (pos == end || *pos != '"')
                return fail ("expected a member name");

            if (! parseString (keyStart, keyLength))
                return -1;

            skipWhitespace();

            if (pos == end || *pos != ':')
                return fail ("expected ':'");

            ++pos;
        }

        const auto child = parseValue (depth + 1);

        if (child < 0)
            return -1;

        // This reference may be taken only now, after parseValue has finished growing the vector.
        auto& childNode = nodes[(size_t) child];
        childNode.keyStart = keyStart;
        childNode.keyLength = keyLength;

        if (previous < 0)
            nodes[(size_t) index].firstChild = child;
        else
            nodes[(size_t) previous].nextSibling = child;

        previous = child;
        ++nodes[(size_t) index].count;

        skipWhitespace();

        if (pos == end)
            return fail ("unexpected end");

        if (*pos == ',')
        {
            // A comma commits to another entry, which rules out trailing commas: in [1,]
            // parseValue meets the bracket and fails, and in {"a":1,} the check for a member name
            // does.
            ++pos;
            continue;
        }

        if (*pos == close)
        {
            ++pos;
            return index;
        }

        return fail ("expected ',' or the end of a container");
    }
}

// Yields an offset and a length. The offset points into the document when the contents can be used
// as written, or carries the decodedText bit and points into strings when they had to be decoded.
bool JsonTree::parseString (juce::uint32& start, juce::uint32& length)
{
    ++pos; // the opening quote

    // Most strings are plain ASCII with no escapes: those stay where they are in the document.
    {
        const auto* run = pos;

        while (isPlain (*pos)) // stops at the closing NUL too
            ++pos;

        if (pos < end && *pos == '"')
        {
            start = (juce::uint32) (run - begin);
            length = (juce::uint32) (pos - run);
            ++pos;
            return true;
        }

        // Back to the first character: a decoded string has to lie in strings in one piece,
        // including the plain part already scanned.
        pos = run;
    }

    const auto decodedStart = strings.size();
    bool hasNonAscii = false;

    for (;;)
    {
        // Plain runs go in one piece.
        const auto* run = pos;

        while (isPlain (*pos)) // stops at the closing NUL too
            ++pos;

        strings.append (run, (size_t) (pos - run));

        // The scan stops at a NUL inside the text as well as at the one closing the copy.
        // Comparing with end tells them apart; the inner one fails below as a control character.
        if (pos == end)
            return fail ("unterminated string") >= 0;

        const auto c = (unsigned char) *pos++;

        if (c == '"')
            break;

        if (c < 0x20)
            return fail ("control character in a string") >= 0;

        if (c != '\\')
        {
            // Bytes from 0x80 up are copied one at a time and only noted here; the whole string is
            // checked as UTF-8 once it is complete.
            hasNonAscii = hasNonAscii || c >= 0x80;
            strings.push_back ((char) c);
            continue;
        }

        if (pos == end)
            return fail ("unterminated string") >= 0;

        switch (*pos++)
        {
            case '"':
                strings.push_back ('"');
                break;
            case '\\':
                strings.push_back ('\\');
                break;
            case '/':
                strings.push_back ('/');
                break;
            case 'b':
                strings.push_back ('\b');
                break;
            case 'f':
                strings.push_back ('\f');
                break;
            case 'n':
                strings.push_back ('\n');
                break;
            case 'r':
                strings.push_back ('\r');
                break;
            case 't':
                strings.push_back ('\t');
                break;
            case 'u':
            {
                const auto readHex = [this] (juce::uint32& out)
                {
                    if (end - pos < 4)
                        return false;

                    out = 0;

                    for (int i = 0; i < 4; ++i)
                    {
                        const auto v = hexValue (*pos++);

                        if (v < 0)
                            return false;

                        out = (out << 4) | (juce::uint32) v;
                    }

                    return true;
                };

                juce::uint32 code = 0;

                if (! readHex (code))
                    return fail ("bad \\u escape") >= 0;

                if (code >= 0xd800 && code < 0xdc00)
                {
                    juce::uint32 low = 0;

                    if (end - pos < 2 || pos[0] != '\\' || pos[1] != 'u')
                        return fail ("lone surrogate") >= 0;

                    pos += 2;

                    if (! readHex (low) || low < 0xdc00 || low >= 0xe000)
                        return fail ("lone surrogate") >= 0;

                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                }
                else if (code >= 0xdc00 && code < 0xe000)
                {
                    return fail ("lone surrogate") >= 0;
                }

                if (! appendCodePoint (code))
                    return false;

                break;
            }
            default:
                return fail ("bad escape") >= 0;
        }
    }

    const auto decodedLength = strings.size() - decodedStart;

    // Escapes decode to well-formed UTF-8, so the check is needed only when raw non-ASCII bytes
    // were copied.
    if (hasNonAscii && ! juce::CharPointer_UTF8::isValidString (strings.data() + decodedStart, (int) decodedLength))
        return fail ("invalid UTF-8") >= 0;

    start = (juce::uint32) decodedStart | decodedText;
    length = (juce::uint32) decodedLength;
    return true;
}

bool JsonTree::appendCodePoint (juce::uint32 c)
{
    // A juce::String ends at its first NUL, so the rest of such a text would be lost.
    if (c == 0)
        return fail ("NUL in a string") >= 0;

    if (c < 0x80)
    {
        strings.push_back ((char) c);
    }
    else if (c < 0x800)
    {
        // The lead byte carries the upper bits, and each following byte six more. U+00E9 gives
        // 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
        strings.push_back ((char) (0xc0 | (c >> 6)));
        strings.push_back ((char) (0x80 | (c & 0x3f)));
    }
    else if (c < 0x10000)
    {
        strings.push_back ((char) (0xe0 | (c >> 12)));
        strings.push_back ((char) (0x80 | ((c >> 6) & 0x3f)));
        strings.push_back ((char) (0x80 | (c & 0x3f)));
    }
    else
    {
        strings.push_back ((char) (0xf0 | (c >> 18)));
        strings.push_back ((char) (0x80 | ((c >> 12) & 0x3f)));
        strings.push_back ((char) (0x80 | ((c >> 6) & 0x3f)));
        strings.push_back ((char) (0x80 | (c & 0x3f)));
    }

    return true;
}

// Checks the grammar over the whole number but computes only the integer part; number() reads
// fractions and exponents later.
bool JsonTree::parseNumber (Node& node)
{
    const auto isDigit = [this] { return pos < end && *pos >= '0' && *pos <= '9'; };
    const auto* numberStart = pos;
    const bool negative = *pos == '-';

    if (negative)
        ++pos;

    if (! isDigit())
        return fail ("bad number") >= 0;

    // Accumulated as a negative value, which holds the 64-bit minimum too.
    juce::int64 value = 0;
    bool fits = true;
    const bool leadingZero = *pos == '0';
    const auto* digitsStart = pos;

    // Eighteen digits cannot overflow, so those need no check.
    for (const auto* safeEnd = pos + juce::jmin ((ptrdiff_t) 18, end - pos);
         pos < safeEnd && *pos >= '0' && *pos <= '9';)
        value = value * 10 - (*pos++ - '0');

    while (isDigit())
    {
        const auto digit = *pos++ - '0';

        // Asks beforehand whether value * 10 - digit would pass the minimum. With value at
        // -922337203685477580, a digit of 8 gives a bound of the same value and lands exactly on
        // the minimum, while 9 gives a bound ending in 579 and does not fit. The remaining digits
        // are still consumed, because pos must reach the end of the number.
        if (value < (std::numeric_limits<juce::int64>::min() + digit) / 10)
            fits = false;
        else
            value = value * 10 - digit;
    }

    // Refuses 01 and -01. A lone 0 passes, as does 0.5, whose integer part is one digit.
    if (leadingZero && pos - digitsStart > 1)
        return fail ("bad number") >= 0;

    bool integral = true;

    if (pos < end && *pos == '.')
    {
        ++pos;
        integral = false;

        if (! isDigit())
            return fail ("bad number") >= 0;

        while (isDigit())
            ++pos;
    }

    if (pos < end && (*pos == 'e' || *pos == 'E'))
    {
        ++pos;
        integral = false;

        if (pos < end && (*pos == '+' || *pos == '-'))
            ++pos;

        if (! isDigit())
            return fail ("bad number") >= 0;

        while (isDigit())
            ++pos;
    }

    // The minimum has no positive counterpart: 9223372036854775808 without a sign does not fit,
    // and negating the value below would overflow.
    if (! negative && value == std::numeric_limits<juce::int64>::min())
        fits = false;

    // An integer too large for 64 bits becomes a number and is read as a double from its digits.
    node.kind = integral && fits ? Kind::integer : Kind::number;
    node.integer = node.kind == Kind::integer ? (negative ? value : -value) : 0;
    // The digits stay in the copy of the document; a number reads them only when asked.
    node.textStart = (juce::uint32) (numberStart - begin);
    node.textLength = (juce::uint32) (pos - numberStart);
    return true;
}

bool JsonTree::parseLiteral (const char* word)
{
    const auto length = std::strlen (word);

    // The length is compared first, so that memcmp never looks past the end of the copy.
    if ((size_t) (end - pos) < length || std::memcmp (pos, word, length) != 0)
        return fail ("unexpected character") >= 0;

    pos += length;
    return true;
}

//==============================================================================
int JsonTree::member (int node, std::string_view name) const noexcept
{
    // Also turns away a negative node, so the -1 of one failed lookup can be passed into the next.
    if (! isObject (node))
        return -1;

    int found = -1;

    // Runs to the end instead of stopping at a match, which is how the last of several equal names
    // wins.
    for (auto child = firstChild (node); child >= 0; child = nextSibling (child))
        if (keyOf (nodes[(size_t) child]) == name)
            found = child;

    return found;
}

int JsonTree::memberAt (int node, int position) const noexcept
{
    if (! isObject (node) || position < 0)
        return -1;

    auto child = firstChild (node);

    for (int i = 0; i < position && child >= 0; ++i)
        child = nextSibling (child);

    return child;
}

double JsonTree::number (int node) const
{
    const auto& n = nodes[(size_t) node];

    if (n.kind == Kind::integer)
        return (double) n.integer;

    if (n.kind != Kind::number)
        return 0.0;

    // from_chars ignores the host's locale; juce's readDoubleValue overflows on long exponents.
    const auto t = textAt (n.textStart, n.textLength);
    double value = 0.0;
    const auto read = std::from_chars (t.data(), t.data() + t.size(), value);

    // from_chars gives the same error for too large and too small and leaves value untouched, so
    // the exponent's sign decides: 1e400 reads as infinity, -1e400 as minus infinity and 1e-400 as
    // 0.
    if (read.ec == std::errc::result_out_of_range)
    {
        const auto negative = t.front() == '-';
        const auto tiny = t.find ("e-") != std::string_view::npos || t.find ("E-") != std::string_view::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -value : value;
    }

    return value;
}

juce::var JsonTree::toVar (int node) const
{
    // Lets the result of a lookup that found nothing be converted as it is; it gives a void var.
    if (node < 0)
        return {};

    switch (kind (node))
    {
        case Kind::boolean:
            return integer (node) != 0;
        case Kind::integer:
        {
            const auto value = integer (node);
            // Values outside int keep their 64 bits: 2147483647 becomes an int, 2147483648 an
            // int64.
            return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                       ? juce::var ((int) value)
                       : juce::var (value);
        }
        case Kind::number:
            return number (node);
        case Kind::string:
            return text (node);
        case Kind::array:
        {
            juce::Array<juce::var> elements;
            elements.ensureStorageAllocated (size (node));

            for (auto child = firstChild (node); child >= 0; child = nextSibling (child))
                elements.add (toVar (child));

            return elements;
        }
        case Kind::object:
        {
            auto object = std::make_unique<juce::DynamicObject>();

            for (auto child = firstChild (node); child >= 0; child = nextSibling (child))
            {
                const auto name = key (child);
                const juce::Identifier id (juce::String::fromUTF8 (name.data(), (int) name.size()));

                // A repeated name replaces the earlier value without comparing the two: juce's
                // comparison of a number with a string reads the string with its own double
                // reader, which overflows on a long exponent.
                object->getProperties().remove (id);
                object->setProperty (id, toVar (child));
            }

            // The returned var takes over the object by its reference count, so the unique_ptr has
            // to let go of it.
            return object.release();
        }
        case Kind::null:
        default:
            return {};
    }
}

juce::String JsonTree::text (int node) const
{
    // Works on the stored range whatever the kind: a number gives its digits as written, while
    // containers, booleans and null have an empty range.
    const auto& n = nodes[(size_t) node];
    const auto t = textAt (n.textStart, n.textLength);
    return juce::String::fromUTF8 (t.data(), (int) t.size());
}

} // namespace harvex
