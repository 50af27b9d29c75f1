/*
 * Builds and runs the plug-in's main view: a fixed stack of header, keyboard, browser, result list
 * and builder, with overlays, one popup and a column of toasts on top. The manager's state flags
 * say which modes are open; the methods here change a flag and its component together, and those
 * that alter the layout end in resized(), which places the parts from the same flags. Delayed work
 * goes through timers known by an id, which meet in viewTimerCallback. Panels are held by a base
 * type, so code that needs a panel's own members casts back first and does nothing when the cast
 * gives null.
 */
#include "ui/shell/DesktopUI.h"

#include "core/HarvexAudioProcessor.h"
#include "core/HarvexManager.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/browser/ResultList.h"
#include "ui/builder/MidiDragButton.h"
#include "ui/builder/MultiSelectToolbar.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/builder/QuickNavigation.h"
#include "ui/builder/VoicingEditor.h"
#include "ui/explorer/KeyboardPanel.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/ScaleExplorer.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/Guide.h"
#include "ui/shell/Header.h"
#include "ui/shell/MidiDragOut.h"
#include "ui/shell/SyncPopup.h"

namespace harvex
{

namespace
{
    constexpr int overlayAnimationMs = 120, popupFadeMs = 200;
    // The bottom edge, 169 + 405 = 574, is where resized() ends the result list at full size. The
    // top edge lies 2 pixels above the keyboard panel's end at 171, so an overlay covers browser
    // and results but leaves the keyboard playable.
    const juce::Rectangle<int> overlayBounds{0, 169, 1000, 405};

    /** Every descendant of that class, depth first. */
    template <class Type>
    void collectDescendants (juce::Component& parent, std::vector<Type*>& found)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* match = dynamic_cast<Type*> (child))
                found.push_back (match);

            // The search goes on inside a match too, so nested components of the class are found
            // as well, each parent before its children.
            collectDescendants (*child, found);
        }
    }

    // The pointers are not owned and hold only while the component tree stays as it is, so use the
    // result at once and do not store it.
    template <class Type>
    std::vector<Type*> findDescendants (juce::Component& parent)
    {
        std::vector<Type*> found;
        collectDescendants (parent, found);
        return found;
    }

    // Call this while the component still has its parent: the animator puts a picture of it into
    // that parent and hides the component itself. Target bounds and alpha equal the present ones,
    // so the picture neither moves nor fades; it stands still for the given time and then
    // vanishes.
    void animateAway (juce::Component& c, int ms)
    {
        // The snapshot stays for the animation, so the component itself may go at once.
        juce::Desktop::getInstance().getAnimator().animateComponent (&c, c.getBounds(), c.getAlpha(), ms, true, 1.0,
                                                                     1.0);
    }
} // namespace

//==============================================================================
struct BaseUI::IdTimer : public ViewTimer
{
    // Passes its tick on with the id, so that one virtual callback can serve several timers. The
    // owner holds it in its timer map, which keeps the reference valid.
    IdTimer (BaseUI& ownerToUse, int idToUse)
        : owner (ownerToUse)
        , id (idToUse)
    {
    }

    void timerCallback() override { owner.viewTimerCallback (id); }

    BaseUI& owner;
    const int id;
};

BaseUI::BaseUI (HarvexAudioProcessor& processorToUse, HarvexManager& managerToUse)
    : background (managerToUse)
    , sideMenu (managerToUse)
    , processor (&processorToUse)
    , manager (&managerToUse)
{
    addAndMakeVisible (background);
    // Added hidden, since it shows only once opened. It has to stay on top because the derived
    // view adds its panels later, and they would otherwise lie over it.
    addChildComponent (sideMenu);
    sideMenu.setAlwaysOnTop (true);
}

BaseUI::~BaseUI()
{
    // The timers go first: the derived view is already destroyed at this point, so a late tick
    // would reach an object without its panels.
    timers.clear();

    // A multi-selection sequence plays only while its view exists.
    auto& playback = manager->getPlaybackEngine();
    if (playback.isPlaying() && playback.getPlaybackSource() == PlaybackSource::multi)
        playback.stop (PlaybackStopRequest::all, false);
}

void BaseUI::startViewTimer (int id, int intervalMs)
{
    // The first use of an id leaves an empty entry here, which is filled below. Later calls reuse
    // that timer and merely give it the new interval, which is how the toast timer switches
    // between its two phases.
    auto& timer = timers[id];

    if (timer == nullptr)
        timer = std::make_unique<IdTimer> (*this, id);

    timer->startTimer (intervalMs);
}

// The timer is stopped but stays in the map. That lets viewTimerCallback stop a timer from within
// that timer's own tick without deleting the object whose method is still running.
void BaseUI::stopViewTimer (int id)
{
    if (auto it = timers.find (id); it != timers.end())
        it->second->stopTimer();
}

bool BaseUI::isViewTimerRunning (int id) const
{
    auto it = timers.find (id);
    return it != timers.end() && it->second->isTimerRunning();
}

// An id that was never started gives 0. The toast timer's callback reads its current phase from
// this value.
int BaseUI::getViewTimerInterval (int id) const
{
    auto it = timers.find (id);
    return it != timers.end() ? it->second->getTimerInterval() : 0;
}

//==============================================================================
DesktopUI::DesktopUI (HarvexAudioProcessor& processorToUse, HarvexManager& managerToUse)
    : BaseUI (processorToUse, managerToUse)
{
    setRepaintsOnMouseActivity (false);
    setWantsKeyboardFocus (true);

    header = std::make_unique<Header> (managerToUse);
    auto keys = std::make_unique<KeyboardPanel> (processorToUse.getKeyboardState(), managerToUse);
    // The navigation is set while the pointer still has the panel's own type; after the move
    // below, reaching it takes a cast.
    keys->setQuickNavigation (std::make_unique<QuickNavigationComponent> (managerToUse));
    keyboardPanel = std::move (keys);
    browser = std::make_unique<GrandBrowser> (&managerToUse);
    // The list receives a maker for its scale explorer instead of a finished one. The maker
    // returns null when the hub has no view models, so its caller has to cope with that.
    resultList = std::make_unique<ResultList> (
        &managerToUse,
        [this] (HarvexManager* hub) -> std::unique_ptr<juce::Component>
        {
            auto* models = BrowserViewModels::of (*hub);
            if (models == nullptr)
                return nullptr;
            auto explorer = std::make_unique<ScaleExplorer> (*hub, models->getScaleExplorerModel());
            // Opening is forced because a plain toggle would close the modulation explorer if it
            // were already open.
            explorer->onOpenModulation = [this] { toggleModulationExplorer (true); };
            return explorer;
        });
    builder = std::make_unique<ProgressionBuilder2> (managerToUse);
    guide = std::make_unique<Guide> (managerToUse);
    multiSelectToolbar = std::make_unique<MultiSelectToolbar> (managerToUse);

    for (auto* c : {header.get(), keyboardPanel.get(), browser.get(), resultList.get(), builder.get()})
        addAndMakeVisible (c);

    addChildComponent (multiSelectToolbar.get());

    // The guide shows itself while the "guide" setting is on, over everything else.
    addChildComponent (guide.get());
    guide->toFront (false);

    auto& state = managerToUse.getState();

    // The state belongs to the manager and can already carry open flags when a view is built. Each
    // such mode is opened again by a timer that viewTimerCallback stops on its first tick, so the
    // opening runs after this constructor has returned.
    if (state.displayState.isEditingChord.get())
        startViewTimer (chordEditorTimer, 90);

    if (state.modulationState.isModulationOpen.get())
        startViewTimer (modulationTimer, 60);

    if (state.displayState.isSideMenuOpen.get())
        startViewTimer (sideMenuTimer, 100);
}

DesktopUI::~DesktopUI()
{
    // The explicit order holds whatever the order of declaration. Popup and overlays go before the
    // panels they refer to: the modulation explorer's callback, for one, reaches into the result
    // list. The open flags in the state are not cleared here, so the next view can bring the same
    // modes back.
    popup.reset();
    modulationExplorer.reset();
    chordEditor.reset();
    guide.reset();
    multiSelectToolbar.reset();
    builder.reset();
    resultList.reset();
    browser.reset();
    keyboardPanel.reset();
    header.reset();
    toasts.clear();
}

// The side menu is left out because layoutToasts takes it as a separate argument with its own
// offset.
bool DesktopUI::isPanelOpen() const
{
    auto& state = manager->getState();
    return state.progressionState.isMatrixOpen.get() || state.progressionState.isPadOpen.get() ||
           state.modulationState.isModulationOpen.get() || state.displayState.isEditingChord.get();
}

std::vector<juce::Rectangle<int>> DesktopUI::layoutToasts (int width, int height, int count, bool panelOpen,
                                                           bool sideMenuOpen)
{
    std::vector<juce::Rectangle<int>> bounds;
    // For a 1000 x 700 view with nothing open, the first toast gets y = 700 - 130 - 5 - 40 = 525
    // and the second 525 - 5 - 40 = 480, so the list grows upwards from the oldest. The 9 pixels
    // taken off the width stay free at the right edge.
    const auto c = juce::jmin (width, toastColumnWidth);
    auto x = width - c;
    const auto w = c - juce::jmin (c, 9);

    // The side menu's offset wins over the panel's when both are open; the two are not added. The
    // upward shift further down depends on the panel alone.
    if (sideMenuOpen)
        x -= 281;
    else if (panelOpen)
        x -= 48;

    auto t = height - juce::jmin (height, 130);

    for (int i = 0; i < count; ++i)
    {
        // The clamps keep t from going below 0: when the room is used up, further toasts get
        // height 0 but still an entry, so the result has exactly count rectangles.
        t -= juce::jmin (t, 5);
        const auto h = juce::jmin (t, 40);
        auto y = t - h;
        t -= h;

        // This shift comes after the clamping and does not change t, so y can turn negative: at
        // height 700 the first toast moves from 525 to 125, and a fourth from 390 to -10.
        if (panelOpen)
            y -= 400;

        bounds.emplace_back (x, y, w, h);
    }

    return bounds;
}

void DesktopUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    background.setBounds (0, 0, w, h);

    auto area = getLocalBounds();
    const auto cut = [&area] (int gap, int height)
    {
        area.removeFromTop (juce::jmin (gap, area.getHeight()));
        return area.removeFromTop (juce::jmin (height, area.getHeight()));
    };

    // With enough height the spans are 5 to 50 for the header, 61 to 171 for the keyboard, 178 to
    // 279 for the browser and 280 to 574 for the results. The cuts depend on each other in this
    // order, so a changed gap or height moves everything below it, and overlayBounds has to follow
    // by hand.
    header->setBounds (cut (5, 45));
    keyboardPanel->setBounds (cut (11, 110));
    browser->setBounds (cut (7, 101));
    resultList->setBounds (cut (1, 294));

    auto& state = manager->getState();
    const auto builderOpen = state.progressionState.isMatrixOpen.get() || state.progressionState.isPadOpen.get();
    // A sliding builder keeps its bounds; the animator places it at the end.
    if (! juce::Desktop::getInstance().getAnimator().isAnimating (builder.get()))
        builder->setBounds (builderOpen ? ProgressionBuilder2::getOpenBounds()
                                        : ProgressionBuilder2::getClosedBounds());
    guide->setBounds (0, 0, w, h);

    // Overlays that are animating keep their bounds; the animator places them at the end.
    for (auto* overlay : {chordEditor.get(), modulationExplorer.get()})
        if (overlay != nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating (overlay))
            overlay->setBounds (overlayBounds);

    // A popup that showPopup has placed keeps its bounds through later layouts; one that still has
    // no size is given the whole view.
    if (popup != nullptr && ! juce::Desktop::getInstance().getAnimator().isAnimating (popup.get()))
        if (popup->getBounds().isEmpty())
            popup->setBounds (0, 0, w, h);

    // There is one rectangle for each toast, in the same order, so the index below stays in range.
    // The oldest toast is at the front and sits lowest.
    const auto stack = layoutToasts (w, h, (int) toasts.size(), isPanelOpen(), state.displayState.isSideMenuOpen.get());

    for (size_t i = 0; i < toasts.size(); ++i)
        toasts[i]->setBounds (stack[i]);
}

// Returns true for the keys it uses, even when there was nothing to do, and false for the rest, so
// that JUCE offers those to the parent. Delete and Backspace count only without Shift, Ctrl or
// Alt; the other shortcuts need Ctrl.
bool DesktopUI::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && ! mods.isShiftDown() &&
        ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        // The selected chord tiles go, unless a chord is being edited; the key is used either way.
        if (! manager->getState().displayState.isEditingChord.get())
        {
            const auto tiles = LassoableSelection::of (*manager).getSelectedChordItems();
            if (! tiles.empty())
                tiles.front()->removeSelection (true);
        }

        return true;
    }

    // Ctrl counts when either the live modifier state or the event itself reports it.
    if (! juce::ModifierKeys::currentModifiers.isCtrlDown() && ! mods.isCtrlDown())
        return false;

    // With Ctrl held X11 gives a letter's text as a control character (Ctrl+Z is 0x1a): the key
    // code names the key then.
    const auto text = key.getTextCharacter();
    // A text of 0x1a is below 0x20, so the key code is taken instead; a normal 'z' keeps its text.
    // Both end as 'Z' after the upper-casing, so the tests below need the capital only.
    const auto character =
        juce::CharacterFunctions::toUpperCase (text >= 0x20 ? text : (juce::juce_wchar) code);

    if (character == '0')
    {
        manager->toggleSideMenu();
        return true;
    }

    if (character >= '1' && character <= '5')
    {
        if (auto* panel = dynamic_cast<KeyboardPanel*> (keyboardPanel.get()))
        {
            if (auto* navigation = dynamic_cast<QuickNavigationComponent*> (panel->getQuickNavigation()))
            {
                // The order of this array fixes the shortcuts: '3' - '1' = 2 picks chordButton.
                // The range test above must match its length. triggerClick posts the click, so the
                // button's handler runs after this method has returned.
                juce::Button* const buttons[] = {&navigation->mainButton, &navigation->editButton,
                                                 &navigation->chordButton, &navigation->padButton,
                                                 &navigation->modButton};
                buttons[character - '1']->triggerClick();
            }
        }

        return true;
    }

    if (character == 'Z')
    {
        auto& undo = manager->getProgressionModel().getUndoManager();

        // Shift turns undo into redo. With an empty history the key is still reported as used and
        // goes no further.
        if (mods.isShiftDown())
        {
            if (undo.canRedo())
                undo.redo();
        }
        else if (undo.canUndo())
        {
            undo.undo();
        }

        return true;
    }

    return false;
}

//==============================================================================
void DesktopUI::viewTimerCallback (int id)
{
    auto& state = manager->getState();

    if (id == toastTimer)
    {
        // The interval doubles as the phase. updateNotifications starts with toastDisplayMs, whose
        // tick removes the oldest toast; if more are pending, the next tick comes after
        // toastFadeMs and slides the rest down, and then the display time runs again. The two
        // constants must therefore differ.
        const auto interval = getViewTimerInterval (toastTimer);

        if (interval == toastFadeMs)
        {
            // The 45 pixels are one toast's height of 40 plus the gap of 5 from layoutToasts, so
            // each toast lands in the slot below. Change them together.
            for (auto& toast : toasts)
                juce::Desktop::getInstance().getAnimator().animateComponent (
                    toast.get(), toast->getBounds().translated (0, 45), 1.0f, toastSlideMs, true, 4.0, 1.0);
        }
        else
        {
            dismissOldestToast();
        }

        // The manager's pending list decides whether the cycle goes on, not the toasts on show.
        if (manager->getPendingNotifications().empty())
            stopViewTimer (toastTimer);
        else
            startViewTimer (toastTimer, interval == toastFadeMs ? toastDisplayMs : toastFadeMs);
    }
    else if (id == chordEditorTimer)
    {
        stopViewTimer (chordEditorTimer);
        // The flag comes from the state and no editor exists yet. setChordEditorOpen builds one
        // only while the flag is false, so it is cleared first and set again there.
        state.displayState.isEditingChord = false;
        setChordEditorOpen (true);
    }
    else if (id == modulationTimer)
    {
        stopViewTimer (modulationTimer);
        // The open flag is already set here, so without forcing the call would take the closing
        // branch.
        toggleModulationExplorer (true);
    }
    else if (id == sideMenuTimer)
    {
        stopViewTimer (sideMenuTimer);
        sideMenu.setAlwaysOnTop (true);
        sideMenu.setOpen (true);
    }
}

void DesktopUI::dismissOldestToast()
{
    // While the toast is not on screen, as in a hidden or minimised window, nothing is dropped:
    // the notification stays pending and the timer tries again later.
    if (toasts.empty() || ! toasts.front()->isShowing())
        return;

    // The toast leaves the list but lives until this method ends, because animateAway needs it
    // whole and still attached to its parent. The manager's oldest entry is removed along with it.
    auto oldest = std::move (toasts.front());
    toasts.erase (toasts.begin());
    animateAway (*oldest, toastFadeMs);
    removeChildComponent (oldest.get());
    manager->removeOldestNotification();
}

// Builds the toasts anew from the manager's pending list instead of comparing old and new, so the
// manager stays the one source of what is shown.
void DesktopUI::updateNotifications()
{
    for (auto& toast : toasts)
        removeChildComponent (toast.get());

    toasts.clear();

    for (const auto& entry : manager->getPendingNotifications())
    {
        auto toast = std::make_unique<Notification> (manager, entry.text, entry.id);
        toast->onClose = [this] (Notification& closed)
        {
            for (auto it = toasts.begin(); it != toasts.end(); ++it)
            {
                if (it->get() == &closed)
                {
                    removeChildComponent (it->get());
                    toasts.erase (it);
                    break;
                }
            }
        };
        addAndMakeVisible (toast.get());
        toasts.push_back (std::move (toast));
        // Each start sets the full display time again, so a new notification also prolongs the
        // stay of the oldest one. With nothing pending, no timer is started here.
        startViewTimer (toastTimer, toastDisplayMs);
    }

    resized();
}

//==============================================================================
bool DesktopUI::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                      juce::StringArray&, bool&)
{
    // The result is false on every path, which keeps JUCE from starting a file drag of its own;
    // the arguments for files and moving stay untouched. The drag is begun by outsideDrag from a
    // later message instead.
    juce::StringArray files;
    bool canMoveFiles = false;

    if (! prepareDragOutFiles (details, files, canMoveFiles))
        return false;

    // View and source may both be deleted before the message runs. Without the view nothing
    // happens; a vanished source is passed on as null.
    juce::Component::SafePointer<DesktopUI> self (this);
    juce::Component::SafePointer<juce::Component> source (details.sourceComponent.get());
    juce::MessageManager::callAsync (
        [self, source, files, canMoveFiles]
        {
            if (self != nullptr)
                self->outsideDrag (files, canMoveFiles, source.getComponent());
        });
    return false;
}

bool DesktopUI::prepareDragOutFiles (const juce::DragAndDropTarget::SourceDetails& details, juce::StringArray& files,
                                     bool& canMoveFiles)
{
    const auto material =
        gatherDragOutMaterial (*manager, details.description.toString(), details.sourceComponent.get());

    // A drag without notes ends quietly, with neither a file nor a message.
    if (material.notes.getNumEvents() == 0)
        return false;

    auto& state = manager->getState();

    // These notices only inform the user that a global setting is on; the export goes on
    // regardless.
    if (state.mappingState.isMapped.get())
        manager->addNotification ("Bind is active");

    if (state.expressionState.isExpressionOn.get())
        manager->addNotification ("Global 'Expression' is activated");

    juce::File written;
    const auto result =
        writeDragOutFile (material, state.triggerState.exportMIDIChordMarkers.get(), getDragOutFolder(), written);

    if (result.failed())
    {
        juce::Logger::writeToLog ("DesktopUI:: [WARN] " + result.getErrorMessage());
        manager->addNotification ("The MIDI file could not be written");
        return false;
    }

    files.add (written.getFullPathName());
    // The receiver may only copy, so the written file stays in the drag-out folder.
    canMoveFiles = false;
    return true;
}

//==============================================================================
void DesktopUI::toggleMatrixPanel()
{
    if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
        b->toggleMatrixPanel (false);
}

void DesktopUI::toggleChordPads()
{
    if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
        b->togglePadPanel (false);
}

void DesktopUI::closeBuilderModes()
{
    auto& state = manager->getState().progressionState;

    if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
    {
        // The builder offers only toggles, so each one is called just when its panel is open; on a
        // closed panel it would open it.
        if (state.isMatrixOpen.get())
            b->toggleMatrixPanel (false);

        if (state.isPadOpen.get())
            b->togglePadPanel (false);
    }

    // Both flags end up false in any case, even when there is no builder to toggle.
    state.isMatrixOpen = false;
    state.isPadOpen = false;
}

// Covers the matrix, the pads and the modulation explorer, but does not close the chord editor or
// a popup. The final layout also returns the toasts to their lower place.
void DesktopUI::closeOpenModes()
{
    closeBuilderModes();
    if (manager->getState().modulationState.isModulationOpen.get())
        toggleModulationExplorer (false);

    resized();
}

void DesktopUI::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    const auto description = details.description.toString();

    if (description == "ChordItem" || description == "ChordItemMulti")
        if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
            b->setChordDragActive (true);

    if (description == "PTab" || description == "PTabBasic")
        if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
            b->setTabDragActive (true);
}

// Clears both drag modes whatever was dragged. If the source was deleted during the drag, both
// casts below give null and no tile is touched.
void DesktopUI::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
    {
        if (b->chordDragActive)
            b->setChordDragActive (false);

        b->setTabDragActive (false);
    }

    // A drag that ended anywhere leaves no replace or swap mark behind.
    if (auto* tile = dynamic_cast<ChordItem*> (details.sourceComponent.get()))
        tile->setDragOverState (0);
    else if (dynamic_cast<ChordItemMulti*> (details.sourceComponent.get()) != nullptr)
        for (auto* selected : LassoableSelection::of (*manager).getSelectedChordItems())
            selected->setDragOverState (0);
}

//==============================================================================
void DesktopUI::toggleModulationExplorer (bool forceOpen)
{
    // Closes only when the mode is open and opening is not forced; every other combination opens.
    if (manager->getState().modulationState.isModulationOpen.get() && ! forceOpen)
    {
        if (modulationExplorer != nullptr)
        {
            animateAway (*modulationExplorer, overlayAnimationMs);
            removeChildComponent (modulationExplorer.get());
            modulationExplorer.reset();
        }

        // The manager is told even when there is no component, which is the case in a new view
        // whose modulationTimer has not fired yet.
        manager->leaveModulationExplorer();
        resized();
        return;
    }

    // The explorer covers the builder: its pads and matrix close first.
    closeBuilderModes();
    manager->enterModulationExplorer();

    auto explorer = std::make_unique<ModulationExplorer> (*manager);
    // The close button goes with the explorer, so the explorer closes after its click returns.
    explorer->closeButton.onClick = [safe = juce::Component::SafePointer<DesktopUI> (this)]
    {
        juce::MessageManager::callAsync (
            [safe]
            {
                // The flag is tested again because the call arrives late: if a second click were
                // queued after the first had closed the explorer, the toggle would open it anew.
                if (safe != nullptr && safe->manager->getState().modulationState.isModulationOpen.get())
                    safe->toggleModulationExplorer (false);
            });
    };
    // A scale the user picks there is the one to keep: the list stops pulling it back to the target.
    explorer->onScaleChosen = [this]
    {
        if (auto* list = dynamic_cast<ResultList*> (resultList.get()))
            list->followTarget = false;
    };
    // On a forced open with an explorer already there, this assignment deletes the old one, and
    // its destructor takes it out of the view.
    modulationExplorer = std::move (explorer);
    addChildComponent (modulationExplorer.get());
    modulationExplorer->setBounds (overlayBounds);
    modulationExplorer->toFront (false);
    // Transparent before it is shown, so it does not flash up at full strength. Start and target
    // bounds are equal, which makes the animation a plain fade-in.
    modulationExplorer->setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().animateComponent (modulationExplorer.get(), overlayBounds, 1.0f,
                                                                 overlayAnimationMs, false, 1.0, 1.0);
    modulationExplorer->setVisible (true);
    resized();
}

// Opening while already editing keeps the present editor and its content; closing while not
// editing only lays out the tiles and the view again.
void DesktopUI::setChordEditorOpen (bool open)
{
    auto& state = manager->getState();

    if (open)
    {
        // Read before closeBuilderModes, which sets the flag to false.
        const auto padsWereOpen = state.progressionState.isPadOpen.get();
        closeBuilderModes();

        // Closing the pads selects the bound row's pattern; the pattern being edited is the one to show.
        if (padsWereOpen)
            selectEditedPattern();

        if (! state.displayState.isEditingChord.get())
        {
            state.displayState.isEditingChord = true;
            setInstrumentsMidiChannel();
            auto editor = std::make_unique<VoicingEditor> (processor->getKeyboardState(), *manager);
            auto* voicingEditor = editor.get();
            chordEditor = std::move (editor);
            addChildComponent (chordEditor.get());
            chordEditor->setBounds (overlayBounds);
            chordEditor->toFront (false);
            chordEditor->setAlpha (0.0f);
            juce::Desktop::getInstance().getAnimator().animateComponent (chordEditor.get(), overlayBounds, 1.0f,
                                                                         overlayAnimationMs, false, 1.0, 1.0);
            chordEditor->setVisible (true);

            // The instruments' chord-edit clicks refresh the editor.
            if (auto* panel = dynamic_cast<KeyboardPanel*> (keyboardPanel.get()))
            {
                // The callbacks hold a bare pointer to the editor, so they must not outlive it;
                // the closing branch resets them. The asynchronous update lets several key changes
                // in a row end in one refresh.
                const auto refresh = [voicingEditor] { voicingEditor->triggerAsyncUpdate(); };
                panel->carbonKeyboard.keyboard.onEditorKeysChanged = refresh;
                panel->fretboard.onEditorKeysChanged = refresh;

                if (state.displayState.instrumentDisplayName.get() == "fretboard")
                    panel->fretboard.grabKeyboardFocus();
                else
                    panel->carbonKeyboard.keyboard.grabKeyboardFocus();
            }

            voicingEditor->loadEditedSlot();
        }

        manager->getAnalyser().stopDetection();
        manager->getAnalyser().updateMidiLabels();
        // This step and the next have their counterparts in the closing branch,
        // restorePreviousMapping and restoreScaleLock. Keep the pairs together when changing
        // either side.
        manager->getMappingController().pushMappingHistory (true);
        manager->suspendScaleLock();

        if (state.voicingState.isVoicingPreviewOn.get())
            manager->addNotification ("Global 'Voice Grouping' is activated");

        if (state.expressionState.isExpressionOn.get())
            manager->addNotification ("Global 'Expression' is activated");
    }
    else if (state.displayState.isEditingChord.get())
    {
        if (auto* panel = dynamic_cast<KeyboardPanel*> (keyboardPanel.get()))
        {
            // Cleared before the editor is deleted below, as both callbacks point at it.
            panel->carbonKeyboard.keyboard.onEditorKeysChanged = nullptr;
            panel->fretboard.onEditorKeysChanged = nullptr;
        }

        if (chordEditor != nullptr)
        {
            animateAway (*chordEditor, overlayAnimationMs);
            removeChildComponent (chordEditor.get());
            chordEditor.reset();
        }

        setInstrumentsMidiChannel();
        manager->getKeyState().setAllKeys (7, false, true);
        state.displayState.isEditingChord = false;
        manager->getProgressionModel().isEditingIndex = -1;
        manager->getMappingController().restorePreviousMapping();
        manager->restoreScaleLock();
    }

    // The slots' "Edit" corners follow the editor. The tiles are laid out again, not rebuilt: the
    // tile whose click opened the editor is still handling it.
    if (auto* b = dynamic_cast<ProgressionBuilder2*> (builder.get()))
        for (const auto& holder : b->getMatrixList().getHolders())
            if (auto* tile = holder->getTile())
                tile->resized();

    resized();
}

void DesktopUI::selectEditedPattern()
{
    auto& progression = manager->getProgressionModel();
    // Loaded once, so that the checks and the selection below work with the same value even if
    // another thread changes it.
    const auto tab = progression.isEditingTabNum.load();

    // An editor opened on no slot (from a browser tile) leaves the selection alone.
    if (tab >= 0 && progression.validAccessTabIdx (tab) && tab != progression.selectedTabNum.load())
        progression.selectTab (tab);
}

void DesktopUI::setInstrumentsMidiChannel()
{
    if (auto* panel = dynamic_cast<KeyboardPanel*> (keyboardPanel.get()))
    {
        // A stored channel outside the MIDI range is pulled to its nearest end, so 0 becomes 1 and
        // 20 becomes 16.
        const auto channel = juce::jlimit (1, 16, manager->getState().triggerState.outputMIDIChannel.get());
        panel->carbonKeyboard.keyboard.setMidiChannel (channel);
        panel->fretboard.midiChannel = channel;
    }
}

//==============================================================================
void DesktopUI::showPopup (std::unique_ptr<juce::Component> newPopup, PopupPlacement placement)
{
    // A null popup is ignored and leaves the one on show in place. Otherwise this view takes
    // ownership, and a previous popup is deleted at once, without a fade.
    if (newPopup == nullptr)
        return;

    if (auto* harvexPopup = dynamic_cast<HarvexPopup*> (newPopup.get()))
        harvexPopup->backgroundImage = manager->themeImage;

    if (popup != nullptr && popup != newPopup)
    {
        removeChildComponent (popup.get());
        popup.reset();
    }

    popup = std::move (newPopup);
    addAndMakeVisible (popup.get());
    popup->toFront (false);
    // The popup is visible already but fully transparent, so the bounds can still be set below
    // without a jump on screen.
    popup->setAlpha (0.0f);

    switch (placement)
    {
        case PopupPlacement::wholeView:
            popup->setBounds (getLocalBounds());
            break;
        case PopupPlacement::belowHeader:
            // Runs from 47 to 577, which overlaps the header's end at 50 by 3 pixels and reaches 3
            // pixels past the results' end at 574.
            popup->setBounds (0, 47, 1000, 530);
            break;
        case PopupPlacement::belowKeyboard:
            popup->setBounds (overlayBounds);
            break;
        case PopupPlacement::ownBounds:
            break;
    }

    juce::Desktop::getInstance().getAnimator().fadeIn (popup.get(), popupFadeMs);
}

void DesktopUI::showGuide (const juce::String& guideName)
{
    if (auto* g = dynamic_cast<Guide*> (guide.get()))
        g->show (guideName);
}

void DesktopUI::closePopup()
{
    if (popup == nullptr)
        return;

    // The fade runs on a picture of the popup, which is why the popup can be deleted straight
    // afterwards. Off screen there is nothing to fade, so the step is skipped.
    if (popup->isShowing())
        juce::Desktop::getInstance().getAnimator().animateComponent (popup.get(), popup->getBounds(), 0.0f, popupFadeMs,
                                                                     true, 1.0, 1.0);

    // Its buttons' handlers bail out once the popup is gone, so it may go while one asks.
    auto closing = std::move (popup);
    // The member is already null, so a nested closePopup call returns at once. The component is
    // deleted when the local pointer goes out of scope.
    closing->setVisible (false);
    removeChildComponent (closing.get());
}

juce::Component* DesktopUI::getMultiSelectToolbar() const
{
    return multiSelectToolbar.get();
}

//==============================================================================
void DesktopUI::toggleHelpPage()
{
    // An About box showing its help page is closed, one on another page is switched to help, and
    // in any other case a new box is opened. The cast also covers an empty popup, giving null.
    auto* about = dynamic_cast<AboutPopup*> (popup.get());

    if (about != nullptr && about->selectedPage == about->helpPage.pageIndex)
    {
        closePopup();
        return;
    }

    if (about == nullptr)
    {
        // Another popup on show gives way to the About box.
        auto fresh = std::make_unique<AboutPopup> (*manager);
        // The bare pointer is taken before ownership moves to showPopup and stays valid after it,
        // because the view keeps the box as its popup.
        about = fresh.get();
        showPopup (std::move (fresh), PopupPlacement::wholeView);
    }

    about->selectedPage = about->helpPage.pageIndex;
    about->showSelectedPage();
}

void DesktopUI::showSyncPopup()
{
    showPopup (std::make_unique<SyncPopup> (*manager), PopupPlacement::wholeView);
}

void DesktopUI::sideMenuShownOrHidden (bool showing)
{
    // When the menu closes, the focus goes to the list or to this view. Keys that the list leaves
    // unused travel up to the view, so the shortcuts in keyPressed keep working.
    if (! showing)
    {
        if (resultList != nullptr && resultList->isVisible())
            resultList->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }

    for (auto* actionBar : findDescendants<ActionBar> (*this))
        actionBar->resized();
}

void DesktopUI::setTooltipsShown (bool shown)
{
    // Reaches only the action bars that exist at this moment; one created later is not covered by
    // this call.
    for (auto* actionBar : findDescendants<ActionBar> (*this))
    {
        if (shown)
            actionBar->createTooltipWindow();
        else
            actionBar->deleteTooltipWindow();
    }
}

void DesktopUI::soundsFolderChanged()
{
    if (auto* panel = dynamic_cast<KeyboardPanel*> (keyboardPanel.get()))
    {
        // The menu is rebuilt first, so that the selection is refreshed against the new entries.
        panel->soundMenu.buildSoundMenu();
        panel->soundMenu.refreshSelectedSound();
    }
}

void DesktopUI::chordSetsFolderChanged()
{
    // Only the user set selector is asked to rebuild; the browser itself is not created again.
    if (auto* b = dynamic_cast<GrandBrowser*> (browser.get()))
        b->navBar.userSetSelector.rebuildMenu();
}

} // namespace harvex
