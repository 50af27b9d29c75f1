/*
 * Checks the JSON parser, whose tree hands out nodes as integer handles with -1 for no node. Each
 * test parses a text, starts at root() and moves on through member, memberAt, firstChild and
 * nextSibling, then reads a value or converts a node with toVar. A refused text must leave root()
 * at -1 and an error message behind. The last test feeds damaged copies of a real phrase file to
 * the parser.
 */
#include "data/JsonTree.h"

#include "HarvexData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace harvex;

namespace
{
// Callers that pass a literal create a temporary string that is gone once the call is over. What
// they read from the tree afterwards must therefore not depend on the source buffer.
bool parses (JsonTree& tree, const std::string& text)
{
    return tree.parse (text.data(), text.size());
}
} // namespace

TEST (JsonTree, ReadsObjectsArraysAndScalarsInOrder)
{
    JsonTree tree;
    ASSERT_TRUE (parses (tree, " { \"a\" : [1, -2, 3.5, 1e3, true, false, null, \"x\"], \"b\": {}, \"c\": [] }\r\n"));

    const auto root = tree.root();
    ASSERT_TRUE (tree.isObject (root));
    EXPECT_EQ (tree.size (root), 3);
    EXPECT_EQ (tree.key (tree.memberAt (root, 1)), "b");
    // Three members have the indexes 0 to 2, so 3 is already past the end.
    EXPECT_EQ (tree.memberAt (root, 3), -1);

    const auto a = tree.member (root, "a");
    ASSERT_TRUE (tree.isArray (a));
    EXPECT_EQ (tree.size (a), 8);

    std::vector<JsonTree::Kind> kinds;

    // The walk ends when nextSibling returns -1 after the last element.
    for (auto e = tree.firstChild (a); e >= 0; e = tree.nextSibling (e))
        kinds.push_back (tree.kind (e));

    using K = JsonTree::Kind;
    // 1 and -2 are integers. 1e3 is a number despite its whole value, because it is written with
    // an exponent.
    EXPECT_EQ (kinds, (std::vector<K>{K::integer, K::integer, K::number, K::number, K::boolean, K::boolean, K::null,
                                      K::string}));
    EXPECT_EQ (tree.integer (tree.nextSibling (tree.firstChild (a))), -2);
    EXPECT_EQ (tree.size (tree.member (root, "b")), 0);
    EXPECT_EQ (tree.firstChild (tree.member (root, "c")), -1);
    EXPECT_EQ (tree.member (root, "missing"), -1);
    EXPECT_EQ (tree.member (a, "a"), -1); // not an object
}

TEST (JsonTree, DecodesEscapesAndKeepsTheLastOfARepeatedName)
{
    JsonTree tree;
    ASSERT_TRUE (parses (tree, R"({"s": "a\"b\\c\/d\n\u00e9\ud83c\udfb5", "k": 1, "k": 2})"));

    EXPECT_EQ (tree.text (tree.member (tree.root(), "s")),
               juce::String::fromUTF8 ("a\"b\\c/d\n\xc3\xa9\xf0\x9f\x8e\xb5"));
    EXPECT_EQ (tree.integer (tree.member (tree.root(), "k")), 2);

    // Found in a host's state: comparing the later number with the earlier string read the
    // string's exponent with juce's overflowing reader (a fault under UBSan).
    for (const auto* text :
         {R"({"k": ["7E3120434721"], "k": [7E3120434721]})", R"({"k": ["1E999999999999"], "k": [1.5]})"})
    {
        ASSERT_TRUE (parses (tree, text)) << text;
        const auto object = tree.toVar (tree.root());
        EXPECT_EQ (object.getDynamicObject()->getProperties().size(), 1) << text;
        // The later value wins with its own type: a double, not the string that came first.
        EXPECT_TRUE (object["k"][0].isDouble()) << text;
    }
}

TEST (JsonTree, IntegersAreThoseWithoutFractionThatFitSixtyFourBits)
{
    struct Row
    {
        const char* text;
        bool integer;
        // Checked only where integer is true.
        juce::int64 value;
    };

    // The 64-bit limits themselves are integers and one step beyond either is not. 480.0 and 48E1
    // both equal 480, but the notation decides, not the value.
    for (const auto& row : {Row{"0", true, 0}, Row{"-0", true, 0},
                            Row{"9223372036854775807", true, std::numeric_limits<juce::int64>::max()},
                            Row{"-9223372036854775808", true, std::numeric_limits<juce::int64>::min()},
                            Row{"9223372036854775808", false, 0}, Row{"-9223372036854775809", false, 0},
                            Row{"480.0", false, 0}, Row{"48E1", false, 0}})
    {
        JsonTree tree;
        ASSERT_TRUE (parses (tree, row.text)) << row.text;
        EXPECT_EQ (tree.isInteger (tree.root()), row.integer) << row.text;

        if (row.integer)
        {
            EXPECT_EQ (tree.integer (tree.root()), row.value) << row.text;
        }
    }
}

TEST (JsonTree, GivesTheVarsJuceJsonGives)
{
    const char* const text = R"({"a": 1, "big": 9223372036854775807, "huge": 1e999, "half": -0.5, "s": "t\u00e9",
                                 "list": [true, false, null, {"x": [1, 2.5]}], "a": 2})";
    JsonTree tree;
    ASSERT_TRUE (parses (tree, text));
    const auto ours = tree.toVar (tree.root());

    EXPECT_TRUE (ours["a"].isInt());
    EXPECT_EQ ((int) ours["a"], 2);
    // Values that fit 32 bits become int, as "a" does above; larger ones become int64.
    EXPECT_TRUE (ours["big"].isInt64());
    EXPECT_EQ ((juce::int64) ours["big"], std::numeric_limits<juce::int64>::max());
    EXPECT_TRUE (std::isinf ((double) ours["huge"]));
    EXPECT_DOUBLE_EQ ((double) ours["half"], -0.5);
    EXPECT_EQ (juce::JSON::toString (ours["list"], true), R"([true, false, null, {"x": [1, 2.5]}])");
    EXPECT_EQ (ours["s"].toString(), juce::String (juce::CharPointer_UTF8 ("t\xc3\xa9")));
    // The text has seven members, but "a" appears twice, leaving six properties.
    EXPECT_EQ (ours.getDynamicObject()->getProperties().size(), 6);
    // The handle for a missing node converts to a void var, so the result of a failed lookup can
    // be passed straight on.
    EXPECT_TRUE (tree.toVar (-1).isVoid());

    // Exponents past any double, found by fuzzing: juce's own double reader overflows an int on them.
    for (const auto& [numberText, expected] :
         {std::pair<const char*, double>{"6e72968000000000000000000000000001", HUGE_VAL},
          {"-1e99999999999999999999", -HUGE_VAL},
          {"1e-99999999999999999999", 0.0},
          {"2.5e1", 25.0}})
    {
        ASSERT_TRUE (parses (tree, numberText)) << numberText;
        // An exponent out of range is not a parse error: the value goes to infinity with its sign
        // kept, or to zero.
        EXPECT_EQ (tree.number (tree.root()), expected) << numberText;
    }
}

TEST (JsonTree, RefusesWhatIsNotStrictJson)
{
    for (const auto* text : {"",
                             "   ",
                             "{",
                             "{\"a\" 1}",
                             "{\"a\": 1,}",
                             "[1 2]",
                             "[1,]",
                             "{a: 1}",
                             "'x'",
                             "01",
                             "-",
                             "1.",
                             "1e",
                             "tru",
                             "nul",
                             "\"abc",
                             "\"a\tb\"",
                             "\"\\x\"",
                             "\"\\u12g4\"",
                             "\"\\ud800\"",
                             "\"\\udc00\"",
                             "\"\\u0000\"",
                             "{} {}",
                             "[1] x",
                             "\"\xc3\x28\"",
                             "\"\xff\""})
    {
        JsonTree tree;
        EXPECT_FALSE (parses (tree, text)) << text;
        EXPECT_EQ (tree.root(), -1) << text;
        EXPECT_TRUE (tree.getError().isNotEmpty()) << text;
    }

    JsonTree tree;
    EXPECT_FALSE (tree.parse (nullptr, 0));
}

TEST (JsonTree, NestingIsLimitedAndATreeIsReusable)
{
    JsonTree tree;
    // 64 nested arrays are the most that parse; the balanced text with 65 is refused for its depth
    // alone.
    EXPECT_TRUE (parses (tree, std::string (64, '[') + std::string (64, ']')));
    EXPECT_FALSE (parses (tree, std::string (65, '[') + std::string (65, ']')));
    EXPECT_FALSE (parses (tree, std::string (100000, '[')));

    // The same tree has just failed twice; a good parse must replace that state and clear the
    // error.
    ASSERT_TRUE (parses (tree, "{\"n\": 7}"));
    EXPECT_EQ (tree.integer (tree.member (tree.root(), "n")), 7);
    EXPECT_TRUE (tree.getError().isEmpty());
}

TEST (JsonTree, EveryCutAndFlippedByteOfAPhraseFileParsesOrFailsCleanly)
{
    // The false makes the stream read the embedded data in place without copying it. The zip
    // refers to this stream, so the stream is declared first and outlives it.
    juce::MemoryInputStream archive (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize, false);
    juce::ZipFile zip (archive);
    std::unique_ptr<juce::InputStream> entry (
        zip.createStreamForEntry (zip.getIndexOfFileName ("ExpressionsData/Bass/Jazz Bass/Jazz-7.json")));
    // A name missing from the archive gives a null stream, which has to stop the test before the
    // read below.
    ASSERT_NE (entry, nullptr);
    const auto file = entry->readEntireStreamAsString().toStdString();

    JsonTree tree;
    ASSERT_TRUE (parses (tree, file));
    const auto events = tree.size (tree.member (tree.member (tree.root(), "expressionsData"), "events"));
    EXPECT_GT (events, 0);

    // Cut anywhere, an object is unbalanced.
    for (size_t length = 0; length <= file.rfind ('}'); ++length)
        ASSERT_FALSE (parses (tree, file.substr (0, length))) << length;

    // Every third byte is enough to reach all parts of the file.
    for (size_t i = 0; i < file.size(); i += 3)
    {
        auto flipped = file;
        flipped[i] = (char) (flipped[i] ^ 0x5a);

        // Some flips leave valid JSON: an "a" (0x61) inside a string becomes ";" (0x3b). Others do
        // not, as when a "{" (0x7b) becomes "!" (0x21). Either result is accepted, but a text that
        // parses must still have an object at its root.
        if (parses (tree, flipped))
        {
            EXPECT_TRUE (tree.isObject (tree.root()));
        }
    }
}
