/*
 * Clicks through confirmation and plain popups inside a host that deletes a popup as soon as it is
 * closed or replaced. A click on YES or NO closes the popup first, through closePopup, and the
 * callback runs later from the message loop, so the tests call settle before they read the
 * counters. That order lets a callback show another popup without the first one closing it. The
 * last test calls paint directly at a fixed size of 1000 by 700 and checks positions, colours and
 * the wrapping of the question.
 */
#include "ui/shell/kit/HarvexPopup.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    /**
        A main view's popup handling at its harshest: one popup at a time, deleted at once when it
        is closed or replaced.
    */
    struct Host : juce::Component, PopupHost
    {
        Host() { setBounds (0, 0, 1000, 700); }

        void showPopup (std::unique_ptr<juce::Component> popup)
        {
            current = std::move (popup); // replaces, and so deletes, the one shown before
            addAndMakeVisible (*current);
            current->setBounds (getLocalBounds());
            ++shown;
        }

        void closePopup() override
        {
            // Deletes the popup while its button's click is still being handled, so popup code
            // must not touch its own members after calling closePopup.
            current.reset();
            ++closed;
        }

        std::unique_ptr<juce::Component> current;
        // closed counts calls of closePopup only; a popup that is replaced by showPopup does not
        // add to it.
        int shown = 0, closed = 0;
    };

    class HarvexPopupTest : public KitTest
    {
    protected:
        // Runs the message loop for 20 milliseconds, which delivers callbacks that were queued by
        // a click.
        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

        Host host;
    };

    TEST_F (HarvexPopupTest, YesRunsItsCallbackOnceAfterTheConfirmationClosed)
    {
        int yes = 0, no = 0;
        // Plain pointer on purpose of access only: the host takes ownership two lines on, and the
        // click deletes the popup. From then on only the SafePointer may be asked about it.
        auto* confirm = new ConfirmPopup (
            "Reset all TIMING values to default?", [&] { ++yes; }, [&] { ++no; });
        host.showPopup (std::unique_ptr<juce::Component> (confirm));
        juce::Component::SafePointer<ConfirmPopup> watch (confirm);

        clickWithMouse (confirm->yesButton);
        EXPECT_EQ (watch, nullptr); // closed and gone
        EXPECT_EQ (host.closed, 1);
        EXPECT_EQ (yes, 0); // not yet: from the message loop

        settle();
        EXPECT_EQ (yes, 1);
        EXPECT_EQ (no, 0);
        // A second round of the loop shows that the callback is not delivered again.
        settle();
        EXPECT_EQ (yes, 1);
    }

    TEST_F (HarvexPopupTest, NoRunsItsOwnCallbackOrOnlyCloses)
    {
        int yes = 0, no = 0;
        auto* first = new ConfirmPopup (
            "Continue ?", [&] { ++yes; }, [&] { ++no; });
        host.showPopup (std::unique_ptr<juce::Component> (first));
        clickWithMouse (first->noButton);
        settle();
        EXPECT_EQ (no, 1);

        // An empty callback is allowed: the click then only closes the popup. The count of no
        // stays at 1, from the first popup.
        auto* second = new ConfirmPopup ("Continue ?", [&] { ++yes; }, {});
        host.showPopup (std::unique_ptr<juce::Component> (second));
        clickWithMouse (second->noButton);
        settle();
        EXPECT_EQ (host.current, nullptr);
        EXPECT_EQ (host.closed, 2);
        EXPECT_EQ (yes, 0);
        EXPECT_EQ (no, 1);
    }

    TEST_F (HarvexPopupTest, ACallbackThatShowsAnotherPopupKeepsItOpen)
    {
        HarvexPopup* next = nullptr;
        auto* confirm = new ConfirmPopup ("This will replace your current detection. Continue ?",
                                          [&]
                                          {
                                              // This runs after the confirmation was deleted, so
                                              // it relies only on the test's own locals and the
                                              // host.
                                              next = new HarvexPopup();
                                              host.showPopup (std::unique_ptr<juce::Component> (next));
                                          },
                                          {});
        host.showPopup (std::unique_ptr<juce::Component> (confirm));
        clickWithMouse (confirm->yesButton);
        settle();

        ASSERT_NE (next, nullptr);
        // If the callback ran before the close, the host would drop the new popup instead, and
        // current would be null here.
        EXPECT_EQ (host.current.get(), next);
        EXPECT_TRUE (next->isVisible());
        EXPECT_EQ (host.closed, 1); // the confirmation, not the new popup
    }

    TEST_F (HarvexPopupTest, OutsideAMainViewClicksDoNotCloseAndAnswerOnce)
    {
        int yes = 0;
        // Lives on the stack without a host, so clicking cannot close it and its buttons stay
        // clickable.
        ConfirmPopup loose ("Continue ?", [&] { ++yes; }, {});
        loose.setBounds (0, 0, 1000, 700);
        clickWithMouse (loose.yesButton);
        // The first answer settles the matter: a second YES and a later NO add nothing, and yes
        // ends at 1.
        clickWithMouse (loose.yesButton);
        clickWithMouse (loose.noButton);
        settle();
        EXPECT_EQ (yes, 1);

        HarvexPopup plain;
        clickWithMouse (plain.closeButton); // no parent: nothing happens
        auto* popup = new HarvexPopup();
        host.showPopup (std::unique_ptr<juce::Component> (popup));
        // The click on the popup without a parent must not have reached this host.
        EXPECT_EQ (host.closed, 0);
        clickWithMouse (popup->closeButton);
        EXPECT_EQ (host.closed, 1);
    }

    TEST_F (HarvexPopupTest, LayoutAndFrame)
    {
        ConfirmPopup confirm ("a question that is really far too long to fit on the one line of the panel at all",
                              [] {}, {});
        confirm.setBounds (0, 0, 1000, 700);
        // The panel is 450 wide and centred, so it spans x 275 to 725 and y 250 to 345. The
        // buttons keep 10 pixels from its edges: NO starts at 275 + 10, YES ends at 673 + 42 =
        // 715, and both end at 310 + 25 = 335.
        EXPECT_EQ (confirm.noButton.getBounds(), juce::Rectangle<int> (285, 310, 42, 25));
        EXPECT_EQ (confirm.yesButton.getBounds(), juce::Rectangle<int> (673, 310, 42, 25));
        // The confirmation inherits the close button but gives it no area, so it can be neither
        // seen nor clicked.
        EXPECT_TRUE (confirm.closeButton.getBounds().isEmpty());
        EXPECT_EQ (confirm.yesButton.styleKey, "harvex2bt2");
        EXPECT_EQ (confirm.yesButton.getButtonText(), "YES");
        EXPECT_EQ (confirm.noButton.getButtonText(), "NO");

        RecordingContext r ({0, 0, 1000, 700});
        {
            juce::Graphics g (r);
            // Calling paint directly leaves out the child components, so the buttons add no fills
            // or texts to the recording.
            confirm.paint (g);
        }
        const auto fills = r.fills();
        ASSERT_GE (fills.size(), 4u);
        EXPECT_EQ (fills[0]->colour(), confirm.findColour (0x0C013B00));
        EXPECT_EQ (fills[0]->bounds, juce::Rectangle<float> (0, 0, 1000, 700));
        EXPECT_EQ (fills[1]->colour().getARGB(), 0x6606070au); // no picture: straight to the dark fill
        EXPECT_EQ (fills[1]->bounds, juce::Rectangle<float> (275, 250, 450, 95));
        EXPECT_TRUE (fills[2]->isGradient());
        EXPECT_EQ (fills[2]->fill.gradient->point2.y, 75.0f); // in the popup's space: nothing shows at y 250
        EXPECT_EQ (fills[3]->colour(), confirm.findColour (0x0C013B02));

        // The question wraps, whole, inside the panel and above the buttons.
        const auto runs = r.textRuns();
        // The question is drawn as two lines. Joined with a space they must give the whole message
        // in capitals, so no word is lost or cut.
        ASSERT_EQ (runs.size(), 2u);
        EXPECT_EQ (runs[0].text + " " + runs[1].text, confirm.message.toUpperCase());
        for (const auto& run : runs)
        {
            EXPECT_GE (run.box.getX(), 275.0f);
            EXPECT_LE (run.box.getRight(), 725.0f);
            EXPECT_LE (run.bounds.getY(), (float) confirm.noButton.getY());
            EXPECT_EQ (run.colour, confirm.findColour (0x0C013C00));
        }

        // A question of more lines grows the panel and moves the buttons down with it.
        ConfirmPopup longer (confirm.message + " " + confirm.message + " " + confirm.message, [] {}, {});
        // Three copies of the question need more lines than the panel's normal height holds.
        longer.setBounds (0, 0, 1000, 700);
        EXPECT_GT (longer.getExtraHeight(), 0);
        EXPECT_EQ (longer.noButton.getY(), 310 + longer.getExtraHeight());
        RecordingContext tall ({0, 0, 1000, 700});
        {
            juce::Graphics g (tall);
            longer.paint (g);
        }
        // The panel's top stays at 250 and only its height grows, by the same amount the buttons
        // move down.
        EXPECT_EQ (tall.fills()[1]->bounds, juce::Rectangle<float> (275, 250, 450, 95 + longer.getExtraHeight()));
        juce::StringArray words;
        for (const auto& run : tall.textRuns())
        {
            EXPECT_LT (run.bounds.getY(), (float) longer.noButton.getY()) << run.text;
            words.add (run.text);
        }
        EXPECT_EQ (words.joinIntoString (" "), longer.message.toUpperCase());

        HarvexPopup base;
        base.setBounds (0, 0, 1000, 700);
        EXPECT_EQ (base.closeButton.getBounds(), juce::Rectangle<int> (530, 500, 120, 20));
        EXPECT_EQ (base.closeButton.getButtonText(), "CLOSE");
        base.backgroundImage = juce::Image (juce::Image::RGB, 2000, 1400, true);
        RecordingContext withPicture ({0, 0, 1000, 700});
        {
            juce::Graphics g (withPicture);
            base.paint (g);
        }
        // One drawn image is enough; where it lands is not checked.
        bool drewPicture = false;
        for (const auto& op : withPicture.operations)
            drewPicture |= op.kind == RecordingContext::Operation::Kind::drawImage;
        EXPECT_TRUE (drewPicture);
    }
} // namespace
} // namespace harvex::test
