/*
 * Runs the "scales" page: it turns the note and type selectors and the search text into filters on
 * the ScalesFilterModel. The panel fills its controls from the saved filter state without sending
 * notifications, so opening the page does not set the filters again. From then on each user change
 * goes to the model, and the reset button hears the model's change messages and enables itself to
 * suit. Return or escape in the search field hands the keyboard to the scale list.
 */
#include "ui/browser/ScalesPanel.h"

#include "core/GlobalFontSizeOffset.h"
#include "core/HarvexManager.h"
#include "theory/MusicDatabase.h"
#include "ui/browser/ResultList.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    // Passes a missing manager or missing view models on as null, so callers test just the
    // resulting model.
    ScalesFilterModel* filterModelOf (HarvexManager* manager)
    {
        auto* models = manager != nullptr ? BrowserViewModels::of (*manager) : nullptr;
        return models != nullptr ? &models->getScalesFilterModel() : nullptr;
    }

    juce::String capitalised (const juce::String& text)
    {
        return text.substring (0, 1).toUpperCase() + text.substring (1);
    }
} // namespace

// The nearest ancestor with a ResultList among its direct children wins. When none is found
// mainView is not written, so callers should set it to null beforehand.
ResultList* findResultListNear (juce::Component& component, juce::Component** mainView)
{
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        for (auto* child : parent->getChildren())
            if (auto* list = dynamic_cast<ResultList*> (child))
            {
                if (mainView != nullptr)
                    *mainView = parent;
                return list;
            }

    return nullptr;
}

//==============================================================================
ExploreFilter::ExploreFilter (juce::String key)
    : HarvexSelector2 (std::move (key))
{
    // The size offset is read once, at construction, whereas the reset button reads it at every
    // paint.
    display.font = getRegularFont (14.0f + getGlobalFontSizeOffset());
}

//==============================================================================
ExploreFilterClearButton::ExploreFilterClearButton (HarvexManager* managerToUse)
    : manager (managerToUse)
    , model (filterModelOf (managerToUse))
{
    if (model != nullptr)
        filtersWatch = subscribe (*model, this);
}

// Reads the filter state through manager, which must not be null here. The text filter does not
// count: with only a search text set, the button stays disabled.
void ExploreFilterClearButton::followFilters()
{
    const auto& filters = manager->getState().filterState;
    setEnabled (filters.noteFilter.get().isNotEmpty() || filters.typeFilter.get().isNotEmpty());
}

void ExploreFilterClearButton::changeListenerCallback (juce::ChangeBroadcaster*)
{
    followFilters();
}

// Runs when the enabled state changes, so fading follows from setEnabled() and needs no call of
// its own.
void ExploreFilterClearButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.2f);
}

void ExploreFilterClearButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The hover colour gives way to the normal one while the button is held down, which makes the
    // press visible.
    g.setColour (
        findColour (isMouseOver && ! isButtonDown ? colourIds::filterClearButtonOver : colourIds::filterClearButton));
    g.setFont (getRegularFont (14.0f + getGlobalFontSizeOffset()));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centredLeft, true);
}

//==============================================================================
ScalesPanel::ScalesPanel (HarvexManager* managerToUse)
    : resetButton (managerToUse)
    , manager (managerToUse)
    , model (filterModelOf (managerToUse))
{
    // The panel itself lets clicks through to whatever lies behind it, while its child controls
    // still receive theirs.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (searchField);

    const auto& filters = manager->getState().filterState;
    searchField.editor.onTextChange = [this]
    {
        const auto text = searchField.editor.getText();
        if (model != nullptr)
            model->setTextFilter (text);
        searchField.searchIcon.setVisible (text.isEmpty());
        searchField.clearButton.setVisible (text.isNotEmpty());
    };
    searchField.editor.onReturnKey = [this] { moveFocusToList(); };
    searchField.editor.onEscapeKey = [this] { moveFocusToList(); };

    // Restored quietly, so onTextChange does not run and send the same text back to the model. The
    // icon and the clear button must therefore be set by hand below.
    if (filters.textFilter.get().isNotEmpty())
        searchField.editor.setText (filters.textFilter.get(), juce::dontSendNotification);
    searchField.searchIcon.setVisible (searchField.editor.isEmpty());
    searchField.clearButton.setVisible (! searchField.editor.isEmpty());

    // The selectors and the button are added hidden and shown at the end of the constructor, once
    // they are filled.
    addChildComponent (noteFilter);
    addChildComponent (typeFilter);
    addChildComponent (resetButton);
    resetButton.setButtonText ("Reset Filters");
    resetButton.setTooltip ("Clear filters");
    resetButton.onClick = [this] { resetFilters(); };
    // The button hears only later changes, so its first state has to be fetched here.
    resetButton.followFilters();

    noteFilter.display.setTooltip ("Select note to filter");
    noteFilter.previousButton.setTooltip ("Previous note to filter");
    noteFilter.nextButton.setTooltip ("Next note to filter");
    noteWatch = subscribe (noteFilter.display.comboBox, this);
    auto& notes = *noteFilter.display.comboBox.getRootMenu();
    notes.addItem (1, "ALL NOTES");
    // A ComboBox uses id 0 for "nothing selected", so "ALL NOTES" has id 1 and the notes follow
    // from 2. A saved name that matches no note leaves the selection at 1.
    auto noteId = 1;
    int selectedNote = 1;
    for (const auto& note : allNotes())
    {
        notes.addItem (++noteId, note->name);
        if (note->name == filters.noteFilter.get())
            selectedNote = noteId;
    }
    noteFilter.setSelectedId (selectedNote, juce::dontSendNotification);

    typeFilter.display.setTooltip ("Select type to filter");
    typeFilter.previousButton.setTooltip ("Previous type to filter");
    typeFilter.nextButton.setTooltip ("Next type to filter");
    typeWatch = subscribe (typeFilter.display.comboBox, this);
    auto& types = *typeFilter.display.comboBox.getRootMenu();
    types.addItem (1, "ALL TYPES");
    auto typeId = 1;
    int selectedType = 1;
    juce::String parent;
    bool first = true;
    for (const auto& type : MusicDatabase::get().scaleTypes)
    {
        if (type == nullptr)
            continue;
        // A header is added whenever parentScale differs from the type before, so types of one
        // parent must stand together to share a header. The first flag gives the first type a
        // header even if its parentScale is empty. Headers use no id: parents a, a, b give header
        // A, ids 2 and 3, header B, id 4.
        if (first || type->parentScale != parent)
            types.addSectionHeader (capitalised (type->parentScale));
        first = false;
        parent = type->parentScale;
        types.addItem (++typeId, type->name);
        if (type->name == filters.typeFilter.get())
            selectedType = typeId;
    }
    typeFilter.setSelectedId (selectedType, juce::dontSendNotification);

    noteFilter.setVisible (true);
    typeFilter.setVisible (true);
    resetButton.setVisible (true);
}

// Both selectors start at x = 124, the value of ResultList::listLeft. The rows do not overlap: the
// note filter ends at y = 36 and the type filter starts at 42.
void ScalesPanel::resized()
{
    noteFilter.setBounds (124, 10, 174, 26);
    typeFilter.setBounds (124, 42, 174, 26);
    searchField.setBounds (310, 11, 233, 26);
    resetButton.setBounds (312, 44, 174, 26);
}

void ScalesPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (model == nullptr)
        return;

    const auto id = box->getSelectedId();

    if (box == &noteFilter.display.comboBox)
    {
        const auto& notes = allNotes();
        // Undoes the numbering of the constructor: id 2 is notes[0], id 3 is notes[1]. Ids 0 and
        // 1, or one past the end, give an empty name, which means no filter.
        model->setNoteFilter (id >= 2 && id - 2 < (int) notes.size() ? notes[(size_t) (id - 2)]->name : juce::String());
    }
    else if (box == &typeFilter.display.comboBox)
    {
        const auto& types = MusicDatabase::get().scaleTypes;
        model->setTypeFilter (id >= 2 && id - 2 < (int) types.size() && types[(size_t) (id - 2)] != nullptr
                                  ? types[(size_t) (id - 2)]->name
                                  : juce::String());
    }
}

// Both selectors go back to their "ALL" entry without notification, so comboBoxChanged() is not
// called for each and the model is cleared in a single call.
void ScalesPanel::resetFilters()
{
    noteFilter.setSelectedId (1, juce::dontSendNotification);
    typeFilter.setSelectedId (1, juce::dontSendNotification);

    if (model != nullptr)
        model->clearFilters();
}

void ScalesPanel::moveFocusToList()
{
    juce::Component* mainView = nullptr;
    auto* list = findResultListNear (*this, &mainView);

    // mainView is set only together with a list, so the second branch serves a list that exists
    // but is hidden.
    if (list != nullptr && list->isVisible())
        list->grabKeyboardFocus();
    else if (mainView != nullptr)
        mainView->grabKeyboardFocus();
}

} // namespace harvex
