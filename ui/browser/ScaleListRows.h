#pragma once

#include "core/state/SubscriptionHandle.h"
#include "theory/AnalyseResult.h"
#include "theory/Scale.h"
#include "ui/shell/kit/HarvexButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace harvex
{

class HarvexManager;

/** Plays a scale's notes upwards; shows stop while that preview plays. */
class ScalePreviewButton : public HarvexButton, public juce::ActionListener
{
public:
    explicit ScalePreviewButton (HarvexManager* manager);

    void setPlaying (bool playing);
    /** Hears the engine until its preview stops. */
    void followPlayback (juce::ActionBroadcaster& engine);
    void actionListenerCallback (const juce::String& message) override;

private:
    HarvexManager* manager;
    SubscriptionHandle playbackWatch;
};

/** The scale's root spelling; a press switches a black-key root to its other spelling. */
class ScaleToggleNameButton : public juce::TextButton
{
public:
    explicit ScaleToggleNameButton (const std::shared_ptr<Scale>* scale);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}

private:
    const std::shared_ptr<Scale>* scale;
};

/**
    A row of the scale list: root button, type name, preview and show-notes buttons, and the
    columns its kind adds. A press selects its scale. Rows are rebuilt, never updated.
*/
class ScaleListRow : public juce::Component
{
public:
    static constexpr int nameColumn = 280;

    ~ScaleListRow() override;

    /** The texts of the columns after the name, with their widths, then the mode text. */
    struct Column
    {
        juce::String text;
        int width;
    };
    virtual std::vector<Column> getColumns() const = 0;

    const std::shared_ptr<Scale>& getScale() const noexcept { return scale; }
    bool isRowSelected() const noexcept { return isSelected; }
    int getRowIndex() const noexcept { return rowIndex; }

    /** The text the show-notes bubble shows. */
    virtual juce::AttributedString getNotesText() const = 0;

    /** A column's text as drawn: one space between words, and with familyInCapitals (the mode
        column) each word of the family's name capitalised, as the names column writes it. */
    static juce::String toColumnText (const juce::String& text, bool familyInCapitals = false);

    ScaleToggleNameButton& getRootButton() noexcept { return *rootButton; }
    ScalePreviewButton& getPreviewButton() noexcept { return *previewButton; }
    HarvexButton& getShowNotesButton() noexcept { return *showNotesButton; }

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    ScaleListRow (HarvexManager* manager, std::shared_ptr<Scale> scale, bool isSelected, int rowIndex,
                  const juce::String& notesTooltip, float unselectedAlpha, int showNotesX);

    juce::Colour colour (int entry) const { return colours[(size_t) entry]; }
    void toggleSpelling();
    void togglePreview();
    void showNotes();

    HarvexManager* manager;
    std::shared_ptr<Scale> scale;
    std::unique_ptr<ScaleToggleNameButton> rootButton;
    std::unique_ptr<ScalePreviewButton> previewButton;
    std::unique_ptr<HarvexButton> showNotesButton;
    bool isSelected;
    int rowIndex;
    int showNotesX;
    std::array<juce::Colour, 11> colours;
    juce::DropShadowEffect shadow;
};

/** A scale of the filtered scale list. */
class ScaleItem : public ScaleListRow
{
public:
    ScaleItem (HarvexManager* manager, std::shared_ptr<Scale> scale, bool isSelected, int rowIndex);

    std::vector<Column> getColumns() const override;
    juce::AttributedString getNotesText() const override;
};

/** A scale result of the detection record, with how many found notes and chords it holds. */
class ResultItem : public ScaleListRow
{
public:
    ResultItem (HarvexManager* manager, std::shared_ptr<const AnalyseResult> result, bool isSelected, int rowIndex);

    std::vector<Column> getColumns() const override;
    juce::AttributedString getNotesText() const override;
    void mouseDown (const juce::MouseEvent&) override;

    const std::shared_ptr<const AnalyseResult>& getResult() const noexcept { return result; }

private:
    std::shared_ptr<const AnalyseResult> result;
};

} // namespace harvex
