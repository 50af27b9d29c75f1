#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

/** Paths built from names that come from outside: a state, the settings, a sound list, a name the
    user typed or dropped. JUCE's own pair is unsafe for them: `File::getChildFile` reads a name
    starting with "~" as a home folder (and a user's "~name" as that user's), leaving a relative or
    foreign path, and `File::isAChildOf` never ends on a relative path. */
namespace FolderPaths
{
    /** The file at relativePath below folder. A leading "~" is part of the name; a path that
        starts with "/" or climbs with ".." still leaves the folder, for isInside to refuse. */
    juce::File childOf (const juce::File& folder, const juce::String& relativePath);

    /** A file of folder named prefix + suffix that does not exist yet, numbered as JUCE numbers them. */
    juce::File nonexistentChildOf (const juce::File& folder, const juce::String& prefix, const juce::String& suffix);

    /** True when file lies below folder (never folder itself). False for a relative path on either side. */
    bool isInside (const juce::File& file, const juce::File& folder);
} // namespace FolderPaths

} // namespace harvex
