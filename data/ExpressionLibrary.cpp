#include "data/ExpressionLibrary.h"

#include "data/JsonTree.h"

#include "theory/MusicDatabase.h"
#include "theory/Note.h"
#include "theory/ScaleLookups.h"
#include "theory/ScaleRanking.h"

#include "HarvexData.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace harvex
{

juce::String ExpressionSet::getNameKey() const
{
    return folder + "-" + subfolder + "-" + name;
}

namespace
{
    const char* const indexEntryName = "ExpressionsData/expressions.json";

    /** How far down the ranking the phrase scale looks for C major and A minor. */
    constexpr size_t rankedScalesConsidered = 11;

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
        JsonTree json;

        bool fail (const juce::String& text)
        {
            problem = text;
            return false;
        }

        bool lacks (const juce::String& member) { return fail ("no usable \"" + member + "\""); }

        bool text (int object, const char* member, juce::String& out)
        {
            const auto value = json.member (object, member);

            if (! json.isString (value))
                return lacks (member);

            out = json.text (value);
            return true;
        }

        bool number (int object, const char* member, juce::int32& out)
        {
            const auto value = json.member (object, member);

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
                        found &= ~(1u << i);
                    }

                    break;
                }
            }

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

            out.allNotes.reserve ((size_t) json.size (notes));

            for (auto note = json.firstChild (notes); note >= 0; note = json.nextSibling (note))
            {
                if (! json.isInteger (note))
                    return lacks ("allNotesNumber");

                out.allNotes.push_back ((juce::int32) json.integer (note));
            }

            // The events are the second member, whatever it is called.
            const auto events = json.memberAt (data, 1);

            if (! json.isArray (events))
                return fail ("no event list");

            out.events.reserve ((size_t) json.size (events));

            for (auto event = json.firstChild (events); event >= 0; event = json.nextSibling (event))
            {
                if (! json.isObject (event))
                    return fail ("an event is not an object");

                ExpressionEvent e;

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

    /** The scales that fit a set of pitch classes, best first, as a scratch detection record ranks
        them; only the first ones are kept. */
    std::vector<ScalePtr> rankScalesOfPitchClasses (int pitchClassMask)
    {
        std::vector<NotePtr> notes;

        for (int pc = 0; pc < 12; ++pc)
            if ((pitchClassMask & (1 << pc)) != 0)
                if (auto note = getNoteForPitchClass (pc))
                    notes.push_back (note);

        if (notes.empty())
            return {};

        std::vector<ScalePtr> ranked;

        for (const auto& result : rankScalesOfNotes (notes))
        {
            if (ranked.size() == rankedScalesConsidered)
                break;

            ranked.push_back (result->getScale());
        }

        return ranked;
    }

    /** Ranks each distinct pitch-class set once per load: most phrases share the notes of a few scales. */
    class ScaleChooser
    {
    public:
        ScaleId choose (const ExpressionSet& set)
        {
            int mask = 0;

            for (auto n : set.data.allNotes)
                mask |= 1 << (((n % 12) + 12) % 12);

            auto it = rankings.find (mask);

            if (it == rankings.end())
                it = rankings.emplace (mask, rankScalesOfPitchClasses (mask)).first;

            return choosePhraseScale (it->second, set.name);
        }

    private:
        std::unordered_map<int, std::vector<ScalePtr>> rankings;
    };

    std::unique_ptr<juce::InputStream> openEntry (juce::ZipFile& zip, int index)
    {
        return std::unique_ptr<juce::InputStream> (index >= 0 ? zip.createStreamForEntry (index) : nullptr);
    }

    /** Inflates an entry into out, reusing its memory; false when the entry cannot be read whole. */
    bool readEntry (juce::ZipFile& zip, int index, std::vector<char>& out)
    {
        // Far above any phrase; a damaged size field must not make the load reserve gigabytes.
        constexpr juce::int64 largestEntry = 16 * 1024 * 1024;

        const auto* entry = zip.getEntry (index);
        auto stream = openEntry (zip, index);

        if (entry == nullptr || stream == nullptr || entry->uncompressedSize > largestEntry)
            return false;

        const auto expected = (size_t) entry->uncompressedSize;
        out.resize (expected);

        return expected == 0 || stream->read (out.data(), (int) expected) == (int) expected;
    }
} // namespace

//==============================================================================
juce::String getBassScaleName (const juce::String& setName)
{
    static const char* const inMajor[] = {"Funk 13",     "Funk 14",     "Funk 15",      "Jazz 1",       "Jazz 2",
                                          "Jazz 3",      "Jazz 4",      "Jazz 5",       "Jazz 6",       "Jazz 8",
                                          "Jazz 9",      "Jazz 10",     "Pop 1",        "Synthwave 1",  "Synthwave 2",
                                          "Synthwave 3", "Synthwave 8", "Synthwave 10", "Synthwave 12", "Trance 12",
                                          "Trance 14",   "Trance 15",   "Urban 3",      "Urban 12"};
    static const char* const inMinor[] = {
        "Funk 7",      "Funk 9",      "Funk 12",      "House 5",      "House 6",      "House 9",      "House 10",
        "House 13",    "Jazz 7",      "Pop 3",        "Pop 5",        "Pop 6",        "Pop 8",        "Pop 10",
        "Pop 11",      "Rock 4",      "Rock 6",       "Rock 8",       "Synthwave 4",  "Synthwave 5",  "Synthwave 6",
        "Synthwave 7", "Synthwave 9", "Synthwave 11", "Synthwave 13", "Synthwave 14", "Synthwave 15", "Synthwave 16",
        "Trance 4",    "Trance 5",    "Trance 6",     "Trance 7",     "Trance 9",     "Trance 11",    "Trance 13",
        "Trance 16",   "Urban 2",     "Urban 6"};

    for (const auto* name : inMajor)
        if (setName == name)
            return "C Major scale";

    for (const auto* name : inMinor)
        if (setName == name)
            return "C Minor scale";

    return {};
}

ScaleId choosePhraseScale (const std::vector<ScalePtr>& rankedScales, const juce::String& setName)
{
    if (rankedScales.empty())
        return {};

    const auto isScale = [] (const ScalePtr& scale, const char* root, const char* typeName)
    {
        return scale != nullptr && scale->getRootNote() != nullptr && scale->getScaleType() != nullptr &&
               scale->getRootNote()->name == root && scale->getScaleType()->name == typeName;
    };

    const auto considered = juce::jmin (rankedScalesConsidered, rankedScales.size());
    std::optional<size_t> c, a;

    for (size_t i = 0; i < considered; ++i)
    {
        if (! c && isScale (rankedScales[i], "C", "Major scale"))
            c = i;
        else if (! a && isScale (rankedScales[i], "A", "Minor scale"))
            a = i;
    }

    const auto& chosen = (c && (! a || *c < *a)) ? rankedScales[*c] : a ? rankedScales[*a] : rankedScales.front();
    auto result = chosen != nullptr ? chosen->getScaleId() : ScaleId();

    const auto bassScale = getBassScaleName (setName);

    if (bassScale.isNotEmpty())
    {
        if (auto scale = getScaleByName (bassScale))
            result = scale->getScaleId();
        else
            juce::Logger::writeToLog ("[WARN]ExpressionLibrary:: choosePhraseScale :: no scale " + bassScale);
    }

    return result;
}

//==============================================================================
void loadExpressions (ExpressionTables& tables)
{
    loadExpressions (tables, HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
}

void loadExpressions (ExpressionTables& tables, const void* archiveData, size_t archiveSize)
{
    fileExpressions (tables, readExpressions (archiveData, archiveSize));
}

std::vector<ExpressionSet> readExpressions()
{
    return readExpressions (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
}

std::vector<ExpressionSet> readExpressions (const void* archiveData, size_t archiveSize)
{
    std::vector<ExpressionSet> sets;

    if (archiveData == nullptr || archiveSize == 0)
    {
        logProblem ("no archive");
        return sets;
    }

    juce::MemoryInputStream archive (archiveData, archiveSize, false);
    juce::ZipFile zip (archive);

    // The zip file finds a name by walking every entry; one pass here instead.
    std::unordered_map<juce::String, int> entryIndex;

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

    const auto index = indexJson.toVar (indexJson.root());
    auto* folders = index.getDynamicObject();

    if (folders == nullptr)
    {
        logProblem (juce::String (indexEntryName) + " is not a JSON object");
        return sets;
    }

    PhraseReader reader;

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

void fileExpressions (ExpressionTables& tables, std::vector<ExpressionSet> sets)
{
    ScaleChooser scales;
    int id = 1;

    for (auto& read : sets)
    {
        read.scaleId = scales.choose (read);

        auto set = std::make_shared<const ExpressionSet> (std::move (read));
        tables.expressionSetsById.emplace (id, set);
        tables.expressionSetsByName.emplace (set->getNameKey(), set);
        tables.expressionIdByUuid.emplace (set->uuid, id);
        ++id;
    }
}

void reloadExpressions (ExpressionTables& tables)
{
    tables.clear();
    loadExpressions (tables);
}

//==============================================================================
ConstExpressionSetPtr getExpressionSetByUuid (const juce::Uuid& uuid)
{
    const auto& tables = ExpressionTables::get();
    const auto it = tables.expressionIdByUuid.find (uuid);
    return it != tables.expressionIdByUuid.end() ? getExpressionSetById (it->second) : nullptr;
}

ConstExpressionSetPtr getExpressionSetById (int id)
{
    const auto& tables = ExpressionTables::get();
    const auto it = tables.expressionSetsById.find (id);
    return it != tables.expressionSetsById.end() ? it->second : nullptr;
}

ConstExpressionSetPtr getExpressionSetByName (const juce::String& nameKey)
{
    const auto& tables = ExpressionTables::get();
    const auto it = tables.expressionSetsByName.find (nameKey);
    return it != tables.expressionSetsByName.end() ? it->second : nullptr;
}

ExpressionSetPtr copyExpressionSet (const ConstExpressionSetPtr& set)
{
    return set != nullptr ? std::make_shared<ExpressionSet> (*set) : nullptr;
}

} // namespace harvex
