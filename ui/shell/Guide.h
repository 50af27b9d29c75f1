#pragma once

#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/PopupLinks.h"
#include "ui/shell/kit/ViewClock.h"

#include <array>

namespace harvex
{

class HarvexManager;

/** "Next", "Close" and "Prev" of the guide: text only, right and bottom aligned. */
class GuideActionButton : public HarvexButton
{
public:
    GuideActionButton();
    void resized() override {}
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

/** "Don't show again". */
class GuideExitButton : public HarvexButton
{
public:
    GuideExitButton();
    void resized() override {}
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

/** A help link of the tour: a document of the installed documents folder (a name ending in
    ".pdf") or a plain web address; hidden links are click areas over the page picture. */
class GuideButton : public juce::TextButton
{
public:
    GuideButton (juce::String title, juce::String target, int hidden);

    void openTarget();
    /** An installed document, or a web address: a link without either is not shown. */
    bool hasSomewhereToGo() const;
    void resized() override {}
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    const juce::String title, target;
    const int hidden;
    /** Not owned; the system launcher unless a test puts in another. */
    LinkLauncher* launcher = &LinkLauncher::getSystem();
    juce::File documentsFolder = getInstalledDocumentsFolder();
};

/**
    The full-size walkthrough over the main view. The quick tour opens by itself while the global
    setting "guide" is on, and on request; "Don't show again" turns the setting off.
*/
class Guide : public juce::Component, private ViewTimer
{
public:
    explicit Guide (HarvexManager& manager);
    ~Guide() override;

    static const juce::String quickTourName;
    static const juce::Rectangle<int> manualLinkBounds;

    void show (const juce::String& name);
    void update();

    int getPageIndex() const noexcept { return pageIndex; }
    const juce::String& getGuideName() const noexcept { return guideName; }
    int getNumPages() const noexcept;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    GuideActionButton actionButton, prevButton;
    GuideExitButton exitButton;
    GuideButton manualLink;

private:
    void timerCallback() override;
    void dontShowAgain();

    HarvexManager& manager;
    juce::String guideName;
    int pageIndex = 0;
};

/** A part of the editor the tour points out, in the 1000 x 700 view. */
struct QuickTourPart
{
    const char* name;
    const char* description;
    juce::Rectangle<int> area;
};

const std::array<QuickTourPart, 5>& getQuickTourParts();

/** The tour's page as the guide paints it over the 1000 x 700 view, with the user guide's tile
    while its link shows. */
void paintQuickTourPage (juce::Graphics&, juce::Rectangle<int> area, juce::Colour accent, bool showManual);

} // namespace harvex
