/*
 * Checks the browser models once they are installed on a processor's hub: what is set through the
 * models has to show up in the hub's chords, the state and the analysis, and what the hub does has
 * to reach the models. The tests act through the models, through hub calls or through a state
 * chunk such as a host hands over. Page changes reach the listener as posted messages, so a test
 * pumps the loop before reading them.
 */
#include "ui/models/BrowserViewModels.h"

#include "core/HarvexAudioProcessor.h"
#include "core/settings/SettingsTestSupport.h"
#include "data/ChordSetTables.h"
#include "engine/instrument/SamplerFixtures.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
// Runs the message loop for the given time; action messages are posted, so a listener hears
// nothing until then.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

struct Messages : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { received.add (message); }
    juce::StringArray received;
};

/** A processor with the models installed as the plug-in entry installs them. */
class ModelsOnTheHub : public testing::Test
{
protected:
    // The broadcaster keeps a plain pointer to the listener, and pages, declared last, is
    // destroyed first, so the destructor must take it off the browser.
    ModelsOnTheHub() { browser.addActionListener (&pages); }
    ~ModelsOnTheHub() override { browser.removeActionListener (&pages); }

    // Wraps the XML in JUCE's binary form before handing it to setStateInformation. The text must
    // be well formed, as the parsed result is used at once.
    void sendChunk (const juce::String& xml)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), chunk);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    // Null when the song table is empty; a test has to rule that out before it reads the uuid.
    static ChordSetPtr firstSongSet()
    {
        const auto& sets = ChordSetTables::get().songSets;
        return sets.empty() ? nullptr : sets.begin()->second;
    }

    // Order matters: the home and the sound are in place before the processor is built and outlive
    // it, and the references below are taken from it.
    test::TemporaryHome home;
    test::InstalledSound sound;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    HarvexManager& hub{processor.getManager()};
    HarvexState& state{hub.getState()};
    BrowserViewModels& models{BrowserViewModels::install (hub)};
    GrandBrowserModel& browser{models.getBrowserModel()};
    Messages pages;
};
} // namespace

TEST_F (ModelsOnTheHub, TheHubFindsItsModels)
{
    EXPECT_EQ (BrowserViewModels::of (hub), &models);

    const auto set = firstSongSet();
    ASSERT_NE (set, nullptr);
    browser.setChordSetUuid (set->uuid);
    EXPECT_EQ (hub.getBrowserChords().size(), set->voicings.size());

    hub.setSelectedScale (getScaleByName ("C Major scale"));
    EXPECT_EQ (hub.getScaleExplorerChords ("diatonic").size(), 7u);
    EXPECT_TRUE (hub.getScaleExplorerChords ("voicings").empty());
}

// The validation tool's command shows the page through the model, then names the set.
TEST_F (ModelsOnTheHub, LoadChordSetShowsThePageAndTheSet)
{
    const auto set = firstSongSet();
    ASSERT_NE (set, nullptr);
    sendChunk ("<PluginvalMessage><LoadChordSet browserTab=\"song\" chordSetUUID=\"" + set->uuid.toString() +
               "\"/></PluginvalMessage>");
    pump (20);
    EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "song");
    EXPECT_EQ (state.browserState.chordSetUUID.get(), set->uuid);
    EXPECT_TRUE (pages.received.contains ("SelectedBrowserTab"));
}

// A restored state's page is analysed again, so that the results and a browser mapping follow it.
TEST_F (ModelsOnTheHub, RestoredChordSetPageIsAnalysedAndItsKeysPlayIt)
{
    const auto set = firstSongSet();
    ASSERT_NE (set, nullptr);
    sendChunk ("<Harvex version=\"2.2.0\"><HarvexState><InfoState versionNumber=\"2.2.0\"/>"
               "<BrowserState selectedBrowserTab=\"song\" chordSetUUID=\"" +
               set->uuid.toString() + "\"/><MappingState isMapped=\"1\" source=\"2\"/></HarvexState></Harvex>");
    pump (50);

    const auto played = hub.getAnalyse().getPlayedChords();
    ASSERT_EQ (played.size(), set->voicings.size());
    EXPECT_FALSE (hub.getAnalyse().getResults().empty());

    auto& mapping = hub.getMappingController();
    mapping.mapBrowserChords();
    EXPECT_EQ (state.mappingState.source.get(), 2);
    // Degrees count from 0, so this key stands for the first played chord.
    const auto key = mapping.getKeyForDegree (0);
    ASSERT_TRUE (mapping.isKeyMapped (key));
    const auto* item = mapping.getItemForKey (key);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getNoteCount (true), (int) played.front()->getPitches (true).size());
}

TEST_F (ModelsOnTheHub, ClearStateShowsTheDetectPageWithoutFilters)
{
    auto& filters = models.getScalesFilterModel();
    filters.setTextFilter ("maj");
    filters.setNoteFilter ("D");
    browser.setBrowserTab (BrowserPage::song);
    browser.setChordSetUuid (firstSongSet()->uuid);
    pump (20);
    // The page change above sent the same message; the pump delivers it and this drops it, so that
    // the check below hears clearState alone.
    pages.received.clear();

    hub.clearState();
    pump (20);
    EXPECT_EQ (browser.getBrowserTab(), BrowserPage::detect);
    EXPECT_TRUE (browser.getChordSetUuid().isNull());
    EXPECT_TRUE (filters.getTextFilter().isEmpty() && filters.getNoteFilter().isEmpty());
    EXPECT_TRUE (pages.received.contains ("SelectedBrowserTab"));
}

TEST_F (ModelsOnTheHub, ExploringAScaleFromAChordOpensTheScalesPageOnItsRoot)
{
    models.getScalesFilterModel().setTypeFilter ("Major");
    auto& analyse = hub.getAnalyse();
    analyse.setPlayedChords ({getSharedChordByName ("D min")});
    // Fills the results, so that finding them empty later shows they were cleared.
    analyse.rankScales (true);
    ASSERT_FALSE (analyse.getResults().empty());

    const auto scale = getScaleByName ("F Major scale");
    hub.exploreScaleFromChord (scale, std::make_shared<Chord> (*getSharedChordByName ("D min")), false);
    pump (20);

    EXPECT_TRUE (models.getScalesFilterModel().getTypeFilter().isEmpty());
    EXPECT_EQ (browser.getBrowserTab(), BrowserPage::scales);
    EXPECT_TRUE (analyse.getResults().empty());
    EXPECT_EQ (state.scaleExplorerState.selectedNotePitch.get(), 2);
    EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "variations");
    EXPECT_EQ (hub.getSelectedScale(), scale);
    // F major runs F G A B flat C D, so D is its sixth note, index 5 counted from 0; the pitch 2
    // above is the same D counted from C.
    EXPECT_EQ (models.getScaleExplorerModel().getSelectedNoteIndex(), 5);
}
