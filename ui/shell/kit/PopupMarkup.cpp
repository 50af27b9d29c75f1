/*
 * Turns the marked-up strings of popup items, section headers and tooltips into the text and style
 * to show. Each function works from its argument alone and keeps no state. Prefix tests are
 * case-sensitive, and an unknown brace prefix loses its braces and gets no icon.
 */
#include "ui/shell/kit/PopupMarkup.h"

namespace harvex
{

namespace
{
    /** The characters between the first opening mark and the closing mark after it. */
    juce::String between (const juce::String& text, const char* opening, const char* closing)
    {
        // A missing opening mark gives an empty string; a missing closing mark gives the rest of
        // the text.
        const auto start = text.indexOfIgnoreCase (opening);

        if (start < 0)
            return {};

        const auto end = text.indexOfIgnoreCase (start + 1, closing);
        return end < 0 ? text.substring (start + 1) : text.substring (start + 1, end);
    }
} // namespace

PopupItemMarkup parsePopupItemMarkup (const juce::String& text)
{
    PopupItemMarkup markup;

    if (! text.startsWith ("{"))
    {
        markup.label = text;
        return markup;
    }

    const auto close = text.indexOfIgnoreCase ("}");
    // "{deg-IV}Chord" gives the label "Chord" and, below, the icon text "IV".
    markup.label = close < 0 ? juce::String() : text.substring (close + 1);

    if (text.startsWith ("{deg-"))
    {
        markup.icon = PopupItemMarkup::Icon::degree;
        markup.iconText = between (text, "-", "}");
    }
    else if (text.startsWith ("{("))
    {
        markup.icon = PopupItemMarkup::Icon::glyph;
        markup.iconText = between (text, "(", ")");
    }
    else if (text.startsWith ("{light("))
    {
        markup.icon = PopupItemMarkup::Icon::lightGlyph;
        markup.iconText = between (text, "(", ")");
    }
    else if (text.startsWith ("{Harvex"))
    {
        markup.icon = PopupItemMarkup::Icon::productMark;
    }

    // Tested apart from the icon chain, so "{**}Name" is emphasised, has no icon and shows "Name".
    markup.emphasised = text.startsWith ("{**}");
    return markup;
}

PopupSectionHeader parsePopupSectionHeader (const juce::String& name)
{
    if (name.startsWith ("*"))
        return {name, juce::Justification::bottomRight, 12, false};

    if (name.startsWith ("{-}"))
        return {name.fromFirstOccurrenceOf ("}", false, false), juce::Justification::bottomLeft, 12, false};

    return {name.toUpperCase(), juce::Justification::bottomLeft, 8, true};
}

juce::String tooltipDisplayText (const juce::String& text)
{
    // The pair "\r\n" goes first; otherwise its two characters would each become ", ".
    auto shown = text.replace ("\r\n", ", ").replaceCharacters ("\r", "\n").replace ("\n", ", ");

    if (! shown.endsWith ("."))
        shown << ".";

    return shown.toUpperCase();
}

} // namespace harvex
