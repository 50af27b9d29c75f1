/*
 * Builds a plug-in instance around a gtest base class, so that tests drive the browser's view
 * models without opening an editor. The processor owns the hub, the hub gives the state, and the
 * models are installed on that hub; tests reach all three through references. View time comes from
 * a manual clock, while messages move when pump runs the loop.
 */
#pragma once

#include "core/HarvexAudioProcessor.h"
#include "core/settings/SettingsTestSupport.h"
#include "engine/instrument/SamplerFixtures.h"
#include "support/ui/KitFixtures.h"
#include "theory/ScaleLookups.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/kit/ViewClock.h"

namespace harvex::test
{

inline void pump (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** An instance with its view models, the editor's look and a manual view clock. */
template <class Base>
class BrowserViewFixture : public Base
{
protected:
    // Copies the looked-up chord, so each call gives an object of its own. The lookup is
    // dereferenced unchecked: the name must exist.
    static ChordPtr chord (const char* name) { return std::make_shared<Chord> (*getSharedChordByName (name)); }

    // Repeats after seven names: chords (9) ends with a second C maj and A min, as separate
    // objects.
    static std::vector<ChordPtr> chords (int count)
    {
        const char* names[] = {"C maj", "A min", "F maj", "G maj", "D min", "E min", "Bb maj"};
        std::vector<ChordPtr> list;
        for (int i = 0; i < count; ++i)
            list.push_back (chord (names[i % 7]));
        return list;
    }

    // Declaration order matters: the scratch home and the clock must be in place before the
    // processor is built, and they outlive it on the way down.
    TemporaryHome home;
    InstalledSound sound;
    ManualClock clock;
    ScopedViewClock scopedClock{clock};
    HarvexAudioProcessor processor{PluginVariant::instrument};
    HarvexManager& hub{processor.getManager()};
    HarvexState& state{hub.getState()};
    BrowserViewModels& models{BrowserViewModels::install (hub)};
};

} // namespace harvex::test
