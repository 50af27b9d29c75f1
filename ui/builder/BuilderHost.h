#pragma once

#include "core/EditorHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace harvex
{

/** What the builder asks of the main view that holds it; the builder's commands do nothing
    without one among its parents. */
class BuilderHost
{
public:
    virtual ~BuilderHost() = default;

    virtual void setChordEditorOpen (bool open) = 0;
    virtual void toggleModulationExplorer (bool forceOpen) = 0;
    virtual void showPopup (std::unique_ptr<juce::Component> popup, PopupPlacement placement) = 0;
    virtual void closePopup() = 0;
    /** The multi-selection's toolbar, which the open matrix and pads cover; none by default. */
    virtual juce::Component* getMultiSelectToolbar() const { return nullptr; }
};

} // namespace harvex
