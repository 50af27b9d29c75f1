/*
 * Times two XML readers on the same two workloads: one large host state chunk held in memory, and
 * a folder of many small files on disk. Each workload has a pair of benchmarks, one per reader,
 * which build the input before the timed loop and then parse it once per iteration. The parsed
 * result is a temporary inside the loop, so freeing its tree is timed along with building it. The
 * pairs are comparable only while both sides use the same generator and the same unit.
 */
#include "data/SafeXml.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

// The hardened reader against juce::XmlDocument, which read the same documents before.
namespace
{
/** A host chunk of a full state: the state trees, a progression of 256 chords and 1000 detection results. */
juce::MemoryBlock makeStateChunk()
{
    juce::ValueTree root ("Harvex");
    root.setProperty ("version", 3, nullptr);

    for (const auto* name : {"DisplayState", "TriggerState", "AudioState", "ScaleState", "SelectionState"})
    {
        juce::ValueTree tree (name);
        // Every third property is text with an ampersand and quotes, which must be escaped in XML,
        // so the readers have entities to decode. Of the 24, p = 0, 3, ... 21 give 8 strings and
        // the other 16 are numbers, such as 1.5 for p = 1.
        for (int p = 0; p < 24; ++p)
            tree.setProperty ("property" + juce::String (p),
                              p % 3 == 0 ? juce::var ("text & \"" + juce::String (p) + "\"") : juce::var (p * 1.5),
                              nullptr);
        root.appendChild (tree, nullptr);
    }

    juce::ValueTree progression ("ProgressionContent");
    for (int i = 0; i < 256; ++i)
    {
        juce::ValueTree slot ("Slot");
        slot.setProperty ("index", i, nullptr);
        slot.setProperty ("uuid", juce::Uuid().toDashedString(), nullptr);
        // JSON inside an attribute: each of its quotes becomes an entity in the written XML, 256
        // times over.
        slot.setProperty ("item", R"({"midiNotes": [60, 64, 67, 71], "velocities": [100, 90, 80, 70]})", nullptr);
        for (int n = 0; n < 4; ++n)
            slot.appendChild (juce::ValueTree ("Note").setProperty ("pitch", 60 + n, nullptr), nullptr);
        progression.appendChild (slot, nullptr);
    }
    root.appendChild (progression, nullptr);

    juce::ValueTree analysis ("AnalyseContent");
    for (int i = 0; i < 1000; ++i)
        analysis.appendChild (juce::ValueTree ("Result")
                                  .setProperty ("time", i * 0.25, nullptr)
                                  .setProperty ("chord", "Cmaj7/E", nullptr)
                                  .setProperty ("confidence", 0.75, nullptr),
                              nullptr);
    root.appendChild (analysis, nullptr);

    juce::MemoryBlock chunk;
    // Wraps the XML text in JUCE's binary header, which getXmlFromBinary checks before it parses,
    // so a plain XML string would not do here.
    juce::AudioProcessor::copyXmlToBinary (*root.createXml(), chunk);
    return chunk;
}

/** 500 version-2 chord-set files of eight chords, written as the product writes them. */
struct ChordSetFolder
{
    ChordSetFolder()
    {
        // createTempFile only picks an unused path, so the directory has to be made before the
        // first file is written.
        folder.createDirectory();

        for (int i = 0; i < 500; ++i)
        {
            juce::XmlElement set ("CHORDSET");
            set.setAttribute ("version", "2");
            set.setAttribute ("uuid", juce::Uuid().toDashedString());

            for (int c = 0; c < 8; ++c)
            {
                auto* chord = set.createNewChildElement ("CHORD");
                // Four notes a chord, moved up by c: the last chord (c = 7) is 55, 67, 71, 74. The
                // set owns these elements, so the raw pointers need no delete.
                for (const auto pitch : {48 + c, 60 + c, 64 + c, 67 + c})
                    chord->createNewChildElement ("NOTE")->setAttribute ("MIDI", pitch);
            }

            const auto file = folder.getChildFile ("Set " + juce::String (i) + ".xml");
            set.writeTo (file);
            files.push_back (file);
        }
    }

    ~ChordSetFolder() { folder.deleteRecursively(); }

    // Initialised before the constructor body runs, which relies on the path.
    const juce::File folder{juce::File::createTempFile ("")};
    std::vector<juce::File> files;
};
} // namespace

static void BM_StateChunkJuceXmlDocument (benchmark::State& state)
{
    const auto chunk = makeStateChunk();

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize()));

    // Random uuids differ between runs but have a fixed length, so both chunk benchmarks should
    // report the same size.
    state.counters["bytes"] = (double) chunk.getSize();
}
BENCHMARK (BM_StateChunkJuceXmlDocument)->Unit (benchmark::kMillisecond);

static void BM_StateChunkSafeXml (benchmark::State& state)
{
    const auto chunk = makeStateChunk();
    juce::String error;

    for (auto _ : state)
        benchmark::DoNotOptimize (harvex::SafeXml::parseHostChunk (chunk.getData(), chunk.getSize(), error));

    state.counters["bytes"] = (double) chunk.getSize();
}
BENCHMARK (BM_StateChunkSafeXml)->Unit (benchmark::kMillisecond);

static void BM_ChordSetFolderJuceXmlDocument (benchmark::State& state)
{
    const ChordSetFolder sets;

    for (auto _ : state)
    {
        for (const auto& file : sets.files)
        {
            // The file is read inside the timed loop because the other reader is handed the file
            // itself, so both figures include disk access.
            juce::XmlDocument document (file.loadFileAsString());
            benchmark::DoNotOptimize (document.getDocumentElement());
        }
    }
}
BENCHMARK (BM_ChordSetFolderJuceXmlDocument)->Unit (benchmark::kMillisecond);

static void BM_ChordSetFolderSafeXml (benchmark::State& state)
{
    const ChordSetFolder sets;
    juce::String error;

    for (auto _ : state)
        for (const auto& file : sets.files)
            benchmark::DoNotOptimize (harvex::SafeXml::parseFile (file, error));
}
BENCHMARK (BM_ChordSetFolderSafeXml)->Unit (benchmark::kMillisecond);
