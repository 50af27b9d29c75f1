#pragma once

#include "ui/shell/kit/HarvexButton.h"

#include <functional>

namespace harvex
{

class HarvexManager;

/**
    One toast: a framed box with the message on one line and a close glyph. The main view owns it
    and deletes it when it leaves the view; a fade in progress runs on a snapshot, so deleting the
    toast never cuts it short.
*/
class Notification : public juce::Component
{
public:
    Notification (HarvexManager* manager, juce::String text, int id);
    ~Notification() override;

    /** Closes the toast as its button does: it leaves the view and the queue, and the view shows
        what is left. The toast is deleted when this returns. */
    void close();

    const juce::String& getText() const noexcept { return text; }
    int getId() const noexcept { return id; }

    /** What the view does when the user closes this toast. */
    std::function<void (Notification&)> onClose;

    void paint (juce::Graphics&) override;
    void resized() override;

    HarvexButton closeButton{"nobackground"};

private:
    HarvexManager* manager;
    juce::String text;
    int id;
    juce::DropShadowEffect shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Notification)
};

} // namespace harvex
