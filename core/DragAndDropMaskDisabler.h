#pragma once

namespace harvex
{

/** Lets code that only holds the processor switch off the editor's drag-and-drop overlay. */
class DragAndDropMaskDisabler
{
public:
    virtual void setMaskDisabled (bool disabled) = 0;
    virtual bool isMaskDisabled() = 0;

protected:
    ~DragAndDropMaskDisabler() = default;
};

} // namespace harvex
