// A SYNC document from a peer that knew the secret, applied through the whitelist onto an
// instance's state and progression.
#include "FuzzSupport.h"
#include "core/state/HarvexState.h"
#include "data/SafeXml.h"
#include "data/SharedMusicDatabase.h"
#include "progression/ProgressionModel.h"
#include "sync/SyncMessage.h"
#include "sync/SyncStateApplier.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();

    static harvex::MusicDatabaseHolder database;
    static auto* state = new harvex::HarvexState();
    static auto* model = new harvex::ProgressionModel (*state);

    juce::String error;

    if (auto sync = harvex::SafeXml::parse (data, size, error, harvex::SyncMessage::maxDepth))
        harvex::SyncStateApplier::apply (*sync, *state, *model);

    harvex::fuzz::dispatchMessages();
    return 0;
}
