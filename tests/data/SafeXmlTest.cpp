/*
 * Exercises SafeXml through its four ways in: text, raw bytes, a file and a host chunk. Bad input
 * has to give a null element, and well-formed input has to give the tree that JUCE's own parser
 * gives. The small builders at the top feed the tests: parseText for input that should pass,
 * refusal for input that should fail, makeState for the test that writes and reads back. The tests
 * share no state, but they need HARVEX_SOURCE_DIR to point at the source tree and a POSIX system
 * for the named pipe.
 */
#include "data/SafeXml.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/stat.h>

namespace harvex
{
namespace
{
    // Starts from the source tree, so the result does not depend on the directory the tests run
    // in.
    juce::File fixtures (const char* folder)
    {
        return juce::File (HARVEX_SOURCE_DIR).getChildFile ("tests/fixtures/xml").getChildFile (folder);
    }

    // Sorts because the order in which a folder lists its files is not fixed.
    std::vector<juce::File> fixtureFiles (const char* folder)
    {
        const auto found = fixtures (folder).findChildFiles (juce::File::findFiles, false, "*.xml");
        std::vector<juce::File> files (found.begin(), found.end());
        std::sort (files.begin(), files.end());
        return files;
    }

    // Reads bytes rather than a string, so that invalid UTF-8 and zero bytes reach the parser
    // unchanged. A file that cannot be read gives an empty block.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
    {
        juce::String error;
        return SafeXml::parse (text, error);
    }

    // Folds the outcome into one string: a non-empty result means that the element was null and
    // that a reason was given. An accepted document and a refusal without a reason both come back
    // empty, so one isNotEmpty check covers both demands.
    juce::String refusal (const void* data, size_t size)
    {
        juce::String error;
        const auto element = SafeXml::parse (data, size, error);
        return element == nullptr ? error : juce::String();
    }

    // The byte count leaves out the terminating zero, so "<a>" is passed as 3 bytes.
    juce::String refusal (const juce::String& text) { return refusal (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

    // The root counts as the first level: nested (2) is "<a><a></a></a>".
    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    /** A state tree with the shapes the host document holds: nested children, texts that need
        escaping, numbers, a JSON property. */
    juce::ValueTree makeState()
    {
        juce::ValueTree state ("Harvex");
        state.setProperty ("version", 3, nullptr);
        juce::ValueTree display ("DisplayState");
        // Holds characters of two, three and four UTF-8 bytes, so the round trip covers these
        // sequence lengths.
        display.setProperty ("font", juce::String (juce::CharPointer_UTF8 ("Saira \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9")), nullptr);
        // Line breaks, tabs, quotes and markup characters need escaping inside an attribute. A
        // writer or reader that loses one of them breaks the comparisons in
        // WrittenDocumentsReadBackByteIdentical.
        display.setProperty ("note", "line 1\nline 2\r\ttab \"quoted\" <a> & 'b'", nullptr);
        display.setProperty ("uiWidth", 1000, nullptr);
        display.setProperty ("speed", 0.5, nullptr);
        state.appendChild (display, nullptr);
        juce::ValueTree trigger ("TriggerState");
        trigger.setProperty ("item", R"({"midiNotes": [60, 64], "velocities": [100, 90]})", nullptr);
        state.appendChild (trigger, nullptr);
        juce::ValueTree progression ("ProgressionContent");

        for (int i = 0; i < 40; ++i)
        {
            juce::ValueTree slot ("Slot");
            slot.setProperty ("index", i, nullptr);
            slot.setProperty ("name", "Chord " + juce::String (i), nullptr);
            slot.appendChild (juce::ValueTree ("Voicing").setProperty ("pitches", "0,4,7", nullptr), nullptr);
            progression.appendChild (slot, nullptr);
        }

        state.appendChild (progression, nullptr);
        return state;
    }
} // namespace

TEST (SafeXml, RefusesEveryHostileFixtureWithAReason)
{
    const auto files = fixtureFiles ("hostile");
    // An empty or misplaced folder would let the loop below pass without checking anything.
    ASSERT_GE (files.size(), 7u);

    for (const auto& file : files)
    {
        const auto bytes = bytesOf (file);
        EXPECT_TRUE (refusal (bytes.getData(), bytes.getSize()).isNotEmpty()) << file.getFileName();

        juce::String error;
        EXPECT_EQ (SafeXml::parseFile (file, error), nullptr) << file.getFileName();
        EXPECT_TRUE (error.isNotEmpty()) << file.getFileName();

        // The same bytes as a host chunk.
        juce::MemoryOutputStream chunk;
        // Builds the frame by hand: a leading word, the text length, the text and a closing zero
        // byte that the length does not count. A text of 10 bytes gives a chunk of 4 + 4 + 10 + 1
        // = 19. The frame has to be right, so that the refusal comes from the text inside it.
        chunk.writeInt (0x21324356);
        chunk.writeInt ((int) bytes.getSize());
        chunk.write (bytes.getData(), bytes.getSize());
        chunk.writeByte (0);
        EXPECT_EQ (SafeXml::parseHostChunk (chunk.getData(), chunk.getDataSize(), error), nullptr)
            << file.getFileName();
    }
}

TEST (SafeXml, RefusesMalformedAndDeclaredInput)
{
    // The reason is a fragment to look for in the message, so the wording around it may change.
    struct Row
    {
        const char* text;
        const char* reason;
    };
    // The numeric references sit on the edges of what XML allows: zero, a surrogate (D800) and
    // 110000, one past the last code point 10FFFF. Entity names are case-sensitive, which is why
    // &AMP; is as unknown as &bogus;.
    const Row rows[] = {
        {"", "empty"},
        {"   ", "no root"},
        {"<a>", "ends inside"},
        {"<a></b>", ""},
        {"<a/><b/>", "second root"},
        {"<a/>trailing", "outside the root"},
        {"text<a/>", "outside the root"},
        {"<a>&bogus;</a>", "unknown entity"},
        {"<a>&AMP;</a>", "unknown entity"},
        {"<a x=\"&bogus;\"/>", "unknown entity"},
        {"<a>& b</a>", "no entity"},
        {"<a>&#0;</a>", "no character"},
        {"<a>&#xD800;</a>", "no character"},
        {"<a>&#x110000;</a>", "no character"},
        {"<a><?pi x?></a>", "processing instruction"},
        {"<?pi x?><a/>", "processing instruction"},
        {"<a>&#12a;</a>", "bad character reference"},
        {"<!DOCTYPE a><a/>", "DOCTYPE"},
        {"<a><!ENTITY b \"c\"></a>", "DOCTYPE"},
        {"<a><!-- open</a>", "unterminated comment"},
        {"<a><![CDATA[ open</a>", "unterminated CDATA"},
        {"<?xml version=\"1.0\" <a/>", "unterminated"},
        {"<a b=\"1</a>", "unterminated tag"},
        {"<a <b/></a>", "inside a tag"},
        {"<1a/>", ""},
    };

    for (const auto& row : rows)
    {
        const auto error = refusal (juce::String (row.text));
        EXPECT_TRUE (error.isNotEmpty()) << row.text;
        EXPECT_TRUE (error.contains (row.reason)) << row.text << " -> " << error;
    }

    // Overlong forms, surrogates, code points past U+10FFFF and cut-off sequences.
    for (const auto* bytes : {"<a>\xc0\xaf</a>", "<a>\xe0\x80\xaf</a>", "<a>\xed\xa0\x80</a>", "<a>\xf4\x90\x80\x80</a>",
                              "<a>\xe2\x82</a>", "<a x=\"\x80\"/>"})
        EXPECT_TRUE (refusal (bytes, std::strlen (bytes)).startsWith ("invalid UTF-8")) << bytes;
}

TEST (SafeXml, KeepsToTheDepthAndSizeLimits)
{
    // The limit is inclusive: maxDepth levels pass and one more is refused.
    EXPECT_NE (parseText (nested (SafeXml::maxDepth)), nullptr);
    EXPECT_TRUE (refusal (nested (SafeXml::maxDepth + 1)).contains ("too deep"));
    // Self-closing leaves add no level.
    EXPECT_NE (parseText (nested (SafeXml::maxDepth - 1).replace ("</a></a>", "<b/></a></a>")), nullptr);

    // A sparse file one byte over the cap is refused from its size, without reading it.
    const auto big = juce::File::createTempFile (".xml");
    {
        // The inner scope closes the stream, so the file has its full size on disk before
        // parseFile looks at it.
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.openedOk());
        out.write ("<a>", 3);
        // Offsets start at zero, so a byte written at offset maxDocumentBytes makes the file
        // maxDocumentBytes + 1 long. The gap before it is skipped, not written.
        out.setPosition ((juce::int64) SafeXml::maxDocumentBytes);
        out.write (">", 1);
    }
    juce::String error;
    EXPECT_EQ (SafeXml::parseFile (big, error), nullptr);
    EXPECT_TRUE (error.contains ("larger than")) << error;
    big.deleteFile();
}

TEST (SafeXml, ReadsWhatJuceReadsFromWellFormedText)
{
    std::vector<juce::String> texts;

    for (const auto& file : fixtureFiles ("valid"))
        texts.push_back (file.loadFileAsString());

    // Covers the places where two parsers easily differ: text around child elements, comments and
    // CDATA between texts, mixed line endings, blank text between tags, and quotes or references
    // in attributes.
    texts.insert (texts.end(),
                  {"<?xml version=\"1.0\"?>\n<!-- c --><a><b/></a>\n<!-- end -->",
                   "<a>  text &amp; more  <b/>tail</a>", "<a>one<!-- c -->two</a>", "<a><![CDATA[<not markup> &]]></a>",
                   "<a>line\r\nnext\rlast</a>", "<a x='single \"quoted\"' y=\"&#x1F3B9;&#65;\"/>",
                   "<ns:a ns:x=\"1\"><ns:b/></ns:a>", "<a>\n  <b/>\n  <c/>\n</a>",
                   "<a>]]]v<![CDATA[]]>ion</a>"});

    for (const auto& text : texts)
    {
        const auto ours = parseText (text);
        ASSERT_NE (ours, nullptr) << text;

        // JUCE's parser is the yardstick. Comparing the written form of both trees takes in names,
        // attributes and text at once.
        juce::XmlDocument document (text);
        const auto theirs = document.getDocumentElement();
        ASSERT_NE (theirs, nullptr) << text;
        EXPECT_EQ (ours->toString(), theirs->toString()) << text;
    }

    // A byte-order mark is skipped, as juce::File::loadFileAsString skips it.
    EXPECT_NE (parseText (juce::CharPointer_UTF8 ("\xef\xbb\xbf<a x=\"1\"/>")), nullptr);

    // A trailing zero byte ends the text, as an exported chord-set file ends.
    const char exported[] = "<CHORDSET version=\"2\"/>\0garbage";
    juce::String error;
    // sizeof counts the zero inside the literal, the word after it and the closing terminator, so
    // the parser is handed bytes beyond the zero and has to stop there itself.
    EXPECT_NE (SafeXml::parse (exported, sizeof (exported), error), nullptr) << error;
}

TEST (SafeXml, WrittenDocumentsReadBackByteIdentical)
{
    const auto state = makeState().createXml();
    ASSERT_NE (state, nullptr);

    // The host chunk, as copyXmlToBinary writes it.
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*state, chunk);
    juce::String error;
    const auto fromChunk = SafeXml::parseHostChunk (chunk.getData(), chunk.getSize(), error);
    ASSERT_NE (fromChunk, nullptr) << error;
    juce::MemoryBlock again;
    juce::AudioProcessor::copyXmlToBinary (*fromChunk, again);
    // Comparing bytes is stricter than comparing trees, as a changed attribute order or escape
    // would show too.
    EXPECT_EQ (again, chunk);
    // Properties read from XML are strings, so this relies on the comparison taking the number 3
    // and the text "3" as equal.
    EXPECT_TRUE (juce::ValueTree::fromXml (*fromChunk).isEquivalentTo (makeState()));

    // A state or chord-set file, in the default text format.
    juce::XmlElement chordSet ("CHORDSET");
    chordSet.setAttribute ("version", "2");
    chordSet.setAttribute ("uuid", juce::Uuid().toDashedString());
    chordSet.setAttribute ("name", juce::CharPointer_UTF8 ("Caf\xc3\xa9 & \"Friends\" <1>"));
    for (int i = 0; i < 3; ++i)
        chordSet.createNewChildElement ("CHORD")->createNewChildElement ("NOTE")->setAttribute ("MIDI", 60 + i);
    chordSet.createNewChildElement ("TEXT")->addTextElement ("some text & more");

    for (const auto* document : {state.get(), &chordSet})
    {
        // The default format adds line breaks and indents. If the reader kept them as text, the
        // second writing would differ from the first.
        for (const auto& format : {juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine()})
        {
            const auto written = document->toString (format);
            const auto read = parseText (written);
            ASSERT_NE (read, nullptr) << written;
            EXPECT_EQ (read->toString (format), written);
        }
    }
}

TEST (SafeXml, HostChunkFraming)
{
    const juce::XmlElement root ("Harvex");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (root, chunk);
    juce::String error;

    EXPECT_NE (SafeXml::parseHostChunk (chunk.getData(), chunk.getSize(), error), nullptr) << error;

    // A length past the end is a cut chunk, and so is one without its closing zero byte.
    EXPECT_EQ (SafeXml::parseHostChunk (chunk.getData(), chunk.getSize() - 1, error), nullptr);
    // Views the start of the chunk as two words, the second being the text length in little-endian
    // order. The edits below add up, as the chunk is not rebuilt between them.
    auto* header = static_cast<juce::uint32*> (chunk.getData());
    // The largest length there is: adding the 8 header bytes in 32 bits would wrap round to 7, so
    // a bounds check written that way would let it through.
    header[1] = juce::ByteOrder::swapIfBigEndian (0xffffffffu);
    EXPECT_EQ (SafeXml::parseHostChunk (chunk.getData(), chunk.getSize(), error), nullptr);

    header[1] = 0;
    EXPECT_EQ (SafeXml::parseHostChunk (chunk.getData(), chunk.getSize(), error), nullptr);

    header[0] = 0;
    EXPECT_EQ (SafeXml::parseHostChunk (chunk.getData(), chunk.getSize(), error), nullptr);
    // Eight bytes hold the two header words and no text.
    EXPECT_EQ (SafeXml::parseHostChunk (chunk.getData(), 8, error), nullptr);
    EXPECT_EQ (SafeXml::parseHostChunk (nullptr, 100, error), nullptr);
}

TEST (SafeXml, ReadsOnlyRegularFiles)
{
    // createTempFile picks an unused name without creating anything, which leaves the name free
    // for a directory.
    const auto folder = juce::File::createTempFile ("");
    ASSERT_TRUE (folder.createDirectory());
    // Opening a pipe for reading normally waits for a writer. A reader that opened it before
    // checking its kind would hang here rather than fail.
    const auto fifo = folder.getChildFile ("pipe.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    juce::String error;
    EXPECT_EQ (SafeXml::parseFile (fifo, error), nullptr);
    EXPECT_EQ (SafeXml::parseFile (folder, error), nullptr);
    EXPECT_EQ (SafeXml::parseFile (folder.getChildFile ("missing.xml"), error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
    folder.deleteRecursively();
}

} // namespace harvex
