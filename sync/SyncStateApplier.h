#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

class HarvexState;
class ProgressionModel;

/**
    Applies a received SYNC to the instance. Nothing is copied blindly: per record only the
    properties it knows, each checked for its type and range and written through the state's own
    cached value (so listeners hear it as any change); children and unknown attributes are left
    out, and the progression goes through the persistence reader with its caps. Message thread.
*/
class SyncStateApplier
{
public:
    SyncStateApplier() = delete;

    struct Result
    {
        int applied = 0;
        int refused = 0;
        /** A new selected scale moved the browser from the detection page to the scales page; the
            host then clears the detection results and announces the page. */
        bool scalesPageOpened = false;
    };

    /** The records the articulation group carries, in order. */
    static const juce::StringArray& articulationRecords();

    static Result apply (const juce::XmlElement& sync, HarvexState& state, ProgressionModel& progression);

    /** One record element ("AudioState", an articulation record, or "DisplayState" for its
        selected scale) onto the state's record of that name. */
    static Result applyRecord (const juce::XmlElement& record, HarvexState& state);
};

} // namespace harvex
