/*
 * Drives the popup that names and saves a chord set, against real files in a temporary folder. The
 * fixture gives each test its own folder, a hub whose progression holds one chord, and a host that
 * shows the popup and counts its requests to close. Tests type into the name field, let the
 * message loop run, then check the saved files, the popup's flags and bounds, and the words it
 * paints. The host only counts a close request, so a test can go on using the same popup
 * afterwards.
 */
#include "ui/shell/kit/ProgressionNamePopup.h"
#include "core/HarvexManager.h"
#include "theory/Chord.h"
#include "ui/shell/ShellFixtures.h"

namespace harvex::test
{
namespace
{
    class ProgressionNamePopupTest : public KitTest
    {
    protected:
        void SetUp() override
        {
            KitTest::SetUp();
            sets.createDirectory();
            // Saves go below this path, so it has to point into the temporary folder before a test
            // saves.
            hub.getSchema().setsFolderPath.setValue (hub, sets.getFullPathName(), false);
            auto& model = hub.getProgressionModel();
            // The undo manager takes ownership of the action and deletes it. One chord is enough
            // to make the progression count as filled.
            model.getUndoManager().perform (new ProgressionModel::AddSlotAt (model, 0, 0, getSharedChordByName ("C maj")));
            host.show (std::make_unique<ProgressionNamePopup> (hub));
        }

        void TearDown() override
        {
            // The popup goes first, while the hub and the base fixture's setup still stand.
            host.shown.reset();
            // The parent carries the unique name and "Sets" is only its child, so deleting the
            // parent removes the whole tree.
            sets.getParentDirectory().deleteRecursively();
            KitTest::TearDown();
        }

        // Looked up anew on each call, so it follows a later host.show(); a reference kept from
        // before would not. The cast throws if the host holds some other popup.
        ProgressionNamePopup& popup() { return dynamic_cast<ProgressionNamePopup&> (*host.shown); }

        // Paints into a recording context rather than an image, so the words can be checked as
        // strings.
        juce::String paintedText()
        {
            RecordingContext r (popup().getLocalBounds());
            juce::Graphics g (r);
            popup().paint (g);
            return r.allText();
        }

        void type (const juce::String& text)
        {
            // The field tells its listeners from the message loop.
            popup().nameField.setText (text, true);
            // Without this run of 20 ms, flags such as nameExists and nameEmpty would still belong
            // to the previous text.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        const juce::File sets{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("name-popup-" + juce::Uuid().toString())
                                  .getChildFile ("Sets")};
        HarvexManager hub{nullptr};
        // Declared after the hub and so destroyed before it: a popup still held here does not
        // outlive the hub it was made with.
        TestPopupHost host;
    };

    TEST_F (ProgressionNamePopupTest, LayoutFollowsTheExistsState)
    {
        auto& p = popup();
        EXPECT_EQ (p.nameField.getBounds(), juce::Rectangle<int> (360, 390, 240, 30));
        // The field ends at 360 + 240 = 600, and OK follows after a gap of 10.
        EXPECT_EQ (p.okButton.getBounds(), juce::Rectangle<int> (610, 390, 30, 30));
        EXPECT_EQ (p.cancelButton.getBounds(), juce::Rectangle<int> (600, 430, 50, 30));
        EXPECT_TRUE (p.overwriteButton.getBounds().isEmpty());
        EXPECT_TRUE (p.getWantsKeyboardFocus());
        EXPECT_TRUE (paintedText().contains ("NAME YOUR CHORD SET"));

        type ("Ballads/My Song");
        ASSERT_TRUE (p.saveChordSet (false));
        // The slash makes folders, and only the part after it, "My Song", begins the file name.
        EXPECT_TRUE (sets.getChildFile ("Ballads/My Song/My Song-1-Pattern 1.xml").existsAsFile());
        EXPECT_EQ (host.closeRequests, 1);
        EXPECT_EQ (hub.getState().browserState.selectedBrowserTab.get(), "user");

        // The same name again asks before replacing, and OK stays off from then on.
        host.show (std::make_unique<ProgressionNamePopup> (hub));
        type ("Ballads/My Song");
        popup().okButton.triggerClick();
        // triggerClick() posts the click, so it arrives only once the loop runs.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_TRUE (popup().nameExists);
        EXPECT_EQ (popup().overwriteButton.getBounds(), juce::Rectangle<int> (360, 490, 80, 30));
        // Cancel moves down and grows but keeps its right edge: 600 + 50 and 570 + 80 both give
        // 650.
        EXPECT_EQ (popup().cancelButton.getBounds(), juce::Rectangle<int> (570, 490, 80, 30));
        const auto text = paintedText();
        EXPECT_TRUE (text.contains ("THIS NAME IS ALREADY EXISTS."));
        EXPECT_TRUE (text.contains ("DO YOU WANT TO REPLACE IT?"));
        EXPECT_FALSE (popup().okButton.isEnabled());

        // The trailing space makes the text differ, which is what sends a change. That clears the
        // exists state but does not turn OK on again.
        type ("Ballads/My Song ");
        EXPECT_FALSE (popup().nameExists);
        EXPECT_FALSE (popup().okButton.isEnabled());
        EXPECT_EQ (host.closeRequests, 1);
    }

    TEST_F (ProgressionNamePopupTest, OverwriteReplacesTheEarlierSave)
    {
        type ("Mine");
        ASSERT_TRUE (popup().saveChordSet (false));
        // A marker inside the saved set's folder: it would be gone if the unconfirmed save below
        // cleared the folder.
        const auto byHand = sets.getChildFile ("Mine/Mine-Session-2020-01-01.xml");
        ASSERT_TRUE (byHand.replaceWithText ("<Harvex/>"));

        host.show (std::make_unique<ProgressionNamePopup> (hub));
        type ("Mine");
        EXPECT_FALSE (popup().saveChordSet (false));
        EXPECT_TRUE (byHand.existsAsFile()) << "kept until the user confirms";
        EXPECT_TRUE (popup().saveChordSet (true));
        EXPECT_TRUE (sets.getChildFile ("Mine/Mine-1-Pattern 1.xml").existsAsFile());
        // One request from the first save and one from the confirmed save; the refused save adds
        // none.
        EXPECT_EQ (host.closeRequests, 2);
    }

    TEST_F (ProgressionNamePopupTest, EmptyHostileAndFailedNamesKeepThePopupOpen)
    {
        struct Case
        {
            const char* typed;
            const char* shown;
        };
        // "?" leaves nothing once made legal; ".." would name the folder above the sets.
        for (const auto& c : {Case{"?", "THE NAME IS EMPTY."}, Case{"Name/", "THE NAME IS EMPTY."},
                              Case{"..", "CANNOT NAME A CHORD SET"}})
        {
            SCOPED_TRACE (c.typed);
            type (c.typed);
            EXPECT_FALSE (popup().saveChordSet (false));
            EXPECT_TRUE (paintedText().contains (c.shown)) << paintedText();
        }

        EXPECT_EQ (host.closeRequests, 0);
        // The search is recursive and counts folders too, so "Name/" may not leave even an empty
        // "Name" behind.
        EXPECT_EQ (sets.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);

        // An empty field saves nothing and says so once edited to empty.
        type ("");
        // The field still held ".." from the loop above, so emptying it is a real change and
        // reaches the listener.
        EXPECT_TRUE (popup().nameEmpty);
        EXPECT_FALSE (popup().saveChordSet (false));
    }

    TEST_F (ProgressionNamePopupTest, EscapeAndCancelCloseReturnSaves)
    {
        const auto esc = juce::KeyPress (juce::KeyPress::escapeKey);
        // Escape counts only without modifiers; false leaves the key to others.
        EXPECT_FALSE (popup().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_FALSE (popup().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
        EXPECT_EQ (host.closeRequests, 0);
        EXPECT_TRUE (popup().keyPressed (esc));
        EXPECT_EQ (host.closeRequests, 1);

        popup().cancelButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (host.closeRequests, 2);
        EXPECT_EQ (sets.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);

        type ("Typed");
        popup().textEditorReturnKeyPressed (popup().nameField);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_TRUE (sets.getChildFile ("Typed").isDirectory());
        EXPECT_EQ (host.closeRequests, 3);
    }

    TEST_F (ProgressionNamePopupTest, AnEmptyProgressionOpensNoPopup)
    {
        // A manager of its own with no slot added, unlike the fixture's hub.
        HarvexManager empty{nullptr};
        EXPECT_FALSE (ProgressionNamePopup::openFor (empty));
    }
} // namespace
} // namespace harvex::test
