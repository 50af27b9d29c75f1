/*
 * Drives a ManagerImpl inside a temporary home and checks what stored and newly set values do to
 * the shared look, to listeners, to folders on disk and to the settings file. Tests that need
 * stored values write the file before they construct the manager, because construction is what
 * reads and applies them. The fixture's look is the same shared object the manager changes, so its
 * fields show the result directly. Recorders append to one list, which makes the order of
 * notifications across listeners comparable as a single string.
 */
#include "SettingsAppFixture.h"

namespace harvex::test
{
namespace
{
    using ManagerImplTest = SettingsAppTest;

    /** Writes down, in one shared list, who heard what. */
    struct Recorder : SettingsManager::ChangeListener, StateManager::ChangeListener
    {
        Recorder (juce::StringArray& calls, juce::String id)
            : log (calls)
            , name (std::move (id))
        {
        }

        // Logs before it runs onSetting, so a listener that removes itself in that callback is
        // still on record as having heard the change.
        void settingChanged (const juce::String& key) override
        {
            log.add (name + ":" + key);

            if (onSetting)
                onSetting();
        }

        void stateChanged() override { log.add (name + ":look"); }

        // A reference, not a copy: recorders given the same array interleave their entries in call
        // order, and the array has to outlive them.
        juce::StringArray& log;
        juce::String name;
        // Empty unless a test sets it; lets a test change the listener list in the middle of a
        // notification.
        std::function<void()> onSetting;
    };

    TEST_F (ManagerImplTest, FontSizeIsClampedIntoTheLook)
    {
        writeSettings ({{"defaultFontSizeDiff", "0.5"}});
        ManagerImpl manager;
        EXPECT_FLOAT_EQ (look->fontSizeDiff, 0.5f);

        // The applied range is -1 to 1: 5.0 ends as 1, -3.0 as -1, while -0.25 lies inside and
        // passes unchanged.
        for (const auto& [written, applied] : {std::pair{5.0, 1.0f}, {-3.0, -1.0f}, {-0.25, -0.25f}})
        {
            manager.setValue ("defaultFontSizeDiff", written, true);
            EXPECT_FLOAT_EQ (look->fontSizeDiff, applied) << written;
        }

        // The direct setter clamps as well, not only the path through setValue.
        manager.setFontSizeDiff (9.0f);
        EXPECT_FLOAT_EQ (look->fontSizeDiff, 1.0f);
    }

    TEST_F (ManagerImplTest, StartAppliesThePluginsThemeAndFont)
    {
        writeSettings ({{"defaultBackgroundColour", "lava"}, {"defaultFont", "Ubuntu"}});
        ManagerImpl manager;
        EXPECT_EQ (look->fontName, "Ubuntu");
        // The file sets no offset; it comes with the choice of typeface.
        EXPECT_FLOAT_EQ (look->fontSizeOffset, -2.0f);

        // Comparing juce::Image objects compares the pixel data they share, not the pixels, so the
        // check below holds only if the start had already picked the very image that setTheme
        // selects.
        const auto lava = look->backgroundImage;
        look->setTheme ("lava");
        EXPECT_TRUE (look->backgroundImage == lava);
    }

    TEST_F (ManagerImplTest, LookKeysReachTheLookBeforeTheSettingsListenersNewestFirst)
    {
        ManagerImpl manager;
        juce::StringArray calls;
        Recorder first (calls, "first"), second (calls, "second");
        // Recorder has two ChangeListener bases, so the cast picks the overload. Here first
        // listens in both roles, second for settings only.
        manager.addChangeListener (static_cast<SettingsManager::ChangeListener*> (&first));
        manager.addChangeListener (static_cast<SettingsManager::ChangeListener*> (&second));
        manager.addChangeListener (static_cast<StateManager::ChangeListener*> (&first));

        manager.setValue ("defaultFont", "Poppins", true);
        // The look's listener comes first although it was added last; then the settings listeners
        // run in reverse order of registration.
        EXPECT_EQ (calls.joinIntoString (" "), "first:look second:defaultFont first:defaultFont");
        EXPECT_EQ (look->fontName, "Poppins");

        calls.clear();
        // This key does not concern the look, so no "look" entry may appear.
        manager.setValue ("defaultMidiChannel", 3, true);
        EXPECT_EQ (calls.joinIntoString (" "), "second:defaultMidiChannel first:defaultMidiChannel");
        EXPECT_EQ (look->fontName, "Poppins");

        calls.clear();
        // With false as the third argument the value is stored, but nobody is told and the look
        // keeps its old font.
        manager.setValue ("defaultFont", "Ubuntu", false);
        EXPECT_TRUE (calls.isEmpty());
        EXPECT_EQ (look->fontName, "Poppins");
        EXPECT_EQ (manager.getString ("defaultFont"), "Ubuntu");

        // The manager is declared before the recorders and so is destroyed after them; each role
        // has to be taken off while they still exist.
        manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (&first));
        manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (&second));
        manager.removeChangeListener (static_cast<StateManager::ChangeListener*> (&first));
    }

    TEST_F (ManagerImplTest, ListenerMayLeaveWhileBeingToldAndTheRestStillHear)
    {
        ManagerImpl manager;
        juce::StringArray calls;
        Recorder a (calls, "a"), b (calls, "b"), c (calls, "c");

        for (auto* r : {&a, &b, &c})
            manager.addChangeListener (static_cast<SettingsManager::ChangeListener*> (r));

        // Since c was added last it is told first. It removes itself and b, the next in line, so b
        // must hear nothing while a is still reached.
        c.onSetting = [&]
        {
            manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (&c));
            manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (&b));
        };
        manager.setValue ("guide", false, true);
        EXPECT_EQ (calls.joinIntoString (" "), "c:guide a:guide");
        manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (&a));
    }

    TEST_F (ManagerImplTest, MissingFoldersAreCreatedWithTheirParentsAndExistingOnesLeftAlone)
    {
        // None of the three levels exists yet, so creating only the last one would fail.
        const auto sets = home.folder.getChildFile ("deep/down/Sets");
        const auto sounds = home.folder.getChildFile ("Sounds");
        ASSERT_TRUE (sounds.createDirectory().wasOk());
        // The marker file would vanish if the manager replaced the existing folder instead of
        // leaving it.
        ASSERT_TRUE (sounds.getChildFile ("keep.txt").replaceWithText ("x"));
        writeSettings ({{"setsFolderPath", sets.getFullPathName().toRawUTF8()},
                        {"soundsFolderPath", sounds.getFullPathName().toRawUTF8()}});

        ManagerImpl manager;
        EXPECT_TRUE (sets.isDirectory());
        EXPECT_TRUE (sounds.getChildFile ("keep.txt").existsAsFile());
    }

    TEST_F (ManagerImplTest, DefaultFoldersAreCreatedUnderTheDocumentsFolder)
    {
        ManagerImpl manager;
        EXPECT_TRUE (harvex_settings_data::getDefaultSetsFolder().isDirectory());
        EXPECT_TRUE (harvex_settings_data::getDefaultSoundsFolder().isDirectory());
        // Also shows that the documents folder resolves inside the temporary home.
        EXPECT_TRUE (harvex_settings_data::getDefaultSetsFolder().isAChildOf (home.folder));
    }

    TEST_F (ManagerImplTest, WritesReachTheSharedFileMergedWithAnotherWriters)
    {
        {
            // The enclosing block destroys the manager before the file is read, so its value must
            // be on disk by then without an explicit save.
            ManagerImpl manager;
            manager.setValue ("defaultTooltips", false, true);

            // Another program changes another key in the meantime.
            harvex_settings_data::SettingsManager plugin;
            // This second writer saves while the first manager is still alive. Neither may
            // overwrite the file with only its own view, or one of the two keys below would be
            // lost.
            plugin.setValue ("defaultMidiChannel", 7, false);
            ASSERT_TRUE (plugin.saveNow());
        }

        const auto stored = readStoredValues (home.getSettingsFile());
        // A boolean false is stored as the text 0.
        EXPECT_EQ (stored["defaultTooltips"], "0");
        EXPECT_EQ (stored["defaultMidiChannel"], "7");
    }
} // namespace
} // namespace harvex::test
