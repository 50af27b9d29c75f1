#pragma once

#include "ui/shell/kit/HarvexLookAndFeel.h"

namespace harvex
{

/**
    A hold on the process-wide look-and-feel. The first hold of the process builds it and makes it
    JUCE's default, telling every open component; the last one puts JUCE's own back and deletes it.
    Editors hold one for their whole life, so two instances in one host share one look.
    Message thread only.
*/
class SharedLookAndFeel
{
public:
    SharedLookAndFeel();
    ~SharedLookAndFeel();

    HarvexLookAndFeel& get() const noexcept { return *look; }

    /** How many holds exist now (tests). */
    static int getNumHolds() noexcept;

private:
    HarvexLookAndFeel* look;

    JUCE_DECLARE_NON_COPYABLE (SharedLookAndFeel)
};

} // namespace harvex
