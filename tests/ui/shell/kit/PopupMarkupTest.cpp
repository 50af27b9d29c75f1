/*
 * Checks the small text markup that popup items and section headers carry, and the rewriting of
 * tooltip texts. Each parser is a plain function from a string to its result, so the tests are
 * tables of input and expected parts, with the input repeated in the failure message.
 */
#include "ui/shell/kit/PopupMarkup.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    using Icon = PopupItemMarkup::Icon;

    // Markup counts just at the very start of the text: a brace further in stays part of the
    // label. A closed but unknown tag is dropped and the rest kept.
    TEST (PopupMarkupTest, ItemTextsGiveTheirLabelIconAndEmphasis)
    {
        struct Case
        {
            juce::String text, label;
            Icon icon;
            juce::String iconText;
            bool emphasised;
        };

        const juce::String glyph = juce::String::charToString (0xF055);
        // An unclosed brace swallows the whole text, so the label is empty. With deg- in front,
        // what follows becomes the icon text, blanks included: "{deg-2 no close" gives "2 no
        // close". The label keeps its trailing blank, as in "Add Chord to ".
        const Case cases[] = {
            {"Plain item", "Plain item", Icon::none, "", false},
            {"{deg-3}Dominant", "Dominant", Icon::degree, "3", false},
            {"{deg-IV}Subdominant", "Subdominant", Icon::degree, "IV", false},
            {"{(" + glyph + ")}Add Chord to ", "Add Chord to ", Icon::glyph, glyph, false},
            {"{light(" + glyph + ")}Copy", "Copy", Icon::lightGlyph, glyph, false},
            {"{Harvex}Harvex Chords", "Harvex Chords", Icon::productMark, "", false},
            {"{**}Special", "Special", Icon::none, "", true},
            {"{no closing brace", "", Icon::none, "", false},
            {"{deg-2 no close", "", Icon::degree, "2 no close", false},
            {"{}", "", Icon::none, "", false},
            {"{other}Text", "Text", Icon::none, "", false},
            {"Not {markup}", "Not {markup}", Icon::none, "", false},
            {"", "", Icon::none, "", false},
        };

        for (const auto& c : cases)
        {
            const auto markup = parsePopupItemMarkup (c.text);
            EXPECT_EQ (markup.label, c.label) << c.text;
            EXPECT_EQ (markup.icon, c.icon) << c.text;
            EXPECT_EQ (markup.iconText, c.iconText) << c.text;
            EXPECT_EQ (markup.emphasised, c.emphasised) << c.text;
        }
    }

    TEST (PopupMarkupTest, SectionHeadersHaveThreeForms)
    {
        struct Case
        {
            juce::String name, text;
            juce::Justification justification;
            int indent;
            bool spaced;
        };

        // A leading star stays in the text and moves it to the right; {-} is removed and leaves
        // the case alone; a plain name is put in capitals, spaced out and indented by 8 instead of
        // 12.
        const Case cases[] = {
            {"*Favourites", "*Favourites", juce::Justification::bottomRight, 12, false},
            {"{-}Recent files", "Recent files", juce::Justification::bottomLeft, 12, false},
            {"Scales in C", "SCALES IN C", juce::Justification::bottomLeft, 8, true},
            {"{-}", "", juce::Justification::bottomLeft, 12, false},
        };

        for (const auto& c : cases)
        {
            const auto header = parsePopupSectionHeader (c.name);
            EXPECT_EQ (header.text, c.text) << c.name;
            EXPECT_EQ (header.justification.getFlags(), c.justification.getFlags()) << c.name;
            EXPECT_EQ (header.indent, c.indent) << c.name;
            EXPECT_EQ (header.spaced, c.spaced) << c.name;
        }
    }

    TEST (PopupMarkupTest, TooltipsBecomeOneCapitalisedSentence)
    {
        // A line break becomes a comma and a blank, with \r\n counting as one break, and a full
        // stop is added unless the text already ends in one. The break at the very end shows the
        // order: the comma goes in first, then the stop, giving ", .".
        const std::pair<const char*, const char*> cases[] = {
            {"Open chord pads", "OPEN CHORD PADS."},
            {"Undo last change.", "UNDO LAST CHANGE."},
            {"Drag to the host\nto export", "DRAG TO THE HOST, TO EXPORT."},
            {"One\r\nTwo\rThree", "ONE, TWO, THREE."},
            {"Ends with a break\n", "ENDS WITH A BREAK, ."},
            {"", "."},
        };

        for (const auto& [text, shown] : cases)
            EXPECT_EQ (tooltipDisplayText (text), shown) << text;
    }
} // namespace
} // namespace harvex::test
