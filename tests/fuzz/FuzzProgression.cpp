// The progression's reader (a "ProgressionContent" element, or the legacy "PROGRESSION"), then
// what is made of what it read: the stored tree and the chord-set export.
#include "FuzzSupport.h"
#include "core/state/HarvexState.h"
#include "data/SafeXml.h"
#include "data/SharedMusicDatabase.h"
#include "progression/ProgressionModel.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();

    static harvex::MusicDatabaseHolder database;
    static auto* state = new harvex::HarvexState();
    static auto* model = new harvex::ProgressionModel (*state);

    juce::String error;
    auto element = harvex::SafeXml::parse (data, size, error);

    if (element == nullptr)
        return 0;

    if (element->hasTagName ("PROGRESSION"))
        model->initFromOldXml (*element);
    else
        model->initFromXml (*element);

    model->toValueTree().createXml();

    for (const auto& [key, document] : model->exportChordSets())
        document->toString();

    harvex::fuzz::dispatchMessages();
    return 0;
}
