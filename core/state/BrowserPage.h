#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

class HarvexState;

/** The chord browser's pages. The state stores them by name ("detect", "scales", "song", "artist",
    "user"); a stored name of no page reads as unknown, on which the browser shows no page. */
enum class BrowserPage
{
    detect,
    scales,
    song,
    artist,
    user,
    unknown
};

namespace BrowserPages
{
    BrowserPage fromName (const juce::String& name) noexcept;
    /** The stored name; empty for unknown. */
    juce::String nameOf (BrowserPage page);
    /** The pages that show a chord set: song, artist and user. */
    bool showsChordSet (BrowserPage page) noexcept;

    /** The page BrowserState "selectedBrowserTab" names. */
    BrowserPage selected (const HarvexState& state);
    /** Writes the page's name into BrowserState "selectedBrowserTab". */
    void select (HarvexState& state, BrowserPage page);
} // namespace BrowserPages

} // namespace harvex
