/*
 * Shows the browser's current chords as a row of tiles beside controls for transposition, target
 * scale and preview. The selectors write their choice to the browser's state or model, and
 * refresh() carries the state back into the selectors and the row without notifying, so the two
 * directions do not feed each other. One menu id stands for a target: the menu,
 * targetIdFromState() and applyTarget() must number notes and scale types in the same order. The
 * preview button plays the browser's chords and listens to the engine only from a click that
 * starts playback until the stop message.
 */
#include "ui/browser/ChordSetPanel.h"

#include "core/HarvexManager.h"
#include "core/state/BrowserPage.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"
#include "ui/browser/BrowserNavBar.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/browser/ResultList.h"
#include "ui/browser/ScalesPanel.h"
#include "ui/models/GrandBrowserModel.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    constexpr int targetColourId = TargetSelector::displayColourId;

    juce::String glyph (juce::juce_wchar c)
    {
        return juce::String::charToString (c);
    }

    juce::String capitalised (const juce::String& text)
    {
        return text.substring (0, 1).toUpperCase() + text.substring (1);
    }
} // namespace

//==============================================================================
ChordSetContent::ChordSetContent (HarvexManager* managerToUse)
    : BaseChordItemsComponent (managerToUse, 0, 2, 10, 0, &LassoableSelection::of (*managerToUse))
{
}

void ChordSetContent::refreshChords()
{
    auto* browser = findBrowserModel (manager);
    const auto chords = browser != nullptr ? browser->getCurrentChords() : std::vector<ChordPtr>();

    if (chords.empty())
    {
        clear();
    }
    else
    {
        setChords (chords);
        resized();
    }
}

//==============================================================================
ChordsPreviewButton::ChordsPreviewButton (HarvexManager* managerToUse)
    : HarvexButton ("harvex2bt2")
    , manager (managerToUse)
{
    font = getIconFontSolid (10.0f);
    autoFitText = false;
    setTooltip ("Play through the Section A chord progression");
    showLook (false);
    recordWatch = subscribe (manager->getAnalyse(), this);
    followResults();
}

void ChordsPreviewButton::followResults()
{
    // The button is disabled only on the detect page while the analysis has no items.
    const auto onDetect = BrowserPages::selected (manager->getState()) == BrowserPage::detect;
    setEnabled (! onDetect || ! manager->getAnalyse().getItems().empty());
}

void ChordsPreviewButton::showLook (bool playingLook)
{
    playing = playingLook;

    if (playingLook)
    {
        setButtonText (glyph (0xF04D));
        overrideTextColour = findColour (100);
        overrideOverColour = findColour (100).withAlpha ((juce::uint8) 242);
    }
    else
    {
        setButtonText (glyph (0xF04B));
        overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 204);
        overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 242);
    }

    overrideToggledColour = findColour (colourIds::buttonToggled);
    repaint();
}

void ChordsPreviewButton::clicked()
{
    auto& engine = manager->getPlaybackEngine();

    // Any playback counts, not just this button's, so the click then stops everything and starts
    // nothing.
    if (manager->getPlaybackItemIdx() >= 0 || engine.isPlaying() ||
        manager->getProgressionModel().playingSlotIdx.load() >= 0)
    {
        engine.stop (PlaybackStopRequest::all, false);
        return;
    }

    manager->getAnalyser().stopDetection();
    auto* browser = findParentComponentOfClass<GrandBrowser>();
    if (browser == nullptr)
        return;

    PlaybackEngine::ItemList items;
    for (auto& item : browser->getCurrentChords())
        items.push_back (item);

    // The subscription comes before play(), so a start message sent during that call is not
    // missed. PlaybackStopped ends it, and until the next click other playback does not change the
    // button's look.
    if (! playbackWatch.isActive())
        playbackWatch = subscribe (engine, this);

    engine.play ("browser", std::move (items));

    // This must follow play(), since startFollowPlayback() does nothing while the engine is
    // silent.
    if (auto* row = browser->getCurrentTileRow())
        row->startFollowPlayback();
}

void ChordsPreviewButton::actionListenerCallback (const juce::String& message)
{
    // Both subscriptions arrive here and are told apart by the message text alone.
    if (message == "isRunning")
    {
        followResults();
        repaint();
    }
    else if (message == "PlaybackStarted")
    {
        showLook (true);
    }
    else if (message == "PlaybackStopped")
    {
        showLook (false);
        playbackWatch.reset();
    }
}

//==============================================================================
std::vector<ScaleTypePtr> ChordSetTargets::sevenDegreeTypes()
{
    // The forced ids count through this list, so its content and order must be the same when the
    // menu is built and when an id is read.
    std::vector<ScaleTypePtr> types;
    for (const auto& type : MusicDatabase::get().scaleTypes)
        if (type != nullptr && type->formula.size() == 7)
            types.push_back (type);
    return types;
}

int ChordSetTargets::forceId (int note, int type)
{
    // Ids 1 to 3 are the fixed choices. If there were 10 types, note 2 with type 3 would give 4 +
    // 20 + 3 = 27, and applyTarget() gets them back as 23 / 10 = 2 and 23 % 10 = 3.
    return 4 + note * (int) sevenDegreeTypes().size() + type;
}

int ChordSetTargets::targetIdFromState (const juce::String& mode, const ScaleId& target)
{
    // Id 1 means off, and a state that matches none of the choices falls back to it.
    if (target.rootNoteUuid.isNull() || target.scaleTypeUuid.isNull())
        return 1;
    if (mode == "select")
        return 2;
    if (mode == "transpose")
        return 3;
    if (mode != "force")
        return 1;

    const auto scale = getScaleById (target);
    if (scale == nullptr || scale->getRootNote() == nullptr || scale->getScaleType() == nullptr)
        return 1;

    const auto types = sevenDegreeTypes();
    const auto& notes = allNotes();

    for (size_t r = 0; r < notes.size(); ++r)
    {
        // Pitch class and type name decide the match, not the uuids. A type without seven degrees
        // is not in the list, so the result is then 1.
        if (notes[r]->pitchClass != scale->getRootNote()->pitchClass)
            continue;
        for (size_t c = 0; c < types.size(); ++c)
            if (types[c]->name == scale->getScaleType()->name)
                return 4 + (int) (r * types.size() + c);
    }

    return 1;
}

//==============================================================================
TargetSelector::TargetSelector()
    : HarvexSelector2 ("button")
{
}

void TargetSelector::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
    g.drawRoundedRectangle (bounds, 2.0f, 1.0f);
    g.setColour (display.findColour (displayColourId));
    g.setFont (getIconFontSolid (11.0f));
    g.drawText (glyph (0xF0EC), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
ChordSetPanel::ChordSetPanel (HarvexManager* managerToUse)
    : row (managerToUse)
    , previewButton (managerToUse)
    , manager (managerToUse)
{
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (previewButton);
    addAndMakeVisible (row);

    auto& transpositions = *transpositionSelector.display.comboBox.getRootMenu();
    // A JUCE menu keeps id 0 for no choice, so the semitones are shifted by 25: -24 becomes 1, 0
    // becomes 25 and 24 becomes 49.
    for (int i = -24; i <= 24; ++i)
        transpositions.addItem (i + 25, i > 0 ? "+" + juce::String (i) : juce::String (i));
    transpositionSelector.display.comboBox.onChange = [this]
    {
        const auto id = transpositionSelector.getSelectedId();
        if (id > 0)
            manager->getState().browserState.selectedTransposition = id - 25;
    };
    // The display starts from the state without notifying, or it would write the same value back.
    transpositionSelector.setSelectedId (manager->getState().browserState.selectedTransposition.get() + 25,
                                         juce::dontSendNotification);
    transpositionSelector.display.label = "ST:";
    transpositionSelector.display.setTooltip ("Select semitone transposition");
    transpositionSelector.previousButton.setTooltip ("Previous semitone transposition");
    transpositionSelector.nextButton.setTooltip ("Next semitone transposition");
    addAndMakeVisible (transpositionSelector);

    const auto types = ChordSetTargets::sevenDegreeTypes();
    if (! MusicDatabase::get().scaleTypes.empty())
    {
        auto& targets = *targetSelector.display.comboBox.getRootMenu();
        targets.addItem (1, "OFF");
        targets.addItem (2, "Maintain Current Scale");
        targets.addItem (3, "Maintain Current Tonic");
        juce::PopupMenu force;
        // id runs through the types inside each note, which gives the numbers that forceId()
        // computes. Section headers take no id.
        auto id = 4;

        for (const auto& note : allNotes())
        {
            juce::PopupMenu byType;
            juce::String parent;
            bool first = true;

            for (const auto& type : types)
            {
                // A header appears at each change of parentScale, so types that share a parent
                // need to be neighbours to come under one header.
                if (first || type->parentScale != parent)
                    byType.addSectionHeader (capitalised (type->parentScale));
                first = false;
                parent = type->parentScale;
                byType.addItem (id++, type->name);
            }

            force.addSubMenu (note->getSharpSpelledName(), byType);
        }

        targets.addSubMenu ("Force into Scale", force);
    }

    targetSelector.display.setColour (targetColourId, juce::Colours::white.withAlpha ((juce::uint8) 76));
    targetSelector.display.setTooltip ("Maintain or force into scale");
    targetSelector.display.comboBox.onChange = [this] { applyTarget (targetSelector.getSelectedId()); };
    addAndMakeVisible (targetSelector);

    refresh();
}

ChordSetPanel::~ChordSetPanel()
{
    // Both handlers use this panel, so they are removed before its members are destroyed.
    targetSelector.display.comboBox.onChange = nullptr;
    transpositionSelector.display.comboBox.onChange = nullptr;
}

void ChordSetPanel::resized()
{
    transpositionSelector.setBounds (12, 11, 66, 26);
    targetSelector.setBounds (82, 11, 30, 26);
    previewButton.setBounds (82, 40, 30, 26);
    row.setBounds (124, 0, juce::jmax (0, getWidth() - 124), getHeight());
}

void ChordSetPanel::applyTarget (int id)
{
    auto* browser = findBrowserModel (manager);
    if (browser == nullptr)
        return;

    manager->getPlaybackEngine().stop (PlaybackStopRequest::browser, false);

    // Only a forced scale, with an id of 4 or more, turns followTarget on; the other choices turn
    // it off.
    if (auto* list = findResultListNear (*this))
        list->followTarget = id > 3;

    // 0, which means that nothing is selected, is handled like OFF.
    if (id <= 1)
    {
        browser->resetTargetMode();
        browser->resetTargetScaleId();
        return;
    }

    if (id == 2 || id == 3)
    {
        browser->setTargetMode (id == 2 ? "select" : "transpose");
        browser->setTargetScaleId (manager->getState().displayState.selectedScale.get());
        return;
    }

    const auto types = ChordSetTargets::sevenDegreeTypes();
    const auto& notes = allNotes();
    // An empty list would make the divisions below divide by zero.
    if (types.empty())
        return;

    const auto r = (size_t) ((id - 4) / (int) types.size());
    const auto c = (size_t) ((id - 4) % (int) types.size());
    if (r >= notes.size())
        return;

    // refresh() disables the transposition selector while a scale is forced, so an old shift could
    // not be undone there.
    browser->resetTransposition();
    browser->setTargetMode ("force");
    browser->setTargetScaleId (ScaleId{notes[r]->uuid, types[c]->uuid});
}

void ChordSetPanel::refresh()
{
    const auto& state = manager->getState().browserState;
    const auto target =
        ChordSetTargets::targetIdFromState (state.selectedTargetMode.get(), state.selectedTargetScaleId.get());

    // Notifying here would run applyTarget(), which stops the browser's playback and writes the
    // target again.
    targetSelector.setSelectedId (target, juce::dontSendNotification);
    // While a scale is forced, the two Maintain choices cannot be picked; the user goes through
    // OFF first.
    for (auto item : {2, 3})
        targetSelector.display.comboBox.setItemEnabled (item, target < 4);

    // The colour set here also tints the glyph that paintOverChildren() draws: faint white when
    // off, orange otherwise.
    targetSelector.display.setColour (targetColourId, target == 1 ? juce::Colours::white.withAlpha ((juce::uint8) 76)
                                                                  : findColour (palette::orange));
    targetSelector.repaint();

    transpositionSelector.setSelectedId (state.selectedTransposition.get() + 25, juce::dontSendNotification);
    transpositionSelector.setEnabled (target < 4);

    row.refreshChords();
    resized();
    repaint();
}

} // namespace harvex
