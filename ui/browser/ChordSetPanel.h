#pragma once

#include "theory/ScaleId.h"
#include "theory/ScaleType.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/HarvexSelector.h"

namespace harvex
{

class HarvexManager;

/** The tile row of a chord-set page. */
class ChordSetContent : public BaseChordItemsComponent
{
public:
    explicit ChordSetContent (HarvexManager* manager);

    /** The tiles of the browser model's current chords; none clears the row. */
    void refreshChords();
};

/** Plays the browser page's chords through, or stops whatever plays. */
class ChordsPreviewButton : public HarvexButton, public juce::ActionListener
{
public:
    explicit ChordsPreviewButton (HarvexManager* manager);

    using juce::Button::clicked;
    void clicked() override;
    void actionListenerCallback (const juce::String& message) override;

    /** Enabled always, except on the detect page without detection results. */
    void followResults();
    bool isShowingPlaying() const noexcept { return playing; }

private:
    void showLook (bool playingLook);

    HarvexManager* manager;
    bool playing = false;
    SubscriptionHandle recordWatch, playbackWatch;
};

/** The transposition and target-scale rules of a chord-set page, as tables of menu ids. */
struct ChordSetTargets
{
    /** The scale types with seven degrees, in list order. */
    static std::vector<ScaleTypePtr> sevenDegreeTypes();
    /** The target selector's id for the target state: 1 off, 2 keep scale, 3 keep tonic, 4.. force. */
    static int targetIdFromState (const juce::String& mode, const ScaleId& target);
    /** The menu id of forcing into the note (0-based in the note list) and seven-degree type c. */
    static int forceId (int note, int type);
};

/** The target selector: a button that shows a target glyph in its display colour over the menu. */
class TargetSelector : public HarvexSelector2
{
public:
    static constexpr int displayColourId = colourIds::selectorValue;

    TargetSelector();
    void paintOverChildren (juce::Graphics&) override;
};

/** The browser's page of one chord-set tab: the set as tiles, transposition, target and play. */
class ChordSetPanel : public juce::Component
{
public:
    explicit ChordSetPanel (HarvexManager* manager);
    ~ChordSetPanel() override;

    void refresh();
    void resized() override;

    /** The target selector's choice. */
    void applyTarget (int id);

    ChordSetContent row;
    ChordsPreviewButton previewButton;
    HarvexSelector2 transpositionSelector{"nobackground3"};
    TargetSelector targetSelector;

private:
    HarvexManager* manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSetPanel)
};

} // namespace harvex
