/*
 * Checks the button that compares session properties with their global settings and, on a click,
 * stores the session values as the new defaults. Its label reads DEFAULT while each property is
 * unset or equal to its setting, and SET AS DEFAULT otherwise. The tests change the session state,
 * read the label, click, and then look at the setting, the settings file and the session's own
 * default. Clicks travel through the message loop, so it has to run before the result is read.
 */
#include "ui/menus/SetAsDefaultButton.h"
#include "core/settings/SettingsFile.h"
#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Palette.h"

namespace harvex::test
{
namespace
{
    class SetAsDefaultButtonTest : public KitTest
    {
    protected:
        HarvexManager manager{nullptr};
        HarvexState& state = manager.getState();
        harvex_settings_data::SettingsSchema& schema = manager.getSchema();

        /** What another reader of the settings file sees once the hub has saved its changes. */
        juce::String storedInFile (const juce::String& key)
        {
            // Saving first brings pending changes to the file. A second manager is then opened on
            // that file, so the text does not come from the first manager's memory.
            EXPECT_TRUE (manager.saveNow());
            harvex_settings_data::SettingsManager reader (manager.getFile());
            return reader.getString (key);
        }

        // Text and colour are checked together, as both tell the result of one comparison. The
        // colour 0x59ffffff is white with alpha 0x59, which is 89 of 255 or about 35 percent.
        template <typename T>
        void expectLabel (SetAsDefaultButton<T>& b, bool isDefault)
        {
            EXPECT_EQ (b.button.getButtonText(), isDefault ? "DEFAULT" : "SET AS DEFAULT");
            EXPECT_EQ (b.button.overrideTextColour,
                       isDefault ? look->findColour (palette::accent) : juce::Colour (0x59ffffff));
        }

        /** Unset reads "DEFAULT"; the stored value reads "DEFAULT"; another reads "SET AS DEFAULT";
            a click stores it, the file holds it and the session's default becomes it. */
        template <typename T, typename Cached>
        void checkFullCycle (harvex_settings_data::SettingData<T>& setting, Cached& property, T changed,
                             const juce::String& storedText)
        {
            SCOPED_TRACE (setting.getName().toStdString());
            property.resetToDefault();
            SetAsDefaultButton<T> b (&manager, setting, property);
            // Building the button must not write the property, or the unset case would quietly
            // become the equal case that follows.
            ASSERT_FALSE (property.getValueTree().hasProperty (property.getPropertyID()));
            expectLabel (b, true);

            property = setting.getValue (manager);
            expectLabel (b, true);

            // The argument has to differ from the stored default, otherwise the label would have
            // no reason to flip.
            property = changed;
            expectLabel (b, false);

            // JUCE posts a triggered click as a message, so nothing is stored until the dispatch
            // loop has run.
            b.button.triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            expectLabel (b, true);
            EXPECT_TRUE (setting.getValue (manager) == changed);
            EXPECT_EQ (storedInFile (setting.getName()), storedText);

            // The stored value is the session's default now: a reset property reads it.
            property.resetToDefault();
            EXPECT_TRUE (property.get() == changed);
        }
    };

    TEST_F (SetAsDefaultButtonTest, EachKindReadsTheLabelOfItsComparisonAndStoresTheSessionValue)
    {
        checkFullCycle<int> (schema.defaultQuantizeMode, state.triggerState.quantizeMode, 2, "2");
        checkFullCycle<bool> (schema.defaultTooltips, state.displayState.tooltips, false, "0");
        checkFullCycle<juce::String> (schema.defaultFont, state.displayState.font, juce::String ("Ubuntu"), "Ubuntu");
        // A half has an exact binary form, so the plain equality checks in the cycle hold whether
        // it is kept as a float or a double.
        checkFullCycle<float> (schema.defaultPlaybackChordDuration, state.triggerState.playbackSpeedFactor, 0.5f,
                               "0.5");
    }

    TEST_F (SetAsDefaultButtonTest, TextsCompareWithCaseAndFloatsAsFloats)
    {
        SetAsDefaultButton<juce::String> font (&manager, schema.defaultFont, state.displayState.font);
        state.displayState.font = "saira";
        expectLabel (font, false);

        // The stored double and the session's number meet as floats.
        schema.defaultPlaybackChordDuration.setValue (manager, 0.1, false);
        // The double 0.1 and the float 0.1f are not the same number: widened, the float is about
        // 0.1000000015. Compared as doubles they would differ and the label would read SET AS
        // DEFAULT.
        SetAsDefaultButton<float> speed (&manager, schema.defaultPlaybackChordDuration,
                                         state.triggerState.playbackSpeedFactor);
        state.triggerState.playbackSpeedFactor = 0.1f;
        expectLabel (speed, true);
    }

    TEST_F (SetAsDefaultButtonTest, TheViewSizeReadsDefaultOnlyWhenBothEqualAndAClickStoresBoth)
    {
        // Each entry ties a global setting to a session property, named by its tree type and
        // property id, and one button serves both entries.
        SetAsDefaultButton<int> size (&manager, {{&schema.defaultUiWidth, state.displayState.tree.getType(),
                                                  state.displayState.uiWidth.getPropertyID()},
                                                 {&schema.defaultUiHeight, state.displayState.tree.getType(),
                                                  state.displayState.uiHeight.getPropertyID()}});

        state.displayState.uiWidth = 1000;
        state.displayState.uiHeight = 700;
        expectLabel (size, true);

        state.displayState.uiHeight = 840;
        expectLabel (size, false);
        state.displayState.uiHeight = 700;
        state.displayState.uiWidth = 1200;
        expectLabel (size, false);
        state.displayState.uiHeight = 840;

        size.button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        expectLabel (size, true);
        EXPECT_EQ (storedInFile ("defaultUiWidth"), "1200");
        EXPECT_EQ (storedInFile ("defaultUiHeight"), "840");
    }

    TEST_F (SetAsDefaultButtonTest, AClickOnAnUnsetPropertyWritesNothing)
    {
        state.triggerState.sustainPedalBehaviour.resetToDefault();
        SetAsDefaultButton<int> b (&manager, schema.defaultSustainPedalBehaviour,
                                   state.triggerState.sustainPedalBehaviour);
        b.storeAsDefault (b.getBindings());
        expectLabel (b, true);

        // Saves first so that a value stored by mistake would be in the file, then looks for the
        // key itself and not for its text.
        EXPECT_TRUE (manager.saveNow());
        juce::PropertySet file;
        juce::String error;
        ASSERT_TRUE (harvex_settings_data::readSettingsFile (manager.getFile(), file, error)) << error;
        EXPECT_FALSE (file.containsKey ("defaultSustainPedalBehaviour"));
    }

    TEST_F (SetAsDefaultButtonTest, AChangeOfTheGlobalSettingsAloneLeavesTheLabelUntilTheSessionChanges)
    {
        state.triggerState.quantizeMode = 1;
        SetAsDefaultButton<int> b (&manager, schema.defaultQuantizeMode, state.triggerState.quantizeMode);
        expectLabel (b, true);

        // Session value 1 now differs from the stored 2, yet the label keeps DEFAULT, because a
        // change of the setting does not make the button compare again.
        schema.defaultQuantizeMode.setValue (manager, 2, true);
        expectLabel (b, true);

        // The next session change compares with the new stored value.
        state.triggerState.quantizeMode = 2;
        expectLabel (b, true);
        state.triggerState.quantizeMode = 1;
        expectLabel (b, false);
    }

    TEST_F (SetAsDefaultButtonTest, TheButtonFillsItsAreaAndLeavesTheStateWhenItGoes)
    {
        const auto type = state.triggerState.tree.getType();
        const auto id = state.triggerState.quantizeMode.getPropertyID();
        // Counted before the button exists, so the checks are about the difference and other
        // listeners do not matter.
        const auto before = state.getNumPropertyListeners (type, id);

        {
            SetAsDefaultButton<int> b (&manager, schema.defaultQuantizeMode, state.triggerState.quantizeMode);
            b.setBounds (0, 0, 64, 24);
            EXPECT_EQ (b.button.getBounds(), juce::Rectangle<int> (0, 0, 64, 24));
            EXPECT_EQ (b.button.styleKey, "nobackground");
            EXPECT_EQ (state.getNumPropertyListeners (type, id), before + 1);
        }

        EXPECT_EQ (state.getNumPropertyListeners (type, id), before);
    }
} // namespace
} // namespace harvex::test
