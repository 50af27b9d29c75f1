#include "settings-app/App.h"
#include "SettingsAppFixture.h"

namespace harvex::test
{
namespace
{
    using AppTest = SettingsAppTest;

    SettingComboBox* findRow (SettingsPane& pane, const juce::String& title)
    {
        for (auto* row : pane.comboRows)
            if (row->getLabel().getText() == title)
                return row;

        return nullptr;
    }

    juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    TEST_F (AppTest, LayoutWithTheManualInstalled)
    {
        installManual (true);
        ManagerImpl manager;
        App app (manager);

        EXPECT_EQ (app.getBounds(), juce::Rectangle<int> (0, 0, 480, 461));
        EXPECT_FALSE (app.banner.isVisible());
        EXPECT_EQ (app.logo.getBounds(), juce::Rectangle<int> (8, 8, 110, 40));
        EXPECT_EQ (app.preferencesTab.getBounds(), juce::Rectangle<int> (127, 16, 108, 25));
        EXPECT_EQ (app.playbackTab.getBounds(), juce::Rectangle<int> (245, 16, 108, 25));
        EXPECT_EQ (app.helpTab.getBounds(), juce::Rectangle<int> (363, 16, 108, 25));

        for (juce::Component* pane : {(juce::Component*) &app.preferencesPane, (juce::Component*) &app.playbackPane,
                                      (juce::Component*) &app.helpPane})
            EXPECT_EQ (pane->getBounds(), juce::Rectangle<int> (10, 51, 460, 400));
    }

    TEST_F (AppTest, BannerShowsWithoutTheManualAndRefreshFollowsTheFile)
    {
        installManual (false);
        ManagerImpl manager;
        App app (manager);

        EXPECT_EQ (app.getHeight(), 461);
        EXPECT_TRUE (app.banner.isVisible());
        EXPECT_EQ (app.banner.getBounds(), juce::Rectangle<int> (0, 0, 480, 45));
        EXPECT_EQ (app.preferencesTab.getY(), 61);
        EXPECT_EQ (app.preferencesPane.getBounds(), juce::Rectangle<int> (10, 96, 460, 355));
        EXPECT_EQ (app.banner.label.getBounds(), juce::Rectangle<int> (10, 10, 322, 25));
        EXPECT_EQ (app.banner.refreshButton.getBounds(), juce::Rectangle<int> (332, 10, 138, 25));

        installManual (true);
        app.banner.refreshButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (app.banner.isVisible());
        EXPECT_EQ (app.preferencesTab.getY(), 16);
        EXPECT_EQ (app.preferencesPane.getY(), 51);

        installManual (false);
        app.checkInstalled();
        EXPECT_TRUE (app.banner.isVisible());
        EXPECT_EQ (app.preferencesPane.getY(), 96);

        // A folder of the manual's name is no manual.
        ASSERT_TRUE (harvex_settings_data::getManualFile().createDirectory().wasOk());
        app.checkInstalled();
        EXPECT_TRUE (app.banner.isVisible());
    }

    TEST_F (AppTest, TabsShowOnePaneAtATime)
    {
        ManagerImpl manager;
        App app (manager);
        auto shown = [&app]
        {
            return juce::String (app.preferencesPane.isVisible() ? "P" : "") +
                   (app.playbackPane.isVisible() ? "S" : "") + (app.helpPane.isVisible() ? "H" : "");
        };

        // The tabs follow their toggle state's value, which tells its listeners asynchronously.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (shown(), "P");
        EXPECT_TRUE (app.preferencesTab.getToggleState());
        EXPECT_FLOAT_EQ (app.preferencesTab.getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ (app.helpTab.getAlpha(), 0.8f);

        for (const auto& [tab, expected] :
             {std::pair{&app.helpTab, "H"}, {&app.helpTab, "H"}, {&app.playbackTab, "S"}, {&app.preferencesTab, "P"}})
        {
            tab->triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            EXPECT_EQ (shown(), expected);
            EXPECT_TRUE (tab->getToggleState());
            EXPECT_FLOAT_EQ (tab->getAlpha(), 1.0f);
        }
    }

    TEST_F (AppTest, PanesLayTheirRowsOutInACentredPanel)
    {
        ManagerImpl manager;
        App app (manager);
        auto& prefs = app.preferencesPane;
        auto& playback = app.playbackPane;

        EXPECT_EQ (prefs.getPreferredHeight(), 355);
        EXPECT_EQ (playback.getPreferredHeight(), 290);
        ASSERT_EQ (prefs.comboRows.size(), 9);
        ASSERT_EQ (prefs.locationRows.size(), 2);
        ASSERT_EQ (playback.comboRows.size(), 10);
        EXPECT_TRUE (playback.locationRows.isEmpty());

        // Pane 460 x 355 (banner shown): panel 360 x 355 at (50, 0).
        EXPECT_EQ (prefs.getPanel(), juce::Rectangle<float> (50.0f, 0.0f, 360.0f, 355.0f));
        EXPECT_EQ (prefs.comboRows[0]->getBounds(), juce::Rectangle<int> (70, 20, 320, 25));
        EXPECT_EQ (prefs.comboRows[8]->getBounds(), juce::Rectangle<int> (70, 220, 320, 25));
        EXPECT_EQ (prefs.getSeparator(), juce::Rectangle<int> (70, 245, 320, 10));
        EXPECT_EQ (prefs.locationRows[0]->getBounds(), juce::Rectangle<int> (70, 255, 320, 40));
        EXPECT_EQ (prefs.locationRows[1]->getBounds(), juce::Rectangle<int> (70, 295, 320, 40));

        EXPECT_EQ (playback.getPanel(), juce::Rectangle<float> (50.0f, 32.0f, 360.0f, 290.0f));
        EXPECT_TRUE (playback.getSeparator().isEmpty());
        EXPECT_EQ (playback.comboRows[9]->getBounds(), juce::Rectangle<int> (70, 277, 320, 25));

        // Inside a row: title on the left half, selector with its arrows on the right.
        auto& row = *prefs.comboRows[1];
        EXPECT_EQ (row.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 160, 25));
        EXPECT_EQ (row.getSelector().getBounds(), juce::Rectangle<int> (160, 0, 160, 25));
        EXPECT_EQ (row.getSelector().previous.getBounds(), juce::Rectangle<int> (0, 0, 20, 25));
        EXPECT_EQ (row.getSelector().next.getBounds(), juce::Rectangle<int> (140, 0, 20, 25));
        EXPECT_EQ (row.getSelector().display.getBounds(), juce::Rectangle<int> (20, 0, 120, 25));

        auto& folderRow = *prefs.locationRows[0];
        EXPECT_EQ (folderRow.pathField.getBounds(), juce::Rectangle<int> (0, 20, 280, 20));
        EXPECT_EQ (folderRow.chooseButton.getBounds(), juce::Rectangle<int> (280, 20, 20, 20));
        EXPECT_EQ (folderRow.openButton.getBounds(), juce::Rectangle<int> (300, 20, 20, 20));

        EXPECT_EQ (app.helpPane.getPanel(), juce::Rectangle<float> (160.0f, 142.0f, 140.0f, 70.0f));
        EXPECT_EQ (app.helpPane.openGLButton.getBounds(), juce::Rectangle<int> (160, 187, 140, 25));
    }

    TEST_F (AppTest, RowsOfferTheirChoicesAndShowTheStoredOne)
    {
        writeSettings ({{"defaultBackgroundColour", "lava"},
                        {"defaultPlaybackChordDuration", "0.5"},
                        {"defaultUiWidth", "1400"},
                        {"defaultUiHeight", "980"},
                        {"defaultFont", "Poppins"},
                        {"defaultFontSizeDiff", "-1"},
                        {"defaultExternalPlayback", "1"}});
        ManagerImpl manager;
        App app (manager);

        struct Row
        {
            SettingsPane* pane;
            const char* title;
            int items;
            const char* first;
            const char* shown;
        };

        for (const auto& row : {Row{&app.preferencesPane, "TOOLTIPS ON MOUSE HOVER", 2, "OFF", "ON"},
                                Row{&app.preferencesPane, "THEME", 9, "CLASSIC - BLUE", "ABSTRACT - LAVA"},
                                Row{&app.preferencesPane, "CHORD ITEMS", 2, "LIGHT", "DARK"},
                                Row{&app.preferencesPane, "FONT", 3, "Ubuntu", "Poppins"},
                                Row{&app.preferencesPane, "FONT SIZE", 3, "Small", "Small"},
                                Row{&app.preferencesPane, "VIEW SIZE", 7, "840 X 588", "1400 X 980"},
                                Row{&app.preferencesPane, "RENDER WITH OPENGL", 2, "OFF", "ON"},
                                Row{&app.playbackPane, "CHORD DURATION", 10, "1/2 BEAT", "1/2 BEAT"},
                                Row{&app.playbackPane, "DAW SYNC", 2, "OFF", "ON"},
                                Row{&app.playbackPane, "MIDI CHANNEL", 16, "CHANNEL 1", "CHANNEL 1"},
                                Row{&app.playbackPane, "PLAYBACK SOUND", 1, "OFF", "CUSTOM"},
                                Row{&app.playbackPane, "SUSTAIN PEDAL CC", 2, "CONSUME", "CONSUME"},
                                Row{&app.playbackPane, "PERFORM MODE", 2, "RETRIGGER", "RETRIGGER"}})
        {
            auto* r = findRow (*row.pane, row.title);
            ASSERT_NE (r, nullptr) << row.title;
            auto& box = r->getSelector().comboBox;
            EXPECT_EQ (box.getNumItems(), row.items) << row.title;
            EXPECT_EQ (box.getItemText (0), row.first) << row.title;
            EXPECT_EQ (r->getSelector().display.getButtonText(), row.shown) << row.title;
        }

        // Nothing was written by showing the rows.
        EXPECT_FALSE (manager.hasUnsavedChanges());
    }

    TEST_F (AppTest, PickingAChoiceWritesItAndAValueOutsideTheListShowsCustom)
    {
        writeSettings ({{"defaultBackgroundColour", "mauve"}});
        ManagerImpl manager;
        App app (manager);
        auto& selector = findRow (app.preferencesPane, "THEME")->getSelector();

        EXPECT_EQ (selector.display.getButtonText(), "CUSTOM");
        EXPECT_FALSE (selector.previous.isEnabled());
        EXPECT_FALSE (selector.next.isEnabled());
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "mauve");
        EXPECT_FALSE (manager.hasUnsavedChanges());

        selector.comboBox.setSelectedItemIndex (0, juce::sendNotificationSync);
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "blue");
        EXPECT_EQ (selector.display.getButtonText(), "CLASSIC - BLUE");

        selector.next.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "deepblue");

        // A write from elsewhere that matches no choice leaves the display as it was.
        manager.setValue ("defaultBackgroundColour", "teal", true);
        EXPECT_EQ (selector.display.getButtonText(), "CLASSIC - DEEPBLUE");
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "teal");
    }

    TEST_F (AppTest, MidiChannelRowStepsThroughTheChannels)
    {
        ManagerImpl manager;
        App app (manager);
        auto& selector = findRow (app.playbackPane, "MIDI CHANNEL")->getSelector();
        EXPECT_EQ (selector.display.getButtonText(), "CHANNEL 1");
        EXPECT_FALSE (selector.previous.isEnabled());

        selector.next.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getInt ("defaultMidiChannel"), 2);
        EXPECT_TRUE (selector.previous.isEnabled());
    }

    TEST_F (AppTest, ArrowsAtTheEndsOfTheList)
    {
        ManagerImpl manager;
        App app (manager);
        auto& selector = findRow (app.preferencesPane, "THEME")->getSelector();

        selector.comboBox.setSelectedItemIndex (0, juce::sendNotificationSync);
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "blue");
        EXPECT_FALSE (selector.previous.isEnabled());
        EXPECT_TRUE (selector.next.isEnabled());

        selector.comboBox.setSelectedItemIndex (8, juce::sendNotificationSync);
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "lava");
        EXPECT_TRUE (selector.previous.isEnabled());
        EXPECT_FALSE (selector.next.isEnabled());
    }

    TEST_F (AppTest, ViewSizeFollowsThePairOnlyWhenBothHalvesMatch)
    {
        ManagerImpl manager;
        App app (manager);
        auto& selector = findRow (app.preferencesPane, "VIEW SIZE")->getSelector();
        EXPECT_EQ (selector.display.getButtonText(), "1000 X 700");

        manager.setValue ("defaultUiWidth", 1200, true);
        EXPECT_EQ (selector.display.getButtonText(), "1000 X 700");
        manager.setValue ("defaultUiHeight", 840, true);
        EXPECT_EQ (selector.display.getButtonText(), "1200 X 840");

        selector.comboBox.setSelectedItemIndex (6, juce::sendNotificationSync);
        EXPECT_EQ (manager.getInt ("defaultUiWidth"), 2000);
        EXPECT_EQ (manager.getInt ("defaultUiHeight"), 1400);
    }

    TEST_F (AppTest, ThemeAndFontRowsChangeTheLookAtOnce)
    {
        ManagerImpl manager;
        App app (manager);
        findRow (app.preferencesPane, "FONT")
            ->getSelector()
            .comboBox.setSelectedItemIndex (0, juce::sendNotificationSync);
        EXPECT_EQ (look->fontName, "Ubuntu");
        findRow (app.preferencesPane, "FONT SIZE")
            ->getSelector()
            .comboBox.setSelectedItemIndex (2, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (look->fontSizeDiff, 1.0f);
        // The rows take the new font: Ubuntu at "Large" is 12 - 2 + 1.
        EXPECT_FLOAT_EQ (app.preferencesPane.comboRows[0]->getLabel().getFont().getHeight(), 11.0f);

        const auto before = look->backgroundImage;
        findRow (app.preferencesPane, "THEME")
            ->getSelector()
            .comboBox.setSelectedItemIndex (6, juce::sendNotificationSync);
        EXPECT_FALSE (look->backgroundImage == before);
    }

    TEST_F (AppTest, PlaybackSoundListStepsOverTheGroupHeadings)
    {
        // Two installed sounds in different groups: one synth and one piano.
        const auto sounds = home.folder.getChildFile ("Sounds");
        for (const auto file : {"DustyNostalgia/DustyNostalgia-C3.flac", "FeltPiano/FeltPiano-C3.flac"})
            ASSERT_TRUE (sounds.getChildFile (file).create().wasOk());

        writeSettings ({{"soundsFolderPath", sounds.getFullPathName().toRawUTF8()}, {"defaultPlaybackSoundId", "41"}});
        ManagerImpl manager;
        App app (manager);
        auto& selector = findRow (app.playbackPane, "PLAYBACK SOUND")->getSelector();

        EXPECT_EQ (itemTexts (selector.comboBox).joinIntoString ("|"), "OFF|Felt Piano|Dusty Nostalgia");
        EXPECT_EQ (selector.display.getButtonText(), "Felt Piano");

        selector.next.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getInt ("defaultPlaybackSoundId"), 11);
        EXPECT_FALSE (selector.next.isEnabled());

        selector.previous.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        selector.previous.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getInt ("defaultPlaybackSoundId"), 9999);
    }

    TEST_F (AppTest, ResetToDefaultsIsEnabledWhileAnySettingDiffers)
    {
        writeSettings ({{"currentVersion", "2.2.0"}});
        ManagerImpl manager;
        App app (manager);
        auto& reset = app.helpPane.resetButton;

        EXPECT_TRUE (reset.isEnabled());
        reset.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getString ("currentVersion"), "0.0");
        EXPECT_FALSE (reset.isEnabled());
        EXPECT_NEAR (reset.getAlpha(), 0.35f, 0.005f);

        findRow (app.preferencesPane, "THEME")
            ->getSelector()
            .comboBox.setSelectedItemIndex (0, juce::sendNotificationSync);
        EXPECT_TRUE (reset.isEnabled());

        reset.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (reset.isEnabled());
        EXPECT_EQ (manager.getString ("defaultBackgroundColour"), "deepgrey");
        // The rows and the look follow each reset as it happens.
        EXPECT_EQ (findRow (app.preferencesPane, "THEME")->getSelector().display.getButtonText(), "CLASSIC - DEEPGREY");
    }

    TEST_F (AppTest, TurnOffOpenGLFollowsTheSetting)
    {
        ManagerImpl manager;
        App app (manager);
        auto& button = app.helpPane.openGLButton;
        auto& row = findRow (app.preferencesPane, "RENDER WITH OPENGL")->getSelector();

        EXPECT_TRUE (button.isEnabled());
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (manager.getBool ("openGLRendering"));
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (row.display.getButtonText(), "OFF");

        row.comboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_TRUE (button.isEnabled());
    }

    TEST_F (AppTest, FolderChooserWritesAUsableFolderAndRefusesOthers)
    {
        const auto original = home.folder.getChildFile ("Sets");
        writeSettings ({{"setsFolderPath", original.getFullPathName().toRawUTF8()}});
        ManagerImpl manager;
        App app (manager);
        auto& row = *app.preferencesPane.locationRows[0];
        EXPECT_EQ (row.pathField.getText(), original.getFullPathName());

        juce::StringArray refusals;
        row.onRefused = [&] (const juce::String& m) { refusals.add (m); };
        std::optional<juce::File> answer;
        row.pickFolder = [&] { return answer; };

        // Dismissed: nothing changes.
        row.chooseButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getString ("setsFolderPath"), original.getFullPathName());
        EXPECT_FALSE (manager.hasUnsavedChanges());

        // A folder under a plain file cannot be made.
        const auto file = home.folder.getChildFile ("plain.txt");
        ASSERT_TRUE (file.replaceWithText ("x"));
        answer = file.getChildFile ("Sets");
        row.chooseButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getString ("setsFolderPath"), original.getFullPathName());
        ASSERT_EQ (refusals.size(), 1);
        EXPECT_TRUE (refusals[0].contains ("cannot be created"));

        const auto chosen = home.folder.getChildFile ("My Sets");
        answer = chosen;
        row.chooseButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (manager.getString ("setsFolderPath"), chosen.getFullPathName());
        EXPECT_EQ (row.pathField.getText(), chosen.getFullPathName());
        EXPECT_TRUE (chosen.isDirectory());
        EXPECT_EQ (refusals.size(), 1);
    }

    TEST_F (AppTest, StartedAgainstThePluginsFileItShowsItsValues)
    {
        const auto sounds = home.folder.getChildFile ("PluginSounds");
        writeSettings ({{"defaultQuantizeMode", "2"},
                        {"defaultGroupPlaybackBehaviour", "2"},
                        {"defaultBassNotation", "0"},
                        {"soundsFolderPath", sounds.getFullPathName().toRawUTF8()}});
        ManagerImpl manager;
        App app (manager);

        EXPECT_EQ (findRow (app.playbackPane, "PLAY QUANTIZE TO")->getSelector().display.getButtonText(),
                   "CHORD DURATION");
        EXPECT_EQ (findRow (app.playbackPane, "PERFORM MODE")->getSelector().display.getButtonText(), "FOLLOW");
        EXPECT_EQ (findRow (app.playbackPane, "SHOW BASS/INVERSION")->getSelector().display.getButtonText(), "OFF");
        EXPECT_EQ (app.preferencesPane.locationRows[1]->pathField.getText(), sounds.getFullPathName());
        EXPECT_TRUE (sounds.isDirectory());
    }
} // namespace
} // namespace harvex::test
