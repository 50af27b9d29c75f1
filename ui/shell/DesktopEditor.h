#pragma once

#include "core/DragAndDropMaskDisabler.h"
#include "core/EditorHost.h"
#include "ui/shell/DesktopUI.h"
#include "ui/shell/OpenGLSupport.h"
#include "ui/shell/SharedLookAndFeel.h"
#include "ui/shell/XEventNudge.h"
#include "ui/shell/kit/ComponentSubscriptions.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

class HarvexAudioProcessor;

namespace harvex
{

class HarvexManager;

/** The window size a stored size gives: the width decides when it is within 840..2000, else the
    height when it is within 588..1400, else 1000 x 700; the aspect ratio is 1000:700. */
juce::Point<int> getEditorSizeFor (int storedWidth, int storedHeight);

/** The snapshot scale for a component: the wanted one, lowered so that the picture stays within
    maxPixels (a full editor at scale 6 would be hundreds of megabytes in the host's memory). */
float getCappedSnapshotScale (int width, int height, float wanted, double maxPixels = 4096.0 * 4096.0);

/** Pictures of the editor for the user: "HarvexUI-<n>.png" in the folder "HarvexUI" on the desktop,
    written only when that folder exists. */
class Screenshot : public ViewTimer
{
public:
    void capture (juce::Component& component);
    void timerCallback() override;

    static juce::File getFolder();

    int count = 0;
    juce::Component* target = nullptr;

private:
    void write (const juce::Image& picture);
};

/** Covers the editor while files are dragged over it. */
class DragAndDropMask : public juce::Component
{
public:
    DragAndDropMask();
    void paint (juce::Graphics&) override;
};

/** What the editor keeps whatever its view: the commands, the mask switch, the screenshots. */
class BaseEditor : public juce::AudioProcessorEditor,
                   public juce::ApplicationCommandTarget,
                   public DragAndDropMaskDisabler
{
public:
    explicit BaseEditor (HarvexAudioProcessor& processor);
    ~BaseEditor() override;

    enum CommandIds
    {
        screenshotCommand = 1,
        delayedScreenshotCommand,
        sustainOnCommand,
        sustainOffCommand,
        exportStateCommand,
        importStateCommand
    };

    void paint (juce::Graphics&) override {}
    void resized() override {}

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override;
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
    bool perform (const InvocationInfo&) override;

    void setMaskDisabled (bool disabled) override { maskDisabled = disabled; }
    bool isMaskDisabled() override { return maskDisabled; }

    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    Screenshot& getScreenshot() noexcept { return screenshot; }

protected:
    HarvexAudioProcessor* processor;
    HarvexManager* manager;
    bool maskDisabled = false;
    Screenshot screenshot;
    juce::ApplicationCommandManager commandManager;
    SubscriptionHandle shortcutKeys;
};

/** The ask before a drop replaces something; tests answer it themselves. */
class DropConfirmation
{
public:
    virtual ~DropConfirmation() = default;
    virtual void ask (const juce::String& message, std::function<void()> onYes) = 0;
};

/**
    The plug-in's window content: sized from the state within its limits at the aspect 1000:700, it
    lays its main view out at 1000 x 700 and scales it to the window; it renders through OpenGL
    when the setting allows it and the process's probe finds a GPU's renderer (else, or when the
    probe or the context gets no answer in time, in software), masks itself while files are dragged
    over it and takes dropped files.
*/
class DesktopEditor : public BaseEditor,
                      public juce::FileDragAndDropTarget,
                      public juce::OpenGLRenderer,
                      public EditorHost
{
public:
    explicit DesktopEditor (HarvexAudioProcessor& processor);
    ~DesktopEditor() override;

    /** How long the probe, and then the context once on screen, may take before the editor gives up
        on OpenGL. */
    static constexpr int openGLProbeTimeoutMs = 1500;

    void rebuildUI();

    void paint (juce::Graphics&) override;
    void resized() override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void fileDragEnter (const juce::StringArray&, int, int) override;
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void newOpenGLContextCreated() override { contextCameUp = true; }
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    void setMaskDisabled (bool disabled) override;

    //==============================================================================
    bool showPopup (std::unique_ptr<juce::Component>& popup, PopupPlacement placement) override;
    void closePopup() override;
    bool confirm (const juce::String& message, std::function<void()> onYes) override;
    bool canShowNotifications() override;
    void updateNotifications() override;
    bool setChordEditorOpen (bool open) override;
    void toggleModulationExplorer (bool forceOpen) override;
    void toggleSideMenu() override;
    void toggleMatrixPanel() override;
    void toggleChordPads() override;
    void closeOpenModes() override;
    void rebuildFromState() override;

    //==============================================================================
    DesktopUI* getMainView() const noexcept { return mainView.get(); }
    bool isInitialised() const noexcept { return initialised; }
    bool isRenderingWithOpenGL() const noexcept { return openGLContext.isAttached(); }
    /** OpenGL chosen: the context renders once the editor is on screen. */
    bool hasChosenOpenGL() const noexcept { return openGLContext.getTargetComponent() != nullptr; }
    /** The context has come up on its render thread. */
    bool isOpenGLContextUp() const noexcept { return contextCameUp; }
    /** Why the editor renders as it does; empty while the probe runs. */
    const juce::String& getRenderingReason() const noexcept { return renderingReason; }
    const juce::StringArray& getDropFileTypes() const noexcept { return dropFileTypes; }
    DragAndDropMask& getDropMask() noexcept { return dropMask; }
    juce::ComponentBoundsConstrainer& getSizeLimits() noexcept { return constrainer; }

    /** Replaces the confirmation popup of drops (tests). */
    void setDropConfirmation (std::unique_ptr<DropConfirmation> confirmation);

private:
    /** Waits for the probe's report, then for the context to come up once on screen. */
    struct RenderingWatch : public ViewTimer
    {
        explicit RenderingWatch (DesktopEditor& e)
            : editor (e)
        {
        }
        void timerCallback() override;
        DesktopEditor& editor;
        int waitedMs = 0;
    };
    static constexpr int watchIntervalMs = 20, contextWatchIntervalMs = 100;

    // First, so that the look outlives every view of this editor.
    SharedLookAndFeel look;
    std::unique_ptr<DesktopUI> mainView;
    juce::StringArray dropFileTypes;
    DragAndDropMask dropMask;
    juce::ComponentBoundsConstrainer constrainer;
    juce::OpenGLContext openGLContext;
    RenderingWatch renderingWatch{*this};
    // The render thread reads the window's events into Xlib's queue, where JUCE would leave them.
    XEventNudge eventNudge;
    std::unique_ptr<DropConfirmation> dropConfirmation;
    juce::String renderingReason;
    std::atomic<bool> contextCameUp{false};
    bool initialised = false;

    void initialise();
    void applyRendering (const RenderingChoice& choice);
    void watchRendering();
    void askBeforeDrop (const juce::String& message, std::function<void()> onYes);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopEditor)
};

/** Gives the processor its desktop editor (the plug-in's entry points call it). */
void installDesktopEditor (HarvexAudioProcessor& processor);

} // namespace harvex
