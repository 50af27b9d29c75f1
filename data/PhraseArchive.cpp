/*
 * Loads phrases from two forms into the same ExpressionSet records: a zip archive of JSON files,
 * and a flat binary form that bakePhrases writes and readBakedPhrases reads back. The archive
 * route goes from the index entry to the files it lists, inflates each into one shared buffer and
 * has PhraseReader check and copy its fields; a bad phrase is logged and skipped. The binary route
 * is all or nothing: one mismatch discards the whole block. Both enforce the same rules on ticks
 * per beat and note indexes, so a change to one has to be made in the other.
 */
#include "data/PhraseArchive.h"

#include "data/JsonTree.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace harvex
{

namespace
{
    const char* const indexEntryName = "ExpressionsData/expressions.json";

    void logProblem (const juce::String& text)
    {
        juce::Logger::writeToLog ("[WARN]ExpressionLibrary:: loadExpressions :: " + text);
    }

    /** Reads one phrase file; the first member it lacks (or finds of the wrong type) ends the read. */
    class PhraseReader
    {
    public:
        /** False with a problem text when the file does not parse or lacks something. */
        bool read (const char* fileText, size_t size, ExpressionSet& set)
        {
            problem.clear();

            if (! json.parse (fileText, size))
                return fail ("not JSON (" + json.getError() + ")");

            const auto object = json.root();

            if (! json.isObject (object))
                return fail ("not a JSON object");

            // The chain stops at the first member that fails, so problem names that one and set is
            // left partly filled.
            if (! (text (object, "name", set.name) && text (object, "type", set.type) &&
                   text (object, "category", set.category) && text (object, "source", set.source) &&
                   text (object, "folder", set.folder) && text (object, "subfolder", set.subfolder) &&
                   number (object, "octaveDiff", set.octaveDiff) && uuid (object, set.uuid)))
                return false;

            const auto data = child (object, "expressionsData");
            return data >= 0 && readData (data, set.data);
        }

        /** What the last failed read lacked. */
        juce::String problem;

    private:
        // Kept as a member so that its node and text buffers are reused from file to file. Node
        // indexes held by the helpers below are valid only until the next parse.
        JsonTree json;

        bool fail (const juce::String& text)
        {
            problem = text;
            return false;
        }

        // Always returns false, so that a reader can report and fail in one statement.
        bool lacks (const juce::String& member) { return fail ("no usable \"" + member + "\""); }

        bool text (int object, const char* member, juce::String& out)
        {
            // A missing member is -1, which is no string either, so absence and a wrong type end
            // in the same message.
            const auto value = json.member (object, member);

            if (! json.isString (value))
                return lacks (member);

            out = json.text (value);
            return true;
        }

        bool number (int object, const char* member, juce::int32& out)
        {
            const auto value = json.member (object, member);

            // Only whole numbers written without fraction or exponent count as integers: 4 is
            // taken, 4.0 and 4e0 are refused.
            if (! json.isInteger (value))
                return lacks (member);

            out = (juce::int32) json.integer (value);
            return true;
        }

        int child (int object, const char* member)
        {
            const auto value = json.member (object, member);

            if (! json.isObject (value))
            {
                // Only the message is wanted here; the -1 tells the caller to stop.
                lacks (member);
                return -1;
            }

            return value;
        }

        bool uuid (int object, juce::Uuid& out)
        {
            juce::String digits;

            if (! text (object, "uuid", digits))
                return false;

            // juce::Uuid takes whatever hex it finds; a damaged text must not become some other set's id.
            digits = digits.removeCharacters ("-");

            if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
                return fail ("malformed \"uuid\"");

            out = juce::Uuid (digits);
            return true;
        }

        /** One walk over the members: events are most of an archive, and each names eight fields. */
        bool readEvent (int event, ExpressionEvent& e)
        {
            // Parallel to fields below: an entry's position in one is its position in the other
            // and its bit in found. A new field has to be added at the same place in both.
            static constexpr std::string_view names[] = {"noteId",   "noteIndex",      "noteNumber",
                                                         "velocity", "position",       "position_offset",
                                                         "duration", "duration_offset"};
            constexpr auto count = std::size (names);
            juce::int32* const fields[] = {&e.noteId,   &e.noteIndex,      &e.noteNumber, &e.velocity,
                                           &e.position, &e.positionOffset, &e.duration,   &e.durationOffset};
            unsigned found = 0;

            size_t next = 0;

            for (auto m = json.firstChild (event); m >= 0; m = json.nextSibling (m), ++next)
            {
                const auto key = json.key (m);

                // The files list the fields in this order, so the expected one is tried first.
                for (size_t tried = 0; tried < count; ++tried)
                {
                    // Starts at the expected name and wraps around. If the first member is
                    // "velocity", positions 0 to 2 are tried before 3 matches; next becomes 3,
                    // then 4, and "position" is found at once. An unknown name is compared with
                    // all eight and ignored. The order of the members thus affects only the number
                    // of comparisons, not the result.
                    const auto i = (next + tried) % count;

                    if (key != names[i])
                        continue;

                    next = i;

                    // A repeated name counts by its last value, as with the other members.
                    if (json.isInteger (m))
                    {
                        *fields[i] = (juce::int32) json.integer (m);
                        found |= 1u << i;
                    }
                    else
                    {
                        // Withdraws an earlier good value: an event with "velocity" first as 90
                        // and then as a text is refused for lacking it.
                        found &= ~(1u << i);
                    }

                    break;
                }
            }

            // Reports the first absent field in the order of names, not of the file.
            for (size_t i = 0; i < count; ++i)
                if ((found & (1u << i)) == 0)
                    return lacks (juce::String (names[i].data(), names[i].size()));

            return true;
        }

        bool readData (int data, ExpressionData& out)
        {
            const auto meta = child (data, "metaData");

            if (meta < 0)
                return false;

            const auto signature = child (meta, "timeSignature");

            if (signature < 0)
                return false;

            // The two parts of the time signature come from the nested object, the other values
            // from the metadata itself.
            if (! (number (meta, "ticksPerBeat", out.ticksPerBeat) &&
                   number (meta, "microsecondsPerBeat", out.microsecondsPerBeat) &&
                   number (signature, "numerator", out.numerator) &&
                   number (signature, "denominator", out.denominator) &&
                   number (meta, "lastPosition", out.lastPosition)))
                return false;

            // The player scales the phrase by its ticks per beat.
            if (out.ticksPerBeat <= 0)
                return fail ("\"ticksPerBeat\" is not positive");

            const auto notes = json.member (meta, "allNotesNumber");

            if (! json.isArray (notes))
                return lacks ("allNotesNumber");

            // The note list is read before the events, because each event's index is checked
            // against its final size.
            out.allNotes.reserve ((size_t) json.size (notes));

            for (auto note = json.firstChild (notes); note >= 0; note = json.nextSibling (note))
            {
                if (! json.isInteger (note))
                    return lacks ("allNotesNumber");

                out.allNotes.push_back ((juce::int32) json.integer (note));
            }

            // The events are the second member, whatever it is called.
            const auto events = json.memberAt (data, 1);

            // Counting by position makes the member order matter: with the metadata in second
            // place this finds an object, not an array, and the phrase is refused.
            if (! json.isArray (events))
                return fail ("no event list");

            out.events.reserve ((size_t) json.size (events));

            for (auto event = json.firstChild (events); event >= 0; event = json.nextSibling (event))
            {
                if (! json.isObject (event))
                    return fail ("an event is not an object");

                ExpressionEvent e;

                // A single bad event fails the whole phrase; its events are not dropped one by
                // one.
                if (! readEvent (event, e))
                    return false;

                // The player reads the note list at this index.
                if (e.noteIndex < 0 || (size_t) e.noteIndex >= out.allNotes.size())
                    return fail ("\"noteIndex\" " + juce::String (e.noteIndex) + " outside the note list");

                out.events.push_back (e);
            }

            return true;
        }
    };

    std::unique_ptr<juce::InputStream> openEntry (juce::ZipFile& zip, int index)
    {
        // The zip file hands over a raw pointer that the caller has to delete, so it is wrapped at
        // once. A negative index gives no stream.
        return std::unique_ptr<juce::InputStream> (index >= 0 ? zip.createStreamForEntry (index) : nullptr);
    }

    /** Inflates an entry into out, reusing its memory; false when the entry cannot be read whole. */
    bool readEntry (juce::ZipFile& zip, int index, std::vector<char>& out)
    {
        // Far above any phrase; a damaged size field must not make the load reserve gigabytes.
        constexpr juce::int64 largestEntry = 16 * 1024 * 1024;

        const auto* entry = zip.getEntry (index);
        auto stream = openEntry (zip, index);

        // The null test on entry has to stand before its size is read. The size is checked before
        // the buffer is resized to it.
        if (entry == nullptr || stream == nullptr || entry->uncompressedSize > largestEntry)
            return false;

        const auto expected = (size_t) entry->uncompressedSize;
        // Shrinking a vector keeps its capacity, so over a load the buffer grows to the largest
        // entry and then stops allocating.
        out.resize (expected);

        // Fewer bytes than the entry declares count as a failure, so a cut-off file does not reach
        // the parser. An empty entry succeeds without a read.
        return expected == 0 || stream->read (out.data(), (int) expected) == (int) expected;
    }
    //==============================================================================
    // The baked form: a header, then each phrase's texts, uuid, numbers, notes and events as
    // 32-bit values in the machine's order (the build bakes on the machine it builds for).
    constexpr char bakedMagic[4] = {'H', 'X', 'P', 'B'};
    // The reader accepts exactly this value. It has to change with each change of the layout, or
    // older blocks would be read with the wrong fields.
    constexpr juce::int32 bakedVersion = 1;
    // Its four bytes all differ, so a machine of the opposite byte order would read 0x04030201 and
    // refuse the block.
    constexpr juce::int32 byteOrderMark = 0x01020304;
    constexpr int fieldsPerEvent = 8;

    // Events are written and read as one raw block. This stops the build when a field is added or
    // padding creeps in, which would silently change the layout.
    static_assert (sizeof (ExpressionEvent) == fieldsPerEvent * sizeof (juce::int32));

    class BakedWriter
    {
    public:
        void number (juce::int32 value) { out.write (&value, sizeof (value)); }

        void text (const juce::String& value)
        {
            // The byte count excludes the terminating NUL, so the text is stored as its length
            // followed by its bytes alone.
            const auto bytes = value.getNumBytesAsUTF8();
            number ((juce::int32) bytes);
            out.write (value.toRawUTF8(), bytes);
        }

        void bytes (const void* data, size_t size) { out.write (data, size); }

        juce::MemoryBlock take() { return out.getMemoryBlock(); }

    private:
        juce::MemoryOutputStream out;
    };

    /** Reads the baked form front to back; every read checks what is left first. */
    class BakedReader
    {
    public:
        // Only points into the data, which has to outlive the reader.
        BakedReader (const void* data, size_t size)
            : pos (static_cast<const char*> (data))
            , end (pos + size)
        {
        }

        // Goes through memcpy, so the value may lie at an unaligned address, as it does after a
        // text of odd length.
        bool number (juce::int32& value) { return bytes (&value, sizeof (value)); }

        // Refuses a count that the remaining bytes cannot hold, before the caller allocates for
        // it. With 100 bytes left and 32 per event, 100 / 32 = 3, so a count of 4 fails. Dividing
        // also avoids the overflow that multiplying the count could cause.
        bool count (size_t& value, size_t bytesEach)
        {
            juce::int32 n = 0;

            if (! number (n) || n < 0 || (size_t) n > left() / juce::jmax ((size_t) 1, bytesEach))
                return false;

            value = (size_t) n;
            return true;
        }

        bool text (juce::String& value)
        {
            size_t length = 0;

            if (! count (length, 1))
                return false;

            // count has already made sure that this many bytes are left, so pos cannot run past
            // end.
            value = juce::String::fromUTF8 (pos, (int) length);
            pos += length;
            return true;
        }

        bool bytes (void* out, size_t size)
        {
            if (size > left())
                return false;

            std::memcpy (out, pos, size);
            pos += size;
            return true;
        }

        size_t left() const noexcept { return (size_t) (end - pos); }

    private:
        // Has to be declared before end: members are initialised in declaration order, and end is
        // computed from pos.
        const char* pos;
        const char* const end;
    };

    // Reads the fields in exactly the order in which bakePhrases writes them; nothing in the block
    // names them, so the two functions have to be changed together.
    bool readBakedSet (BakedReader& in, ExpressionSet& set)
    {
        juce::uint8 uuid[16];
        size_t notes = 0, events = 0;
        auto& data = set.data;

        if (! (in.text (set.name) && in.text (set.type) && in.text (set.category) && in.text (set.source) &&
               in.text (set.folder) && in.text (set.subfolder) && in.bytes (uuid, sizeof (uuid)) &&
               in.number (set.octaveDiff) && in.number (data.ticksPerBeat) && in.number (data.microsecondsPerBeat) &&
               in.number (data.numerator) && in.number (data.denominator) && in.number (data.lastPosition) &&
               in.count (notes, sizeof (juce::int32))))
            return false;

        set.uuid = juce::Uuid (uuid);
        data.allNotes.resize (notes);

        // The event count stands behind the notes, so it can be read only once they have been
        // consumed.
        if (! (in.bytes (data.allNotes.data(), notes * sizeof (juce::int32)) &&
               in.count (events, sizeof (ExpressionEvent))))
            return false;

        data.events.resize (events);

        if (! in.bytes (data.events.data(), events * sizeof (ExpressionEvent)))
            return false;

        // The rules the archive reader keeps, which the player relies on.
        if (data.ticksPerBeat <= 0)
            return false;

        for (const auto& e : data.events)
            if (e.noteIndex < 0 || (size_t) e.noteIndex >= data.allNotes.size())
                return false;

        return true;
    }
} // namespace

//==============================================================================
std::vector<ExpressionSet> readPhraseArchive (const void* archiveData, size_t archiveSize)
{
    std::vector<ExpressionSet> sets;

    if (archiveData == nullptr || archiveSize == 0)
    {
        logProblem ("no archive");
        return sets;
    }

    // With false the stream reads the caller's memory instead of copying it, so archiveData has to
    // stay valid during the call. The zip file in turn refers to this stream and is declared after
    // it, to be destroyed first.
    juce::MemoryInputStream archive (archiveData, archiveSize, false);
    juce::ZipFile zip (archive);

    // The zip file finds a name by walking every entry; one pass here instead.
    std::unordered_map<juce::String, int> entryIndex;

    // emplace leaves an existing key alone, so of two entries with the same name the first one
    // counts.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        entryIndex.emplace (zip.getEntry (i)->filename, i);

    const auto findEntry = [&entryIndex] (const juce::String& name)
    {
        const auto it = entryIndex.find (name);
        return it != entryIndex.end() ? it->second : -1;
    };

    const auto indexEntry = findEntry (indexEntryName);

    if (indexEntry < 0)
    {
        logProblem (zip.getNumEntries() == 0 ? juce::String ("the archive does not open")
                                             : "the archive has no " + juce::String (indexEntryName));
        return sets;
    }

    // The index is read like every phrase: capped in size and through the strict JSON reader.
    std::vector<char> fileText;
    JsonTree indexJson;

    if (! readEntry (zip, indexEntry, fileText))
    {
        logProblem ("the archive's " + juce::String (indexEntryName) + " does not read");
        return sets;
    }

    if (! indexJson.parse (fileText.data(), fileText.size()))
    {
        logProblem (juce::String (indexEntryName) + " is not JSON :: " + indexJson.getError());
        return sets;
    }

    // The values are copies of their own, so fileText can be overwritten by the phrases below.
    // folders is borrowed from index, which has to live through the loop.
    const auto index = indexJson.toVar (indexJson.root());
    auto* folders = index.getDynamicObject();

    if (folders == nullptr)
    {
        logProblem (juce::String (indexEntryName) + " is not a JSON object");
        return sets;
    }

    // One reader for all files, so that its parser's buffers carry over.
    PhraseReader reader;

    // The sets come out in the order of the index: folder by folder, and within each in the order
    // of its list.
    for (const auto& folder : folders->getProperties())
    {
        const auto* paths = folder.value.getArray();

        if (paths == nullptr)
        {
            logProblem ("the index entry " + folder.name.toString() + " is not a list");
            continue;
        }

        for (const auto& pathValue : *paths)
        {
            const auto entryName = "ExpressionsData/" + folder.name.toString() + "/" + pathValue.toString();
            // A path that is not a text is never looked up; its text form above serves only the
            // log line.
            const auto entry = pathValue.isString() ? findEntry (entryName) : -1;

            if (entry < 0)
            {
                logProblem ("skipped " + entryName + " :: no such entry");
                continue;
            }

            if (! readEntry (zip, entry, fileText))
            {
                logProblem ("skipped " + entryName + " :: unreadable entry");
                continue;
            }

            // Made new for each file, so values from a phrase that failed halfway cannot leak into
            // the next.
            ExpressionSet read;

            if (! reader.read (fileText.data(), fileText.size(), read))
            {
                logProblem ("skipped " + entryName + " :: " + reader.problem);
                continue;
            }

            sets.push_back (std::move (read));
        }
    }

    return sets;
}

// Writes the header, the number of sets and then each set in the order readBakedSet expects. Every
// list and text is preceded by its count, which the reader checks against the bytes left.
juce::MemoryBlock bakePhrases (const std::vector<ExpressionSet>& sets)
{
    BakedWriter out;
    out.bytes (bakedMagic, sizeof (bakedMagic));
    out.number (bakedVersion);
    out.number (byteOrderMark);
    out.number ((juce::int32) sets.size());

    for (const auto& set : sets)
    {
        for (const auto* text : {&set.name, &set.type, &set.category, &set.source, &set.folder, &set.subfolder})
            out.text (*text);

        // The raw bytes, not the text form; the reader builds the uuid from the same 16.
        out.bytes (set.uuid.getRawData(), 16);

        for (const auto value : {set.octaveDiff, set.data.ticksPerBeat, set.data.microsecondsPerBeat,
                                 set.data.numerator, set.data.denominator, set.data.lastPosition})
            out.number (value);

        out.number ((juce::int32) set.data.allNotes.size());
        out.bytes (set.data.allNotes.data(), set.data.allNotes.size() * sizeof (juce::int32));
        out.number ((juce::int32) set.data.events.size());
        out.bytes (set.data.events.data(), set.data.events.size() * sizeof (ExpressionEvent));
    }

    return out.take();
}

// No value means that the block is unusable. A valid block with no phrases gives an empty vector
// instead, so callers have to tell the two apart.
std::optional<std::vector<ExpressionSet>> readBakedPhrases (const void* data, size_t size)
{
    if (data == nullptr)
        return std::nullopt;

    BakedReader in (data, size);
    char magic[sizeof (bakedMagic)];
    juce::int32 version = 0, order = 0;
    size_t count = 0;

    // Each phrase takes at least its six text lengths, uuid, six numbers and two counts.
    constexpr size_t smallestSet = 6 * 4 + 16 + 6 * 4 + 2 * 4;

    // Magic, version and byte order are compared before the count is trusted as a number.
    // smallestSet is 24 + 16 + 24 + 8 = 72 bytes, so with 1000 bytes left at most 13 sets are
    // accepted, and the vector below cannot be sized by a wild count.
    if (! (in.bytes (magic, sizeof (magic)) && std::memcmp (magic, bakedMagic, sizeof (magic)) == 0 &&
           in.number (version) && version == bakedVersion && in.number (order) && order == byteOrderMark &&
           in.count (count, smallestSet)))
        return std::nullopt;

    std::vector<ExpressionSet> sets (count);

    for (auto& set : sets)
        if (! readBakedSet (in, set))
            return std::nullopt;

    // Leftover bytes mean that the block does not have the layout read here, even if every set
    // passed its checks.
    if (in.left() != 0)
        return std::nullopt;

    return sets;
}

} // namespace harvex
