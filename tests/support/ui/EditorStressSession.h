#pragma once

#include "data/ChordSetTables.h"
#include "support/ProcessorStress.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/menus/LiveStatusPanel.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/DesktopEditor.h"
#include "ui/shell/Header.h"

namespace harvex::test
{

/**
    A whole session of the stress run with the editor open, its settings at their defaults, on the
    songs page of the first song set: each edit is followed by a click (press and release) on the
    next chord tile of the row, the first and every 25th after it by a paint of the whole editor, and once a second the
    header's MIDI panic button is clicked.
*/
class EditorStressSession
{
public:
    EditorStressSession()
    {
        session.open = [this] (HarvexAudioProcessor& processor) { open (processor); };
        session.click = [this] (HarvexAudioProcessor&) { click(); };
        session.panic = [this] (HarvexAudioProcessor&) { panic(); };
        session.close = [this] (HarvexAudioProcessor& processor) { close (processor); };
    }

    StressSession session;
    int tileClicks = 0, paints = 0, panicClicks = 0;

private:
    void open (HarvexAudioProcessor& processor)
    {
        auto& hub = processor.getManager();
        BrowserViewModels::install (hub);
        installDesktopEditor (processor);
        const auto& songs = ChordSetTables::get().songSets;
        auto& browser = hub.getState().browserState;
        browser.selectedBrowserTab = juce::String ("song");
        if (! songs.empty())
            browser.chordSetUUID = songs.begin()->second->uuid;
        editor.reset (dynamic_cast<DesktopEditor*> (processor.createEditorIfNeeded()));

        // The set's tiles arrive through the message loop; a slow build takes longer to show them.
        for (int waited = 0; waited < 10000 && ! hasTiles(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    bool hasTiles() const
    {
        auto* view = browser();
        return view != nullptr && ! view->songPanel.row.getContainer().getChordItems().empty();
    }

    GrandBrowser* browser() const
    {
        return editor != nullptr && editor->getMainView() != nullptr
                   ? dynamic_cast<GrandBrowser*> (editor->getMainView()->getBrowser())
                   : nullptr;
    }

    void click()
    {
        if (auto* view = browser())
        {
            const auto tiles = view->songPanel.row.getContainer().getChordItems();
            if (! tiles.empty())
            {
                auto* tile = tiles[(size_t) tileClicks % tiles.size()].get();
                const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                          juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, tile,
                                          tile, juce::Time::getCurrentTime(), {5.0f, 5.0f},
                                          juce::Time::getCurrentTime(), 1, false);
                juce::Component::SafePointer<juce::Component> watch (tile);
                tile->mouseDown (e);
                if (watch != nullptr)
                    tile->mouseUp (e);
                ++tileClicks;
            }
        }

        if (editor != nullptr && ++clicks % 25 == 1)
        {
            [[maybe_unused]] const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
            ++paints;
        }
    }

    void panic()
    {
        auto* header = editor != nullptr && editor->getMainView() != nullptr
                           ? dynamic_cast<Header*> (editor->getMainView()->getHeader())
                           : nullptr;
        if (auto* status = header != nullptr ? dynamic_cast<LiveStatusPanel*> (header->getLiveStatusPanel()) : nullptr)
        {
            status->midiButton.triggerClick();
            ++panicClicks;
        }
    }

    void close (HarvexAudioProcessor& processor)
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    std::unique_ptr<DesktopEditor> editor;
    int clicks = 0;
};

} // namespace harvex::test
