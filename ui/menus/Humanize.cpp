/*
 * Builds the humanize block's on/off toggle and its profile menu, and keeps both in step with the
 * humanize state. A click or a menu choice writes a property, and propertyChanged later sets the
 * control from that property without notification, so the change does not loop back. Menu ids are
 * stored directly as profile ids, which ties the id formulas to the saved state.
 */
#include "ui/menus/Humanize.h"

#include "core/HarvexManager.h"

namespace harvex
{

namespace
{
    constexpr int groups = 8;

    const char* const groupHeaders[groups] = {"QUARTER NOTE [1/4]",
                                              "EIGHTH NOTE [1/8]",
                                              "SIXTEENTH NOTE [1/16]",
                                              "THIRTY SECOND NOTE [1/32]",
                                              "TRIPLET QUARTER NOTE [1/6]",
                                              "TRIPLET EIGHTH NOTE [1/12]",
                                              "TRIPLET SIXTEENTH NOTE [1/24]",
                                              "TRIPLET THIRTY SECOND NOTE [1/48]"};

    const char* const sizeLabels[groups] = {"4th", "8th", "16th", "32th", "6th", "12th", "24th", "48th"};

    // Pads on the left with spaces; text that is already wider than the width is returned whole,
    // not cut.
    juce::String rightAligned (const juce::String& text, int width)
    {
        return juce::String::repeatedString (" ", juce::jmax (0, width - text.length())) + text;
    }
} // namespace

juce::String Humanize::itemText (bool swing, int group, int percentage)
{
    // Groups 5 to 8 are the triplets, in the same order as in the two tables above.
    const auto triplet = group > 4;
    const juce::String kind = juce::String (triplet ? "TRIPLET " : "") + (swing ? "SWING" : "QUANTIZE");
    // The group is clamped before it indexes the table, so 0 reads as "4th" and 9 as "48th".
    // Quantize amounts get four places because they reach "100%", while swing stops at "80%" and
    // needs three.
    return kind + " " + rightAligned (sizeLabels[juce::jlimit (1, groups, group) - 1], 4) + " " +
           rightAligned (juce::String (percentage) + "%", swing ? 3 : 4);
}

void Humanize::addProfileItems (juce::PopupMenu& menu)
{
    menu.addItem (1, "VELOCITY");
    menu.addItem (2, "TIMING");
    menu.addItem (3, "BOTH");

    for (const auto swing : {false, true})
    {
        juce::PopupMenu sub;

        for (int g = 1; g <= groups; ++g)
        {
            sub.addSectionHeader (groupHeaders[g - 1]);

            for (int step = 1; step <= 4; ++step)
            {
                // Swing runs 20, 40, 60, 80 and quantize 25, 50, 75, 100. The quantize ids
                // therefore span 1025 to 8100 and the swing ids 9020 to 16080, clear of each other
                // and of the plain ids 1 to 3.
                const auto percentage = swing ? 20 * step : 25 * step;
                sub.addItem (swing ? swingId (g, percentage) : quantizeId (g, percentage),
                             itemText (swing, g, percentage));
            }
        }

        menu.addSubMenu (swing ? "SWING" : "QUANTIZE", sub);
    }
}

Humanize::Humanize (HarvexManager& m)
    : InstrumentPlaySettingBlock (m, {subscriptionOf (m.getState().humanizeState.isHumanizeOn),
                                      subscriptionOf (m.getState().humanizeState.humanizeProfileId),
                                      subscriptionOf (m.getState().displayState.isEditingChord),
                                      subscriptionOf (m.getState().analyserState.isRecording)})
{
    auto& humanize = getState().humanizeState;
    setUpHeaderToggle (headerToggle, "HUMANIZE", "Humanize played chords and notes", humanize.isHumanizeOn.get(),
                       [this] { getState().humanizeState.isHumanizeOn = headerToggle.getToggleState(); });
    setUpSelector (profileSelector,
                   {{}, "Mode: ", "Select humanize profile", "Previous Humanize profile", "Next humanize profile"},
                   false);

    auto& box = profileSelector.display.comboBox;
    box.onChange = [this]
    {
        // A heading or a sub-menu's title selects nothing.
        if (const auto id = profileSelector.getSelectedId(); id > 0)
            getState().humanizeState.humanizeProfileId = id;
    };

    // The items go in before the stored id is selected, since an id without an item selects
    // nothing.
    addProfileItems (*box.getRootMenu());
    selectValue (profileSelector, humanize.humanizeProfileId.get());
    // Passing false means that recording disables the block but editing a chord does not.
    applyEnableRule (false);
}

Humanize::~Humanize()
{
    // The callback captures this block, and the selector outlives the destructor's body, so the
    // callback is removed first.
    profileSelector.display.comboBox.onChange = nullptr;
}

void Humanize::propertyChanged (const juce::Identifier& property)
{
    auto& humanize = getState().humanizeState;

    // Set without notification, so that a change made elsewhere does not run onClick and write the
    // state again.
    if (property == humanize.isHumanizeOn.getPropertyID())
        headerToggle.setToggleState (humanize.isHumanizeOn.get(), juce::dontSendNotification);
    else if (property == humanize.humanizeProfileId.getPropertyID())
        selectValue (profileSelector, humanize.humanizeProfileId.get());
    else if (isEnableRuleProperty (property))
        applyEnableRule (false);
}

void Humanize::resized()
{
    headerToggle.setBounds (0, 1, 120, 20);
    profileSelector.setBounds (5, 25, 250, 26);
}

} // namespace harvex
