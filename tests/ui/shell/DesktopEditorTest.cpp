/*
 * Drives the desktop editor and its main view against a real processor: sizes, the choice of
 * renderer, overlays, keys, toasts, popups, and files dropped in or dragged out. Tests usually
 * prepare the shared state or hub, open the editor and compare what the view shows, or act on the
 * view and read the state back. Time has two sources: clock.advance moves the editor's and view's
 * own timers, while pump lets posted and real-time work run. Nothing opens in SetUp, because
 * several tests need their state in place first.
 */
#include "ui/shell/DesktopEditor.h"
#include "EditorFixtures.h"
#include "core/GlobalFontSizeOffset.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/browser/ResultList.h"
#include "ui/builder/MidiDragButton.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/ScaleExplorer.h"
#include "ui/shell/FileDrops.h"
#include "ui/shell/Guide.h"
#include "ui/shell/Header.h"
#include "ui/shell/MidiDragOut.h"
#include "ui/shell/kit/ShadowCache.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace harvex::test
{
namespace
{
    /** Remembers the questions a drop asks; answers YES when told to. */
    struct RecordingConfirmation : public DropConfirmation
    {
        // Kept apart from the confirmation, which the editor owns. The test can read the questions
        // and run the answers here without a pointer into the editor.
        struct Log
        {
            juce::StringArray questions;
            std::vector<std::function<void()>> yes;
        };

        explicit RecordingConfirmation (Log& l)
            : log (l)
        {
        }

        void ask (const juce::String& message, std::function<void()> onYes) override
        {
            // A question and its answer share an index, so yes[1] answers questions[1]. Nothing
            // runs until a test calls it, which is how the tests show that a drop waits for YES.
            log.questions.add (message);
            log.yes.push_back (std::move (onYes));
        }

        Log& log;
    };

    /** An instance with the settings at their defaults, the quick tour aside. */
    class EditorTest : public BrowserViewFixture<testing::Test>
    {
    protected:
        void SetUp() override
        {
            // The tour would cover the editor and hold the toasts back; GuideTest covers it.
            hub.getSchema().guide.setValue (hub, false, false);
            // open() relies on this: without it the processor could not be expected to create a
            // DesktopEditor.
            installDesktopEditor (processor);
        }

        void TearDown() override
        {
            // The editor is closed here, while the processor and the log it refers to still exist,
            // and not left to the order in which members are destroyed.
            editor.reset();
            pump (10);
        }

        // A test that opens a second time must call editor.reset() first. createEditorIfNeeded
        // hands back an editor that is still active, and resetting the pointer to that same object
        // would delete it.
        DesktopEditor& open()
        {
            editor.reset (dynamic_cast<DesktopEditor*> (processor.createEditorIfNeeded()));
            // Replaced right after opening, before a test can drop a file, so no drop question
            // becomes a popup.
            editor->setDropConfirmation (std::make_unique<RecordingConfirmation> (drops));
            return *editor;
        }

        // Looked up on each call and not stored, because a font size step replaces the main view
        // while the editor stays.
        DesktopUI& view() { return *editor->getMainView(); }

        /** The host owns the editor; here the test does. */
        struct EditorDeleter
        {
            HarvexAudioProcessor* processor;
            void operator() (DesktopEditor* e) const
            {
                // The processor must forget the editor before it is destroyed; otherwise the next
                // createEditorIfNeeded would return the dead one.
                processor->editorBeingDeleted (e);
                delete e;
            }
        };

        std::unique_ptr<DesktopEditor, EditorDeleter> editor{nullptr, EditorDeleter{&processor}};
        RecordingConfirmation::Log drops;
    };

    TEST (EditorSize, StoredSizesInsideAtAndOutsideTheLimits)
    {
        struct Row
        {
            int w, h, expectedW, expectedH;
        };

        // A width within 840 to 2000 decides and the height follows at 7:10, so 1400 gives 980.
        // Otherwise a height within 588 to 1400 decides: 840 gives a width of 1200. With neither
        // in range the size is 1000 x 700. Fractions are cut off: 841 x 0.7 = 588.7 becomes 588.
        const Row rows[] = {
            {1400, 123, 1400, 980}, {700, 840, 1200, 840},  {3000, 100, 1000, 700},   {841, 0, 841, 588},
            {840, 0, 840, 588},     {2000, 5, 2000, 1400},  {2001, 1400, 2000, 1400}, {839, 587, 1000, 700},
            {100, 588, 840, 588},   {1000, 700, 1000, 700},
        };

        for (const auto& row : rows)
        {
            const auto size = getEditorSizeFor (row.w, row.h);
            EXPECT_EQ (size, juce::Point<int> (row.expectedW, row.expectedH)) << row.w << " x " << row.h;
        }
    }

    TEST (EditorSize, SnapshotsAreCappedInSize)
    {
        // 2000 x 1400 at 6 would be 100 million pixels; the cap keeps it within 4096 x 4096.
        const auto scale = getCappedSnapshotScale (2000, 1400, 6.0f);
        EXPECT_LT (scale, 6.0f);
        // The small factor allows for float rounding. The largest scale that fits is about 2.45,
        // since 16777216 / 2800000 is about 5.99 and the scale counts in both directions.
        EXPECT_LE (2000.0 * scale * 1400.0 * scale, 4096.0 * 4096.0 * 1.0001);
        // 100 x 70 at 6 is 600 x 420, far below the cap, so the requested scale comes back
        // unchanged.
        EXPECT_FLOAT_EQ (getCappedSnapshotScale (100, 70, 6.0f), 6.0f);
    }

    TEST_F (EditorTest, OpensAtTheStoredSizeAndWritesTheCorrectedSizeBack)
    {
        // Neither the width of 3000 nor the height of 100 is within the limits, so the editor
        // falls back to 1000 x 700 and has to store that in place of the bad values.
        state.displayState.uiWidth = 3000;
        state.displayState.uiHeight = 100;
        auto& e = open();

        EXPECT_TRUE (e.isInitialised());
        EXPECT_EQ (e.getWidth(), 1000);
        EXPECT_EQ (e.getHeight(), 700);
        EXPECT_EQ (state.displayState.uiWidth.get(), 1000);
        EXPECT_EQ (state.displayState.uiHeight.get(), 700);
        EXPECT_EQ (e.getDropFileTypes(), juce::StringArray ({"mid", "wav", "aif", "aiff", "flac", "xml"}));
        EXPECT_TRUE (processor.hasEditor());
    }

    // The editor covers itself with its opaque main view, so that the host paints nothing under it,
    // and fills only what a size off the aspect ratio leaves; the shadows it drew stay for the next
    // editor and go with the last one.
    TEST_F (EditorTest, IsOpaqueFillsWhatTheViewLeavesAndTheLastOneTakesTheShadowsAlong)
    {
        // The cache is shared by the whole process, so it is emptied first; the masks counted
        // below then come from this editor.
        ShadowCache::clear();
        auto& e = open();
        EXPECT_TRUE (e.isOpaque());
        e.setSize (1000, 760); // as a host that ignores the aspect ratio may
        e.getMainView()->setBounds (0, 0, 1000, 700);
        // Over a window's stale pixels.
        juce::Image picture (juce::Image::RGB, 1000, 760, false, juce::SoftwareImageType());
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colours::red);
            e.paintEntireComponent (g, true);
        }
        // The view ends at y = 700. Row 740 lies below it and must be black instead of the red
        // painted first, while row 650 shows the view itself.
        EXPECT_EQ (picture.getPixelAt (500, 740), juce::Colours::black);
        EXPECT_NE (picture.getPixelAt (500, 650), juce::Colours::black);
        EXPECT_GT (ShadowCache::getNumMasks(), 0);

        editor.reset();
        EXPECT_EQ (ShadowCache::getNumMasks(), 0);
    }

    TEST_F (EditorTest, AProbeThatNeverAnswersLeavesEveryEditorInSoftware)
    {
        // An empty report stands for a probe that gives no answer.
        OpenGLProbe::getInstance().setReportForTesting (std::nullopt);
        auto& e = open();

        // The view is there at once, in software, while the probe runs.
        ASSERT_NE (e.getMainView(), nullptr);
        EXPECT_TRUE (e.getRenderingReason().isEmpty());
        // One millisecond before the limit the choice is still open, with no reason given yet; the
        // next 20 ms carry the clock past it.
        clock.advance (DesktopEditor::openGLProbeTimeoutMs - 1);
        EXPECT_TRUE (e.getRenderingReason().isEmpty());
        clock.advance (20);
        EXPECT_TRUE (e.getRenderingReason().contains ("no answer in time")) << e.getRenderingReason();
        EXPECT_FALSE (e.hasChosenOpenGL());

        // The next editor does not wait again.
        editor.reset();
        // The clock is not advanced for this editor: the outcome is known when it opens, so it
        // must be kept somewhere that outlives the first one.
        auto& next = open();
        EXPECT_TRUE (next.getRenderingReason().contains ("no answer in time")) << next.getRenderingReason();
        EXPECT_FALSE (next.hasChosenOpenGL());
    }

    TEST_F (EditorTest, AGPUsRendererIsChosenASoftwareOneOrTheSettingOffIsNot)
    {
        // The report has to be in place before open(), because the editor makes its choice from it
        // while opening.
        OpenGLReport gpu;
        gpu.available = true;
        gpu.renderer = "AMD Radeon RX 6600";
        gpu.version = "4.6";
        OpenGLProbe::getInstance().setReportForTesting (gpu);
        EXPECT_TRUE (open().hasChosenOpenGL());
        // Chosen, and rendering only once on a screen.
        EXPECT_FALSE (editor->isRenderingWithOpenGL());

        // The name of a software rasteriser. Whether one is accepted depends on the surroundings,
        // so the expected value is asked for and not written down.
        gpu.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
        OpenGLProbe::getInstance().setReportForTesting (gpu);
        editor.reset();
        EXPECT_EQ (open().hasChosenOpenGL(), isSoftwareOpenGLAccepted());

        // With a hardware renderer reported again, the setting is the one thing left that can turn
        // OpenGL down, and the reason text must say so.
        hub.getSchema().openGLRendering.setValue (hub, false, false);
        gpu.renderer = "AMD Radeon RX 6600";
        OpenGLProbe::getInstance().setReportForTesting (gpu);
        editor.reset();
        EXPECT_FALSE (open().hasChosenOpenGL());
        EXPECT_TRUE (editor->getRenderingReason().contains ("setting is off"));
    }

    /** The editor on the headless display, OpenGL taken even from a software renderer. */
    class DisplayEditorOpenGL : public EditorFixture<DisplayTest>
    {
    protected:
        void SetUp() override
        {
            // The base goes first, and the variable is set before a test opens an editor, so that
            // the editor's choice can see it.
            EditorFixture<DisplayTest>::SetUp();
            ::setenv ("HARVEX_FORCE_OPENGL", "1", 1);
        }

        void TearDown() override
        {
            // The reverse of SetUp: the editor closes while the variable still holds. The variable
            // is then removed, because the environment belongs to the process and would reach
            // later tests.
            closeEditor();
            ::unsetenv ("HARVEX_FORCE_OPENGL");
            EditorFixture<DisplayTest>::TearDown();
        }
    };

    // Each editor's context comes up in its window and goes with it, leaving nothing of it on the
    // window's side: reopening in the same process is where a stale one showed.
    TEST_F (DisplayEditorOpenGL, TheContextComesUpInTheWindowAndGoesWithItOnEveryReopen)
    {
        // A real probe, so that the test skips on a machine without OpenGL instead of failing
        // there.
        const auto report = probeOpenGL (nullptr);
        if (! report.available)
            GTEST_SKIP() << "no OpenGL here: " << report.problem;

        // Handing on the measured report means that none of the five editors has to wait for a
        // probe of its own.
        OpenGLProbe::getInstance().setReportForTesting (report);

        for (int i = 0; i < 5; ++i)
        {
            openEditor (1000, 700);
            ASSERT_TRUE (editor->hasChosenOpenGL()) << editor->getRenderingReason();
            // The context comes up in its own time, so this waits for as much as 150 x 20 ms = 3
            // seconds and stops as soon as it is there.
            for (int wait = 0; wait < 150 && ! editor->isOpenGLContextUp(); ++wait)
                pump (20);

            EXPECT_TRUE (editor->isRenderingWithOpenGL());
            ASSERT_TRUE (editor->isOpenGLContextUp()) << "cycle " << i;
            // A context that came up is kept, however long the editor stays open.
            clock.advance (DesktopEditor::openGLProbeTimeoutMs * 2);
            EXPECT_TRUE (editor->isRenderingWithOpenGL());
            // Resizing and then closing while the context is live is part of each cycle, so the
            // next window starts after a context that has been in full use.
            editor->setSize (1500, 1050);
            pump (60);
            closeEditor();
        }
    }

    TEST_F (EditorTest, ResizingSetsTheScaleAndStoresTheSizeWhileTheViewKeepsItsLayout)
    {
        auto& e = open();
        e.setSize (1500, 1050);

        // The scale is the window's width over the layout's: 1500 / 1000 = 1.5, and 1050 / 700
        // gives the same for the height.
        EXPECT_FLOAT_EQ (hub.getUiTransform().mat00, 1.5f);
        EXPECT_FLOAT_EQ (hub.getUiTransform().mat11, 1.5f);
        EXPECT_EQ (state.displayState.uiWidth.get(), 1500);
        EXPECT_EQ (state.displayState.uiHeight.get(), 1050);
        // getBounds leaves the transform out and getBoundsInParent applies it. The view therefore
        // keeps laying out at 1000 x 700 while it covers the whole window.
        EXPECT_EQ (view().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
        EXPECT_EQ (view().getBoundsInParent(), juce::Rectangle<int> (0, 0, 1500, 1050));
        EXPECT_EQ (view().getHeader()->getBounds(), juce::Rectangle<int> (0, 5, 1000, 45));

        // The limits hold the aspect ratio the host's resizing keeps.
        auto& limits = e.getSizeLimits();
        // The same limits that correct a stored size in the EditorSize test; the two have to
        // agree, or a size reached by dragging would change on reopening.
        EXPECT_EQ (limits.getMinimumWidth(), 840);
        EXPECT_EQ (limits.getMaximumHeight(), 1400);
        EXPECT_NEAR (limits.getFixedAspectRatio(), 1000.0 / 700.0, 1.0e-6);
    }

    TEST_F (EditorTest, EachPanelSitsWhereTheLayoutPutsItClosedAndOpen)
    {
        open();
        auto& v = view();
        using R = juce::Rectangle<int>;

        // From top to bottom: the header ends at 50, the keyboard at 171, the browser at 279 and
        // the result list at 574. The builder begins at 572, so it overlaps the list by two
        // pixels, and it ends at the bottom edge.
        EXPECT_EQ (v.getHeader()->getBounds(), R (0, 5, 1000, 45));
        EXPECT_EQ (v.getKeyboardPanel()->getBounds(), R (0, 61, 1000, 110));
        EXPECT_EQ (v.getBrowser()->getBounds(), R (0, 178, 1000, 101));
        EXPECT_EQ (v.getResultList()->getBounds(), R (0, 280, 1000, 294));
        EXPECT_EQ (v.getBuilder()->getBounds(), R (0, 572, 1000, 128));
        EXPECT_EQ (v.getGuide()->getBounds(), R (0, 0, 1000, 700));
        EXPECT_FALSE (v.getGuide()->isVisible());
        EXPECT_EQ (v.getChordEditor(), nullptr);

        state.progressionState.isPadOpen = true;
        // The flag was written straight into the state, so the layout is asked to read it again.
        // The open pads then reach from 172 to the bottom: 172 + 528 = 700.
        v.resized();
        EXPECT_EQ (v.getBuilder()->getBounds(), R (0, 172, 1000, 528));

        v.setChordEditorOpen (true);
        ASSERT_NE (v.getChordEditor(), nullptr);
        // The chord editor takes y = 169 to 574, over the browser and the result list, and leaves
        // the keyboard usable above it. The modulation explorer below gets the same area.
        EXPECT_EQ (v.getChordEditor()->getBounds(), R (0, 169, 1000, 405));
        EXPECT_FALSE (state.progressionState.isPadOpen.get()); // the editor closes the pads
        auto& animator = juce::Desktop::getInstance().getAnimator();
        EXPECT_TRUE (animator.isAnimating (v.getBuilder())) << "the builder slides down";
        // During the slide getBounds gives a position on the way, so the test compares the place
        // the animator is heading for.
        EXPECT_EQ (animator.getComponentDestination (v.getBuilder()), R (0, 572, 1000, 128));

        v.toggleModulationExplorer (true);
        ASSERT_NE (v.getModulationExplorer(), nullptr);
        EXPECT_EQ (v.getModulationExplorer()->getBounds(), R (0, 169, 1000, 405));

        // A smaller view squeezes the lower panels first.
        v.setBounds (0, 0, 1000, 300);
        EXPECT_EQ (v.getBrowser()->getBounds(), R (0, 178, 1000, 101));
        // The upper panels keep their bounds; the list gets what is left, 300 - 280 = 20.
        EXPECT_EQ (v.getResultList()->getBounds(), R (0, 280, 1000, 20));
    }

    // Clearing the state closes the open modes before the reset, so no overlay outlives the flag
    // that says it is open.
    TEST_F (EditorTest, ClearingTheStateClosesThePadsAndTheModulationExplorer)
    {
        open();
        auto& v = view();
        v.toggleModulationExplorer (true);
        ASSERT_NE (v.getModulationExplorer(), nullptr);
        state.progressionState.isPadOpen = true;

        hub.clearState();
        EXPECT_EQ (v.getModulationExplorer(), nullptr);
        EXPECT_FALSE (state.modulationState.isModulationOpen.get());
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
        // The same closed bounds as in the layout test, which shows that the builder was laid out
        // again and not just the flag cleared.
        EXPECT_EQ (v.getBuilder()->getBounds(), juce::Rectangle<int> (0, 572, 1000, 128));
    }

    // The explorer's close button closes it once its own click has returned.
    TEST_F (EditorTest, TheModulationExplorersCloseButtonClosesIt)
    {
        open();
        auto& v = view();
        v.toggleModulationExplorer (true);
        auto* explorer = dynamic_cast<ModulationExplorer*> (v.getModulationExplorer());
        ASSERT_NE (explorer, nullptr);
        ASSERT_TRUE (explorer->closeButton.onClick != nullptr);

        // The handler is called directly and not through triggerClick, so the test can look
        // between its return and the posted close. Destroying the explorer inside the handler
        // would destroy the button that is still running it.
        explorer->closeButton.onClick();
        EXPECT_EQ (v.getModulationExplorer(), explorer) << "not from inside its own click";
        pump (10);
        EXPECT_EQ (v.getModulationExplorer(), nullptr);
        EXPECT_FALSE (state.modulationState.isModulationOpen.get());
    }

    // The scale list hosts the real scale explorer of the selected scale, whose MODULATION button
    // opens the modulation explorer.
    TEST_F (EditorTest, TheScaleListHostsTheScaleExplorer)
    {
        // The scale, the tab and the open flag are set before open(), so the explorer has to be
        // built from the stored state and not by a click.
        hub.setSelectedScale (getScaleByName ("D Major scale"));
        hub.setBrowserTab (BrowserPage::scales);
        state.scaleExplorerState.isOpen = true;
        open();
        auto* list = dynamic_cast<ResultList*> (view().getResultList());
        ASSERT_NE (list, nullptr);
        auto* explorer = dynamic_cast<ScaleExplorer*> (list->getScaleExplorer());
        ASSERT_NE (explorer, nullptr);
        EXPECT_EQ (explorer->getScale(), getScaleByName ("D Major scale"));
        // One chord for each of the seven degrees of a major scale.
        EXPECT_EQ (explorer->diatonicPanel.getChords().size(), 7u);

        explorer->modulationButton.onClick();
        EXPECT_NE (view().getModulationExplorer(), nullptr);
        EXPECT_TRUE (state.modulationState.isModulationOpen.get());
    }

    TEST_F (EditorTest, ChordEditorSuspendsScaleLockAndGivesItBackOnlyWhenItWasOn)
    {
        open();
        // Opening the chord editor remembers that the lock was on and turns it off; closing it
        // puts the remembered value back.
        state.triggerState.scaleLock = true;
        view().setChordEditorOpen (true);
        EXPECT_TRUE (state.displayState.isEditingChord.get());
        EXPECT_FALSE (state.triggerState.scaleLock.get());
        view().setChordEditorOpen (false);
        EXPECT_FALSE (state.displayState.isEditingChord.get());
        EXPECT_EQ (view().getChordEditor(), nullptr);
        EXPECT_TRUE (state.triggerState.scaleLock.get());

        // With the lock off beforehand it has to stay off. A close that simply switched it on
        // would pass the first half and fail here. This round goes through the hub, so that way in
        // is covered too.
        state.triggerState.scaleLock = false;
        hub.setChordEditorOpen (true);
        hub.setChordEditorOpen (false);
        EXPECT_FALSE (state.triggerState.scaleLock.get());
    }

    TEST_F (EditorTest, OverlaysReopenInTheirOrderOnTheViewClock)
    {
        // The flags say that all three overlays were open in the last session. They open one after
        // another on the view's clock: the explorer by 60 ms, the chord editor by 90 and the side
        // menu by 100.
        state.modulationState.isModulationOpen = true;
        state.displayState.isSideMenuOpen = true;
        state.displayState.isEditingChord = true;
        open();
        auto& v = view();

        // Straight after opening nothing is there yet, although the flags are already set.
        EXPECT_EQ (v.getModulationExplorer(), nullptr);
        EXPECT_EQ (v.getChordEditor(), nullptr);
        EXPECT_FALSE (v.getSideMenuPanel().isPanelShowing());

        clock.advance (60);
        EXPECT_NE (v.getModulationExplorer(), nullptr);
        EXPECT_EQ (v.getChordEditor(), nullptr);

        clock.advance (30);
        EXPECT_NE (v.getChordEditor(), nullptr);
        // Opening late must not clear the stored flags on the way, or the next session would start
        // without the overlays.
        EXPECT_TRUE (state.displayState.isEditingChord.get());
        EXPECT_FALSE (v.getSideMenuPanel().isPanelShowing());

        clock.advance (10);
        EXPECT_TRUE (v.getSideMenuPanel().isPanelShowing());
        EXPECT_TRUE (state.displayState.isSideMenuOpen.get());

        // One-shot: nothing opens twice.
        auto* explorer = v.getModulationExplorer();
        clock.advance (500);
        EXPECT_EQ (v.getModulationExplorer(), explorer);
    }

    TEST_F (EditorTest, ShortcutsUndoRedoAndTheSideMenu)
    {
        open();
        auto& v = view();
        auto& undo = hub.getProgressionModel().getUndoManager();
        // Starting from an empty history makes sure that there is nothing to undo or redo in the
        // first checks.
        undo.clearUndoHistory();
        const auto ctrl = juce::ModifierKeys::ctrlModifier;

        // Ctrl+Shift+Z with nothing to redo: still a used key, and nothing changes.
        EXPECT_FALSE (undo.canRedo());
        // The view reports the key as used even when it has no effect, so it does not travel on to
        // the host, which may have an undo of its own.
        EXPECT_TRUE (
            v.keyPressed (juce::KeyPress ('z', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 'Z')));
        EXPECT_FALSE (undo.canRedo());
        EXPECT_TRUE (v.keyPressed (juce::KeyPress ('z', juce::ModifierKeys (ctrl), 'z')));

        // The same shortcut opens and closes the side menu, and the state follows both times.
        EXPECT_TRUE (v.keyPressed (juce::KeyPress ('0', juce::ModifierKeys (ctrl), '0')));
        EXPECT_TRUE (v.getSideMenuPanel().isPanelShowing());
        EXPECT_TRUE (state.displayState.isSideMenuOpen.get());
        EXPECT_TRUE (v.keyPressed (juce::KeyPress ('0', juce::ModifierKeys (ctrl), '0')));
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());

        // As X delivers the keys: with Ctrl held the text is the control code, the key code the letter.
        struct Toggle : juce::UndoableAction
        {
            explicit Toggle (bool& f)
                : flag (f)
            {
            }
            // The comma operator makes the result true whatever the flag becomes. UndoManager
            // takes false for a failed action and would not keep it in the history.
            bool perform() override { return flag = ! flag, true; }
            bool undo() override { return flag = ! flag, true; }
            bool& flag;
        };
        bool toggled = false;
        // A transaction of its own, so that one undo takes back exactly this action. The manager
        // owns the action passed to perform.
        undo.beginNewTransaction();
        undo.perform (new Toggle (toggled));
        ASSERT_TRUE (toggled);
        // 0x1a is the control code for Ctrl+Z. The view must go by the key code, because comparing
        // the text character with 'z' would miss this form.
        EXPECT_TRUE (v.keyPressed (juce::KeyPress ('z', juce::ModifierKeys (ctrl), 0x1a)));
        EXPECT_FALSE (toggled) << "undone";
        EXPECT_TRUE (
            v.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 0x1a)));
        EXPECT_TRUE (toggled) << "redone";

        // Plain z and Ctrl+Q are not shortcuts here. They are returned as unused in both text
        // forms, so the parent or the host can still have them.
        EXPECT_FALSE (v.keyPressed (juce::KeyPress ('z', {}, 'z')));
        EXPECT_FALSE (v.keyPressed (juce::KeyPress ('q', juce::ModifierKeys (ctrl), 'q')));
        EXPECT_FALSE (v.keyPressed (juce::KeyPress ('q', juce::ModifierKeys (ctrl), 0x11)));
        // Delete counts as used although this test has put no chord into the progression.
        EXPECT_TRUE (v.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    }

    TEST_F (EditorTest, AFontSizeStepRebuildsTheViewsAtTheStoredSize)
    {
        auto& e = open();
        // A size other than the default shows that the rebuilt view takes the window's current
        // size and does not fall back to 1000 x 700.
        e.setSize (1200, 840);
        // A SafePointer turns null when its component is deleted, so it can prove that the view
        // was replaced. A raw pointer could not, since a new view may get the same address.
        juce::Component::SafePointer<DesktopUI> before (e.getMainView());
        state.displayState.userFontSizeDiff = 1.0f;
        EXPECT_EQ (before, nullptr); // the old view is gone
        ASSERT_NE (e.getMainView(), nullptr);
        EXPECT_EQ (e.getWidth(), 1200);
        // The new view has the usual layout size, with the factor 1200 / 1000 = 1.2 left to the
        // transform.
        EXPECT_EQ (e.getMainView()->getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
        EXPECT_FLOAT_EQ (getGlobalFontSizeOffset(), 1.0f);
        // The font offset is global to the process, so it goes back to zero here; otherwise later
        // tests would lay out their text with it.
        state.displayState.userFontSizeDiff = 0.0f;
    }

    TEST_F (EditorTest, UtilityCommands)
    {
        auto& e = open();
        juce::Array<juce::CommandID> ids;
        e.getAllCommands (ids);
        // The array is compared in order as well as in content. The 7 performed below is the first
        // number outside it and has to be refused.
        EXPECT_EQ (ids, juce::Array<juce::CommandID> ({1, 2, 3, 4, 5, 6}));

        juce::ApplicationCommandInfo info (1);
        e.getCommandInfo (1, info);
        EXPECT_EQ (info.shortName, "Screenshot");
        EXPECT_EQ (info.categoryName, "Utility");
        ASSERT_EQ (info.defaultKeypresses.size(), 1);
        EXPECT_EQ (info.defaultKeypresses[0], juce::KeyPress ('f', juce::ModifierKeys::altModifier, 0));

        EXPECT_TRUE (e.perform (juce::ApplicationCommandTarget::InvocationInfo (3)));
        EXPECT_TRUE (e.perform (juce::ApplicationCommandTarget::InvocationInfo (2)));
        // Command 2 leaves the screenshot timer running at 4000 ms, so the test checks the timer
        // and does not wait for a picture.
        EXPECT_TRUE (e.getScreenshot().isTimerRunning());
        EXPECT_EQ (e.getScreenshot().getTimerInterval(), 4000);
        EXPECT_FALSE (e.perform (juce::ApplicationCommandTarget::InvocationInfo (7)));
    }

    TEST_F (EditorTest, TheMaskFollowsFileDragsUnlessDisabled)
    {
        auto& e = open();
        // The file need not exist: entering with a path is enough to raise the mask.
        e.fileDragEnter ({"/tmp/a.mid"}, 1, 1);
        EXPECT_TRUE (e.getDropMask().isVisible());
        processor.setMaskDisabled (true); // through the processor, as the detect page does
        EXPECT_FALSE (e.getDropMask().isVisible());
        EXPECT_TRUE (processor.isMaskDisabled());
        // Disabling works in two ways: it hides a mask that is already up, checked above, and it
        // keeps the next drag from raising one, checked here.
        e.fileDragEnter ({"/tmp/a.mid"}, 1, 1);
        EXPECT_FALSE (e.getDropMask().isVisible());
    }

    //==============================================================================
    TEST (ToastLayout, GeometryOfTheStack)
    {
        using R = juce::Rectangle<int>;
        // Toasts stack upwards from the lowest place. Each is 40 high with a gap of 5, so the
        // second sits at 525 - 45 = 480. The right edge is at 640 + 351 = 991, which leaves 9 to
        // the window's edge.
        const auto closed = DesktopUI::layoutToasts (1000, 700, 2, false, false);
        ASSERT_EQ (closed.size(), 2u);
        EXPECT_EQ (closed[0], R (640, 525, 351, 40));
        EXPECT_EQ (closed[1], R (640, 480, 351, 40));

        // The first of the two flags moves the stack up to y = 125 and left to x = 592; the second
        // moves it to x = 359. With both set, y comes from the first and x from the second.
        EXPECT_EQ (DesktopUI::layoutToasts (1000, 700, 1, true, false)[0], R (592, 125, 351, 40));
        EXPECT_EQ (DesktopUI::layoutToasts (1000, 700, 1, false, true)[0], R (359, 525, 351, 40));
        EXPECT_EQ (DesktopUI::layoutToasts (1000, 700, 1, true, true)[0], R (359, 125, 351, 40));
    }

    TEST_F (EditorTest, ToastsShowTheQueueOnceEachAndCloseByTheirButton)
    {
        open();
        hub.addNotification ("Max tab num");
        // The same text again while the first is still pending adds no second toast, so three
        // calls leave two.
        hub.addNotification ("Max tab num");
        hub.addNotification ("Bind is active");
        pump (250);

        // The reference stays with the view's own list, so the toasts are looked up again after
        // one has closed.
        auto& toasts = view().getToasts();
        ASSERT_EQ (toasts.size(), 2u);
        EXPECT_EQ (toasts[0]->getText(), "Max tab num");
        EXPECT_EQ (toasts[0]->getBounds(), juce::Rectangle<int> (640, 525, 351, 40));
        EXPECT_EQ (toasts[1]->getBounds(), juce::Rectangle<int> (640, 480, 351, 40));
        EXPECT_EQ (toasts[0]->closeButton.getBounds(), juce::Rectangle<int> (323, 0, 20, 40));

        juce::Component::SafePointer<Notification> first (toasts[0].get());
        // Called through the SafePointer, because the toast is destroyed as a result and its
        // pointer in the list goes with it.
        first->close();
        EXPECT_EQ (first, nullptr); // deleted once it leaves the view
        // Closing takes the notice out of the hub's queue as well. If it stayed there, the next
        // look at the queue would bring the toast back.
        ASSERT_EQ (hub.getPendingNotifications().size(), 1u);
        ASSERT_EQ (view().getToasts().size(), 1u);
        EXPECT_EQ (view().getToasts()[0]->getText(), "Bind is active");
        // The remaining toast moves down from 480 to the lowest place.
        EXPECT_EQ (view().getToasts()[0]->getY(), 525);
    }

    TEST_F (EditorTest, TheHeaderIsTheRealOne)
    {
        open();
        EXPECT_NE (dynamic_cast<Header*> (view().getHeader()), nullptr);
    }

    TEST_F (EditorTest, TheQuickTourCoversTheMainViewWhileTheSettingIsOnAndItsCloseUncoversIt)
    {
        // Turns the setting back on after SetUp switched it off; it has to be on before the editor
        // opens, as the tour starts with the view.
        hub.getSchema().guide.setValue (hub, true, false);
        open();
        auto* guide = dynamic_cast<Guide*> (view().getGuide());
        ASSERT_NE (guide, nullptr);
        EXPECT_TRUE (guide->isVisible());
        EXPECT_EQ (guide->getBounds(), view().getLocalBounds());
        // The last child is painted in front, so the guide covers the panels and takes their
        // clicks.
        EXPECT_EQ (view().getIndexOfChildComponent (guide), view().getNumChildComponents() - 1) << "over the panels";

        // The click is posted, so the guide is still visible until the pump has run.
        guide->actionButton.triggerClick();
        pump (10);
        EXPECT_FALSE (guide->isVisible());
        EXPECT_TRUE (hub.getSchema().guide.getValue (hub)) << "Close is not Don't show again";

        // Opened again from the About box's welcome entry.
        view().showGuide (Guide::quickTourName);
        EXPECT_TRUE (guide->isVisible());
    }

    using DisplayEditor = EditorTest;

    TEST_F (DisplayEditor, ToastsLeaveAfterTheirTimeOneByOne)
    {
        auto& e = open();
        e.setVisible (true);
        e.addToDesktop (0); // the timer only dismisses toasts a user can see
        hub.addNotification ("one");
        hub.addNotification ("two");
        pump (250);
        ASSERT_EQ (view().getToasts().size(), 2u);

        // A toast stays for 3500 ms: at 3499 both are there, and one millisecond later the first
        // has gone.
        clock.advance (3499);
        EXPECT_EQ (view().getToasts().size(), 2u);
        clock.advance (1);
        // Both notices arrived together, yet one leaves at a time, the oldest first, and its entry
        // in the queue goes with it.
        ASSERT_EQ (view().getToasts().size(), 1u);
        EXPECT_EQ (view().getToasts()[0]->getText(), "two");
        EXPECT_EQ (hub.getPendingNotifications().size(), 1u);

        // The second toast does not share the first one's time. After this step it still lasts a
        // full 3500 ms, as the checks at 3499 and one more show.
        clock.advance (120);
        pump (400); // the slide of the rest runs on the desktop animator's own time
        clock.advance (3499);
        EXPECT_EQ (view().getToasts().size(), 1u);
        clock.advance (1);
        EXPECT_TRUE (view().getToasts().empty());
        EXPECT_TRUE (hub.getPendingNotifications().empty());
        e.removeFromDesktop();
    }

    TEST_F (EditorTest, HiddenEditorDismissesNothing)
    {
        open();
        hub.addNotification ("kept");
        pump (250);
        // 10000 ms is nearly three times what a toast gets in a visible editor, so a notice that
        // is still pending was kept on purpose.
        clock.advance (10000);
        // Only this notice is looked at: on a busy machine the instance's start-up may queue others meanwhile.
        const auto& pending = hub.getPendingNotifications();
        EXPECT_EQ (std::count_if (pending.begin(), pending.end(), [] (const auto& n) { return n.text == "kept"; }), 1);
    }

    TEST_F (EditorTest, AudioEffectVariantQueuesItsNotice)
    {
        // A second processor with its own manager, so the notices of the fixture's instance are
        // not counted here.
        HarvexAudioProcessor effect (PluginVariant::audioEffect);
        installDesktopEditor (effect);
        std::unique_ptr<juce::AudioProcessorEditor> e (effect.createEditorIfNeeded());
        // Creating the editor queues the notice, so it is there at once and no pump is needed.
        ASSERT_EQ (effect.getManager().getPendingNotifications().size(), 1u);
        EXPECT_EQ (effect.getManager().getPendingNotifications()[0].text,
                   "HarvexAudio: Ensure the track is armed in order to playback chords.");
        // Called by hand because this pointer uses the default deleter. The editor is declared
        // after the processor and so is destroyed before it.
        effect.editorBeingDeleted (e.get());
    }

    //==============================================================================
    TEST_F (EditorTest, PopupsOneAtATime)
    {
        open();
        auto& v = view();
        auto first = std::make_unique<ConfirmPopup> (
            "one", [] {}, nullptr);
        // Watches the first popup, which has to be deleted when the second takes its place; the
        // view holds one at a time.
        juce::Component::SafePointer<juce::Component> firstWatch (first.get());
        hub.showPopup (std::move (first), PopupPlacement::wholeView);
        EXPECT_EQ (v.getPopup(), firstWatch.getComponent());
        EXPECT_EQ (v.getPopup()->getBounds(), v.getLocalBounds());

        auto second = std::make_unique<ConfirmPopup> (
            "two", [] {}, nullptr);
        // Bounds are given before the popup is shown, because ownBounds keeps them, whereas the
        // other two placements set their own.
        second->setBounds (10, 20, 30, 40);
        auto* secondPtr = second.get();
        hub.showPopup (std::move (second), PopupPlacement::ownBounds);
        EXPECT_EQ (firstWatch, nullptr);
        EXPECT_EQ (v.getPopup(), secondPtr);
        EXPECT_EQ (secondPtr->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));

        hub.showPopup (std::make_unique<ConfirmPopup> (
                           "three", [] {}, nullptr),
                       PopupPlacement::belowKeyboard);
        // The same area as the chord editor has in the layout test, from 169 to 574, so the
        // keyboard above it stays free.
        EXPECT_EQ (v.getPopup()->getBounds(), juce::Rectangle<int> (0, 169, 1000, 405));
        hub.closePopup();
        EXPECT_EQ (v.getPopup(), nullptr);
    }

    TEST_F (EditorTest, ReplacingDetectedItemsAsksFirst)
    {
        open();
        hub.setDetectedItems ({chord ("C maj"), chord ("F maj")});
        {
            // The items are rebuilt under their lock, and the braces release it before the
            // replacement is asked for.
            const juce::ScopedLock sl (hub.getAnalyse().getLock());
            hub.getAnalyse().rebuild (true);
        }
        hub.replaceDetectedItems ({chord ("A min")});
        auto* confirmation = dynamic_cast<ConfirmPopup*> (view().getPopup());
        ASSERT_NE (confirmation, nullptr);
        EXPECT_EQ (confirmation->message, "This will replace your current detection. Continue ?");
        // Both old chords are still there while the question waits. The answer below then leaves
        // the single new one.
        EXPECT_EQ (hub.getAnalyse().getItems().size(), 2u);

        // The callback is run directly, so the replacement is complete when it returns and no pump
        // is needed.
        confirmation->yesCallback();
        EXPECT_EQ (hub.getAnalyse().getItems().size(), 1u);
    }

    //==============================================================================
    TEST (FileDropPlans, KindsAndRefusedExtensions)
    {
        const juce::StringArray types{"mid", "wav", "aif", "aiff", "flac", "xml"};
        struct Row
        {
            const char* path;
            FileDropKind kind;
        };

        // Extensions match whatever their case, so .MID and .AIFF pass. The whole extension
        // counts: .midi is refused although .mid is accepted, and a name without one is
        // unsupported.
        const Row rows[] = {{"/x/song.MID", FileDropKind::midi},      {"/x/a.wav", FileDropKind::audio},
                            {"/x/a.AIFF", FileDropKind::audio},       {"/x/a.aif", FileDropKind::audio},
                            {"/x/a.flac", FileDropKind::audio},       {"/x/state.xml", FileDropKind::state},
                            {"/x/a.midi", FileDropKind::unsupported}, {"/x/a.aac", FileDropKind::unsupported},
                            {"/x/noext", FileDropKind::unsupported}};

        for (const auto& row : rows)
            EXPECT_EQ (planFileDrop ({row.path}, types).kind, row.kind) << row.path;

        // More than one file is a kind of its own, even when each of them would be accepted alone.
        EXPECT_EQ (planFileDrop ({"/x/a.mid", "/x/b.mid"}, types).kind, FileDropKind::several);
    }

    /** Three chords of three notes, 960 ticks apart, after a tempo track. */
    const juce::MemoryBlock& threeChordMidi()
    {
        // The lambda runs on the first call and the static keeps its result, so later calls return
        // the same bytes and the tests can compare files with them.
        static const auto bytes = []
        {
            juce::MidiMessageSequence tempo, notes;
            // 500000 microseconds per quarter note is 120 beats per minute.
            tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
            for (int c = 0; c < 3; ++c)
                for (int pitch : {60, 64, 67})
                {
                    // Each chord lies two semitones above the one before: 60, 64, 67, then 62, 66,
                    // 69, then 64, 68, 71. Notes end after 900 ticks, so 60 ticks of silence part
                    // the chords.
                    notes.addEvent (juce::MidiMessage::noteOn (1, pitch + c * 2, 0.8f), c * 960.0);
                    notes.addEvent (juce::MidiMessage::noteOff (1, pitch + c * 2), c * 960.0 + 900.0);
                }
            juce::MidiFile file;
            file.setTicksPerQuarterNote (960);
            // This track has no notes, so an import that simply took the first track would find no
            // chords.
            file.addTrack (tempo);
            file.addTrack (notes);
            juce::MemoryOutputStream out;
            file.writeTo (out);
            return out.getMemoryBlock();
        }();
        return bytes;
    }

    /** A file whose name is these bytes, as a Linux file system keeps them. */
    bool writeByName (const std::string& path, const juce::MemoryBlock& data)
    {
        // The C library takes the name as plain bytes. A juce::File would hold it as a UTF-8
        // string and could not create a name that is not valid UTF-8.
        auto* f = std::fopen (path.c_str(), "wb");
        if (f == nullptr)
            return false;
        const auto written = std::fwrite (data.getData(), 1, data.getSize(), f);
        // fclose stands first, so the file is closed even after a short write, and an error that
        // shows only while flushing counts as a failure too.
        return std::fclose (f) == 0 && written == data.getSize();
    }

    /** The path as JUCE's X11 drop hands it on: the bytes copied in unchecked. */
    juce::String asDropped (const std::string& path)
    {
        // fromUTF8 without its debug check, which JUCE's own drop trips on such names.
        return juce::String (juce::CharPointer_UTF8 (path.data()), juce::CharPointer_UTF8 (path.data() + path.size()));
    }

    // Latin-1 names, common on Linux file systems, that JUCE's drop passes on as broken UTF-8:
    // reading them as UTF-8 once ran past the string's buffer.
    TEST_F (EditorTest, DroppedNamesThatAreNotUtf8AreReadAndTheirFilesLoad)
    {
        const auto folder = home.folder.getFullPathName().toStdString();
        // 0xe9 is the letter é in Latin-1. In UTF-8 it would announce two more bytes of the same
        // character, which the t after it is not.
        const auto latin1Midi = folder + "/Chanson d'\xe9t\xe9.mid";
        ASSERT_TRUE (writeByName (latin1Midi, threeChordMidi()));

        const juce::StringArray types{"mid", "wav", "xml"};
        const auto plan = planFileDrop ({asDropped (latin1Midi)}, types);
        ASSERT_EQ (plan.kind, FileDropKind::midi);
        // Whatever bytes came in, the planned path has to be valid UTF-8, because the rest of the
        // program handles it as a normal string.
        EXPECT_TRUE (
            juce::CharPointer_UTF8::isValidString (plan.path.toRawUTF8(), (int) plan.path.getNumBytesAsUTF8()));
        // The readable name survives: each Latin-1 0xe9 has become the UTF-8 pair 0xc3 0xa9.
        EXPECT_EQ (juce::File (plan.path).getFileName(),
                   juce::String (juce::CharPointer_UTF8 ("Chanson d'\xc3\xa9t\xc3\xa9.mid")));
        juce::MemoryBlock read;
        // The new path has to lead to the file under its old name, so the content is compared and
        // not just the spelling.
        EXPECT_TRUE (juce::File (plan.path).loadFileAsData (read));
        EXPECT_EQ (read, threeChordMidi());

        struct Row
        {
            std::string name;
            FileDropKind kind;
        };
        // The paths need not exist, as the plan goes by the name. In "Demo v1.0 ..." everything
        // after the last dot is the extension, which no type matches. The name with 0xc3 0xa9 is
        // already valid UTF-8 and counts as audio.
        for (const auto& row :
             {Row{"/x/Chanson d'\xe9t\xe9", FileDropKind::unsupported},
              Row{"/x/Demo v1.0 \xe0 la claire fontaine", FileDropKind::unsupported},
              Row{"/x/\xe9t\xe9.\xe0ac", FileDropKind::unsupported}, Row{"/x/\xc3.wav\xff", FileDropKind::unsupported},
              Row{"/x.\xff/a", FileDropKind::unsupported}, Row{"/x/caf\xc3\xa9.WAV", FileDropKind::audio},
              Row{"/x/~\xe9t\xe9.mid", FileDropKind::midi}})
        {
            const auto planned = planFileDrop ({asDropped (row.name)}, types);
            EXPECT_EQ (planned.kind, row.kind) << row.name;
            // A link stays in its own folder, even for a name that juce::File reads as a home.
            if (planned.kind != FileDropKind::unsupported &&
                ! juce::CharPointer_UTF8::isValidString (row.name.c_str(), (int) row.name.size()))
                EXPECT_TRUE (planned.path.startsWith (
                    juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/harvex2-drop-"))
                    << planned.path;
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (planned.path.toRawUTF8(),
                                                                (int) planned.path.getNumBytesAsUTF8()))
                << row.name;
        }

        // Dropped on the editor, the file loads after YES as any other.
        auto& e = open();
        e.filesDropped ({asDropped (latin1Midi)}, 0, 0);
        ASSERT_EQ (drops.questions.size(), 1);
        // Runs the stored YES answer. The three chords of the test data become three detected
        // items.
        drops.yes[0]();
        EXPECT_EQ (hub.getAnalyse().getItems().size(), 3u);

        // The file does not exist, but its name alone rules it out, so a notice appears and the
        // number of questions stays at one.
        e.filesDropped ({asDropped (folder + "/Demo v1.0 \xe0 la claire fontaine")}, 0, 0);
        pump (250);
        EXPECT_EQ (drops.questions.size(), 1);
        ASSERT_FALSE (hub.getPendingNotifications().empty());
        EXPECT_EQ (hub.getPendingNotifications().back().text, fileDropUnsupportedMessage());
    }

    TEST_F (EditorTest, DropsAskAndThenLoad)
    {
        auto& e = open();

        e.filesDropped ({"/x/a.mid", "/x/b.mid"}, 0, 0);
        // Nothing is loaded for this first question, since the test does not run its answer; the
        // paths do not exist either.
        ASSERT_EQ (drops.questions.size(), 1);
        EXPECT_EQ (drops.questions[0], "Harvex only supports drag and drop of single file. Continue?");

        e.filesDropped ({"/x/a.aac"}, 0, 0);
        pump (250);
        // A format that cannot be loaded gives a notice and no question, so the count has not
        // moved.
        EXPECT_EQ (drops.questions.size(), 1);
        ASSERT_FALSE (hub.getPendingNotifications().empty());
        EXPECT_EQ (hub.getPendingNotifications().back().text, "Only .Mid, .Wav, .Aif, .Flac formats are supported");

        // A MIDI drop shows the detection page at once and loads only after YES.
        state.browserState.selectedBrowserTab = juce::String ("scales");
        const auto midiFile = home.folder.getChildFile ("Chords.MID");
        // The extension is in capitals, so a real load covers the case-insensitive match as well.
        ASSERT_TRUE (midiFile.replaceWithData (threeChordMidi().getData(), threeChordMidi().getSize()));
        e.filesDropped ({midiFile.getFullPathName()}, 0, 0);
        ASSERT_EQ (drops.questions.size(), 2);
        EXPECT_EQ (drops.questions[1], "This will replace your current detection. Continue?");
        // The page has changed although the question is still unanswered, and the detected items
        // are still empty.
        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "detect");
        EXPECT_TRUE (hub.getAnalyse().getItems().empty());
        drops.yes[1]();
        EXPECT_EQ (hub.getAnalyse().getItems().size(), 3u); // the busiest track, one chord per 960 ticks

        // A state file replaces the session, so it asks as well.
        state.displayState.font = juce::String ("Ubuntu");
        const auto stateFile = home.folder.getChildFile ("state.xml");
        // The file is written with Ubuntu as the font and the session then changes to Poppins, so
        // the font tells which of the two states is in force.
        ASSERT_TRUE (processor.createStateXml()->writeTo (stateFile));
        state.displayState.font = juce::String ("Poppins");
        e.filesDropped ({stateFile.getFullPathName()}, 0, 0);
        ASSERT_EQ (drops.questions.size(), 3);
        EXPECT_EQ (drops.questions[2], "This will replace your current session. Continue?");
        // The session must be untouched until the answer is given.
        EXPECT_EQ (state.displayState.font.get(), "Poppins");
        auto* before = e.getMainView();
        juce::ignoreUnused (before);
        drops.yes[2]();
        EXPECT_EQ (state.displayState.font.get(), "Ubuntu");
        // Loading a state may rebuild the view, so the test asks that there is one and not that it
        // is the same object.
        EXPECT_NE (e.getMainView(), nullptr);
    }

    TEST_F (EditorTest, ForeignXmlAndUnreadableMidiChangeNothing)
    {
        const auto chordSet = home.folder.getChildFile ("set.xml");
        // Well-formed XML with a root element that is not a saved state: parsing succeeds, so the
        // loader has to look at what it has read.
        ASSERT_TRUE (chordSet.replaceWithText ("<CHORDSET name=\"x\"/>"));
        EXPECT_FALSE (loadDroppedStateFile (processor, chordSet));

        const auto broken = home.folder.getChildFile ("broken.mid");
        // Starts with the right chunk name but has no valid header after it, so a check of the
        // first four letters alone would let it through.
        ASSERT_TRUE (broken.replaceWithText ("MThd garbage"));
        EXPECT_FALSE (importMidiFile (hub, broken));
        // A missing file gives the same plain failure as an unreadable one.
        EXPECT_FALSE (importMidiFile (hub, home.folder.getChildFile ("missing.mid")));
    }

    //==============================================================================
    TEST_F (DisplayEditor, ScreenshotsAtTwoSizesInTwoThemes)
    {
        auto& e = open();
        e.setOpaque (true);
        e.addToDesktop (0);
        e.setVisible (true);
        // A toast is put up first, so that the pictures show one as well.
        hub.addNotification ("Select a Bass sound for optimal results");
        pump (250);

        for (const char* theme : {"deepgrey", "lava"})
        {
            state.displayState.backgroundColour = juce::String (theme);

            for (const auto size : {juce::Point<int> (1000, 700), juce::Point<int> (1500, 1050)})
            {
                e.setSize (size.x, size.y);
                pump (50);
                // At a scale of 1 the picture has the window's own size, so the width and the
                // pixel below can be compared directly.
                const auto shot = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
                ASSERT_EQ (shot.getWidth(), size.x);
                // The view fills the window at every scale: its background reaches the far corner.
                EXPECT_EQ (shot.getPixelAt (size.x - 3, size.y - 30).getAlpha(), 255);
                // Theme and size go into the name, as in Editor-lava-1500x1050, so the two themes
                // at two sizes leave four separate pictures.
                EXPECT_TRUE (writeScreenshot (shot, juce::String ("Editor-") + theme + "-" + juce::String (size.x) +
                                                        "x" + juce::String (size.y))
                                 .existsAsFile());
            }
        }

        e.removeFromDesktop();
    }

} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    // Reads a written file with JUCE's own parser, adding note-offs where they are missing, and
    // passes the file's type out through format. It uses EXPECT because GoogleTest's ASSERT works
    // only in functions that return void.
    juce::MidiFile readBack (const juce::File& file, int& format)
    {
        juce::MidiFile midi;
        juce::FileInputStream in (file);
        EXPECT_TRUE (in.openedOk());
        EXPECT_TRUE (midi.readFrom (in, true, &format));
        return midi;
    }

    // Returns the first name event, or an empty string for a track without one, so a missing name
    // fails the comparison in the test.
    juce::String trackName (const juce::MidiMessageSequence& track)
    {
        for (const auto* holder : track)
            if (holder->message.isTrackNameEvent())
                return holder->message.getTextFromTextMetaEvent();
        return {};
    }

    int countNoteOns (const juce::MidiMessageSequence& track)
    {
        int n = 0;
        // isNoteOn leaves out events with velocity 0, so note-offs written in that form are not
        // counted.
        for (const auto* holder : track)
            n += holder->message.isNoteOn() ? 1 : 0;
        return n;
    }

    bool hasTempoOrMeter (const juce::MidiFile& midi)
    {
        // Looks through every track, since a tempo or a time signature could stand in one other
        // than the first.
        for (int t = 0; t < midi.getNumTracks(); ++t)
            for (const auto* holder : *midi.getTrack (t))
                if (holder->message.isTempoMetaEvent() || holder->message.isTimeSignatureMetaEvent())
                    return true;
        return false;
    }

    TEST_F (EditorTest, DraggingTheProgressionOutWritesAMidiFileTheHostCanRead)
    {
        open();
        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj"), chord ("A min"), chord ("F maj")}, 0, true);

        // The description string tells the view what to write; no source component is needed for
        // it.
        const juce::DragAndDropTarget::SourceDetails details (juce::var ("Progression"), nullptr, {});
        juce::StringArray files;
        // Starts as true, so the later check proves that the call itself turned it off. The host
        // gets a copy and must not move the file away.
        bool canMove = true;
        ASSERT_TRUE (view().prepareDragOutFiles (details, files, canMove));
        ASSERT_EQ (files.size(), 1);
        EXPECT_FALSE (canMove);

        const juce::File written (files[0]);
        EXPECT_EQ (written.getFileName(), "Harvex-Chords.mid");
        EXPECT_EQ (written.getParentDirectory(), getDragOutFolder());
        // An impossible start value, so a read that fails to report the type cannot pass as 1.
        int format = -1;
        auto midi = readBack (written, format);
        EXPECT_EQ (format, 1);
        EXPECT_EQ (midi.getTimeFormat(), 960);
        ASSERT_EQ (midi.getNumTracks(), 1);
        EXPECT_EQ (trackName (*midi.getTrack (0)), "Harvex-Chords.mid");
        // At least three notes for each of the three chords; voicings may add more, so the exact
        // number is left open.
        EXPECT_GE (countNoteOns (*midi.getTrack (0)), 9); // three triads
        EXPECT_FALSE (hasTempoOrMeter (midi));            // the host applies its own tempo

        // With chord markers: the marker track first, then the notes, under the longer name.
        state.triggerState.exportMIDIChordMarkers = true;
        // Emptied first, so files[0] is the new file and not the one from the first drag.
        files.clear();
        ASSERT_TRUE (view().prepareDragOutFiles (details, files, canMove));
        midi = readBack (juce::File (files[0]), format);
        EXPECT_EQ (juce::File (files[0]).getFileName(), "Harvex-Chords-With-Markers.mid");
        ASSERT_EQ (midi.getNumTracks(), 2);
        juce::StringArray markers;
        // Meta event type 6 is a marker in the MIDI file standard. There is one for each chord.
        for (const auto* holder : *midi.getTrack (0))
            if (holder->message.getMetaEventType() == 6)
                markers.add (holder->message.getTextFromTextMetaEvent());
        EXPECT_EQ (markers.size(), 3);
        EXPECT_EQ (trackName (*midi.getTrack (1)), "Harvex-Chords-With-Markers.mid");

        // Nothing to drag, or a drag the editor does not own: no file, no external drag.
        files.clear();
        // Both calls have to leave the list alone. It was emptied just above, so the check after
        // them shows that neither added a file.
        EXPECT_FALSE (view().prepareDragOutFiles (
            juce::DragAndDropTarget::SourceDetails (juce::var ("PTab"), nullptr, {}), files, canMove));
        EXPECT_FALSE (view().prepareDragOutFiles (
            juce::DragAndDropTarget::SourceDetails (juce::var ("MIDICapture"), nullptr, {}), files, canMove));
        EXPECT_TRUE (files.isEmpty());
    }

    // JUCE frees its drag image when the container says yes inside its mouse event: the editor says
    // no, and starts the outside drag of the same file once that event has returned.
    TEST_F (EditorTest, AnOutsideDragStartsAfterJucesMouseEventWithTheFile)
    {
        open();
        hub.getProgressionModel().insertChordsAt ({chord ("C maj"), chord ("A min")}, 0, true);
        juce::StringArray started;
        int starts = 0;
        // Replaces the system's drag with a recorder, so the test sees the file list without
        // starting a real drag on the desktop.
        view().setOutsideDrag (
            [&] (const juce::StringArray& files, bool canMove, juce::Component*)
            {
                ++starts;
                started = files;
                EXPECT_FALSE (canMove);
            });

        juce::StringArray files;
        bool canMove = true;
        const juce::DragAndDropTarget::SourceDetails details (juce::var ("Progression"), nullptr, {});
        // The result is no although a drag is coming. The count is still zero right after the call
        // and becomes one once the pump has run the posted start.
        EXPECT_FALSE (view().shouldDropFilesWhenDraggedExternally (details, files, canMove));
        EXPECT_EQ (starts, 0) << "not inside JUCE's call";
        pump (10);
        ASSERT_EQ (starts, 1);
        ASSERT_EQ (started.size(), 1);
        EXPECT_EQ (juce::File (started[0]).getFileName(), "Harvex-Chords.mid");
        int format = -1;
        const auto midi = readBack (juce::File (started[0]), format);
        ASSERT_EQ (midi.getNumTracks(), 1);
        EXPECT_GE (countNoteOns (*midi.getTrack (0)), 6); // two triads

        // Nothing to drag: no outside drag either.
        EXPECT_FALSE (view().shouldDropFilesWhenDraggedExternally ({juce::var ("PTab"), nullptr, {}}, files, canMove));
        pump (10);
        EXPECT_EQ (starts, 1);
    }

    TEST_F (EditorTest, ADragOutFileThatCannotBeWrittenIsNotOffered)
    {
        // Built by hand with a single note of 960 ticks, so no progression or view is involved.
        DragOutMaterial material;
        material.baseName = "Harvex-Chord";
        material.notes.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
        material.notes.addEvent (juce::MidiMessage::noteOff (1, 60), 960);

        // A link where the private folder should be is refused.
        const auto elsewhere = home.folder.getChildFile ("elsewhere");
        // The link points to a real, writable folder, so a refusal can come only from its being a
        // link.
        ASSERT_TRUE (elsewhere.createDirectory());
        const auto link = home.folder.getChildFile ("drag");
        ASSERT_TRUE (elsewhere.createSymbolicLink (link, true));
        juce::File written;
        EXPECT_TRUE (writeDragOutFile (material, false, link, written).failed());
        // After a failure the output stays an empty file, and nothing was written through the link
        // into the other folder.
        EXPECT_EQ (written, juce::File());
        EXPECT_FALSE (elsewhere.getChildFile ("Harvex-Chord.mid").exists());

        // A plain folder works, and a second drag replaces the first file.
        const auto folder = home.folder.getChildFile ("private");
        ASSERT_TRUE (writeDragOutFile (material, false, folder, written).wasOk());
        // The second take has one note more than the first, which makes the two files easy to tell
        // apart.
        material.notes.addEvent (juce::MidiMessage::noteOn (1, 64, 0.5f), 960);
        material.notes.addEvent (juce::MidiMessage::noteOff (1, 64), 1920);
        ASSERT_TRUE (writeDragOutFile (material, false, folder, written).wasOk());
        int format = 0;
        // Two note-ons show that the file holds the second take. One file in the folder shows that
        // it replaced the first and was not put beside it.
        EXPECT_EQ (countNoteOns (*readBack (written, format).getTrack (0)), 2);
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);
    }

} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    TEST_F (EditorTest, TheDragButtonDragsTheTakeOrAFilledPattern)
    {
        // The description is worked out from the hub on each call, so one button is enough to
        // follow all the changes below.
        MidiDragButton button ("harvex2bt", &hub);
        auto& capture = hub.getMidiCapture();
        EXPECT_EQ (button.getDragDescription(), ""); // nothing captured, an empty pattern

        capture.hasTake = true;
        capture.dragsCapture = true;
        EXPECT_EQ (button.getDragDescription(), "MIDICapture");

        // The take still exists, but the choice has gone to the pattern. That is empty, so there
        // is nothing to drag, and the button does not fall back to the take.
        capture.dragsCapture = false;
        EXPECT_EQ (button.getDragDescription(), "");
        // One chord is enough to make the pattern worth dragging.
        hub.getProgressionModel().insertChordsAt ({chord ("C maj")}, 0, true);
        EXPECT_EQ (button.getDragDescription(), "Progression");
    }

    TEST_F (EditorTest, TheActionBarKeepsItsTooltipsClearOfTheSideMenu)
    {
        open();
        ActionBar bar (&hub);
        // addAndMakeVisible does not take ownership. The bar is a local, so the test takes it out
        // of the view again at the end.
        view().addAndMakeVisible (bar);
        bar.setBounds (0, 680, 1000, 20);
        EXPECT_EQ (bar.content.getBounds(), juce::Rectangle<int> (552, 0, 300, 20));

        ASSERT_NE (bar.getTooltipWindow(), nullptr); // tooltips are on by default
        auto* window = bar.getTooltipWindow();
        // A second call must keep the window that exists, hence the comparison of pointers before
        // and after.
        bar.createTooltipWindow();
        EXPECT_EQ (bar.getTooltipWindow(), window);
        bar.deleteTooltipWindow();
        EXPECT_EQ (bar.getTooltipWindow(), nullptr);

        view().getSideMenuPanel().setOpen (true);
        // The open menu takes 400 of the 1000 pixels, so the content may reach no further than x =
        // 600. resized() is called by hand to lay the bar out against the new width.
        view().getSideMenuPanel().getContent()->setSize (400, 700);
        bar.resized();
        EXPECT_EQ (bar.content.getRight(), 600);

        bar.setBounds (0, 680, 100, 20);
        // The bar is narrower than the menu, 100 - 400 would be negative, and the width has to
        // stop at zero.
        EXPECT_EQ (bar.content.getWidth(), 0);
        view().removeChildComponent (&bar);
    }

} // namespace
} // namespace harvex::test
