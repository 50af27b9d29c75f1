/*
 * Hosts the plug-in's main view in a resizable editor and connects it with commands, screenshots,
 * file drops and the choice between software and OpenGL rendering. The view keeps a logical size
 * of 1000 by 700 and is scaled to the window, whose size is written back to the display state. The
 * constructor brings the view up in software first; a timer then follows the OpenGL probe and the
 * context until one of them succeeds or runs out of time. Dropped files are sorted by kind, and
 * loading waits for the user's answer. Calls meant for the view go through small forwarders that
 * tolerate its absence.
 */
#include "ui/shell/DesktopEditor.h"

#include "core/GlobalFontSizeOffset.h"
#include "core/HarvexAudioProcessor.h"
#include "core/HarvexManager.h"
#include "core/state/BrowserPage.h"
#include "ui/shell/FileDrops.h"
#include "ui/shell/kit/ColourIds.h"

namespace harvex
{

// Turns a stored size into one with the 10:7 shape. A usable width wins and the height follows
// from it: 1200 gives 1200 by 840 whatever the height was. Otherwise a usable height decides, so
// 500 by 840 also gives 1200 by 840, and if neither is in range the result is 1000 by 700.
juce::Point<int> getEditorSizeFor (int w, int h)
{
    if (w >= 840 && w <= 2000)
        return {w, (int) (w / 1.4285714285714286)};

    if (h >= 588 && h <= 1400)
        return {(int) (h / 0.7), h};

    return {1000, 700};
}

// A picture taken at scale s has area times s squared pixels, so the root of maxPixels / area is
// the largest scale that fits. For 1000 by 700 and a limit of 2,800,000 that is 2, which replaces
// a wanted 6. Counting empty sides as 1 avoids a division by zero.
float getCappedSnapshotScale (int width, int height, float wanted, double maxPixels)
{
    const auto area = (double) juce::jmax (1, width) * (double) juce::jmax (1, height);
    const auto largest = std::sqrt (maxPixels / area);
    return (float) juce::jmin ((double) wanted, largest);
}

//==============================================================================
juce::File Screenshot::getFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("HarvexUI");
}

void Screenshot::write (const juce::Image& picture)
{
    const auto folder = getFolder();

    // The folder is not created here: pictures are written only if it already exists on the
    // desktop, and otherwise the call returns silently.
    if (! folder.isDirectory() || ! picture.isValid())
        return;

    const auto file = folder.getChildFile ("HarvexUI-" + juce::String (count) + ".png");
    // A FileOutputStream opened on an existing file continues at its end, so an old picture of the
    // same number has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file, 16384);

    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, out);
}

void Screenshot::capture (juce::Component& component)
{
    // Counting up before writing gives this picture its own file name, because write builds the
    // name from the counter.
    ++count;
    const auto scale = getCappedSnapshotScale (component.getWidth(), component.getHeight(), 6.0f);
    write (component.createComponentSnapshot (component.getLocalBounds(), true, scale));
}

void Screenshot::timerCallback()
{
    juce::Logger::writeToLog ("Screenshot::Screenshot");
    // The timer repeats by nature; stopping it here makes the delayed screenshot happen once per
    // request.
    stopTimer();
    ++count;

    auto& desktop = juce::Desktop::getInstance();
    const auto numModal = juce::ModalComponentManager::getInstance()->getNumModalComponents();

    if (numModal > 0)
    {
        // Takes a picture of each modal component, counting up after each so that the next one
        // does not replace its file. JUCE puts the topmost at index 0, so this runs from the back
        // to the front.
        for (int i = numModal; --i >= 0;)
        {
            if (auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (i))
            {
                const auto scale = getCappedSnapshotScale (modal->getWidth(), modal->getHeight(), 4.0f);
                write (modal->createComponentSnapshot (modal->getLocalBounds(), false, scale));
                ++count;
            }
        }
    }
    else if (desktop.getNumComponents() > 0)
    {
        // With no modal component open, the first desktop window is taken instead, through capture
        // with its higher wanted scale.
        capture (*desktop.getComponent (0));
    }
}

//==============================================================================
DragAndDropMask::DragAndDropMask()
{
    // The mask is one flat colour, so it is kept as an image, and it lets mouse clicks through to
    // what lies below it.
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

void DragAndDropMask::paint (juce::Graphics& g)
{
    g.fillAll (findColour (colourIds::popupBackdrop));
}

//==============================================================================
BaseEditor::BaseEditor (HarvexAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
    , processor (&processorToUse)
    , manager (&processorToUse.getManager())
{
    // Registration must come first, as resetToDefaultMappings collects the default keys from the
    // registered commands. It calls getAllCommands and getCommandInfo while this base is being
    // constructed, so overrides in a derived class are not reached here.
    commandManager.registerAllCommandsForTarget (this);
    commandManager.getKeyMappings()->resetToDefaultMappings();
    shortcutKeys = subscribeKeys (*this, commandManager.getKeyMappings());
}

BaseEditor::~BaseEditor()
{
    // A delayed screenshot may still be waiting when the editor closes.
    screenshot.stopTimer();
}

void BaseEditor::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({screenshotCommand, delayedScreenshotCommand, sustainOnCommand, sustainOffCommand,
                        exportStateCommand, importStateCommand});
}

void BaseEditor::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    struct Row
    {
        const char* name;
        const char* description;
        char key;
    };

    // The row for a command is found at its id minus 1, so the ids have to run from 1 without gaps
    // and in the order of this table. A new command needs a row at the matching place and the
    // range check below widened.
    static const Row rows[] = {{"Screenshot", "Take screenshot of UI", 'f'},
                               {"Open Menu", "Open Menu Voicing Selector", '1'},
                               {"Turn Sustain ON", "", '2'},
                               {"Turn Sustain OFF", "", '3'},
                               {"Export State as XML", "", 's'},
                               {"Load State from XML", "", 'o'}};

    if (id < screenshotCommand || id > importStateCommand)
        return;

    const auto& row = rows[id - 1];
    info.setInfo (row.name, row.description, "Utility", 0);
    // The keys take effect together with Alt, for example Alt+F for the first row.
    info.addDefaultKeypress (row.key, juce::ModifierKeys::altModifier);
}

bool BaseEditor::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case screenshotCommand:
            screenshot.capture (*this);
            return true;
        case delayedScreenshotCommand:
            screenshot.target = this;
            // Asking again within the 4 seconds restarts the wait, so only one picture run
            // follows.
            screenshot.startTimer (4000);
            return true;
        case sustainOnCommand:
            manager->getTransformer().injectSustainOn();
            return true;
        case sustainOffCommand:
            manager->getTransformer().injectSustainOff();
            return true;
        case exportStateCommand:
            manager->exportStateWithChooser();
            return true;
        case importStateCommand:
            manager->importStateWithChooser();
            return true;
        default:
            // Tells the command manager that this target did not handle the command.
            return false;
    }
}

//==============================================================================
namespace
{
    /** The drop's question as the kit's confirmation popup on the main view. */
    class PopupDropConfirmation : public DropConfirmation
    {
    public:
        // Only stores the reference, which is why the editor can create this object in its own
        // initialiser list.
        explicit PopupDropConfirmation (DesktopEditor& e)
            : editor (e)
        {
        }

        void ask (const juce::String& message, std::function<void()> onYes) override
        {
            // If the editor has no main view, confirm shows nothing and onYes is not run.
            editor.confirm (message, std::move (onYes));
        }

    private:
        DesktopEditor& editor;
    };
} // namespace

void DesktopEditor::RenderingWatch::timerCallback()
{
    // Adds up nominal timer intervals, not measured time, so a late tick still counts as one
    // interval.
    waitedMs += getTimerInterval();
    editor.watchRendering();
}

DesktopEditor::DesktopEditor (HarvexAudioProcessor& processorToUse)
    : BaseEditor (processorToUse)
    , dropConfirmation (std::make_unique<PopupDropConfirmation> (*this))
{
    auto& display = manager->getState().displayState;
    // The stored size is corrected before use and written back, so a state of 500 by 500 becomes
    // 1000 by 700. The resized call set off by setSize returns early, since initialised is not yet
    // set; initialise does the layout.
    const auto size = getEditorSizeFor (display.uiWidth.get(), display.uiHeight.get());
    display.uiWidth = size.x;
    display.uiHeight = size.y;
    setSize (size.x, size.y);

    // The view comes up in software at once; OpenGL, when chosen, takes over once it is on screen.
    initialise();

    // Three cases: OpenGL switched off settles on software at once, a probe report that is already
    // there is used at once, and otherwise the watch timer keeps asking for it.
    if (! manager->getSchema().openGLRendering.getValue (*manager))
        applyRendering (chooseRendering (false, {}, false));
    else if (const auto report = OpenGLProbe::getInstance().poll())
        applyRendering (chooseRendering (true, *report, isSoftwareOpenGLAccepted()));
    else
        renderingWatch.startTimer (watchIntervalMs);
}

DesktopEditor::~DesktopEditor()
{
    // Stopped first, so that watchRendering cannot run while the context and the view are being
    // taken down.
    renderingWatch.stopTimer();
    eventNudge.stop();
    // While the editor still has its window, so that the context's native part leaves the window's
    // repaint listeners as it goes.
    openGLContext.detach();
    mainView.reset();
    OpenGLProbe::getInstance().finish();
}

void DesktopEditor::applyRendering (const RenderingChoice& choice)
{
    renderingReason = choice.reason;
    juce::Logger::writeToLog ("DesktopEditor:: rendering " + juce::String (choice.openGL ? "with" : "in software:") +
                              " " + choice.reason);

    // For software there is nothing to set up, as the view already draws that way. An attached
    // context is not detached here; watchRendering does that before it falls back.
    if (! choice.openGL)
        return;

    // JUCE requires the renderer and the multisampling setting to be in place before the context
    // is attached.
    openGLContext.setRenderer (this);
    openGLContext.setMultisamplingEnabled (true);
    openGLContext.attachTo (*this);
    eventNudge.start (*this);
    // Until the context comes up; a hidden editor's waits at a slower pace.
    renderingWatch.waitedMs = 0;
    renderingWatch.startTimer (contextWatchIntervalMs);
}

// Runs on each watch tick, in two phases: until OpenGL is chosen it waits for the probe's report,
// and afterwards for the context to come up. Each phase has its own openGLProbeTimeoutMs, because
// applyRendering sets the waited time back to 0 in between.
void DesktopEditor::watchRendering()
{
    auto& probe = OpenGLProbe::getInstance();

    if (! hasChosenOpenGL())
    {
        if (const auto report = probe.poll())
        {
            renderingWatch.stopTimer();
            applyRendering (chooseRendering (true, *report, isSoftwareOpenGLAccepted()));
        }
        else if (renderingWatch.waitedMs >= openGLProbeTimeoutMs)
        {
            renderingWatch.stopTimer();
            // giveUp has to leave a report behind, since the result of poll is dereferenced below
            // without a check. The same holds for markFailed further down.
            probe.giveUp();
            applyRendering (chooseRendering (true, *probe.poll(), false));
        }

        return;
    }

    // The context counts from the time it is attached to a window.
    if (contextCameUp)
    {
        renderingWatch.stopTimer();
        return;
    }

    if (! openGLContext.isAttached())
    {
        // Time spent unattached does not count, so an editor that stays hidden for long is not
        // taken for a failed context.
        renderingWatch.waitedMs = 0;
        return;
    }

    if (renderingWatch.waitedMs >= openGLProbeTimeoutMs)
    {
        renderingWatch.stopTimer();
        // Detach before clearing the renderer, as JUCE does not allow the renderer to be changed
        // on an attached context. The final repaint draws the whole editor again in software.
        openGLContext.detach();
        openGLContext.setRenderer (nullptr);
        eventNudge.stop();
        probe.markFailed ("the editor's context did not come up in time");
        applyRendering (chooseRendering (true, *probe.poll(), false));
        repaint();
    }
}

void DesktopEditor::initialise()
{
    setRepaintsOnMouseActivity (false);
    // Opaque, so that the host's window does not paint under it (the main view is scaled, and JUCE
    // looks for opaque parts only in views that are not).
    setOpaque (true);

    auto& display = manager->getState().displayState;
    look.get().initialiseColours();
    // Limits the stored offset, so 3 counts as 1. Font settings are applied before the view is
    // built, here and in rebuildUI, so that its constructors already find them.
    setGlobalFontSizeOffset (juce::jlimit (-1.0f, 1.0f, display.userFontSizeDiff.get()));
    look.get().setDefaultFont (display.font.get());

    mainView = std::make_unique<DesktopUI> (*processor, *manager);
    addAndMakeVisible (*mainView);

    // The same limits and shape as in getEditorSizeFor: 840 by 588 and 2000 by 1400 are both 10:7.
    // Change them together, or a stored size could differ from what dragging permits.
    constrainer.setMinimumSize (840, 588);
    constrainer.setMaximumSize (2000, 1400);
    constrainer.setFixedAspectRatio ((double) (1000.0f / 700.0f));
    setConstrainer (&constrainer);
    setResizable (true, true);

    dropFileTypes = {"mid", "wav", "aif", "aiff", "flac", "xml"};
    addChildComponent (dropMask);
    dropMask.setAlwaysOnTop (true);

    // Until this is set, resized and rebuildUI do nothing, so it has to come before the resized
    // call below.
    initialised = true;

    if (processor->getVariant() == PluginVariant::audioEffect)
        manager->addNotification ("HarvexAudio: Ensure the track is armed in order to playback chords.");

    resized();
    repaint();
}

void DesktopEditor::paint (juce::Graphics& g)
{
    // The main view's background covers the editor: only what it leaves is filled here.
    if (mainView != nullptr && mainView->isVisible())
    {
        // getBounds leaves out the component's transform, so it is applied here. Rounding inwards
        // keeps partly covered edge pixels in the fill: a view ending at 840.7 is excluded only
        // down to 840, and the row below is painted black.
        const auto covered = mainView->getBounds().toFloat().transformedBy (mainView->getTransform());
        g.excludeClipRegion (juce::Rectangle<int>::leftTopRightBottom (
            (int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()), (int) std::floor (covered.getRight()),
            (int) std::floor (covered.getBottom())));
    }

    g.fillAll (juce::Colours::black);
}

void DesktopEditor::resized()
{
    if (! initialised)
        return;

    const auto w = getWidth(), h = getHeight();
    // The scale comes from the width alone and relies on the fixed aspect ratio for the height:
    // 1200 by 840 gives 1.2, and 700 times 1.2 is 840.
    const auto scale = (float) w / 1000.0f;
    const auto transform = juce::AffineTransform::scale (scale);
    manager->setUiTransform (transform);

    auto& display = manager->getState().displayState;
    display.uiWidth = w;
    display.uiHeight = h;

    if (mainView != nullptr)
    {
        mainView->setBounds (0, 0, 1000, 700);
        mainView->setTransform (transform);
    }

    // The mask is a direct child without the transform, so it takes the real size and not 1000 by
    // 700.
    dropMask.setBounds (0, 0, w, h);

    // The corner resizer sits above the view.
    if (auto* corner = getChildComponent (0); corner != nullptr && corner != mainView.get())
        corner->toFront (false);
}

void DesktopEditor::rebuildUI()
{
    if (! initialised)
        return;

    auto& display = manager->getState().displayState;
    setGlobalFontSizeOffset (juce::jlimit (-1.0f, 1.0f, display.userFontSizeDiff.get()));
    look.get().setDefaultFont (display.font.get());

    // Replaces the whole view, so pointers into the old one are invalid afterwards. The new view
    // is built first, and the old one is taken out of the editor before the assignment destroys
    // it. The resized call then gives the new view its bounds and scale.
    auto fresh = std::make_unique<DesktopUI> (*processor, *manager);
    removeChildComponent (mainView.get());
    mainView = std::move (fresh);
    addAndMakeVisible (*mainView);
    dropMask.toFront (false);
    resized();
    repaint();
}

void DesktopEditor::rebuildFromState()
{
    auto& display = manager->getState().displayState;
    // If the size is unchanged, JUCE does not call resized from here; rebuildUI does so in either
    // case.
    setSize (display.uiWidth.get(), display.uiHeight.get());
    rebuildUI();
}

//==============================================================================
void DesktopEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    if (! maskDisabled)
    {
        dropMask.setVisible (true);
        dropMask.toFront (false);
    }
}

void DesktopEditor::fileDragExit (const juce::StringArray&)
{
    dropMask.setVisible (false);
}

void DesktopEditor::setMaskDisabled (bool disabled)
{
    maskDisabled = disabled;

    // Also takes down a mask that is already showing, since the flag itself is only looked at when
    // a drag enters.
    if (disabled)
        dropMask.setVisible (false);
}

void DesktopEditor::setDropConfirmation (std::unique_ptr<DropConfirmation> confirmation)
{
    dropConfirmation = std::move (confirmation);
}

void DesktopEditor::askBeforeDrop (const juce::String& message, std::function<void()> onYes)
{
    // Without a confirmation object nothing is asked and onYes is dropped, so no file gets loaded
    // unasked.
    if (dropConfirmation != nullptr)
        dropConfirmation->ask (message, std::move (onYes));
}

void DesktopEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Hidden ahead of the early returns below, so the mask comes down whatever was dropped.
    dropMask.setVisible (false);

    const auto action = planFileDrop (files, dropFileTypes);

    if (action.kind == FileDropKind::unsupported)
    {
        manager->addNotification (fileDropUnsupportedMessage());
        return;
    }

    if (action.kind == FileDropKind::several)
    {
        // Several files only bring up the question; a yes has nothing to do.
        askBeforeDrop (action.question, [] {});
        return;
    }

    // The answer may come long after this function has returned. The loaders therefore hold copies
    // of the path and pointers to the manager or processor, and do not depend on this editor still
    // existing.
    auto* hub = manager;
    auto* owner = processor;
    const auto path = action.path;
    std::function<void()> load;

    if (action.kind == FileDropKind::midi)
        load = [hub, path] { importMidiFile (*hub, juce::File (path)); };
    else if (action.kind == FileDropKind::audio)
        load = [hub, path] { hub->getAudioAnalyser().requestFileAnalysis (path); };
    else
        load = [owner, path] { loadDroppedStateFile (*owner, juce::File (path)); };

    // A kind without a branch above ends up in the state file loader, so a new FileDropKind needs
    // its own.
    askBeforeDrop (action.question, std::move (load));

    // The detection results are in view while the user answers.
    if (action.kind == FileDropKind::midi || action.kind == FileDropKind::audio)
    {
        manager->getState().browserState.chordSetUUID = juce::Uuid::null();
        manager->setBrowserTab (BrowserPage::detect);
    }
}

//==============================================================================
bool DesktopEditor::showPopup (std::unique_ptr<juce::Component>& popup, PopupPlacement placement)
{
    if (mainView == nullptr)
        return false;

    mainView->showPopup (std::move (popup), placement);
    return true;
}

void DesktopEditor::closePopup()
{
    if (mainView != nullptr)
        mainView->closePopup();
}

bool DesktopEditor::confirm (const juce::String& message, std::function<void()> onYes)
{
    // False means that the question was not shown, in which case onYes will not run.
    if (mainView == nullptr)
        return false;

    mainView->showPopup (std::make_unique<ConfirmPopup> (message, std::move (onYes), std::function<void()>()),
                         PopupPlacement::wholeView);
    return true;
}

bool DesktopEditor::canShowNotifications()
{
    // Notifications are held back while the guide is visible; a guide that does not exist does not
    // block them.
    return mainView != nullptr && (mainView->getGuide() == nullptr || ! mainView->getGuide()->isVisible());
}

void DesktopEditor::updateNotifications()
{
    if (mainView != nullptr)
        mainView->updateNotifications();
}

bool DesktopEditor::setChordEditorOpen (bool open)
{
    if (mainView == nullptr)
        return false;

    mainView->setChordEditorOpen (open);
    return true;
}

void DesktopEditor::toggleModulationExplorer (bool forceOpen)
{
    if (mainView != nullptr)
        mainView->toggleModulationExplorer (forceOpen);
}

void DesktopEditor::closeOpenModes()
{
    if (mainView != nullptr)
        mainView->closeOpenModes();
}

void DesktopEditor::toggleSideMenu()
{
    // Toggles from what the view is showing at the moment, so no second flag has to be kept in
    // step here.
    if (mainView != nullptr)
        mainView->setSideMenuOpen (! mainView->isSideMenuShowing());
}

void DesktopEditor::toggleMatrixPanel()
{
    if (mainView != nullptr)
        mainView->toggleMatrixPanel();
}

void DesktopEditor::toggleChordPads()
{
    if (mainView != nullptr)
        mainView->toggleChordPads();
}

//==============================================================================
void installDesktopEditor (HarvexAudioProcessor& processor)
{
    // Each call makes a new editor, and the raw pointer passes ownership to the caller. The lambda
    // captures nothing and uses the processor it is handed.
    processor.setEditorFactory ([] (HarvexAudioProcessor& p) -> juce::AudioProcessorEditor*
                                { return new DesktopEditor (p); });
}

} // namespace harvex
