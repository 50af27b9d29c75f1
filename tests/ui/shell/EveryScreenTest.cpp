/*
 * Walks a filled editor through its pages, overlays and popups in two themes, taking a picture at
 * each stop. shoot() also searches the editor for illegible text, and expectOnTop() checks that
 * the expected component is what can be seen at a point, so a stop tests more than its screenshot.
 * shootEveryScreen() closes what it opens, because the next stop, the next theme and the main-view
 * checks that follow it start from a clear view. The test then measures the contrast of the
 * header's blocks and compares the view at double size with the small one.
 */
#include "EditorFixtures.h"

#include "core/settings/SettingsPaths.h"
#include "support/ui/Legibility.h"

#include "data/ChordSetTables.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/browser/ResultList.h"
#include "ui/builder/MultiSelectToolbar.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/builder/VoicingEditor.h"
#include "ui/explorer/DestinationScaleScreen.h"
#include "ui/explorer/KeyboardPanel.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/ScaleExplorer.h"
#include "ui/menus/LiveSettingsPanel.h"
#include "ui/shell/AboutPopup.h"
#include "ui/shell/DesktopEditor.h"
#include "ui/shell/Guide.h"
#include "ui/shell/Header.h"
#include "ui/shell/LogoButton.h"
#include "ui/shell/SyncPopup.h"
#include "ui/shell/kit/ProgressionNamePopup.h"

#include <typeinfo>

namespace harvex::test
{
namespace
{
    // Depth-first: a child is tested before its descendants and the first match is returned, or
    // null if there is none. The parent itself is not tested.
    template <class Type>
    Type* findDescendant (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* match = dynamic_cast<Type*> (child))
                return match;
            if (auto* deeper = findDescendant<Type> (*child))
                return deeper;
        }
        return nullptr;
    }

    // Relative luminance as WCAG defines it, from 0 for black to 1 for white; the three weights
    // add up to 1. Alpha is ignored.
    double luminance (juce::Colour c)
    {
        // Undoes the sRGB curve, so that the weighted sum is taken over linear light. A channel
        // value of 128 becomes about 0.22, not 0.5.
        const auto channel = [] (juce::uint8 v)
        {
            const auto x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    }

    /** The brightest pixel of an area (a text's strokes) and its median one (the ground the text is on). */
    std::pair<double, double> textAndGround (const juce::Image& picture, juce::Rectangle<int> area)
    {
        // The area must hold at least one pixel, since back() is read below, and it is given in
        // the picture's own coordinates.
        std::vector<double> values;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                values.push_back (luminance (picture.getPixelAt (x, y)));
        // Sorting yields both answers: the last value is the brightest and the middle one the
        // median. This fits light text on a darker ground, where the strokes cover less than half
        // of the area.
        std::sort (values.begin(), values.end());
        return {values.back(), values[values.size() / 2]};
    }

    // The WCAG contrast ratio: 1 for equal values, and 1.05 / 0.05 = 21 for white on black. The
    // brightest pixel is never below the median, so the result is at least 1.
    double contrastOf (std::pair<double, double> textAndGround)
    {
        return (textAndGround.first + 0.05) / (textAndGround.second + 0.05);
    }

    /**
        The whole editor of an instrument with content in it (a user chord set, four detected chords,
        a pattern of four chords), on the headless display, brought through every screen and overlay
        a user meets. Each screen's picture goes to build/test-artifacts/screens/<theme>/.
    */
    class DisplayEveryScreen : public EditorFixture<DisplayTest>
    {
    protected:
        // The chord set is on disk and loaded before the editor opens, so the user page has a set
        // to show. The default sound is a member of the fixture and so is in place even earlier.
        void SetUp() override
        {
            EditorFixture<DisplayTest>::SetUp();

            const auto sets = home.folder.getChildFile ("Sets");
            sets.createDirectory();
            // The notes spell D minor, G major, C major and A minor, the same four chords that are
            // later given to the detect page.
            sets.getChildFile ("Evening Walk.xml")
                .replaceWithText ("<CHORDSET version=\"2\" uuid=\"6b1f0c2e-8d4a-4f5b-9c3e-2a7d1e0f4b59\">"
                                  "<CHORD><NOTE MIDI=\"62\"/><NOTE MIDI=\"65\"/><NOTE MIDI=\"69\"/></CHORD>"
                                  "<CHORD><NOTE MIDI=\"55\"/><NOTE MIDI=\"59\"/><NOTE MIDI=\"62\"/></CHORD>"
                                  "<CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD>"
                                  "<CHORD><NOTE MIDI=\"57\"/><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/></CHORD>"
                                  "</CHORDSET>");
            hub.getSchema().setsFolderPath.setValue (hub, sets.getFullPathName(), false);
            // Comes after the folder setting, so that the reload reads the folder just written.
            hub.reloadChordSets();

            openEditor (1000, 700);
        }

        // The editor is closed before the base fixture takes down what it was opened on.
        void TearDown() override
        {
            closeEditor();
            EditorFixture<DisplayTest>::TearDown();
        }

        // These three accessors dereference the cast at once, so they need an open editor whose
        // views are of exactly these types or derived from them.
        GrandBrowser& browser() { return *dynamic_cast<GrandBrowser*> (view().getBrowser()); }
        ResultList& resultList() { return *dynamic_cast<ResultList*> (view().getResultList()); }
        ProgressionBuilder2& builder() { return *dynamic_cast<ProgressionBuilder2*> (view().getBuilder()); }

        // The theme must be set first, as it names the folder. The legibility check looks at the
        // live components, so it has to run while the screen is still as photographed.
        juce::Image shoot (const juce::String& name)
        {
            settle();
            auto picture = snapshot (*editor);
            const auto folder = getTestArtifactsFolder().getChildFile ("screens").getChildFile (theme);
            folder.createDirectory();
            EXPECT_TRUE (writeScreenshot (picture, "screens/" + theme + "/" + name).existsAsFile()) << name;
            const auto illegible = findIllegibleText (*editor);
            EXPECT_TRUE (illegible.empty()) << theme << " " << name << ":\n" << describe (illegible);
            return picture;
        }

        /** The deepest visible component whose bounds hold that point, as the eye sees it (whether it
            takes the mouse or not). */
        static juce::Component* topmostAt (juce::Component& parent, juce::Point<int> at)
        {
            // Runs from the last child to the first, because later children are drawn over earlier
            // ones.
            for (int i = parent.getNumChildComponents(); --i >= 0;)
            {
                auto* child = parent.getChildComponent (i);
                // The point is made relative to the child before descending: (500, 370) in the
                // parent is (400, 300) in a child placed at (100, 70). Fully transparent children
                // are passed over.
                if (child->isVisible() && child->getAlpha() > 0.0f && child->getBounds().contains (at))
                    return topmostAt (*child, at - child->getPosition());
            }
            // No child covers the point, so the parent itself is what is seen there.
            return &parent;
        }

        /** Showing, not fading, and on top of everything at that point of the main view. */
        static void expectOnTop (DesktopUI& main, juce::Component* c, juce::Point<int> at, const char* what)
        {
            // Several callers pass the result of a dynamic_cast, so a popup of the wrong type
            // fails here as null. The assertion leaves only this function, and the walk goes on.
            ASSERT_NE (c, nullptr) << what;
            EXPECT_TRUE (c->isShowing()) << what;
            // An alpha below one would mean that a fade is still under way.
            EXPECT_FLOAT_EQ (c->getAlpha(), 1.0f) << what;
            auto* seen = topmostAt (main, at);
            // A label or button inside the component counts as the component, since the search
            // returns the deepest one.
            EXPECT_TRUE (seen == c || c->isParentOf (seen))
                << what << ": on top at " << at.toString() << " is a " << typeid (*seen).name();
        }

        void shootEveryScreen();

        // The default sound, installed as a user's install command does.
        InstalledSound piano{harvex_settings_data::getDefaultSoundsFolder(), 41};
        // Part of the picture path and of the failure messages; assigned before the first shoot()
        // of a pass.
        juce::String theme;
    };

    // Expects the pattern of four chords to be in the builder already. It runs once per theme on
    // the same editor, so it puts back what it changes: the second pass, for one, has to empty the
    // detected chords left by the first to meet the welcome screen again.
    void DisplayEveryScreen::shootEveryScreen()
    {
        auto& v = view();
        auto& tables = ChordSetTables::get();
        auto& browserModel = models.getBrowserModel();
        // A point in the main view that lies within both the open chord pads and the chord editor.
        const auto centreOfOverlay = juce::Point<int> (500, 370);

        //==============================================================================
        // The browser's pages, the first of them with nothing detected yet: the welcome screen.
        hub.getAnalyse().setItems ({}, true, false);
        browserModel.setBrowserTab (BrowserPage::detect);
        pump (50);
        shoot ("welcome");
        expectOnTop (v, &resultList().getWelcomeScreen(), {500, 420}, "welcome screen");
        EXPECT_EQ (browser().getCurrentPage(), &browser().detectPanel);

        hub.getAnalyse().setItems (
            {std::make_shared<RecordedItem> (chord ("D min")), std::make_shared<RecordedItem> (chord ("G maj")),
             std::make_shared<RecordedItem> (chord ("C maj")), std::make_shared<RecordedItem> (chord ("A min"))},
            true, false);
        pump (50);
        shoot ("browser-detect");
        // Detected chords replace the welcome screen with the list of scales.
        EXPECT_FALSE (resultList().getWelcomeScreen().isVisible());
        EXPECT_EQ (browser().detectPanel.row.getContainer().getChordItems().size(), 4u);
        EXPECT_GT (resultList().getListModel().getNumRows(), 0) << "the scales that fit the detected chords";

        // The detect page listening to audio: the input meter and its threshold.
        auto& detect = browser().detectPanel;
        // The synchronous notification makes the listeners run before the call returns, so the
        // state can be checked after a short pump.
        detect.sourceSelector.display.comboBox.setSelectedId (DetectPanel::audioId, juce::sendNotificationSync);
        pump (20);
        shoot ("browser-detect-audio");
        EXPECT_EQ (state.analyserState.analyserSource.get(), "audio");
        // The meter's bounds are relative to the detect panel; adding the panel's screen position
        // and taking away the view's turns their centre into a point of the main view.
        expectOnTop (v, &detect.meter,
                     detect.meter.getBounds().getCentre() + detect.getScreenPosition() - v.getScreenPosition(),
                     "input meter");
        // Back to MIDI, so that the stops after this one do not run with audio as the source.
        detect.sourceSelector.display.comboBox.setSelectedId (DetectPanel::midiId, juce::sendNotificationSync);
        pump (20);

        // The keyboard panel with the guitar fretboard in place of the piano.
        auto& instruments = *dynamic_cast<KeyboardPanel*> (v.getKeyboardPanel());
        // The choice is made with a real click, so the button's own wiring is tested along with
        // the stored name and the swap of the two instruments.
        clickWithMouse (instruments.guitarButton);
        pump (20);
        shoot ("keyboard-panel-fretboard");
        EXPECT_EQ (state.displayState.instrumentDisplayName.get(), "fretboard");
        EXPECT_FALSE (instruments.carbonKeyboard.isVisible());
        expectOnTop (v, &instruments.fretboard, {500, 115}, "fretboard");
        // The piano is brought back for the pictures that follow.
        clickWithMouse (instruments.pianoButton);
        pump (20);
        EXPECT_TRUE (instruments.carbonKeyboard.isVisible());

        browserModel.setBrowserTab (BrowserPage::scales);
        pump (50);
        shoot ("browser-scales");
        EXPECT_EQ (browser().getCurrentPage(), &browser().scalesPanel);
        EXPECT_TRUE (resultList().getListModel().isScaleMode());

        // A click on a scale row opens that scale's explorer under the list.
        resultList().getListBox().selectRow (2);
        pump (50);
        shoot ("scale-explorer");
        auto* scaleExplorer = dynamic_cast<ScaleExplorer*> (resultList().getScaleExplorer());
        ASSERT_NE (scaleExplorer, nullptr);
        // Compared with the third row of the model, which shows that the explorer follows the
        // selected row rather than merely opening.
        EXPECT_EQ (scaleExplorer->getScale(), resultList().getListModel().getScales()[2]);
        expectOnTop (v, scaleExplorer, {60, 520}, "scale explorer");

        // The first set of each table is used, so none of the three tables may be empty; the user
        // table has the set written in SetUp.
        const std::pair<const char*, ChordSetPtr> setPages[] = {{"song", tables.songSets.begin()->second},
                                                                {"artist", tables.artistSets.begin()->second},
                                                                {"user", tables.userSets.begin()->second}};
        for (const auto& [tab, set] : setPages)
        {
            // The page is chosen first and the set after it, so that the set is shown on the page
            // it belongs to.
            browserModel.setBrowserTab (BrowserPages::fromName (tab));
            browserModel.setChordSetUuid (set->uuid);
            pump (50);
            shoot (juce::String ("browser-") + tab);
            auto* page = browser().getCurrentChordSetPanel();
            ASSERT_NE (page, nullptr) << tab;
            EXPECT_EQ (browser().getCurrentPage(), page) << tab;
            EXPECT_FALSE (page->row.getContainer().getChordItems().empty()) << tab;
        }

        //==============================================================================
        // The builder: compact with the pattern of four, then open with the matrix and its tuner.
        auto& b = builder();
        EXPECT_EQ (b.getBounds(), ProgressionBuilder2::getClosedBounds());
        // Indices start at zero: a tile in slot 3 of the first pattern means that all four chords
        // have a place.
        ASSERT_NE (b.getMatrixList().getHolder (0, 3)->getTile(), nullptr);
        shoot ("builder-compact");

        hub.toggleMatrixPanel();
        shoot ("builder-open");
        EXPECT_EQ (b.getBounds(), ProgressionBuilder2::getOpenBounds());
        // Both values are screen positions, so their difference is the tuner's centre within the
        // main view, however deeply the tuner is nested.
        expectOnTop (v, &b.matrixPanel.tuner, b.matrixPanel.tuner.getScreenBounds().getCentre() - v.getScreenPosition(),
                     "matrix tuner");
        // Closing again restores the compact bounds, which the lasso's coordinates and the final
        // check of the main view rely on.
        hub.toggleMatrixPanel();
        settle();

        hub.toggleChordPads();
        shoot ("chord-pads");
        EXPECT_TRUE (state.progressionState.isPadOpen.get());
        expectOnTop (v, &b.padPanel, centreOfOverlay, "chord pads");
        // The same call opens and closes the pads, so the calls have to stay paired. Settling lets
        // the closing end before the next overlay is used.
        hub.toggleChordPads();
        settle();

        // A lasso over the second to fourth slots, left open so that it shows, with its toolbar.
        const auto at = [&b] (float x, float y)
        {
            // A made-up left-button event, with the builder as both the event's component and its
            // originator, so x and y are in the builder's coordinates. The press position stays at
            // the lasso's start.
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &b, &b,
                                     juce::Time::getCurrentTime(), {230.0f, 45.0f}, juce::Time::getCurrentTime(), 1,
                                     false);
        };
        // Lasso calls are made directly on the component, from (230, 45) to (470, 112), without
        // moving the real mouse.
        b.getLasso().beginLasso (at (230.0f, 45.0f), &b);
        b.getLasso().dragLasso (at (470.0f, 112.0f));
        pump (20);
        // Time passes on the fixture's clock only, so what waits on it is due without a real
        // delay.
        clock.advance (440.0);
        shoot ("lasso-selection");
        // A reference to the live selection, so it has to be read before the selection is cleared
        // below.
        const auto& selected = MultiSelectModel::of (hub).getSelectedChordItems();
        EXPECT_EQ (selected.size(), 3u);
        auto* toolbar = findDescendant<MultiSelectToolbar> (v);
        ASSERT_NE (toolbar, nullptr);
        EXPECT_TRUE (toolbar->isShowing());
        // Guards the call to front() on the next line; the size check above only records a failure
        // and goes on.
        ASSERT_FALSE (selected.empty());
        EXPECT_EQ (toolbar->getFollowedTile(), selected.front());
        b.getLasso().endLasso();
        // Ending the lasso leaves the tiles selected, so the selection is dropped separately
        // before the next screen.
        LassoableSelection::of (hub).deselectAll();

        //==============================================================================
        // The chord editor on the second slot.
        hub.getProgressionModel().isEditingTabNum = 0;
        hub.getProgressionModel().isEditingIndex = 1;
        hub.setChordEditorOpen (true);
        shoot ("chord-editor");
        expectOnTop (v, v.getChordEditor(), centreOfOverlay, "chord editor");
        hub.setChordEditorOpen (false);
        settle();

        // The modulation explorer, tool by tool: a chain of mediants, two Neo-Riemannian rows and a
        // destination key on the two screens that ask for one.
        state.modulationState.mediants0SelectedIndex = 0;
        state.modulationState.mediants1SelectedIndex = 3;
        state.modulationState.setNeoRiemannianSelectedChord (0, chord ("C maj").get());
        state.modulationState.setNeoRiemannianSelectedChord (1, chord ("A min").get());
        const std::pair<int, const char*> tools[] = {{ModulationTool::secondaryScale, "secondary-scale"},
                                                     {ModulationTool::modalInterchange, "modal-interchange"},
                                                     {ModulationTool::mediants, "mediants"},
                                                     {ModulationTool::progression, "progression"},
                                                     {ModulationTool::neoRiemannian, "neo-riemannian"}};
        hub.toggleModulationScreen();
        for (const auto& [tool, name] : tools)
        {
            // Fetched after the toggle, since the view holds an explorer only while that screen is
            // open.
            auto* explorer = dynamic_cast<ModulationExplorer*> (v.getModulationExplorer());
            ASSERT_NE (explorer, nullptr);
            explorer->presetSelector.setSelectedId (tool, juce::sendNotificationSync);
            pump (20);
            // Null for the tools that ask for no destination key, which skips the click.
            if (auto* screen = explorer->getScreenAs<DestinationScaleScreen> (tool))
            {
                // The circle's buttons count semitones up from C, so 7 is G.
                clickWithMouse (*screen->getCircle().getMajorButton (7));
                pump (20);
                EXPECT_NE (screen->getDestinationRow(), nullptr) << name << ": G major's chords";
            }
            shoot (juce::String ("modulation-") + name);
            expectOnTop (v, explorer, {100, 200}, name);
            // Both the tool id and the visibility of its screen are checked, so a selector that
            // changes without switching the page is noticed.
            EXPECT_EQ (explorer->getToolId(), tool);
            EXPECT_TRUE (explorer->getScreen (tool)->isVisible()) << name;
        }
        hub.toggleModulationScreen();
        settle();

        //==============================================================================
        // The side menu's three sections.
        hub.toggleSideMenu();
        auto& menu = v.getSideMenuPanel().getSettingsMenu();
        const std::pair<int, const char*> sections[] = {{SettingsMenu::playbackSection, "playback"},
                                                        {SettingsMenu::preferencesSection, "preferences"},
                                                        {SettingsMenu::sessionSection, "session"}};
        for (const auto& [section, name] : sections)
        {
            clickWithMouse (menu.getSectionButton (section));
            pump (20);
            shoot (juce::String ("side-menu-") + name);
            EXPECT_EQ (state.displayState.selectedSideMenuPanel.get(), section);
            expectOnTop (v, &v.getSideMenuPanel(), {900, 400}, name);
        }
        hub.toggleSideMenu();
        settle();

        //==============================================================================
        // The about box from the logo, page by page.
        auto* logo = findDescendant<LogoButton> (v);
        ASSERT_NE (logo, nullptr);
        clickWithMouse (*logo);
        auto* about = dynamic_cast<AboutPopup*> (v.getPopup());
        ASSERT_NE (about, nullptr);
        // The box opens on the credits, so a turn takes its picture first and moves to the next
        // page afterwards.
        for (const auto* page : {"credits", "help", "legal"})
        {
            shoot (juce::String ("about-") + page);
            expectOnTop (v, about, {500, 350}, page);
            about->selectedPage++;
            about->showSelectedPage();
        }
        hub.closePopup();

        // From here on popups follow one another in the same place, so each is closed before the
        // next one is asked for.
        v.showSyncPopup();
        shoot ("sync-popup");
        expectOnTop (v, dynamic_cast<SyncPopup*> (v.getPopup()), {500, 350}, "sync popup");
        hub.closePopup();

        // The confirmation the logo's menu asks before the session is cleared: its whole warning shows.
        hub.showPopup (makeClearStateConfirmation (hub), PopupPlacement::wholeView);
        shoot ("clear-state-confirmation");
        expectOnTop (v, dynamic_cast<ConfirmPopup*> (v.getPopup()), {500, 300}, "clear state confirmation");
        hub.closePopup();
        settle();

        // Reached through the builder's own save action, which shows that it leads to the name
        // popup.
        b.showSavePopup();
        shoot ("name-popup");
        expectOnTop (v, dynamic_cast<ProgressionNamePopup*> (v.getPopup()), {500, 350}, "name popup");
        hub.closePopup();
        settle();

        v.showGuide (Guide::quickTourName);
        shoot ("guide");
        expectOnTop (v, v.getGuide(), {500, 350}, "guide");
        // triggerClick() posts the click to the message loop instead of performing it at once, so
        // the guide can hide only after the pump.
        dynamic_cast<Guide*> (v.getGuide())->actionButton.triggerClick();
        pump (20);
        EXPECT_FALSE (v.getGuide()->isVisible());

        // The longest of the toasts the audio effect gives, on two lines that end before the close button.
        hub.addNotification ("HarvexAudio: Ensure the track is armed in order to playback chords.");
        pump (100);
        shoot ("notification");
        // Stops here unless there is exactly one toast, as front() is used below and a toast left
        // from an earlier stop would be the wrong one.
        ASSERT_EQ (v.getToasts().size(), 1u);
        expectOnTop (v, v.getToasts().front().get(), v.getToasts().front()->getBounds().getCentre(), "toast");
        // Closed so that the next theme's pass finds a single toast again.
        v.getToasts().front()->close();
        pump (20);
    }

    TEST_F (DisplayEveryScreen, InTwoThemesAndTheMainViewAtTwiceItsSize)
    {
        // Installed as the install command leaves it: the tour links the user guide.
        const auto manual =
            getInstalledDocumentsFolder().getChildFile (harvex_settings_data::getManualFile().getFileName());
        // Written before any guide is shown, so the link to the manual is there in both themes.
        // The folder is created first, and && stops at the first failure.
        ASSERT_TRUE (manual.getParentDirectory().createDirectory() && manual.replaceWithText ("pdf"));
        // Four chords for the builder, inserted once: both passes and the main view share them.
        hub.getProgressionModel().insertChordsAt (chords (4), 0, true);
        pump (50);
        // The main view's picture per theme, kept for the comparisons after the loop.
        std::map<juce::String, juce::Image> mainViews;

        for (const auto* name : {"deepgrey", "grey"})
        {
            theme = name;
            // The name is set on the fixture for the folders and in the display state for the
            // editor; the two have to agree.
            state.displayState.backgroundColour = theme;
            shootEveryScreen();

            // The main view as a user meets it: a chord set, detected chords and a pattern of four.
            models.getBrowserModel().setBrowserTab (BrowserPage::song);
            models.getBrowserModel().setChordSetUuid (ChordSetTables::get().songSets.begin()->second->uuid);
            pump (50);
            mainViews[theme] = shoot ("main");

            // The header's idle blocks read as dimmer than the toggles over them, yet readable.
            auto* header = dynamic_cast<Header*> (view().getHeader());
            ASSERT_NE (header, nullptr);
            auto* live = dynamic_cast<LiveSettingsPanel*> (header->getLiveSettingsPanel());
            ASSERT_NE (live, nullptr);
            // Converts a component's own area to the editor's coordinates, which match the
            // snapshot's pixels.
            const auto areaOf = [this] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
            // The perform toggle serves as the measure of active text, taken from the same picture
            // as the blocks.
            const auto toggle = textAndGround (mainViews[theme], areaOf (live->performToggle));
            int idle = 0;
            for (juce::Component* block : std::initializer_list<juce::Component*>{
                     &live->modeSelector, &live->keysLockBlock, &live->voiceGroupingBlock, &live->humanizeBlock})
            {
                // A block counts as idle when it is visible but drawn with an alpha below one;
                // hidden and fully opaque blocks are not measured.
                if (! block->isVisible() || block->getAlpha() >= 1.0f)
                    continue;
                ++idle;
                const auto seen = textAndGround (mainViews[theme], areaOf (*block));
                // Dimmed text still has to reach a contrast of 3 to 1, while its brightest pixel
                // stays below that of the toggle. Together they set a lower and an upper limit to
                // the dimming.
                EXPECT_GE (contrastOf (seen), 3.0) << theme << " " << block->getName();
                EXPECT_LT (seen.first, toggle.first) << theme << ": idle reads dimmer than active";
            }
            // Without this, the loop would pass unnoticed if it had skipped all the blocks.
            EXPECT_GT (idle, 0) << "the main view shows idle blocks";
            // The walk must have closed what it opened: no popup, explorer, chord editor or side
            // menu is left, and the builder is compact.
            EXPECT_EQ (view().getPopup(), nullptr);
            EXPECT_EQ (view().getModulationExplorer(), nullptr);
            EXPECT_EQ (view().getChordEditor(), nullptr);
            EXPECT_FALSE (view().getSideMenuPanel().isPanelShowing());
            EXPECT_EQ (builder().getBounds(), ProgressionBuilder2::getClosedBounds());
        }

        // The theme changes the picture behind the panels.
        EXPECT_NE (mainViews["deepgrey"].getPixelAt (400, 2), mainViews["grey"].getPixelAt (400, 2));

        // Back to the first theme, so that the large picture is compared with a small one of the
        // same look.
        theme = "deepgrey";
        state.displayState.backgroundColour = theme;
        editor->setSize (2000, 1400);
        const auto large = shoot ("main-2000x1400");
        EXPECT_EQ (large.getWidth(), 2000);
        // The window goes from 1000 by 700 to 2000 by 1400, so the horizontal scale has to be 2.
        // In the probes below, (990, 690) near the far corner is read at (1980, 1380) in the large
        // picture, which would miss if the view did not fill the window.
        EXPECT_FLOAT_EQ (hub.getUiTransform().mat00, 2.0f);
        // The view fills the window: the picture at twice the size shows the small one's pixels.
        for (const auto probe : {juce::Point<int> (400, 2), juce::Point<int> (990, 690)})
            EXPECT_LE (channelDistance (large.getPixelAt (probe.x * 2, probe.y * 2),
                                        mainViews["deepgrey"].getPixelAt (probe.x, probe.y)),
                       40)
                << probe.toString();
    }
} // namespace
} // namespace harvex::test
