/*
 * Posts actions to the message loop with a weak pointer to the row, and forwards rebuild requests
 * to the editor host.
 */
#include "ui/menus/EditorRebuild.h"

#include "core/HarvexManager.h"

namespace harvex
{

void runOutsideChangeHandler (juce::Component& row, std::function<void()> action)
{
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<juce::Component> (&row), action = std::move (action)]
        {
            // Tested when the message arrives, because the row may be deleted between posting and
            // running.
            if (safe != nullptr && action != nullptr)
                action();
        });
}

void rebuildEditor (HarvexManager& manager)
{
    if (auto* host = manager.findEditorHost())
        host->rebuildFromState();
}

} // namespace harvex
