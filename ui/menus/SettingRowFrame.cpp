/*
 * Draws the labels and computes the bounds that settings rows share. A row lays out its button and
 * selector first, then passes the selector's x to the wrapping paintLabel, which splits the text
 * with labelLines and hands a one-line label to the simpler overload. The functions keep no state:
 * sizes come in as arguments, negative row sizes count as 0, and a selector's item ids are its
 * list positions plus 1.
 */
#include "ui/menus/SettingRowFrame.h"

#include "ui/shell/kit/Fonts.h"

namespace harvex::settingrow
{

void paintLabel (juce::Graphics& g, juce::Component& row, const juce::String& label, int labelWidth)
{
    const auto w = juce::jmax (row.getWidth(), 0), h = juce::jmax (row.getHeight(), 0);
    g.setColour (row.findColour (270));
    g.setFont (getRegularFont (12.0f));
    g.drawText (label, 3, 0, juce::jmin (juce::jmax (w - 6, 0), labelWidth), h, juce::Justification::centredLeft, true);
}

juce::StringArray labelLines (const juce::String& label, const juce::Font& font, float width)
{
    // With room for "Bass Inversion" but not for "Bass Inversion Notation", the result is "Bass
    // Inversion" and "Notation". A single word too wide for the line stays whole here and is
    // shortened when drawn.
    if (font.getStringWidthFloat (label) <= width)
        return {label};

    const auto words = juce::StringArray::fromTokens (label, " ", "");
    juce::String first;
    int used = 0;

    // As many whole words as fit on the first line, at least one.
    for (; used < words.size(); ++used)
    {
        const auto longer = first.isEmpty() ? words[used] : first + " " + words[used];

        if (first.isNotEmpty() && font.getStringWidthFloat (longer) > width)
            break;

        first = longer;
    }

    juce::StringArray lines (first);
    const auto rest = words.joinIntoString (" ", used);

    if (rest.isNotEmpty())
        lines.add (rest);

    return lines;
}

void paintLabel (juce::Graphics& g, juce::Component& row, const juce::String& label, int labelWidth, int controlX)
{
    // Text starts at x 3, so a controlX of 100 gives at most a width of 94 and the label ends at
    // 97, 3 px short of the control.
    const auto w = juce::jmax (row.getWidth(), 0), h = juce::jmax (row.getHeight(), 0);
    // A control squeezed to nothing sits at x 0 and leaves the label alone.
    const auto width = juce::jmin (juce::jmax (w - 6, 0), labelWidth, controlX > 0 ? juce::jmax (controlX - 6, 0) : w);
    const auto font = getRegularFont (12.0f);
    const auto lines = labelLines (label, font, (float) width);

    if (lines.size() < 2)
    {
        paintLabel (g, row, label, width);
        return;
    }

    // Two lines centred in the row, both inside it even when a large font makes them overlap a little.
    const auto lineHeight = font.getHeight();
    // With a line height of 12, a row 40 high puts the lines at 8 and 20; a row 20 high puts them
    // at 0 and 8, overlapping by 4.
    const auto top = juce::jmax (0.0f, ((float) h - 2.0f * lineHeight) * 0.5f);
    const auto secondTop = juce::jmax (0.0f, juce::jmin (top + lineHeight, (float) h - lineHeight));

    g.setColour (row.findColour (270));
    g.setFont (font);
    g.drawText (lines[0], juce::Rectangle<float> (3.0f, top, (float) width, lineHeight),
                juce::Justification::centredLeft, true);
    g.drawText (lines[1], juce::Rectangle<float> (3.0f, secondTop, (float) width, lineHeight),
                juce::Justification::centredLeft, true);
}

juce::Rectangle<int> defaultButtonBounds (int width, int height)
{
    const auto w = juce::jmax (width, 0), h = juce::jmax (height, 0);
    const auto buttonWidth = juce::jmin (w, defaultButtonWidth);
    return {w - buttonWidth, 0, buttonWidth, h};
}

juce::Rectangle<int> selectorBounds (int width, int height, int maxWidth)
{
    const auto w = juce::jmax (width, 0), h = juce::jmax (height, 0);
    // The 65 is the 64 px button plus a 1 px gap. With a maxWidth of 105, a row 300 wide gives x
    // 130 and width 105, while a row 100 wide leaves 35 at x 0.
    const auto right = w < 66 ? 0 : w - 65;
    const auto selectorW = juce::jlimit (0, maxWidth, w - 65);
    return {right - selectorW, 0, selectorW, h};
}

void setUpSelector (HarvexSelector2& selector, const std::vector<juce::String>& labels, const juce::String& displayTip,
                    const juce::String& previousTip, const juce::String& nextTip)
{
    selector.display.font = getRegularFont (12.0f);
    selector.display.setTooltip (displayTip);
    selector.previousButton.setTooltip (previousTip);
    selector.nextButton.setTooltip (nextTip);

    for (size_t i = 0; i < labels.size(); ++i)
        selector.display.comboBox.addItem (labels[i], (int) i + 1);
}

void selectPosition (HarvexSelector2& selector, int position)
{
    // Id 0 means no selection in a JUCE combo box, so ids start at 1.
    selector.setSelectedId (position >= 0 ? position + 1 : 1, juce::dontSendNotification);
}

} // namespace harvex::settingrow
