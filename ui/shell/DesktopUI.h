#pragma once

#include "ui/builder/BuilderHost.h"
#include "ui/menus/SettingsMenuHost.h"
#include "ui/menus/SideMenu.h"
#include "ui/shell/AboutPopup.h"
#include "ui/shell/Notification.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/Switches.h"
#include "ui/shell/kit/Theme.h"
#include "ui/shell/kit/ViewClock.h"

#include <map>
#include <memory>
#include <vector>

class HarvexAudioProcessor;

namespace harvex
{

class HarvexManager;
class MultiSelectToolbar;

/**
    What every main view has: the themed background, the side menu, the toasts of the hub's
    notification queue, the one popup on show, and the overlay and toast timers on the view clock.
*/
class BaseUI : public juce::Component, public juce::DragAndDropContainer, public PopupHost, public SideMenuHost
{
public:
    BaseUI (HarvexAudioProcessor& processor, HarvexManager& manager);
    ~BaseUI() override;

    static constexpr int toastDisplayMs = 3500, toastFadeMs = 120, toastSlideMs = 240, toastColumnWidth = 360;

    /** Replaces the shown toasts by one toast per queued entry. */
    virtual void updateNotifications() = 0;

    const std::vector<std::unique_ptr<Notification>>& getToasts() const noexcept { return toasts; }

    juce::Component& getSideMenu() override { return sideMenu; }
    bool isSideMenuShowing() override { return sideMenu.isPanelShowing(); }
    void setSideMenuOpen (bool open) override { sideMenu.setOpen (open); }
    SideMenu& getSideMenuPanel() noexcept { return sideMenu; }

protected:
    BgImage background;
    SideMenu sideMenu;
    std::vector<std::unique_ptr<Notification>> toasts;
    HarvexAudioProcessor* processor;
    HarvexManager* manager;

    //==============================================================================
    // Timers by id on the view clock, so that tests move them on.
    void startViewTimer (int id, int intervalMs);
    void stopViewTimer (int id);
    bool isViewTimerRunning (int id) const;
    int getViewTimerInterval (int id) const;
    virtual void viewTimerCallback (int id) = 0;

private:
    struct IdTimer;
    std::map<int, std::unique_ptr<IdTimer>> timers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseUI)
};

/**
    The main view, always laid out at 1000 x 700 and scaled by the editor: it places every screen,
    re-opens the overlays the state says were open, routes the global shortcuts, shows one popup
    at a time and lays the toasts out. It is the drag-and-drop container of the editor.
*/
class DesktopUI : public BaseUI, public GuideHost, public SettingsMenuHost, public BuilderHost
{
public:
    DesktopUI (HarvexAudioProcessor& processor, HarvexManager& manager);
    ~DesktopUI() override;

    // Timer ids.
    static constexpr int toastTimer = 1, chordEditorTimer = 2, modulationTimer = 4, sideMenuTimer = 5;

    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    void updateNotifications() override;

    /** A drag of MIDI material that leaves the window becomes a MIDI file the host gets a copy of;
        a file that could not be written is not offered, and the user is told. */
    bool prepareDragOutFiles (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray& files,
                              bool& canMoveFiles);

    /** Starts the outside drag of the prepared file itself, from a message of its own, and says no to
        JUCE: JUCE 7.0.5 frees its drag image inside the mouse event when this says yes, and reads it
        afterwards. The drag image then ends as an inside drag does, on the button's release. */
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray& files,
                                               bool& canMoveFiles) override;

    using OutsideDrag =
        std::function<void (const juce::StringArray& files, bool canMoveFiles, juce::Component* source)>;
    /** Replaces the start of the outside drag (tests). */
    void setOutsideDrag (OutsideDrag starter) { outsideDrag = std::move (starter); }

    void toggleModulationExplorer (bool forceOpen) override;
    void setChordEditorOpen (bool open) override;
    /** The builder's EDIT and pads buttons, through the hub. */
    void toggleMatrixPanel();
    void toggleChordPads();

    /** Chord tiles dragged inside the editor make the builder's insert strips take drops. */
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;
    /** The clearing of the state's first step: pads, matrix and modulation explorer close. */
    void closeOpenModes();

    /** Takes the popup over and shows it in a mode's bounds; the popup on show before is deleted. */
    void showPopup (std::unique_ptr<juce::Component> popup, PopupPlacement placement) override;
    void closePopup() override;
    juce::Component* getPopup() const noexcept { return popup.get(); }
    juce::Component* getMultiSelectToolbar() const override;

    /** Shows a walkthrough of the guide over everything (the About box's "Welcome Screen"). */
    void showGuide (const juce::String& guideName) override;

    //==============================================================================
    // What the side menu asks of the main view.
    void toggleHelpPage() override;
    void showSyncPopup() override;
    void sideMenuShownOrHidden (bool showing) override;
    void setTooltipsShown (bool shown) override;
    void soundsFolderChanged() override;
    void chordSetsFolderChanged() override;

    //==============================================================================
    juce::Component* getHeader() const noexcept { return header.get(); }
    juce::Component* getKeyboardPanel() const noexcept { return keyboardPanel.get(); }
    juce::Component* getBrowser() const noexcept { return browser.get(); }
    juce::Component* getResultList() const noexcept { return resultList.get(); }
    juce::Component* getBuilder() const noexcept { return builder.get(); }
    juce::Component* getGuide() const noexcept { return guide.get(); }
    juce::Component* getChordEditor() const noexcept { return chordEditor.get(); }
    juce::Component* getModulationExplorer() const noexcept { return modulationExplorer.get(); }

    /** The toast stack's geometry for a view size and the state's open panels (oldest first). */
    static std::vector<juce::Rectangle<int>> layoutToasts (int width, int height, int count, bool panelOpen,
                                                           bool sideMenuOpen);

private:
    // A source off the screen (the picture of a multi-selection) leaves JUCE to find the dragging mouse's.
    OutsideDrag outsideDrag = [] (const juce::StringArray& files, bool canMoveFiles, juce::Component* source)
    {
        juce::DragAndDropContainer::performExternalDragDropOfFiles (
            files, canMoveFiles, source != nullptr && source->getPeer() != nullptr ? source : nullptr);
    };
    std::unique_ptr<juce::Component> header, keyboardPanel, browser, resultList, builder, guide;
    std::unique_ptr<MultiSelectToolbar> multiSelectToolbar;
    std::unique_ptr<juce::Component> chordEditor, modulationExplorer;
    std::unique_ptr<juce::Component> popup;

    void viewTimerCallback (int id) override;
    void closeBuilderModes();
    void selectEditedPattern();
    /** The instruments play the chord editor's keys on the output channel. */
    void setInstrumentsMidiChannel();
    void dismissOldestToast();
    bool isPanelOpen() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopUI)
};

} // namespace harvex
