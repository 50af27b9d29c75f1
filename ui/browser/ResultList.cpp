/*
 * Lists the filtered scales on the scales page and the detection results on the others, with an
 * explorer for the selected scale below the rows and a welcome panel when nothing is detected. The
 * list model holds no rows of its own and asks for them anew when it needs them. Choosing a row
 * sets the manager's selected scale, whose watch calls refreshAll, and that looks up the matching
 * row again through syncSelection. The round ends because a scale already selected is not set a
 * second time. Filter changes refresh the rows and the selection alone.
 */
#include "ui/browser/ResultList.h"

#include "core/HarvexManager.h"
#include "core/state/BrowserPage.h"
#include "theory/ScaleLookups.h"
#include "ui/browser/BrowserColours.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    bool isSet (const ScaleId& id)
    {
        return ! id.isNull();
    }
} // namespace

//==============================================================================
bool BasicHarvexListBox::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
        return juce::ListBox::keyPressed (key);
    return false;
}

bool BasicHarvexListBox::keyStateChanged (bool isKeyDown)
{
    using K = juce::KeyPress;
    // The paging and edge keys count as used here while held, although keyPressed passes their
    // presses on to the parent.
    return isKeyDown && (K::isKeyCurrentlyDown (K::upKey) || K::isKeyCurrentlyDown (K::pageUpKey) ||
                         K::isKeyCurrentlyDown (K::downKey) || K::isKeyCurrentlyDown (K::pageDownKey) ||
                         K::isKeyCurrentlyDown (K::homeKey) || K::isKeyCurrentlyDown (K::endKey));
}

//==============================================================================
ListModel::ListModel (HarvexManager* managerToUse)
    : manager (managerToUse)
{
}

bool ListModel::isScaleMode() const
{
    return BrowserPages::selected (manager->getState()) == BrowserPage::scales;
}

std::vector<ScalePtr> ListModel::getScales() const
{
    const auto& filter = manager->getState().filterState;
    if (auto* models = BrowserViewModels::of (*manager))
        return models->getScalesFilterModel().getFilteredScales (filter.noteFilter.get(), filter.typeFilter.get(),
                                                                 filter.textFilter.get());
    return findScales (filter.noteFilter.get(), filter.typeFilter.get(), filter.textFilter.get());
}

std::vector<AnalyseResultPtr> ListModel::getResults() const
{
    return manager->getAnalyse().getResults();
}

int ListModel::getNumRows()
{
    return isScaleMode() ? (int) getScales().size() : (int) getResults().size();
}

juce::Component* ListModel::refreshComponentForRow (int row, bool selected, juce::Component* existing)
{
    // The list box gives up the old row component with this call, so it is deleted here and a new
    // one made. The rows are fetched again and may be fewer than the list box last counted, so the
    // index is checked; nullptr leaves the row without a component.
    delete existing;

    if (isScaleMode())
    {
        const auto scales = getScales();
        if (juce::isPositiveAndBelow (row, (int) scales.size()) && scales[(size_t) row] != nullptr)
            return new ScaleItem (manager, scales[(size_t) row], selected, row);
        return nullptr;
    }

    const auto results = getResults();
    if (juce::isPositiveAndBelow (row, (int) results.size()) && results[(size_t) row] != nullptr)
        return new ResultItem (manager, results[(size_t) row], selected, row);
    return nullptr;
}

void ListModel::selectedRowsChanged (int lastRowSelected)
{
    // Stays null when the row is -1, as after deselecting, or past the end, and the manager then
    // keeps the scale it has.
    ScalePtr scale;

    if (isScaleMode())
    {
        const auto scales = getScales();
        if (juce::isPositiveAndBelow (lastRowSelected, (int) scales.size()))
            scale = scales[(size_t) lastRowSelected];
    }
    else
    {
        const auto results = getResults();
        if (juce::isPositiveAndBelow (lastRowSelected, (int) results.size()) && results[(size_t) lastRowSelected])
            scale = results[(size_t) lastRowSelected]->getScale();
    }

    if (scale != nullptr && scale != manager->getSelectedScale())
        manager->setSelectedScale (scale);
}

//==============================================================================
void ResultList::ExplorerPlaceholder::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white.withAlpha (0.03f));
    g.setColour (browserRowColour (0x09));
    g.setFont (getRegularFont (14.0f));
    g.drawText ("SCALE EXPLORER", getLocalBounds().reduced (128, 8), juce::Justification::topLeft, true);
}

void ResultList::Shade::paint (juce::Graphics& g)
{
    const auto dark = juce::Colours::black.withAlpha (0.5f);
    g.setGradientFill (juce::ColourGradient (top ? dark : juce::Colours::transparentBlack, 0.0f, 0.0f,
                                             top ? juce::Colours::transparentBlack : dark, 0.0f, (float) getHeight(),
                                             false));
    g.fillAll();
}

//==============================================================================
ResultList::ResultList (HarvexManager* managerToUse, ExplorerFactory factory)
    : manager (managerToUse)
    , makeExplorer (std::move (factory))
{
    listBox = std::make_unique<BasicHarvexListBox>();
    addAndMakeVisible (*listBox);
    // The model must exist and be attached before syncSelection runs, which reads rows from it and
    // selects in the list box.
    listModel = std::make_unique<ListModel> (manager);
    listBox->setModel (listModel.get());
    listBox->setRowSelectedOnMouseDown (false);
    listBox->setRowHeight (rowHeight);
    listBox->getViewport()->setScrollBarThickness (scrollBarThickness);
    listBox->setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    syncSelection();
    addChildComponent (welcome);
    refreshScaleExplorer (manager->getState().scaleExplorerState.isOpen.get());
    refreshWelcome();

    if (auto* f = filters())
        filtersWatch = subscribe (*f, this);

    addAndMakeVisible (bottomShade);
    addAndMakeVisible (topShade);

    auto& state = manager->getState();
    scaleWatch = state.onChange (state.displayState.selectedScale,
                                 [this]
                                 {
                                     // The destructor resets these pointers while this watch still
                                     // exists, hence the check.
                                     if (listBox != nullptr && listModel != nullptr)
                                         refreshAll();
                                 });
    addChildComponent (bubble);
    recordWatch = subscribe (manager->getAnalyse(), this);
}

ResultList::~ResultList()
{
    // The list box points at the model without owning it, so it lets go before the model is
    // deleted.
    listBox->setModel (nullptr);
    listModel.reset();
    scaleExplorer.reset();
    listBox.reset();
}

ScalesFilterModel* ResultList::filters() const
{
    auto* models = BrowserViewModels::of (*manager);
    return models != nullptr ? &models->getScalesFilterModel() : nullptr;
}

void ResultList::refreshAll()
{
    // The row count has to be current before a row is selected. The explorer is then opened, and
    // refreshWelcome comes last because it takes the explorer away again when nothing is detected.
    listBox->updateContent();
    syncSelection();
    refreshScaleExplorer (true);
    refreshWelcome();
}

void ResultList::selectRow (int row)
{
    // From the first row selected here on, syncSelection takes the target scale into account.
    followTarget = true;
    listBox->selectRow (row);
}

void ResultList::syncSelection()
{
    auto s = manager->getSelectedScale();
    const auto& browser = manager->getState().browserState;
    const auto target = browser.selectedTargetScaleId.get();
    const auto mode = browser.selectedTargetMode.get();
    auto targetRoot = juce::Uuid::null();

    // A force or select target replaces the selected scale in the search, provided its id is
    // found. A transpose target keeps the scale but searches the results by root note: with root D
    // and results in C major, D minor and D major, row 1 is chosen as the first match. On the
    // scales page the root is not used.
    if (followTarget && isSet (target))
    {
        if (mode == "force" || mode == "select")
        {
            if (auto scale = getScaleById (target))
                s = scale;
        }
        else if (mode == "transpose")
        {
            targetRoot = target.rootNoteUuid;
        }
    }

    // This ends a transpose target's search as well, since that mode leaves the scale unset.
    if (s == nullptr)
    {
        listBox->deselectAllRows();
        return;
    }

    if (listModel->isScaleMode())
    {
        const auto scales = listModel->getScales();
        // Scales are compared as pointers, so a row has to hold the same object; an equal copy
        // would not be found.
        const auto it = std::find (scales.begin(), scales.end(), s);
        if (it != scales.end())
        {
            selectRow ((int) std::distance (scales.begin(), it));
            return;
        }
    }
    else
    {
        const auto results = listModel->getResults();
        for (size_t i = 0; i < results.size(); ++i)
        {
            const auto& scale = results[i] != nullptr ? results[i]->getScale() : nullptr;
            if (scale == nullptr)
                continue;

            const auto matches = targetRoot.isNull()
                                     ? scale == s
                                     : scale->getRootNote() != nullptr && scale->getRootNote()->uuid == targetRoot;
            if (matches)
            {
                selectRow ((int) i);
                return;
            }
        }
    }

    // No row matched: the last selected row is let go, and the manager's scale stays as it is.
    listBox->deselectRow (listBox->getLastRowSelected());
}

void ResultList::removeScaleExplorer()
{
    if (scaleExplorer == nullptr)
        return;

    manager->getPlaybackEngine().stop (PlaybackStopRequest::scaleExplorer, false);
    removeChildComponent (scaleExplorer.get());
    scaleExplorer.reset();
}

void ResultList::refreshScaleExplorer (bool open)
{
    if (manager->hasSelectedScale())
    {
        removeScaleExplorer();
        // The explorer is rebuilt on each refresh with a scale, even when it stays hidden. An
        // empty factory and one that returns null both lead to the placeholder, so scaleExplorer
        // is set from there on.
        scaleExplorer = makeExplorer != nullptr ? makeExplorer (manager) : nullptr;
        if (scaleExplorer == nullptr)
            scaleExplorer = std::make_unique<ExplorerPlaceholder>();
        addChildComponent (*scaleExplorer);
        manager->getState().scaleExplorerState.isOpen = open;
        scaleExplorer->setVisible (open);
        manager->getMappingController().checkMappingSource();
        manager->getMappingController().rebindScaleExplorerIfDropped();
    }
    else
    {
        const auto& mapping = manager->getState().mappingState;
        if (mapping.isMapped.get() && mapping.source.get() == 3)
        {
            manager->getMappingController().unmapAll();
            // The flag is set after unmapAll; a later refresh with a scale selected calls
            // rebindScaleExplorerIfDropped.
            manager->getMappingController().rebindScaleExplorer = true;
        }
    }

    resized();
    repaint();
}

void ResultList::refreshWelcome()
{
    const auto nothingDetected =
        BrowserPages::selected (manager->getState()) == BrowserPage::detect && manager->getAnalyse().hasNoItems();

    if (nothingDetected)
    {
        welcome.setVisible (true);
        welcome.toFront (false);
        // Writing isOpen back to false after the removal undoes the opening by refreshAll. The
        // mapping source is checked once the explorer has gone.
        removeScaleExplorer();
        manager->getState().scaleExplorerState.isOpen = false;
        manager->getMappingController().checkMappingSource();
    }
    else
    {
        welcome.setVisible (false);
    }

    resized();
    repaint();
}

void ResultList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == filters())
    {
        listBox->updateContent();
        syncSelection();
    }
}

void ResultList::actionListenerCallback (const juce::String& message)
{
    if (message == "isRunning" && BrowserPages::selected (manager->getState()) == BrowserPage::detect)
        listBox->updateContent();
}

void ResultList::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto c = juce::jmax (h - headerHeight, 0);

    if (scaleExplorer != nullptr && scaleExplorer->isVisible())
    {
        // With 300 pixels under the header and an explorer height of, say, 120, the explorer takes
        // the lowest 120 and the list keeps 180. With 100 left, the explorer takes them and the
        // list gets no height.
        const auto m = juce::jmin (c, explorerHeight);
        scaleExplorer->setBounds (0, headerHeight + c - m, w, m);
        c -= m;
    }

    if (listBox != nullptr)
    {
        listBox->setBounds (listLeft, headerHeight,
                            juce::jmax (0, juce::jmax (w - listLeft, 0) - 54 + scrollBarThickness), c);
        listBox->scrollToEnsureRowIsOnscreen (listBox->getSelectedRow (0));
    }

    topShade.setBounds (0, 0, w, juce::jmin (h, 2));
    // The shade follows the lower edge of the list, not of the component, so it sits above an open
    // explorer.
    bottomShade.setBounds (0, headerHeight + c - juce::jmin (c, 2), w, juce::jmin (c, 2));
    welcome.setBounds (20, 20, w - 40, h - 40);
}

std::vector<std::pair<juce::String, juce::Rectangle<int>>> ResultList::getHeaderColumns() const
{
    std::vector<std::pair<juce::String, int>> columns;

    if (listModel->isScaleMode())
        columns = {{"SCALES", 280}, {"STYLE", 280}, {{}, 60}, {{}, 62}, {"MODE", -1}};
    else if (! manager->getAnalyse().getResults().empty())
        columns = {{"DETECTED SCALES", 276}, {"NOTES", 60}, {"CHORDS", 70}, {"STYLE", 276}, {"MODE", -1}};

    juce::Rectangle<int> band (listLeft + 4, 8, juce::jmax (0, getWidth() - listLeft - 4),
                               juce::jmin (juce::jmax (getHeight() - 8, 0), 20));
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> result;

    // Fixed widths are cut from the left and -1 takes the rest. Both layouts use 682 pixels before
    // MODE, so in a band of 800 it starts at 682 and is 118 wide. In a band of 300 the SCALES
    // column keeps 280, STYLE gets 20 and the later ones nothing. Unnamed columns use up width but
    // yield no entry.
    for (const auto& [text, width] : columns)
    {
        const auto column = width < 0 ? band : band.removeFromLeft (juce::jmin (width, band.getWidth()));
        if (text.isNotEmpty())
            result.emplace_back (text, column);
    }

    return result;
}

void ResultList::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff06070a).withAlpha ((juce::uint8) 0x59));
    g.setColour (findColour (colourIds::resultListHeader).withAlpha ((juce::uint8) 0x59));
    g.setFont (getRegularFont (14.0f));

    for (const auto& [text, column] : getHeaderColumns())
        g.drawText (text, column, juce::Justification::centredLeft, true);
}

} // namespace harvex
