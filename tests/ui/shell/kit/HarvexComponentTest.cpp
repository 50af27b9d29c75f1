/*
 * Checks that components join the state's property listeners when built, are told of changes, and
 * leave when destroyed. The listening components write their name and the changed property into
 * one shared log, which shows who was told and in what order. Each test changes displayState
 * directly and compares the log on the next line, as the calls arrive synchronously and no message
 * loop runs. The last test is separate and paints a component that has no painting of its own.
 */
#include "ui/shell/kit/HarvexComponent.h"
#include "core/HarvexManager.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    /** Notes every call it gets, in one log shared by all of them. */
    struct Listening : HarvexComponent
    {
        Listening (HarvexManager& m, juce::String n, std::vector<Subscription> pairs, juce::StringArray& l)
            : HarvexComponent (&m, std::move (pairs))
            , name (std::move (n))
            , log (l)
        {
        }

        void propertyChanged (const juce::Identifier& property) override { log.add (name + ":" + property.toString()); }

        juce::String name;
        // Held by reference, so the log must outlive the component. The fixture owns it and the
        // components are locals of the tests.
        juce::StringArray& log;
    };

    class HarvexComponentTest : public KitTest
    {
    protected:
        // The order of these members matters: state refers into manager and display is read from
        // state, and members are initialised in the order they are declared.
        HarvexManager manager{nullptr};
        HarvexState& state = manager.getState();
        const juce::Identifier display = state.displayState.tree.getType();
        const juce::Identifier background{"backgroundColour"}, font{"font"};
        juce::StringArray log;

        int listenersOf (const juce::Identifier& property) { return state.getNumPropertyListeners (display, property); }
    };

    TEST_F (HarvexComponentTest, ListenersAreToldInConstructionOrderAndLeaveOnDestruction)
    {
        // Counts are compared with this starting value, so listeners that already exist do not
        // disturb the test.
        const auto before = listenersOf (background);
        // Held by pointer so that it can be destroyed before the second one, which was built
        // later.
        auto first = std::make_unique<Listening> (
            manager, "first", std::vector<HarvexComponent::Subscription>{{display, background}}, log);
        Listening second (manager, "second", {{display, background}}, log);

        state.displayState.backgroundColour = "lava";
        EXPECT_EQ (log, juce::StringArray ({"first:backgroundColour", "second:backgroundColour"}));

        first.reset();
        log.clear();
        state.displayState.backgroundColour = "blue";
        EXPECT_EQ (log, juce::StringArray ({"second:backgroundColour"}));
        // Only the second component's entry is left of the two that joined.
        EXPECT_EQ (listenersOf (background), before + 1);
    }

    TEST_F (HarvexComponentTest, APairListedTwiceIsToldTwiceAndLeavesNoEntry)
    {
        const auto before = listenersOf (background);

        {
            Listening twice (manager, "twice", {{display, background}, {display, font}, {display, background}}, log);
            // Two of the three pairs name the background; the font pair is counted under its own
            // property.
            EXPECT_EQ (listenersOf (background), before + 2);

            state.displayState.backgroundColour = "lava";
            state.displayState.font = "Ubuntu";
            EXPECT_EQ (log, juce::StringArray ({"twice:backgroundColour", "twice:backgroundColour", "twice:font"}));
        }

        // Destruction has to remove both entries of the repeated pair. One left behind would refer
        // to a destroyed component at the next change.
        EXPECT_EQ (listenersOf (background), before);
        log.clear();
        state.displayState.backgroundColour = "grey";
        EXPECT_TRUE (log.isEmpty());
    }

    TEST_F (HarvexComponentTest, PairsNeverToldAndUnknownPairsJoinAndLeaveQuietly)
    {
        Listening other (manager, "other", {{display, font}}, log);

        {
            // A tree type and a property the state does not have, and a pair nothing changes.
            Listening quiet (manager, "quiet", {{"NoSuchTree", "noSuchProperty"}, {display, "uiWidth"}}, log);
            // Joining does not check that the tree type or property exists; the pair simply gets
            // an entry of its own, which is gone again after the scope.
            EXPECT_EQ (state.getNumPropertyListeners ("NoSuchTree", "noSuchProperty"), 1);
        }

        EXPECT_EQ (state.getNumPropertyListeners ("NoSuchTree", "noSuchProperty"), 0);
        state.displayState.font = "Poppins";
        EXPECT_EQ (log, juce::StringArray ({"other:font"}));

        // A property that no component joined calls nothing.
        log.clear();
        // The only component alive here joined the font alone, so a background change must leave
        // the log empty.
        state.displayState.backgroundColour = "purple";
        EXPECT_TRUE (log.isEmpty());

        // The first constructor joins nothing, and its destructor leaves nothing.
        struct Bare : HarvexComponent
        {
            using HarvexComponent::HarvexComponent;
            // Any call at all fails the test, even though the font is changed after the component
            // is gone.
            void propertyChanged (const juce::Identifier&) override { FAIL(); }
        };
        {
            Bare bare (&manager);
        }
        state.displayState.font = "Saira";
        EXPECT_EQ (log, juce::StringArray ({"other:font"}));
    }

    TEST_F (HarvexComponentTest, WithoutItsOwnPaintingItShowsThePlaceholder)
    {
        struct Plain : HarvexComponent
        {
            using HarvexComponent::HarvexComponent;
            void propertyChanged (const juce::Identifier&) override {}
        } plain (&manager);
        plain.setSize (200, 40);

        const auto recording = recordPaint (plain);
        const auto fills = recording.fills();
        // The front fill is read next, so an empty list must stop the test here.
        ASSERT_FALSE (fills.empty());
        EXPECT_EQ (fills.front()->bounds, juce::Rectangle<float> (0, 0, 200, 40));
        EXPECT_EQ (fills.front()->colour(), juce::Colours::black);

        const auto runs = recording.textRuns();
        ASSERT_EQ (runs.size(), 1u);
        EXPECT_EQ (runs[0].text, "Harvex Component");
        EXPECT_EQ (runs[0].colour, juce::Colours::white);
        // The text is centred in the width of 200, so its middle lies near 100; the tolerance
        // allows for the bounds differing with the font.
        EXPECT_NEAR (runs[0].bounds.getCentreX(), 100.0f, 40.0f);
    }
} // namespace
} // namespace harvex::test
