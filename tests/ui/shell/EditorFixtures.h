#pragma once

#include "support/ui/BrowserViewFixtures.h"
#include "ui/shell/DesktopEditor.h"

namespace harvex::test
{

/**
    The instrument's whole editor, opened as a host opens it (the settings at their defaults, the
    quick tour aside) and closed as a host closes it. With a size it goes on the headless display,
    which needs a DisplayTest base.
*/
template <typename Base>
class EditorFixture : public BrowserViewFixture<Base>
{
protected:
    void openEditor (int width = 0, int height = 0)
    {
        auto& settings = this->hub.getSchema();
        settings.guide.setValue (this->hub, false, false);
        installDesktopEditor (this->processor);
        editor.reset (dynamic_cast<DesktopEditor*> (this->processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        ASSERT_NE (editor->getMainView(), nullptr);

        if constexpr (std::is_base_of_v<DisplayTest, Base>)
            if (width > 0)
                this->showOnDesktop (*editor, width, height);
    }

    void closeEditor()
    {
        if (editor != nullptr)
        {
            if (editor->isOnDesktop())
                editor->removeFromDesktop();
            this->processor.editorBeingDeleted (editor.get());
        }

        editor.reset();
        pump (10);
    }

    DesktopUI& view() { return *editor->getMainView(); }

    /** Lets fades and slides end and the views repaint. */
    static void settle()
    {
        for (int i = 0; i < 100 && juce::Desktop::getInstance().getAnimator().isAnimating(); ++i)
            pump (10);
        pump (30);
    }

    std::unique_ptr<DesktopEditor> editor;
};

} // namespace harvex::test
