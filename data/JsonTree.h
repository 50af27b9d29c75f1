#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

namespace harvex
{

/**
    A strict JSON reader for bulk loads of many small documents: one document is parsed into a flat
    array of nodes that the next parse reuses, so reading hundreds of files allocates almost nothing
    and builds no juce::var trees (whose member names all go through the global string pool).

    Accepts RFC 8259 JSON with at most 64 levels of nesting; anything else (trailing text, raw
    control characters in strings, bad escapes, invalid UTF-8) fails the whole document. Numbers
    without a fraction or exponent that fit 64 bits are integers, like juce::JSON reads them.
*/
class JsonTree
{
public:
    enum class Kind
    {
        null,
        boolean,
        integer,
        number,
        string,
        array,
        object
    };

    JsonTree() = default;

    /** Parses a document; false (with an empty tree and an error text) when it is not valid JSON.
        The tree keeps a copy of the text, so the text may go away after the call. */
    bool parse (const char* text, size_t size);

    /** Why the last parse failed. */
    const juce::String& getError() const noexcept { return error; }

    //==============================================================================
    /** The document's value: node 0, or -1 after a failed parse. */
    int root() const noexcept { return nodes.empty() ? -1 : 0; }

    Kind kind (int node) const noexcept { return nodes[(size_t) node].kind; }
    bool isObject (int node) const noexcept { return node >= 0 && kind (node) == Kind::object; }
    bool isArray (int node) const noexcept { return node >= 0 && kind (node) == Kind::array; }
    bool isInteger (int node) const noexcept { return node >= 0 && kind (node) == Kind::integer; }
    bool isString (int node) const noexcept { return node >= 0 && kind (node) == Kind::string; }

    /** The number of elements of an array or members of an object. */
    int size (int node) const noexcept { return nodes[(size_t) node].count; }
    /** The first element or member of a container, then the one after a child; -1 past the end. */
    int firstChild (int node) const noexcept { return nodes[(size_t) node].firstChild; }
    int nextSibling (int node) const noexcept { return nodes[(size_t) node].nextSibling; }

    /** The value of an object's member of that name (the last one, if the name repeats); -1 when
        there is none or node is not an object. */
    int member (int node, std::string_view name) const noexcept;
    /** The value of an object's member at a position; -1 past the end. */
    int memberAt (int node, int position) const noexcept;

    /** The member name of an object's child. */
    std::string_view key (int node) const noexcept { return keyOf (nodes[(size_t) node]); }

    juce::int64 integer (int node) const noexcept { return nodes[(size_t) node].integer; }
    /** An integer or a number as a double (an out-of-range one reads as infinity); 0 for others. */
    double number (int node) const;
    juce::String text (int node) const;

    /** The value as juce::JSON::parse would give it: integers that fit an int as int, others as
        int64, numbers as double, objects as DynamicObjects (a repeated name keeps the last value). */
    juce::var toVar (int node) const;

private:
    /** Set on a text offset that points into strings rather than into the document. */
    static constexpr juce::uint32 decodedText = 0x80000000u;

    struct Node
    {
        juce::int64 integer = 0;
        /** Plain string contents and member names are offsets into the copy of the document; those
            with escapes live decoded in strings. */
        juce::uint32 textStart = 0, textLength = 0, keyStart = 0, keyLength = 0;
        int firstChild = -1, nextSibling = -1, count = 0;
        Kind kind = Kind::null;
    };

    std::vector<Node> nodes;
    std::string document, strings;
    juce::String error;
    const char* begin = nullptr;
    const char* pos = nullptr;
    const char* end = nullptr;

    int parseValue (int depth);
    int parseContainer (Kind kind, int depth);
    bool parseString (juce::uint32& start, juce::uint32& length);
    bool parseNumber (Node& node);
    bool parseLiteral (const char* word);
    bool appendCodePoint (juce::uint32 c);
    void skipWhitespace() noexcept;
    int fail (const char* what);

    std::string_view textAt (juce::uint32 start, juce::uint32 length) const noexcept
    {
        if ((start & decodedText) != 0)
            return std::string_view (strings.data() + (start & ~decodedText), length);

        return std::string_view (document.data() + start, length);
    }

    std::string_view keyOf (const Node& n) const noexcept { return textAt (n.keyStart, n.keyLength); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JsonTree)
};

} // namespace harvex
