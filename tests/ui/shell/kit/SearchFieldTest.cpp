/*
 * Checks a search field built from an editor, a clear cross and a search icon: what the cross
 * does, where the parts sit and how the editor is drawn. A small owner hooks the editor's text
 * callback and swaps cross and icon as text comes and goes. Changes reach that owner through the
 * message loop, so the loop runs briefly after each change of text and before the checks.
 */
#include "ui/shell/kit/SearchField.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    using SearchFieldTest = KitTest;

    void settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** An owner that follows the field's contract. */
    struct Owner
    {
        explicit Owner (SearchField2& f)
            : field (f)
        {
            // The callback captures this, so the owner may not be moved, or destroyed while the
            // field can still report changes.
            field.editor.onTextChange = [this]
            {
                texts.add (field.editor.getText());
                // Cross and icon share the same bounds, so just one of them may show at a time.
                field.clearButton.setVisible (field.editor.getText().isNotEmpty());
                field.searchIcon.setVisible (field.editor.getText().isEmpty());
            };
        }

        SearchField2& field;
        juce::StringArray texts;
    };

    TEST_F (SearchFieldTest, TheCrossEmptiesTheTextAndCallsBackOnce)
    {
        SearchField2 field;
        field.setBounds (0, 0, 160, 22);
        EXPECT_TRUE (field.searchIcon.isVisible());
        EXPECT_FALSE (field.clearButton.isVisible());
        EXPECT_EQ (field.clearButton.getTooltip(), "Clear search field");
        EXPECT_EQ (field.clearButton.getButtonText(), juce::String::charToString (0xF00D));
        EXPECT_EQ (field.searchIcon.getButtonText(), juce::String::charToString (0xF002));
        EXPECT_EQ (field.clearButton.overrideTextColour.getARGB(), 0x99a1a7aeu);

        Owner owner (field);
        // The editor tells its owner from the message loop.
        field.editor.setText ("dorian", true);
        settle();
        EXPECT_TRUE (field.clearButton.isVisible());
        EXPECT_FALSE (field.searchIcon.isVisible());
        // Drops the entry for "dorian", so the list then holds only what the cross caused.
        owner.texts.clear();

        clickWithMouse (field.clearButton);
        settle();
        // A cross that cleared the text and also called back by itself would leave two entries
        // here.
        EXPECT_EQ (owner.texts, juce::StringArray ({""}));
        EXPECT_TRUE (field.editor.isEmpty());
        EXPECT_TRUE (field.searchIcon.isVisible());
        EXPECT_FALSE (field.clearButton.isVisible());
    }

    TEST_F (SearchFieldTest, LayoutAtTheEdges)
    {
        struct Case
        {
            int width, height;
            juce::Rectangle<int> editor, icons;
        };

        // The icons take the last 20 pixels less 3 on the right: at width 160 they start at 140
        // and are 17 wide. At width 2 the sum is negative and stops at 0. The bottom pixel row
        // stays free, so height 22 gives 21.
        const Case cases[] = {
            {160, 22, {0, 0, 160, 21}, {140, 0, 17, 21}},
            {12, 22, {0, 0, 12, 21}, {0, 0, 9, 21}}, // narrower than 20: the whole width minus 3
            {2, 22, {0, 0, 2, 21}, {0, 0, 0, 21}},
            {160, 1, {0, 0, 160, 0}, {140, 0, 17, 0}}, // 1 pixel high: nothing is high
        };

        for (const auto& c : cases)
        {
            SearchField2 field;
            field.setBounds (0, 0, c.width, c.height);
            EXPECT_EQ (field.editor.getBounds(), c.editor) << c.width << "x" << c.height;
            EXPECT_EQ (field.clearButton.getBounds(), c.icons) << c.width << "x" << c.height;
            EXPECT_EQ (field.searchIcon.getBounds(), c.icons) << c.width << "x" << c.height;
        }
    }

    TEST_F (SearchFieldTest, TheEditorDrawsOnlyAGreyOutline)
    {
        SearchField2 field;
        // Compares addresses: the editor must use the very object the field holds.
        EXPECT_EQ (&field.editor.getLookAndFeel(), &field.lookAndFeel);
        EXPECT_EQ (field.editor.findColour (juce::TextEditor::textColourId).getARGB(), 0xffb4b8beu);
        EXPECT_EQ (field.editor.getFont(), field.font);

        RecordingContext r ({0, 0, 100, 20});
        juce::Graphics g (r);
        field.lookAndFeel.fillTextEditorBackground (g, 100, 20, field.editor);
        // Nothing is filled, so whatever lies behind the editor shows through.
        EXPECT_TRUE (r.operations.empty());

        field.lookAndFeel.drawTextEditorOutline (g, 100, 20, field.editor);
        ASSERT_EQ (r.fills().size(), 1u);
        EXPECT_EQ (r.fills()[0]->colour().getARGB(), 0x99a1a7aeu);
        EXPECT_FLOAT_EQ (r.fills()[0]->bounds.getX(), 0.5f); // a 1-pixel line on the box at (1, 1)
    }
} // namespace
} // namespace harvex::test
