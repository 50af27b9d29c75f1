#pragma once

#include "ui/builder/TunerList.h"
#include "ui/shell/kit/HarvexSelector.h"

#include <array>

namespace harvex
{

class ProgressionBuilder2;

/** How one slot's chord is performed: its voice group and, for a group's first chord, the group's
    articulation and its parameters. */
class StyleTuner : public SlotTuner
{
public:
    StyleTuner (HarvexManager& manager, ChordHolder2& holder);

    void refresh() override;
    void setHighlighted (bool highlighted) override;
    void resized() override;
    void rebuildGroupMenu();
    void refreshExpressionSetMenu();

    void applyGroup();
    void applyMode();
    void applyPerformanceNone();
    void applyGroupPlaybackBehaviour();
    void applyStrum (int kind);
    void applyArpeggio (int kind);
    void applyExpression (int kind);

    HarvexSelector2 groupSelector{"nobackground"}, articulationSelector{"nobackground"},
        retriggerSelector{"nobackground"}, expressionSetSelector{"nobackground"}, resolutionSelector{"nobackground"},
        phraseStyleSelector{"nobackground"}, phraseModeSelector{"nobackground"}, phraseScaleSelector{"nobackground"},
        arpTimingSelector{"nobackground"}, arpPatternSelector{"nobackground"}, arpNoteLengthSelector{"nobackground"},
        arpOctaveRangeSelector{"nobackground"}, strumProfileSelector{"nobackground"},
        strumDirectionSelector{"nobackground"};
    std::array<HarvexSelector2, 8> placeholders{HarvexSelector2{"nobackground"}, HarvexSelector2{"nobackground"},
                                                HarvexSelector2{"nobackground"}, HarvexSelector2{"nobackground"},
                                                HarvexSelector2{"nobackground"}, HarvexSelector2{"nobackground"},
                                                HarvexSelector2{"nobackground"}, HarvexSelector2{"nobackground"}};

    bool stepMirrored = false, isCustomGroup = false;

    /** The phrase scale menu is built when first needed. */
    bool hasPhraseScaleMenu() const noexcept { return phraseScaleMenuBuilt; }

    /** The row each selector takes. */
    std::vector<std::pair<HarvexSelector2*, int>> rows();

private:
    bool phraseScaleMenuBuilt = false;

    /** Edits this slot alone (single), or every selected slot. */
    bool editsSelection() const;
    void mirrorArticulation (bool next);
    void buildPhraseScaleMenu();
    int phraseScaleIndexOf (const ScaleId& scale) const;
};

using StyleTunerList = TunerList<StyleTuner>;

/** The "PLAYBACK PERFORMANCES" section: eight row labels that follow the last articulation chosen,
    and the columns. */
class StyleTunerListHolder : public juce::Component
{
public:
    StyleTunerListHolder (HarvexManager& manager, ProgressionBuilder2& builder);

    /** 0 expression, 1 arpeggio, 2 strumming. */
    void setLabelView (int view);
    int getLabelView() const noexcept { return labelView; }
    static juce::StringArray labelsOf (int view);

    void resized() override;
    void paint (juce::Graphics&) override;
    std::vector<SlotTuner*> getSelectedTuners() const { return list.getSelectedTuners(); }

    StyleTunerList list;

private:
    int labelView = 0;
};

} // namespace harvex
