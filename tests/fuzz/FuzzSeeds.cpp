// Writes seeds that only the code can make: a full host chunk and state file, a progression with
// chords, a SYNC of every group and the messages around it. scripts/fuzz.sh runs it once per run.
//   harvex_fuzz_seeds FOLDER      one sub-folder per target
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"
#include "core/StateDocument.h"
#include "data/SharedMusicDatabase.h"
#include "sync/SyncFrame.h"
#include "sync/SyncManager.h"
#include "sync/SyncMessage.h"
#include "theory/Chord.h"

#include <iostream>

namespace
{
// Builds valid inputs with the program's own writers and stores them in one sub-folder per target.
// A processor given four chords yields the chunk, the state document, the progression and the SYNC
// text; the SYNC and three small messages then become both message and frame seeds. Two MIDI files
// made without the processor come last.
void write (const juce::File& folder, const char* target, const juce::String& name, const void* data, size_t size)
{
    const auto dir = folder.getChildFile (target);
    dir.createDirectory();
    dir.getChildFile (name).replaceWithData (data, size);
}

void writeText (const juce::File& folder, const char* target, const juce::String& name, const juce::String& text)
{
    // The byte count leaves out the terminating null, so the file holds the text alone.
    write (folder, target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: harvex_fuzz_seeds FOLDER\n";
        return 2;
    }

    // getChildFile returns an absolute argument as it stands, so both relative and absolute
    // folders work.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    harvex::fuzz::initialiseJuce();
    // Declared outside the processor's block, so it outlives the processor and the chords looked
    // up for it.
    harvex::MusicDatabaseHolder database;

    {
        HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
        auto& model = processor.getManager().getProgressionModel();
        const char* chords[] = {"C maj", "A min", "F maj", "G maj"};

        // Chord i goes into slot i of pattern 0. The undo manager takes ownership of each action.
        for (int i = 0; i < 4; ++i)
            model.getUndoManager().perform (
                new harvex::ProgressionModel::AddSlotAt (model, i, 0, harvex::getSharedChordByName (chords[i])));

        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        write (folder, "ProcessorRestore", "state.chunk", chunk.getData(), chunk.getSize());

        // The chunk just written is read back, so the state file seed holds the same state as the
        // chunk seed. If it can't be read, the seed is an empty file.
        const auto document = harvex::StateDocument::readChunk (chunk.getData(), (int) chunk.getSize());
        writeText (folder, "StateFile", "state.xml", document != nullptr ? document->toString() : juce::String());

        if (auto progression = model.toValueTree().createXml())
            writeText (folder, "Progression", "progression.xml", progression->toString());

        auto& sync = processor.getManager().getSyncManager();
        const auto syncText = sync.createSyncText ({true, true, true, true});
        writeText (folder, "SyncWhitelist", "sync.xml", syncText);

        // The SYNC comes first, so message-0 is the SYNC, and message-1 to message-3 are PING,
        // PONG and SYNCSUCCESS.
        juce::StringArray messages{syncText};

        for (const auto* root : {"PING", "PONG", "SYNCSUCCESS"})
        {
            juce::XmlElement message (root);
            messages.add (harvex::SyncMessage::createText (message, 50001, 50002, harvex::fuzz::token));
        }

        for (int i = 0; i < messages.size(); ++i)
        {
            auto text = messages[i];

            // The SYNC carries the instance's own secret; the targets know the fixed one.
            if (auto xml = juce::parseXML (text))
                if (auto* meta = xml->getChildByName ("META"))
                {
                    meta->setAttribute ("token", harvex::fuzz::token);
                    text = xml->toString();
                }

            writeText (folder, "SyncMessage", "message-" + juce::String (i) + ".xml", text);
            // Encoded after the token is replaced, so frame-i wraps exactly the text of message-i.
            const auto frame = harvex::SyncFrame::encode (text);
            write (folder, "SyncFrame", "frame-" + juce::String (i), frame.getData(), frame.getSize());
        }
    }

    {
        // A dropped MIDI file: a tempo track and three chords of three notes, in both file types.
        juce::MidiMessageSequence tempo, notes;
        tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
        for (int c = 0; c < 3; ++c)
            for (int pitch : {60, 64, 67})
            {
                // Each chord starts 960 ticks after the one before and two semitones higher, and
                // sounds for 900 ticks: for c = 1 the notes are 62, 66 and 69, from tick 960 to
                // 1860.
                notes.addEvent (juce::MidiMessage::noteOn (1, pitch + c * 2, 0.8f), c * 960.0);
                notes.addEvent (juce::MidiMessage::noteOff (1, pitch + c * 2), c * 960.0 + 900.0);
            }
        for (const auto type : {0, 1})
        {
            juce::MidiFile file;
            file.setTicksPerQuarterNote (960);
            // A type 0 file has a single track, so only type 1 gets the separate tempo track.
            if (type == 1)
                file.addTrack (tempo);
            file.addTrack (notes);
            juce::MemoryOutputStream out;
            file.writeTo (out, type);
            write (folder, "DroppedMidi", "chords-" + juce::String (type) + ".mid", out.getData(), out.getDataSize());
        }
    }

    harvex::fuzz::dispatchMessages();
    return 0;
}
