#include "ui/builder/StyleTuner.h"

#include "core/HarvexManager.h"
#include "data/ExpressionLibrary.h"
#include "data/ExpressionSet.h"
#include "progression/ExpressionScaleIndex.h"
#include "theory/MusicDatabase.h"
#include "theory/Note.h"
#include "theory/ScaleType.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/menus/ExpressionCatalogue.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    constexpr int displayColourId = colourIds::selectorValue, arrowColourId = colourIds::selectorArrow;

    struct Item
    {
        int id;
        const char* label;
    };

    void setUp (HarvexSelector2& selector, std::initializer_list<Item> items, const juce::String& what, float fontSize)
    {
        for (const auto& item : items)
        {
            if (item.id < 0)
                selector.display.comboBox.addSectionHeading (item.label);
            else
                selector.display.comboBox.addItem (item.label, item.id);
        }

        selector.display.font = getRegularFont (fontSize);
        selector.setColour (displayColourId, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
        selector.setColour (arrowColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x4C));

        if (what.isNotEmpty())
        {
            selector.display.setTooltip ("Select " + what);
            selector.display.comboBox.setTooltip ("Select " + what);
            selector.previousButton.setTooltip ("Previous " + what);
            selector.nextButton.setTooltip ("Next " + what);
        }
    }

} // namespace

StyleTuner::StyleTuner (HarvexManager& m, ChordHolder2& h)
    : SlotTuner (m, h)
{
    setUp (groupSelector, {}, "group number", 14.0f);
    groupSelector.setColour (displayColourId, findColour (palette::accent));
    groupSelector.setColour (arrowColourId, findColour (palette::accent).withAlpha ((juce::uint8) 0x4C));
    setUp (articulationSelector,
           {{-1, "ARTICULATIONS"},
            {4, "OFF"},
            {2, "ARPEGGIO"},
            {3, "STRUMMING"},
            {-1, "EXPRESSIONS"},
            {10, "PERFORMANCES"},
            {11, "PHRASES"},
            {12, "RHYTHMS"},
            {13, "BASS"},
            {14, "MELODY"}},
           "articulation", 14.0f);
    setUp (retriggerSelector, {{3, "Retrigger"}, {2, "Follow"}}, "Group Retrigger Mode", 12.0f);
    setUp (expressionSetSelector, {}, "Expression pattern", 14.0f);
    setUp (resolutionSelector, {{50, "x0.5"}, {100, "x1"}, {200, "x2"}}, "Expression resolution", 12.0f);
    setUp (phraseStyleSelector, {{1, "CHORD + MELODY (+1 Oct)"}, {2, "CHORD + MELODY"}, {3, "MELODY"}},
           "Phrase playback style", 12.0f);
    setUp (phraseModeSelector, {{1, "CHORD BASED"}, {2, "SCALE BASED"}}, "Phrase playback mode", 12.0f);
    setUp (phraseScaleSelector, {}, "Phrase Scale", 12.0f);
    setUp (arpTimingSelector,
           {{101, "1/1"},
            {102, "1/1d"},
            {103, "1/1t"},
            {104, "1/2"},
            {105, "1/2d"},
            {106, "1/2t"},
            {107, "1/4"},
            {108, "1/4d"},
            {109, "1/4t"},
            {110, "1/8"},
            {111, "1/8d"},
            {112, "1/8t"},
            {113, "1/16"},
            {114, "1/16d"},
            {115, "1/16t"},
            {116, "1/32"},
            {117, "1/32d"},
            {118, "1/32t"}},
           "arpeggio timing", 12.0f);
    setUp (arpPatternSelector,
           {{10, "Up"},
            {11, "Down"},
            {12, "Up/Down"},
            {13, "Up/Down Repeat"},
            {14, "Down/Up"},
            {15, "Down/Up Repeat"},
            {16, "Doubled Up"},
            {17, "Doubled Down"}},
           "arpeggio pattern", 12.0f);
    setUp (arpNoteLengthSelector, {{25, "Quarter"}, {50, "Half"}, {100, "Full"}}, "arpeggio note length", 12.0f);
    setUp (arpOctaveRangeSelector, {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}}, "arpeggio octave range", 12.0f);
    setUp (strumProfileSelector, {{5, "Slower"}, {4, "Slow"}, {1, "Medium"}, {2, "Fast"}, {3, "Faster"}, {6, "Random"}},
           "strumming profile", 12.0f);
    setUp (strumDirectionSelector, {{101, "Alternate"}, {102, "Down"}, {103, "Up"}, {104, "Random"}},
           "strumming direction", 12.0f);

    for (size_t r = 0; r < placeholders.size(); ++r)
    {
        auto& p = placeholders[r];
        setUp (p, {}, {}, 14.0f);
        p.display.comboBox.setTextWhenNothingSelected ("-");
        const juce::String tip =
            r == 0 ? "Unavailable group selection on empty slot" : "Select a group to customize this setting";
        p.display.setTooltip (tip);
        p.display.comboBox.setTooltip (tip);
        p.previousButton.setTooltip (tip);
        p.nextButton.setTooltip (tip);
        p.setEnabled (false);
        addChildComponent (p);
    }

    const auto connect = [] (HarvexSelector2& s, std::function<void()> handler)
    { s.display.comboBox.onChange = std::move (handler); };
    connect (groupSelector, [this] { applyGroup(); });
    connect (articulationSelector, [this] { applyMode(); });
    connect (retriggerSelector, [this] { applyGroupPlaybackBehaviour(); });
    connect (expressionSetSelector, [this] { applyExpression (11); });
    connect (resolutionSelector, [this] { applyExpression (12); });
    connect (phraseStyleSelector, [this] { applyExpression (13); });
    connect (phraseModeSelector, [this] { applyExpression (14); });
    connect (phraseScaleSelector, [this] { applyExpression (15); });
    connect (arpTimingSelector, [this] { applyArpeggio (21); });
    connect (arpPatternSelector, [this] { applyArpeggio (22); });
    connect (arpNoteLengthSelector, [this] { applyArpeggio (23); });
    connect (arpOctaveRangeSelector, [this] { applyArpeggio (24); });
    connect (strumProfileSelector, [this] { applyStrum (31); });
    connect (strumDirectionSelector, [this] { applyStrum (32); });
    articulationSelector.onPrevious = [this] { mirrorArticulation (false); };
    articulationSelector.onNext = [this] { mirrorArticulation (true); };

    for (auto& [selector, row] : rows())
        addChildComponent (*selector);

    refresh();
}

std::vector<std::pair<HarvexSelector2*, int>> StyleTuner::rows()
{
    return {{&groupSelector, 0},          {&articulationSelector, 1},   {&expressionSetSelector, 2},
            {&resolutionSelector, 3},     {&phraseStyleSelector, 4},    {&phraseModeSelector, 5},
            {&phraseScaleSelector, 6},    {&arpTimingSelector, 2},      {&arpPatternSelector, 3},
            {&arpNoteLengthSelector, 4},  {&arpOctaveRangeSelector, 5}, {&strumProfileSelector, 2},
            {&strumDirectionSelector, 3}, {&retriggerSelector, 7}};
}

void StyleTuner::buildPhraseScaleMenu()
{
    if (phraseScaleMenuBuilt)
        return;

    phraseScaleMenuBuilt = true;
    const auto& types = MusicDatabase::get().scaleTypes;
    auto* root = phraseScaleSelector.display.comboBox.getRootMenu();
    int id = 1;

    for (const auto& note : allNotes())
    {
        if (note == nullptr)
            continue;

        juce::PopupMenu sub;
        juce::String heading;
        bool first = true;

        for (const auto& type : types)
        {
            if (type == nullptr)
            {
                ++id;
                continue;
            }

            const auto parent = capitaliseFirstLetter (*type);

            if (first || parent != heading)
            {
                heading = parent;
                sub.addSectionHeader (heading);
                first = false;
            }

            sub.addItem (id++, note->getSharpSpelledName() + " " + type->name);
        }

        root->addSubMenu (note->getSharpSpelledName(), sub);
    }
}

int StyleTuner::phraseScaleIndexOf (const ScaleId& scale) const
{
    const auto& types = MusicDatabase::get().scaleTypes;
    const auto& notes = allNotes();

    for (size_t n = 0; n < notes.size(); ++n)
        for (size_t t = 0; t < types.size(); ++t)
            if (notes[n] != nullptr && types[t] != nullptr && notes[n]->uuid == scale.rootNoteUuid &&
                types[t]->uuid == scale.scaleTypeUuid)
                return (int) (n * types.size() + t + 1);

    return -1;
}

void StyleTuner::rebuildGroupMenu()
{
    auto& box = groupSelector.display.comboBox;
    const auto selected = groupSelector.getSelectedId();
    box.clear (juce::dontSendNotification);
    box.addItem ("GLOBAL", 1);
    const auto used = manager.getProgressionModel().getUsedGroupIds();

    if (! used.empty())
    {
        const auto highest = juce::jmin (*used.rbegin(), 56);

        for (int i = 2; i <= highest + 1; ++i)
            box.addItem ("GROUP " + juce::String (i - 1) + (used.count (i) == 0 ? "* " : ""), i);

        box.addSectionHeading ("*Empty Group");
    }

    showSelectorValue (groupSelector, selected);
}

void StyleTuner::refresh()
{
    rebuildGroupMenu();
    const auto slot = getSlot();

    for (auto& [selector, row] : rows())
        selector->setVisible (false);

    if (slot == nullptr)
    {
        for (auto& p : placeholders)
            p.setVisible (true);

        refreshExpressionSetMenu();
        return;
    }

    const auto mode = slot->getPlaybackPerformanceMode();
    const auto set = getExpressionSetByUuid (slot->getExpressionSetUuid());
    const auto filled = slot->getChord() != nullptr;
    isCustomGroup = slot->getGroupId() != 1;
    const auto leader = manager.getProgressionModel().getFirstSlotOfGroup (slot->getGroupId());
    const auto e = filled && isCustomGroup && leader == slot;
    const auto phraseScale = phraseScaleIndexOf (slot->getExpressionScaleId());

    // Twelve roots by every scale type: built once the selector shows.
    if (e && mode == 1)
        buildPhraseScaleMenu();

    showSelectorValue (groupSelector, slot->getGroupId());
    showSelectorValue (articulationSelector,
                       mode == 1 ? (set != nullptr ? getExpressionCategoryId (set) : expressionModes::grooves) : mode);
    showSelectorValue (expressionSetSelector, getExpressionIdByUuid (slot->getExpressionSetUuid()));
    showSelectorValue (resolutionSelector, slot->getExpressionResolutionId());
    showSelectorValue (phraseStyleSelector, slot->getExpressionPhrasePlayStyle());
    showSelectorValue (phraseModeSelector, slot->getExpressionPhrasePlayMode());
    showSelectorValue (phraseScaleSelector, phraseScale);
    showSelectorValue (retriggerSelector, slot->getGroupPlaybackBehaviour());
    showSelectorValue (arpTimingSelector, slot->getArpTiming() + 100);
    showSelectorValue (arpPatternSelector, slot->getArpPatternId() + 9);
    showSelectorValue (arpNoteLengthSelector, slot->getArpNoteLength());
    showSelectorValue (arpOctaveRangeSelector, slot->getArpOctaveRange());
    showSelectorValue (strumProfileSelector, slot->getStrummingProfileId());
    showSelectorValue (strumDirectionSelector, slot->getStrummingDirectionId() + 100);

    const auto show = [] (HarvexSelector2& s, bool visible, bool enabled)
    {
        s.setVisible (visible);
        s.setEnabled (enabled);
    };

    show (groupSelector, filled, filled);
    placeholders[0].setVisible (! filled);
    show (articulationSelector, e, e);
    placeholders[1].setVisible (! e);

    for (auto* s : {&expressionSetSelector, &resolutionSelector, &phraseStyleSelector, &phraseModeSelector})
        show (*s, e && mode == 1, e && mode == 1);

    show (phraseScaleSelector, e && mode == 1, e && mode == 1 && phraseModeSelector.getSelectedId() == 2);

    for (auto* s : {&arpTimingSelector, &arpPatternSelector, &arpNoteLengthSelector, &arpOctaveRangeSelector})
        show (*s, e && mode == 2, e && mode == 2);

    for (auto* s : {&strumProfileSelector, &strumDirectionSelector})
        show (*s, e && mode == 3, e && mode == 3);

    retriggerSelector.setVisible (e && (mode == 1 || mode == 2));
    placeholders[2].setVisible (mode == 4 || ! e);
    placeholders[3].setVisible (mode == 4 || ! e);
    placeholders[4].setVisible (mode == 3 || mode == 4 || ! e);
    placeholders[5].setVisible (mode == 3 || mode == 4 || ! e);
    placeholders[6].setVisible (mode == 2 || mode == 3 || mode == 4 || ! e);
    placeholders[7].setVisible ((mode != 1 && mode != 2) || ! e);
    refreshExpressionSetMenu();
}

void StyleTuner::refreshExpressionSetMenu()
{
    const auto slot = getSlot();

    if (slot == nullptr)
        return;

    if (const auto set = getExpressionSetByUuid (slot->getExpressionSetUuid()))
    {
        getExpressionCatalogue (*expressionSetSelector.display.comboBox.getRootMenu(), set->type);
        showSelectorValue (expressionSetSelector, getExpressionIdByUuid (set->uuid));
    }
}

void StyleTuner::setHighlighted (bool highlighted)
{
    for (auto& [selector, row] : rows())
        if (selector != &groupSelector)
            selector->setHighlighted (highlighted);
}

void StyleTuner::resized()
{
    const auto rowHeight = getHeight() / 8;

    for (auto& [selector, row] : rows())
        selector->setBounds (0, row * rowHeight, getWidth(), rowHeight);

    for (size_t r = 0; r < placeholders.size(); ++r)
        placeholders[r].setBounds (0, (int) r * rowHeight, getWidth(), rowHeight);
}

bool StyleTuner::editsSelection() const
{
    return ! getSelectedSlots().empty() && isInSelection() && ! stepMirrored;
}

void StyleTuner::applyGroup()
{
    auto& model = manager.getProgressionModel();
    const auto id = groupSelector.getSelectedId();

    if (editsSelection())
        model.setGroupIdOnSlots (getSelectedSlots(), id);
    else
        model.setSlotGroupId (holder.slotIdx, holder.tabIdx, id);

    stepMirrored = false;
}

void StyleTuner::applyPerformanceNone()
{
    auto& model = manager.getProgressionModel();

    if (editsSelection())
        model.setPerformanceNoneOnSlots (getSelectedSlots());
    else
        model.setSlotPerformanceNone (holder.slotIdx, holder.tabIdx);

    stepMirrored = false;
}

void StyleTuner::applyGroupPlaybackBehaviour()
{
    auto& model = manager.getProgressionModel();
    const auto id = retriggerSelector.getSelectedId();

    if (editsSelection())
        model.setGroupPlaybackBehaviourOnSlots (getSelectedSlots(), id);
    else
        model.setSlotGroupPlaybackBehaviour (holder.slotIdx, holder.tabIdx, id);

    stepMirrored = false;
}

void StyleTuner::applyStrum (int kind)
{
    auto& model = manager.getProgressionModel();
    const auto profile = strumProfileSelector.getSelectedId();
    const auto direction = strumDirectionSelector.getSelectedId() - 100;

    if (editsSelection())
        model.setStrumOnSlots (getSelectedSlots(), kind, profile, direction);
    else
        model.setSlotStrum (holder.slotIdx, holder.tabIdx, profile, direction);

    stepMirrored = false;
}

void StyleTuner::applyArpeggio (int kind)
{
    auto& model = manager.getProgressionModel();
    const auto timing = arpTimingSelector.getSelectedId() - 100;
    const auto pattern = arpPatternSelector.getSelectedId() - 9;
    const auto length = arpNoteLengthSelector.getSelectedId();
    const auto range = arpOctaveRangeSelector.getSelectedId();

    if (editsSelection())
        model.setArpOnSlots (getSelectedSlots(), kind, timing, pattern, length, range);
    else
        model.setSlotArp (holder.slotIdx, holder.tabIdx, timing, pattern, length, range);

    stepMirrored = false;
}

void StyleTuner::applyExpression (int kind)
{
    auto& model = manager.getProgressionModel();
    const auto set = getExpressionSetById (expressionSetSelector.getSelectedId());
    const auto toSelection = editsSelection();
    stepMirrored = false;

    if (set == nullptr && kind != 1)
        return;

    const auto uuid = kind == 1 ? getFirstExpressionSetOfCategory (articulationSelector.getSelectedId()) : set->uuid;

    if (uuid.isNull())
        return;

    const auto resolution = resolutionSelector.getSelectedId();
    const auto style = phraseStyleSelector.getSelectedId();
    const auto mode = phraseModeSelector.getSelectedId();
    // Until its menu is built the selector has shown nothing: the slot's own scale is the one in force.
    const auto slot = getSlot();
    const auto scaleIndex = phraseScaleMenuBuilt || slot == nullptr
                                ? phraseScaleSelector.getSelectedId()
                                : juce::jmax (0, phraseScaleIndexOf (slot->getExpressionScaleId()));
    const auto scale = scaleIdFromIndex (scaleIndex);

    if (toSelection)
        model.setExpressionOnSlots (getSelectedSlots(), kind, uuid, resolution, style, mode, scale);
    else
        model.setSlotExpression (holder.slotIdx, holder.tabIdx, uuid, resolution, style, mode, scale);
}

void StyleTuner::applyMode()
{
    const auto id = articulationSelector.getSelectedId();

    if (id >= 10 && id <= 14)
        applyExpression (1);
    else if (id == 2)
        applyArpeggio (1);
    else if (id == 3)
        applyStrum (1);
    else if (id == 4)
        applyPerformanceNone();

    if (auto* labels = findParentComponentOfClass<StyleTunerListHolder>())
    {
        if (id >= 10 && id <= 14)
            labels->setLabelView (0);
        else if (id == 2)
            labels->setLabelView (1);
        else if (id == 3)
            labels->setLabelView (2);
    }
}

void StyleTuner::mirrorArticulation (bool next)
{
    const auto tuners = selectedTunersOf<StyleTuner> (*this);

    if (std::find (tuners.begin(), tuners.end(), this) == tuners.end())
        return;

    for (auto* t : tuners)
    {
        if (t == this)
            continue;

        auto& s = t->articulationSelector;
        const auto index = s.display.comboBox.getSelectedItemIndex();
        next ? s.selectNextItem (index) : s.selectPreviousItem (index);
        t->stepMirrored = true;
    }

    stepMirrored = true;
}

//==============================================================================
StyleTunerListHolder::StyleTunerListHolder (HarvexManager& manager, ProgressionBuilder2& builder)
    : list (manager, builder.getMatrixList())
{
    addAndMakeVisible (list);
}

juce::StringArray StyleTunerListHolder::labelsOf (int view)
{
    switch (view)
    {
        case 1:
            return {"GROUP", "MODE", "TIMING", "PATTERN", "NOTE LENGTH", "OCT. RANGE", "", "PERFORM MODE"};
        case 2:
            return {"GROUP", "MODE", "PROFILE", "DIRECTION", "", "", "", "PERFORM MODE"};
        default:
            return {"GROUP", "MODE", "PATTERN", "RESOLUTION", "PHRASE STYLE", "PHRASE MODE", "SCALE", "PERFORM MODE"};
    }
}

void StyleTunerListHolder::setLabelView (int view)
{
    labelView = view;
    repaint();
    list.resized();
}

void StyleTunerListHolder::resized()
{
    list.setBounds (121, 0, 732, getHeight());
}

void StyleTunerListHolder::paint (juce::Graphics& g)
{
    const auto rowHeight = getHeight() / 8;
    const auto labels = labelsOf (labelView);

    for (int r = 0; r < labels.size(); ++r)
        drawTunerLabel (g, labels[r], {26, r * rowHeight, 70, rowHeight});
}

} // namespace harvex
