#pragma once

#include "ui/shell/kit/HarvexSelector.h"
#include "ui/shell/kit/SearchField.h"

namespace harvex
{

class HarvexManager;
class ResultList;
class ScalesFilterModel;

/** The scale list of the main view that holds this component, searched upwards among the
    siblings of its ancestors; mainView receives that holder. Null when there is none. */
ResultList* findResultListNear (juce::Component& component, juce::Component** mainView = nullptr);

/** A filter selector: the dark style in the regular font, repainted whole on hover. */
class ExploreFilter : public HarvexSelector2
{
public:
    explicit ExploreFilter (juce::String styleKey);

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
};

/** "Reset Filters": enabled while a note or type filter is set. */
class ExploreFilterClearButton : public BasicHarvexTextButton, public juce::ChangeListener
{
public:
    explicit ExploreFilterClearButton (HarvexManager* manager);

    void enablementChanged() override;
    void resized() override {}
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void followFilters();

private:
    HarvexManager* manager;
    ScalesFilterModel* model;
    SubscriptionHandle filtersWatch;
};

/** The browser's "scales" page: filters of the scale list by note, type and text. */
class ScalesPanel : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit ScalesPanel (HarvexManager* manager);

    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

    ExploreFilter noteFilter{"dark"}, typeFilter{"dark"};
    ExploreFilterClearButton resetButton;
    SearchField2 searchField;

private:
    void moveFocusToList();
    void resetFilters();

    HarvexManager* manager;
    ScalesFilterModel* model;
    SubscriptionHandle noteWatch, typeWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalesPanel)
};

} // namespace harvex
