/*
 * Shows a choice from a menu as a flat button, alone or between two arrows that step through the
 * items. The button keeps a combo box as its child for the items, the selection and the popup, but
 * takes the mouse and paints the text itself. The version with arrows wraps such a button and
 * listens to its combo box. Each change of selection there leads to one refresh, which moves the
 * ticks on the submenus, enables or disables the arrows and queues a repaint. Painting also notes
 * whether the value was cut short, and the tooltip then gives it in full.
 */
#include "ui/shell/kit/HarvexSelector.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    // The two outline ids each start a run of four that paintBackground() reads by offset:
    // outline, fill, gradient top, gradient bottom. Keep each run together and in this order.
    constexpr int outlineDark = colourId (ColourGroup::selector, 0x00),
                  outlinePlain = colourId (ColourGroup::selector, 0x04),
                  hoverTintId = colourId (ColourGroup::selector, 0x08),
                  highlightId = colourId (ColourGroup::selector, 0x09),
                  labelId = colourId (ColourGroup::selector, 0x0A), valueId = colourIds::selectorValue,
                  caretId = colourId (ColourGroup::selector, 0x0D);

    // The lower colour comes first here, while compositeOver() takes the upper one first.
    juce::Colour overlaid (juce::Colour under, juce::Colour over)
    {
        return juce::Colour (palette::compositeOver (over.getARGB(), under.getARGB()));
    }

    juce::String glyphText (juce::juce_wchar c)
    {
        return juce::String::charToString (c);
    }

    bool hasSubMenu (const juce::PopupMenu::Item& item)
    {
        return item.subMenu != nullptr;
    }
} // namespace

//==============================================================================
HarvexSelector::HarvexSelector()
    : font (getRegularFont (14.0f))
{
    // The menu opens on the press, not on the release. The button takes each click itself and the
    // combo box lets them through, so clicked() alone opens and closes the popup.
    setTriggeredOnMouseDown (true);
    setInterceptsMouseClicks (true, false);
    comboBox.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (comboBox);
}

// Plain styles get neither the framed background nor the caret; "button" shows no text either.
bool HarvexSelector::isPlainStyle (const juce::String& key)
{
    return key == "nobackground" || key == "nobackground2" || key == "nobackground3" || key == "nobackground4" ||
           key == "button";
}

// Id 0 means nothing is selected. With firstItemIsNone set, id 1 stands for "none" and does not
// count either, so such a list must give its none entry the id 1.
bool HarvexSelector::hasChoice() const
{
    return comboBox.getSelectedId() > (firstItemIsNone ? 1 : 0);
}

void HarvexSelector::resized()
{
    comboBox.setBounds (getLocalBounds());
}

void HarvexSelector::clicked()
{
    if (comboBox.isPopupActive())
        comboBox.hidePopup();
    else
        comboBox.showPopup();
}

bool HarvexSelector::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Returning false leaves keys with a modifier to the parent components.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        stepToEnabledItem (-1);
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        stepToEnabledItem (1);
    else
        return false;

    // An arrow key counts as used even when no enabled item lies that way, so it does not travel
    // on to the parent.
    return true;
}

void HarvexSelector::stepToEnabledItem (int delta)
{
    // The search stops at either end and does not wrap. With nothing selected the index is -1: a
    // step forward starts at item 0, a step back at -2 and ends at once.
    for (int i = comboBox.getSelectedItemIndex() + delta; i >= 0 && i < comboBox.getNumItems(); i += delta)
    {
        if (comboBox.isItemEnabled (comboBox.getItemId (i)))
        {
            comboBox.setSelectedItemIndex (i, juce::sendNotificationAsync);
            return;
        }
    }
}

void HarvexSelector::paintBackground (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight();
    const auto base = styleKey == "dark" ? outlineDark : outlinePlain;
    const auto outline = findColour (base), fill = findColour (base + 1);
    auto top = findColour (base + 2), bottom = findColour (base + 3);

    const juce::Rectangle<float> frame (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    // The outline goes first, so the fills painted over the same frame cover the inner half of its
    // stroke.
    g.setColour (outline);
    g.drawRoundedRectangle (frame, 2.0f, 1.0f);

    if (isMouseOver && ! isButtonDown)
    {
        top = overlaid (top, findColour (hoverTintId));
        bottom = overlaid (bottom, findColour (hoverTintId));
    }

    g.setColour (fill);
    g.fillRoundedRectangle (frame, 2.0f);
    // The gradient runs over the upper half only; below it the bottom colour continues. At a
    // height of 30 it ends at y = 15.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) h / 2.0f, false));
    g.fillRoundedRectangle (frame, 2.0f);
    g.setColour (findColour (highlightId));
    g.fillRoundedRectangle (2.0f, 1.0f, (float) juce::jmax (0, w - 4), 1.0f, 2.0f);
}

void HarvexSelector::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight();
    const auto enabled = isEnabled();

    if (! isPlainStyle (styleKey))
        paintBackground (g, isMouseOver, isButtonDown);

    if (styleKey == "button")
        return;

    auto value = comboBox.getText();
    if (value.isEmpty())
        value = comboBox.getTextWhenNothingSelected();

    const auto chosen = hasChoice();
    juce::Colour colour;

    // Faded text marks a disabled selector, and also one whose placeholder reads "OFF" while
    // nothing is selected. Otherwise a real choice takes the value colour and an empty one a
    // translucent white, both brighter under the mouse until it is pressed.
    if (! enabled || (comboBox.getTextWhenNothingSelected() == "OFF" && comboBox.getSelectedId() == 0))
        colour = juce::Colours::white.withAlpha (0.4f);
    else if (isMouseOver && ! isButtonDown)
        colour = chosen ? overlaid (findColour (valueId), juce::Colours::white.withAlpha (0.2f))
                        : juce::Colours::white.withAlpha (0.95f);
    else
        colour = chosen ? findColour (valueId) : juce::Colours::white.withAlpha ((juce::uint8) 0xcc);

    // A hidden value is still laid out and drawn, fully transparent, so the label or icon keeps
    // its place.
    if (hideValue)
        colour = colour.withAlpha (0.0f);

    // The fit is for the text as drawn: capitals are wider than the item's own text.
    const auto shownValue = upperCase ? value.toUpperCase() : value;
    const auto shownLabel = upperCase ? label.toUpperCase() : label;
    const auto fitted = getFittedFont (font, w - 4, 9.0f, shownValue).withExtraKerningFactor (0.02f);
    auto valueArea = getLocalBounds();

    // One row less at the bottom lifts the vertically centred value by about half a pixel. The
    // labels are matched with their leading space.
    if ((label == " Scale" || label == " Chord") && juce::approximatelyEqual (fitted.getHeight(), 12.0f))
        valueArea.removeFromBottom (1);

    const auto drawLabel = [&] (int x)
    {
        g.setColour (findColour (labelId));

        if (icon.isNotEmpty())
        {
            g.setFont (juce::Font (iconFamilyName, iconFontStyle, 10.0f));
            g.drawText (icon, juce::Rectangle<int> (x, 0, juce::jmax (0, w - x), h), juce::Justification::centredLeft,
                        true);
        }
        else
        {
            g.setFont (fitted);
            g.drawText (shownLabel, juce::Rectangle<int> (x, 0, juce::jmax (0, w - x), h),
                        juce::Justification::centredLeft, true);
        }
    };
    // Cleared on each paint that reaches the text and set again only if the value does not fit, so
    // the tooltip reflects the last painted width.
    shortenedValue.clear();
    const auto drawValue = [&] (juce::Rectangle<int> area, juce::Justification justification)
    {
        // Rounding up counts a partly covered pixel: a text 60.2 wide needs 61 and is noted as cut
        // in an area of 60.
        if (std::ceil (fitted.getStringWidthFloat (shownValue)) > (float) area.getWidth())
            shortenedValue = shownValue;

        g.setColour (colour);
        g.setFont (fitted);
        g.drawText (shownValue, area, justification, true);
    };

    const auto hasLead = label.isNotEmpty() || icon.isNotEmpty();

    if (styleKey == "nobackground4" && hasLead)
    {
        drawLabel (2);
        drawValue (valueArea.withWidth (juce::jmax (0, w - 2)), juce::Justification::centredRight);
    }
    else if ((styleKey == "nobackground2" || styleKey == "nobackground3") && icon.isNotEmpty())
    {
        drawLabel (7);
        // The value is centred in what the icon leaves free: at a width of 100, between x = 22 and
        // x = 100.
        drawValue (valueArea.withX (22).withWidth (juce::jmax (0, w - 22)), juce::Justification::centred);
    }
    else if ((styleKey == "nobackground2" || styleKey == "nobackground3") && label.isNotEmpty())
    {
        drawLabel (7);
        drawValue (valueArea.withWidth (juce::jmax (0, w - 5)), juce::Justification::centredRight);
    }
    else
    {
        // Here only the value is drawn; a label or icon set on such a style does not show.
        drawValue (valueArea, juce::Justification::centred);
    }

    if (! isPlainStyle (styleKey))
    {
        auto caret = findColour (caretId);
        if (! enabled)
            caret = caret.withMultipliedAlpha (0.3f);

        const auto caretWidth = juce::jmin (w, 10);
        g.setColour (caret);
        g.setFont (getIconFontSolid (10.0f));
        g.drawText (glyphText (0xF0D7), juce::Rectangle<int> (w - caretWidth, 0, caretWidth, h),
                    juce::Justification::centredRight, true);
    }
}

juce::String HarvexSelector::getTooltip()
{
    const auto own = juce::TextButton::getTooltip();

    // A value hidden on purpose must not come back through the tooltip. Otherwise a cut value
    // follows the selector's own text: "Key" and "F SHARP MINOR" give "Key: F SHARP MINOR".
    if (shortenedValue.isEmpty() || hideValue)
        return own;

    return own.isEmpty() ? shortenedValue : own + ": " + shortenedValue;
}

//==============================================================================
HarvexSelector2::HarvexSelector2 (juce::String key)
    : styleKey (std::move (key))
{
    display.styleKey = styleKey == "button" ? "button" : "nobackground4";
    display.upperCase = true;

    for (auto* arrow : {&previousButton, &nextButton})
    {
        arrow->font = getIconFontLight (14.0f);
        arrow->overrideTextColour = juce::Colour (0x59ffffff);
        arrow->overrideOverColour = juce::Colour (0x99ffffff);
        addAndMakeVisible (*arrow);
    }

    previousButton.setButtonText (glyphText (0xF104));
    nextButton.setButtonText (glyphText (0xF105));

    // The selection moves before onPrevious runs, so the callback reads the new one, while the
    // combo box's listeners hear of it later. The callback runs even if the selection could not
    // move; the next arrow works the same way.
    previousButton.onClick = [this]
    {
        selectPreviousItem (display.comboBox.getSelectedItemIndex());
        if (onPrevious)
            onPrevious();
    };
    nextButton.onClick = [this]
    {
        selectNextItem (display.comboBox.getSelectedItemIndex());
        if (onNext)
            onNext();
    };

    // The component itself lets clicks pass and only its children take them.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (display);
    comboWatch = subscribe (display.comboBox, this);
    // With an empty list the selected index and the last index are both -1, so both arrows start
    // disabled.
    updateArrowButtons();
}

HarvexSelector2::~HarvexSelector2() = default;

int HarvexSelector2::idAt (int index) const
{
    return display.comboBox.getItemId (index);
}

// A placeholder at index 0 is not a choice, so stepping back ends at index 1.
int HarvexSelector2::lowestIndex() const
{
    return idAt (0) == placeholderId ? 1 : 0;
}

void HarvexSelector2::setSelectedId (int id, juce::NotificationType notification)
{
    display.comboBox.setSelectedId (id, notification);
    // Called directly because the notification may be switched off or arrive later; the ticks and
    // arrows must match the new id at once.
    refresh();
}

int HarvexSelector2::getSelectedId() const
{
    return display.comboBox.getSelectedId();
}

void HarvexSelector2::setHighlighted (bool highlighted)
{
    display.setColour (valueId, findColour (highlighted ? palette::accent : palette::white));
    display.repaint();
}

void HarvexSelector2::refresh()
{
    // Old ticks go first, since tickSelectedItem() only adds them. The repaint is asynchronous, so
    // several refreshes in a row end in one.
    clearTicks();
    tickSelectedItem();
    updateArrowButtons();
    triggerAsyncUpdate();
}

void HarvexSelector2::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &display.comboBox)
        refresh();
}

void HarvexSelector2::handleAsyncUpdate()
{
    repaint();
}

void HarvexSelector2::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.4f);

    if (isEnabled())
    {
        // Enabling must not simply switch both arrows on: at either end of the list one of them
        // stays off.
        updateArrowButtons();
    }
    else
    {
        previousButton.setEnabled (false);
        nextButton.setEnabled (false);
    }

    display.setEnabled (isEnabled());
}

void HarvexSelector2::resized()
{
    const auto w = getWidth(), h = getHeight();

    // The arrows get no bounds in this style, so only the display is seen and clicked.
    if (styleKey == "button")
    {
        display.setBounds (getLocalBounds());
        return;
    }

    // At a width of 120 the arrows span 3 to 15 and 105 to 117, and the display the 90 pixels
    // between 15 and 105. When space is short the left strip is served first: a width of 20 leaves
    // 5 for the right one and nothing for the display.
    const auto a = juce::jmin (w, 15);
    const auto rest = juce::jmin (w - a, 15);
    previousButton.setBounds (3, 0, juce::jmax (a - 3, 0), h);
    nextButton.setBounds (w - rest, 0, juce::jmax (rest - 3, 0), h);
    previousButton.justification = nextButton.justification = juce::Justification::centred;

    const auto left = previousButton.getRight();
    display.setBounds (left, 0, juce::jmax (0, nextButton.getX() - left), h);
}

void HarvexSelector2::selectNextItem (int fromIndex)
{
    auto j = fromIndex + 1;

    if (idAt (j) == 0)
        return;

    // Placeholders and command entries are stepped over. If only those follow, j reaches the item
    // count and the selection stays as it is.
    while (idAt (j) == placeholderId || idAt (j) >= firstCommandId)
        ++j;

    if (j >= display.comboBox.getNumItems())
        return;

    display.comboBox.setSelectedId (idAt (j), juce::sendNotificationAsync);
    refresh();
}

void HarvexSelector2::selectPreviousItem (int fromIndex)
{
    auto j = fromIndex - 1;
    auto a = idAt (j);

    while (j > 0 && (a == placeholderId || a >= firstCommandId))
        a = idAt (--j);

    // From index 0, or with nothing selected, j is negative and nothing changes. A search that
    // ends on a placeholder at index 0 is refused too, as lowestIndex() is then 1.
    if (j >= lowestIndex())
    {
        display.comboBox.setSelectedId (a, juce::sendNotificationAsync);
        refresh();
    }
}

void HarvexSelector2::updateArrowButtons()
{
    auto& box = display.comboBox;
    const auto i = box.getSelectedItemIndex();
    const auto p = idAt (i - 1), n = idAt (i + 1);

    // An id of 0 means there is no neighbour at that index. With a placeholder in front, the
    // previous arrow is already off at index 1.
    nextButton.setEnabled (i != box.getNumItems() - 1 && n != 0 && box.isItemEnabled (n));
    previousButton.setEnabled (i > lowestIndex() && p != 0 && box.isItemEnabled (p) && p < firstCommandId);
}

void HarvexSelector2::clearTicks()
{
    // Works on the combo box's own menu, two submenu levels deep. Entries without a submenu are
    // left alone: the combo box ticks the chosen item itself when it opens the menu.
    for (juce::PopupMenu::MenuItemIterator top (*display.comboBox.getRootMenu()); top.next();)
    {
        auto& t = top.getItem();

        if (! hasSubMenu (t))
            continue;

        for (juce::PopupMenu::MenuItemIterator sub (*t.subMenu); sub.next();)
            if (hasSubMenu (sub.getItem()))
                sub.getItem().isTicked = false;

        t.isTicked = false;
    }
}

void HarvexSelector2::tickSelectedItem()
{
    const auto s = getSelectedId();

    // Headings and separators have id 0 too: with nothing chosen no entry leads to the choice.
    if (s == 0)
        return;

    for (juce::PopupMenu::MenuItemIterator top (*display.comboBox.getRootMenu()); top.next();)
    {
        auto& t = top.getItem();

        if (! hasSubMenu (t))
            continue;

        for (juce::PopupMenu::MenuItemIterator sub (*t.subMenu); sub.next();)
        {
            auto& m = sub.getItem();

            if (hasSubMenu (m))
            {
                for (juce::PopupMenu::MenuItemIterator inner (*m.subMenu); inner.next();)
                {
                    if (inner.getItem().itemID == s)
                    {
                        // Both parents are ticked, so the path to the choice shows from the top:
                        // an id found in the inner menu marks the entry that opens it and the top
                        // entry above that. The break leaves only the innermost loop.
                        m.isTicked = t.isTicked = true;
                        break;
                    }
                }
            }
            else if (m.itemID == s)
            {
                t.isTicked = true;
            }
        }
    }
}

//==============================================================================
bool isMouseOverComponent (juce::Component& c)
{
    // A purely geometric test on the main mouse pointer: another component lying on top makes no
    // difference, and only this component's own visible flag is checked, not its parents'.
    if (! c.isVisible())
        return false;

    const auto p = c.getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
    // The far edges count as inside: at a width of 40, x = 40 is still over the component.
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= (float) c.getWidth() && p.y <= (float) c.getHeight();
}

} // namespace harvex
