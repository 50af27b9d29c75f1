// A name typed into the chord-set name popup: the progression saved as chord sets under it, into
// a sets folder of the scratch home.
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"
#include "data/SharedMusicDatabase.h"
#include "theory/Chord.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();
    static harvex::MusicDatabaseHolder database;
    static auto* processor = []
    {
        auto* p = new HarvexAudioProcessor (harvex::PluginVariant::instrument);
        auto& model = p->getManager().getProgressionModel();
        model.getUndoManager().perform (
            new harvex::ProgressionModel::AddSlotAt (model, 0, 0, harvex::getSharedChordByName ("C maj")));
        return p;
    }();

    auto& manager = processor->getManager();
    const auto sets = manager.getSetsFolder();
    // A typed name comes from a text editor, so it is always valid UTF-8; JUCE's strings read
    // past their end on bytes that are not.
    const auto* text = reinterpret_cast<const char*> (data);
    const auto length = (int) juce::jmin (size, (size_t) 4096);
    if (! juce::CharPointer_UTF8::isValidString (text, length))
        return 0;

    const auto typed = juce::String::fromUTF8 (text, length);
    const auto result = manager.saveProgressionAsChordSet (typed, (size & 1) != 0);
    harvex::fuzz::dispatchMessages();

    // Nothing may land outside the sets folder; what landed inside goes before the next name.
    if (result.outcome == harvex::ProgressionSetWriter::Outcome::saved)
        for (const auto& written : sets.findChildFiles (juce::File::findFilesAndDirectories, false))
            written.deleteRecursively();

    return 0;
}
