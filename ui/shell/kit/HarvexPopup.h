#pragma once

#include "ui/shell/kit/PopupLinks.h"

#include <functional>
#include <memory>

namespace harvex
{

class HarvexManager;

/** What a popup asks of the main view that shows it: to fade it out and delete it. */
class PopupHost
{
public:
    virtual ~PopupHost() = default;

    /** Closes the popup shown now; the popup may be deleted before this returns. */
    virtual void closePopup() = 0;
};

/**
    The base of the editor's dialogs: a dimmed backdrop with a framed panel cut from the theme
    picture, and a CLOSE button. The main view lays it over itself, owns it and deletes it when it
    is closed or replaced; a popup whose parent is not a PopupHost does not close itself.
*/
class HarvexPopup : public juce::Component
{
public:
    HarvexPopup();

    PopupButton closeButton{{}};
    /** The theme picture the main view hands over when it shows the popup; null until then. */
    juce::Image backgroundImage;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The backdrop, then the panel: the picture's crop from (100, 200), the dark fill, the top
        gradient (in the popup's coordinates, so it shows only above y = 75) and the outline. */
    void paintFrame (juce::Graphics&, juce::Rectangle<int> panel);

protected:
    /** Asks the parent main view to close this popup; it may be deleted on return. */
    void askToClose();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexPopup)
};

/**
    A yes/no question. YES or NO first closes the popup and then runs its callback asynchronously,
    once: a callback that shows another popup replaces a confirmation that is already gone, and the
    new popup stays open. The no callback may be empty; then NO only closes.
*/
class ConfirmPopup : public HarvexPopup
{
public:
    ConfirmPopup (juce::String message, std::function<void()> yesCallback, std::function<void()> noCallback);

    PopupButton yesButton{"harvex2bt2"}, noButton{"harvex2bt2"};
    juce::String message;
    std::function<void()> yesCallback, noCallback;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** How far the panel grows below its usual height so that the whole question shows. */
    int getExtraHeight() const;

private:
    void answer (bool yes);

    bool answered = false;
};

/** The question asked before an instance's session is cleared, wherever the user asks for it. */
juce::String getClearStateQuestion();

/** That question as a confirmation whose YES clears the session of the hub. */
std::unique_ptr<ConfirmPopup> makeClearStateConfirmation (HarvexManager& manager);

} // namespace harvex
