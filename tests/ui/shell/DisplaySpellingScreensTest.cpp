/*
 * Checks that chord tiles use the letter names their scale or relation calls for (Db rather than
 * C#, Cb rather than B) in the builder, the modulation tools and the scale explorer. SetUp fills
 * the progression under one key and selects another; shootEveryScreen() then opens the screens in
 * turn, gathers the names of the showing tiles and compares them with wanted and unwanted lists.
 * The same walk runs at two window sizes, so it must start by restoring the state that its own end
 * changes.
 */
#include "EditorFixtures.h"

#include "ui/browser/ChordTiles.h"
#include "ui/browser/ResultList.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/explorer/DestinationScaleScreen.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/shell/DesktopEditor.h"

namespace harvex::test
{
namespace
{
    /** The names the chord tiles under a component show, in child order. */
    void collectTileNames (juce::Component& parent, juce::StringArray& names)
    {
        // Depth-first, adding to the caller's list. A hidden tile is left out, yet its children
        // are still searched.
        for (auto* child : parent.getChildren())
        {
            if (auto* tile = dynamic_cast<ChordItem*> (child); tile != nullptr && tile->isShowing())
                names.add (tile->getDisplayName());
            collectTileNames (*child, names);
        }
    }

    juce::StringArray tileNames (juce::Component& parent)
    {
        juce::StringArray names;
        collectTileNames (parent, names);
        return names;
    }

    /**
        The screens whose chords are spelled by their scale or relation, with F major selected
        after three chords went into the progression under Db major: the builder, the explorer's
        five tools with a chain of mediants, two Neo-Riemannian rows and Ab major as destination.
        Each screen's picture goes to build/test-artifacts/screens/spelling/ at both window sizes.
    */
    class DisplaySpellingScreens : public EditorFixture<DisplayTest>
    {
    protected:
        // The order is the point of the setup: the chords go in while Db major is selected, and F
        // major is selected afterwards, so the builder's names can be seen to keep their flats.
        void SetUp() override
        {
            EditorFixture<DisplayTest>::SetUp();
            state.displayState.bassNotation = true;
            hub.setSelectedScale (getScaleByName ("C#/Db Major scale"));
            auto seventh = chord ("C#/Db maj7");
            // The second inversion puts the fifth in the bass: Db F Ab C over Ab, which the
            // builder shows as "Db maj7 / Ab".
            seventh->setInversion (2);
            hub.getProgressionModel().insertChordsAt ({seventh, chord ("A#/Bb min"), chord ("G#/Ab maj")}, 0, true);
            hub.setSelectedScale (getScaleByName ("F Major scale"));
            openEditor (1000, 700);
        }

        void TearDown() override
        {
            closeEditor();
            EditorFixture<DisplayTest>::TearDown();
        }

        void shoot (const juce::String& name)
        {
            settle();
            // The size is part of the file name, for example builder-1000x700, so the second pass
            // does not overwrite the first.
            const auto size = juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight());
            getTestArtifactsFolder().getChildFile ("screens").getChildFile ("spelling").createDirectory();
            EXPECT_TRUE (writeScreenshot (snapshot (*editor), "screens/spelling/" + name + "-" + size).existsAsFile())
                << name;
        }

        // Names are compared whole and case-sensitively, so an unwanted "C# maj" is not triggered
        // by "C# maj7 / G#". Failures do not stop the loop: all the wrong names are reported in
        // one run.
        void expectShows (juce::Component& c, const juce::StringArray& wanted, const juce::StringArray& unwanted,
                          const char* what)
        {
            const auto names = tileNames (c);
            for (const auto& n : wanted)
                EXPECT_TRUE (names.contains (n)) << what << " lacks " << n << ": " << names.joinIntoString (", ");
            for (const auto& n : unwanted)
                EXPECT_FALSE (names.contains (n)) << what << " shows " << n;
        }

        void shootEveryScreen();
    };

    // Runs twice on one editor. ASSERT_* returns from this function only, so the calling test goes
    // on after a failure here.
    void DisplaySpellingScreens::shootEveryScreen()
    {
        auto& v = view();
        // Needed for the second pass, since the first one ends on the scale page with Gb major
        // chosen in the list.
        hub.setSelectedScale (getScaleByName ("F Major scale"));
        pump (20);
        expectShows (*v.getBuilder(), {"Db maj7 / Ab", "Bb min", "Ab maj"}, {"C# maj7 / G#", "G# maj"}, "builder");
        shoot ("builder");

        // The tools' choices are put into the state before the explorer is opened, so its screens
        // find them there.
        state.modulationState.mediants0SelectedIndex = 0;
        state.modulationState.setNeoRiemannianSelectedChord (0, chord ("A#/Bb maj").get());
        state.modulationState.setNeoRiemannianSelectedChord (1, chord ("G min").get());
        state.modulationState.destinationScaleId = getScaleByName ("G#/Ab Major scale")->getScaleId();

        // One row per tool: its id, the name used in messages and pictures, and the tile names
        // that must and must not show.
        struct Tool
        {
            int id;
            const char* name;
            juce::StringArray wanted, unwanted;
        };
        // The unwanted names are the same pitches in sharps. In modal interchange, F Locrian has
        // Cb as its fifth degree, so its chord has to read "Cb maj" and not "B maj".
        const Tool tools[] = {
            {ModulationTool::secondaryScale,
             "secondary-scale",
             {"Ab maj", "Bb min", "Db maj", "Eb maj", "G dim"},
             {"G# maj", "A# min", "C# maj", "D# maj"}},
            // F Phrygian's and F Locrian's rows.
            {ModulationTool::modalInterchange,
             "modal-interchange",
             {"Gb maj", "Db maj", "Cb maj"},
             {"F# maj", "B maj"}},
            {ModulationTool::mediants, "mediants", {"Db maj", "Ab maj", "Db min", "Ab min"}, {"C# maj", "G# maj"}},
            {ModulationTool::progression, "progression", {"Ab maj"}, {"G# maj"}},
            {ModulationTool::neoRiemannian, "neo-riemannian", {"Eb min", "Eb maj", "Gb maj"}, {"D# min", "D# maj"}},
        };

        hub.toggleModulationScreen();
        for (const auto& tool : tools)
        {
            auto* explorer = dynamic_cast<ModulationExplorer*> (v.getModulationExplorer());
            ASSERT_NE (explorer, nullptr);
            // Sent synchronously, so the selector's listeners have run when the call returns.
            explorer->presetSelector.setSelectedId (tool.id, juce::sendNotificationSync);
            pump (20);
            // Null for tools whose screen is of another type; the circle is checked only where
            // there is one.
            if (auto* screen = explorer->getScreenAs<DestinationScaleScreen> (tool.id))
            {
                // The buttons are indexed in semitones up from C, so 8 is Ab. The major and the
                // minor button at the same index are spelled differently: Ab, but G#m.
                auto& circle = screen->getCircle();
                EXPECT_EQ (circle.getMajorButton (8)->getButtonText(), "Ab") << tool.name;
                EXPECT_TRUE (circle.getMajorButton (8)->getToggleState()) << tool.name;
                EXPECT_EQ (circle.getMinorButton (8)->getButtonText(), "G#m") << tool.name;
            }
            expectShows (*explorer->getScreen (tool.id), tool.wanted, tool.unwanted, tool.name);
            shoot (juce::String ("modulation-") + tool.name);
        }
        hub.toggleModulationScreen();
        settle();

        // The scale explorer of Gb major lists its chords in its own letters.
        auto& filters = models.getScalesFilterModel();
        // Note and type together narrow the list so that the scale wanted comes first; the row's
        // name is checked before it is selected.
        filters.setNoteFilter ("F#/Gb");
        filters.setTypeFilter ("Major scale");
        models.getBrowserModel().setBrowserTab (BrowserPage::scales);
        pump (50);
        auto* list = dynamic_cast<ResultList*> (v.getResultList());
        ASSERT_NE (list, nullptr);
        ASSERT_FALSE (list->getListModel().getScales().empty());
        EXPECT_EQ (list->getListModel().getScales()[0]->getName(), "F#/Gb Major scale");
        list->getListBox().selectRow (0);
        pump (50);
        auto* explorer = list->getScaleExplorer();
        ASSERT_NE (explorer, nullptr);
        // One triad per degree of Gb Ab Bb Cb Db Eb F. The fourth degree takes the letter C,
        // because B is already used by the third.
        expectShows (*explorer, {"Gb maj", "Ab min", "Bb min", "Cb maj", "Db maj", "Eb min", "F dim"},
                     {"F# maj", "B maj"}, "scale explorer");
        // Choosing another scale must leave the progression's own spelling as it was.
        expectShows (*v.getBuilder(), {"Db maj7 / Ab", "Bb min", "Ab maj"}, {}, "builder under Gb major");
        shoot ("scale-explorer");
    }

    TEST_F (DisplaySpellingScreens, AtBothWindowSizes)
    {
        shootEveryScreen();
        // Twice the width and height; the second walk expects the same names at the larger size.
        editor->setSize (2000, 1400);
        shootEveryScreen();
    }
} // namespace
} // namespace harvex::test
